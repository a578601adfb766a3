/*
 * Game events change the HUD's state as they arrive, and Update turns that state and the current
 * level state into widths, positions and opacities. Initialize must come first: it finds the
 * elements by name, records the bar's geometry and signs up for events and updates, which
 * Uninitialize and the destructor undo. Pausing goes through SetPaused, while pausePending_ covers
 * the time between asking for the pause scene and the HUD's next activation change.
 */
#include "game/flow/scenes/ShHud.h"

#include "engine/core/AssetNames.h"
#include "engine/core/EventTable.h"
#include "engine/core/SerializerBase.h"
#include "engine/ui/MenuKeys.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/elements/UiImage.h"
#include "engine/ui/elements/UiLabel.h"
#include "engine/world/audio/SoundSystem.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GameSystem.h"
#include "game/flow/scenes/SceneSupport.h"

#include <algorithm>
#include <cstdio>

namespace Tamrik
{

namespace
{

const char* const kWinScene = RequireFile("win.scn");
const char* const kBossWinScene = RequireFile("boss-win.scn");
const char* const kNoAlarmWinScene = RequireFile("no-alarm-win.scn");
// The game events the HUD follows on the main event table, in subscription order.
const char* const kGameEvents[] = {
    Morv::Events::kOnPlayerCaught, Morv::Events::kOnPlayerSeen,    Morv::Events::kOnLevelWin,
    Morv::Events::kOnBossWin,      Morv::Events::kOnNoAlarmWin,    Morv::Events::kOnPlayerGetCoin,
    Events::kOnPauseMenu,          Morv::Events::kOnPlayerGetFact,
};

// A meter or cooldown as the bar shows it: 0 to 1, and 0 for what is no number (a float
// to int conversion of NaN or an infinity is undefined, and sized the bar without end).
float Fraction(float value)
{
    // Every ordered comparison with NaN is false, so NaN takes the 0 branch; 1.7 and positive
    // infinity both give 1.
    return value >= 0.0f ? std::min(value, 1.0f) : 0.0f;
}

const Morv::LevelState* CurrentLevelState()
{
    Morv::GameSystem* game = Morv::GameSystem::GetInstance();
    return game != nullptr ? &game->GetLevelState() : nullptr;
}

std::string CounterText(int count, int total)
{
    char text[64];
    std::snprintf(text, sizeof text, " x %d/%d", count, total);
    return text;
}

void SetOpacityOf(UiElement* element, float opacity)
{
    if (element != nullptr)
    {
        element->SetOpacity(opacity);
    }
}

} // namespace

TAMRIK_DEFINE_BINDING_TABLE(ShHud)

void ShHud::RegisterBindings(ClassBindings& table)
{
    table.Bind<ShHud>(UiEventName::Activate, &ShHud::OnUiActivate);
    table.Bind<ShHud>(UiEventName::KeyDown, &ShHud::OnUiKeyDown);
    // Both events run Reset, so either one clears the HUD in the same way.
    table.Bind<ShHud>(Morv::Events::kOnLevelLoaded, &ShHud::Reset);
    table.Bind<ShHud>(Morv::Events::kOnLevelContinued, &ShHud::Reset);
    table.Bind<ShHud>(Morv::Events::kOnPlayerSeen, &ShHud::OnPlayerSeen);
    table.Bind<ShHud>(Morv::Events::kOnPlayerCaught, &ShHud::OnPlayerCaught);
    table.Bind<ShHud>(Morv::Events::kOnPlayerGetCoin, &ShHud::OnPlayerGetCoin);
    table.Bind<ShHud>(Morv::Events::kOnPlayerGetFact, &ShHud::OnPlayerGetFact);
    table.Bind<ShHud>(Events::kOnPauseMenu, &ShHud::OnPauseMenu);
    table.Bind<ShHud>(Morv::Events::kOnLevelWin, &ShHud::OnLevelWin);
    table.Bind<ShHud>(Morv::Events::kOnBossWin, &ShHud::OnBossWin);
    table.Bind<ShHud>(Morv::Events::kOnNoAlarmWin, &ShHud::OnNoAlarmWin);
}

ShHud::~ShHud()
{
    // A HUD deleted without its release (at exit) must leave nothing pointing at it.
    Subscribe(false);
    // The flag is already false after Uninitialize, so a normal release does not remove the HUD
    // twice.
    if (updating_)
    {
        if (UiSystem* ui = UiSystem::GetInstance())
        {
            ui->RemoveUpdatable(this);
        }
        updating_ = false;
    }
}

void ShHud::Initialize(UiElement* owner)
{
    owner_ = owner;
    if (owner != nullptr)
    {
        owner->GetEvents().Subscribe(UiEventName::Activate, this);
        owner->GetEvents().Subscribe(UiEventName::KeyDown, this);
    }
    Subscribe(true);
    if (UiSystem* ui = UiSystem::GetInstance())
    {
        ui->AddUpdatable(this);
        updating_ = true;
    }

    alert_ = Morv::FindElement(owner, "img_alert");
    coinLabel_ = Morv::FindElement(owner, "lbl_coin");
    factLabel_ = Morv::FindElement(owner, "lbl_fact");
    bar_ = Morv::FindElement(owner, "bar_image");
    border_ = Morv::FindElement(owner, "border_image");
    cooldown_ = Morv::FindElement(owner, "cool_image");
    coinImage_ = Morv::FindElement(owner, "coin_image");
    factImage_ = Morv::FindElement(owner, "fact_image");

    if (bar_ != nullptr && border_ != nullptr)
    {
        // The laid-out width stands for a full meter and must be read before it is set to 0.
        // Update scales it: a width of 200 and a meter of 0.5 give 100.
        barWidth_ = bar_->GetWidth();
        barLeft_ = bar_->GetLeft();
        bar_->SetWidth(0);
        border_->SetOpacity(0.0f);
    }
    if (cooldown_ != nullptr)
    {
        // Shifts the marker left by half its width, so its centre marks the cooldown; a marker 16
        // wide gives -8.
        markerOffset_ = -(cooldown_->GetWidth() / 2);
        cooldown_->SetOpacity(0.0f);
    }
    // Image and label work as a pair here and in Update: when one is missing, the other is not
    // faded either.
    if (coinImage_ != nullptr && coinLabel_ != nullptr)
    {
        coinImage_->SetOpacity(0.0f);
        coinLabel_->SetOpacity(0.0f);
    }
    if (factImage_ != nullptr && factLabel_ != nullptr)
    {
        factImage_->SetOpacity(0.0f);
        factLabel_->SetOpacity(0.0f);
    }
    artifactCarried_ = false;
}

void ShHud::Serialize(SerializerBase* serializer)
{
    if (serializer == nullptr || !serializer->IsReading())
    {
        return;
    }
    SerializeField(serializer, "pause-scene", pauseScene_);
    if (serializer->Enter("alert-images"))
    {
        if (serializer->EnterFirstChild())
        {
            do
            {
                if (serializer->GetName() == "image")
                {
                    std::string image;
                    serializer->SerializeString(image);
                    // File order matters, since alertIndex_ counts through this list from the
                    // first image.
                    alertImages_.push_back(image);
                }
            } while (serializer->Next());
            serializer->Leave();
        }
        // Closes "alert-images" itself, and so runs even when it has no children.
        serializer->Leave();
    }
}

void ShHud::Uninitialize()
{
    SoundSystem::PopAllSoundStates();
    Subscribe(false);
    if (updating_)
    {
        if (UiSystem* ui = UiSystem::GetInstance())
        {
            ui->RemoveUpdatable(this);
        }
        updating_ = false;
    }
    owner_ = nullptr;
    // The methods that use these pointers test them for null, so a late call leaves the released
    // elements alone.
    alert_ = bar_ = border_ = cooldown_ = nullptr;
    coinLabel_ = factLabel_ = coinImage_ = factImage_ = nullptr;
}

void ShHud::CopyFrom(const ShHud& source)
{
    // Only the settings are copied; elements, fades and subscriptions belong to each HUD and come
    // from its own Initialize.
    pauseScene_ = source.pauseScene_;
    alertImages_ = source.alertImages_;
}

void ShHud::Subscribe(bool on)
{
    EventTable* events = Morv::SceneEvents();
    // The flag makes a repeated call harmless. Without an event table it stays unchanged, so a
    // later call can still do the work.
    if (events == nullptr || on == subscribed_)
    {
        return;
    }
    for (const char* name : kGameEvents)
    {
        if (on)
        {
            events->Subscribe(name, this);
        }
        else
        {
            events->Unsubscribe(name, this);
        }
    }
    subscribed_ = on;
}

void ShHud::OnUiActivate(bool active)
{
    // Whatever covered or uncovered the HUD, the pause asked for has been dealt with.
    pausePending_ = false;
    if (active)
    {
        // The first activation opens the HUD and does not return from a pause, so no sound state
        // is popped for it.
        if (firstActivation_)
        {
            firstActivation_ = false;
        }
        else
        {
            SoundSystem::PopSoundState();
        }
        SetPaused(false);
    }
    else
    {
        SetPaused(true);
    }
}

void ShHud::SetPaused(bool value)
{
    // paused_ starts out true, so the first activation counts as a change and sends the pause
    // event with false.
    if (value == paused_)
    {
        return;
    }
    paused_ = value;
    if (UiSystem* ui = UiSystem::GetInstance())
    {
        ui->SetMouseVisible(value);
    }
    if (EventTable* events = Morv::SceneEvents())
    {
        events->SendWithArgs(Morv::Events::kOnPause, ReusedArgs{Variant(value)});
    }
}

void ShHud::PushPauseScene()
{
    // One pause at a time: a second trigger in the same frame, or one while the world is
    // already paused (a win scene on its way), would leave a sound state nobody restores
    // or replace the win scene. Without a scene to show, the sound is left alone too.
    UiSystem* ui = UiSystem::GetInstance();
    if (paused_ || pausePending_ || pauseScene_.empty() || ui == nullptr)
    {
        return;
    }
    // paused_ turns true only once the pushed scene deactivates the HUD; until then this flag
    // holds back a second request.
    pausePending_ = true;
    SoundSystem::PushSoundState();
    ui->RequestPush(pauseScene_);
}

void ShHud::OnUiKeyDown(UiElement*, UiEventArgs* args)
{
    // Once the player is caught, the pause key does nothing until Reset clears the flag.
    if (caught_ || args == nullptr)
    {
        return;
    }
    if (MenuKeys::IsPause(args->key))
    {
        PushPauseScene();
    }
}

void ShHud::OnPauseMenu(bool value)
{
    // A false while paused passes this test, but PushPauseScene turns it away, so only a true
    // during play opens the scene.
    if (value != paused_)
    {
        PushPauseScene();
    }
}

void ShHud::Win(const char* scene)
{
    // The win scene takes the place of a pause asked for in the same frame, and with it
    // the sound state saved for that pause.
    if (pausePending_)
    {
        pausePending_ = false;
        SoundSystem::PopSoundState();
    }
    // Pausing now, before the scene is pushed, makes PushPauseScene refuse any pause that follows
    // in the same frame.
    SetPaused(true);
    if (UiSystem* ui = UiSystem::GetInstance())
    {
        ui->RequestPush(scene);
    }
}

void ShHud::OnLevelWin()
{
    Win(kWinScene);
}

void ShHud::OnBossWin()
{
    Win(kBossWinScene);
}

void ShHud::OnNoAlarmWin()
{
    Win(kNoAlarmWinScene);
}

void ShHud::Reset()
{
    alertIndex_ = 0;
    ShowAlertImage(alertIndex_);
    if (bar_ != nullptr)
    {
        bar_->SetWidth(0);
    }
    if (cooldown_ != nullptr)
    {
        cooldown_->SetVisible(false);
    }
    RefreshCoinLabel();
    RefreshFactLabel();
    caught_ = false;
    meterShown_ = 0.0f;
    smoothedMeter_ = 0.0f;
    artifactCarried_ = false;
    barFade_.opacity = 0.0f;
    // The target is cleared with the opacity, because Ease would otherwise bring the bar back
    // towards the old value.
    barFade_.target = 0.0f;
    barFade_.timer = 0.0f;
}

void ShHud::ShowAlertImage(int index)
{
    UiImage* image = dynamic_cast<UiImage*>(alert_);
    // An index outside the list, or an alert element that is no image, leaves the present picture
    // in place.
    if (image == nullptr || index < 0 || index >= static_cast<int>(alertImages_.size()))
    {
        return;
    }
    image->SetImage(alertImages_[index]);
}

void ShHud::OnPlayerSeen()
{
    const int last = static_cast<int>(alertImages_.size()) - 1;
    // With 4 images the index climbs 1, 2, 3 and then stays at 3. With none, last is -1 and the
    // outer max lifts the result to 0, which ShowAlertImage ignores.
    alertIndex_ = std::max(0, std::min(alertIndex_ + 1, last));
    ShowAlertImage(alertIndex_);
}

void ShHud::OnPlayerCaught()
{
    caught_ = true;
}

void ShHud::OnPlayerGetCoin()
{
    // Only sets the aim; the opacity itself rises over the following updates.
    coinFade_.Show();
    RefreshCoinLabel();
}

void ShHud::OnPlayerGetFact()
{
    factFade_.Show();
    RefreshFactLabel();
}

void ShHud::RefreshCoinLabel()
{
    const Morv::LevelState* state = CurrentLevelState();
    if (coinLabel_ == nullptr || state == nullptr)
    {
        return;
    }
    coinLabel_->SetText(CounterText(state->coins, state->coinTotal));
}

void ShHud::RefreshFactLabel()
{
    const Morv::LevelState* state = CurrentLevelState();
    if (factLabel_ == nullptr || state == nullptr)
    {
        return;
    }
    factLabel_->SetText(CounterText(state->artifacts, state->artifactTotal));
    const UiLabel* label = dynamic_cast<const UiLabel*>(factLabel_);
    const int textWidth = label != nullptr ? label->GetTextWidth() : 0;
    // Aligns the counter to the right edge with a margin of 10, so it must follow SetText. With a
    // content width of 256 and a text 40 wide, the label starts at 206 and an image 16 wide at
    // 190.
    factLabel_->SetLeft(Morv::ContentWidth() - textWidth - 10);
    if (factImage_ != nullptr)
    {
        factImage_->SetLeft(factLabel_->GetLeft() - factImage_->GetWidth());
    }
}

void ShHud::Update(float dt)
{
    const Morv::LevelState* state = CurrentLevelState();
    artifactCarried_ = state != nullptr && state->goalArtifactTaken;
    // Shares of the remaining distance covered in this update: a dt of 0.01 gives k 0.05 and s
    // 0.5. Without the cap, a dt of 0.5 would make k 2.5 and throw the opacity past its target.
    const float k = std::min(5.0f * dt, 1.0f);
    const float s = std::min(50.0f * dt, 1.0f);

    if (bar_ != nullptr && border_ != nullptr)
    {
        if (paused_)
        {
            // The meter is not read while paused; the value from the last update in play decides
            // whether the bar shows, at once and without easing.
            barFade_.opacity = (!artifactCarried_ && meterShown_ >= kMeterEpsilon) ? 1.0f : 0.0f;
            // With the timer already at the delay, the first Age after resuming passes it, so a
            // bar with nothing to show starts fading immediately.
            barFade_.timer = barFade_.delay;
            bar_->SetOpacity(barFade_.opacity);
            border_->SetOpacity(barFade_.opacity);
            SetOpacityOf(cooldown_, barFade_.opacity);
        }
        else
        {
            meterShown_ = Fraction(state != nullptr ? state->meter : 0.0f);
            // Moves by the share s: from 0 towards 0.8 with s at 0.5, the results are 0.4 and then
            // 0.6.
            smoothedMeter_ = std::min((1.0f - s) * smoothedMeter_ + s * meterShown_, 1.0f);
            // A carried goal artifact hides the bar just as an empty meter does, whatever the
            // meter reads.
            if (meterShown_ < kMeterEpsilon || artifactCarried_)
            {
                barFade_.Age(dt);
            }
            else
            {
                barFade_.Show();
            }
            bar_->SetWidth(static_cast<int>(barWidth_ * smoothedMeter_));
            barFade_.Ease(k);
            bar_->SetOpacity(barFade_.opacity);
            border_->SetOpacity(barFade_.opacity);
            if (cooldown_ != nullptr)
            {
                const bool fullAlert = state != nullptr && state->fullAlert;
                const float cooldown = Fraction(state != nullptr ? state->cooldown : 0.0f);
                cooldown_->SetVisible(fullAlert);
                // The marker shares the bar's scale: cooldown 0.5, width 100, offset -8 and left
                // 20 put it at 62.
                cooldown_->SetLeft(static_cast<int>(cooldown * barWidth_) + markerOffset_ + barLeft_);
                cooldown_->SetOpacity(barFade_.opacity);
            }
        }
    }

    // The counters show in full while paused and fade after a change in play.
    const struct
    {
        // Held by reference, so the changes below reach the member faders and last beyond this
        // call.
        Fader& fade;
        UiElement* image;
        UiElement* label;
    } counters[] = {{coinFade_, coinImage_, coinLabel_}, {factFade_, factImage_, factLabel_}};
    for (const auto& counter : counters)
    {
        if (counter.image == nullptr || counter.label == nullptr)
        {
            continue;
        }
        if (paused_)
        {
            counter.fade.opacity = 1.0f;
            // As with the bar, the delay counts as used up, so the counters begin to fade on the
            // first update after the pause.
            counter.fade.timer = barFade_.delay;
        }
        else
        {
            counter.fade.Age(dt);
            counter.fade.Ease(k);
        }
        counter.image->SetOpacity(counter.fade.opacity);
        counter.label->SetOpacity(counter.fade.opacity);
    }
}

} // namespace Tamrik
