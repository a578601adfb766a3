/*
 * Plays a named script of lines in a dialogue box. Activation reads the script's name from a scene
 * element and looks it up in the registry; ShowLine then presents the line at lineIndex_ and fits
 * the box around it. Keys work by moving lineIndex_ and calling ShowLine again, so advancing past
 * the end, skipping and an absent script all meet in one place: no line at that index means the
 * scene is asked to close. Initialize must come before activation, as it finds the elements and
 * makes the timer behind the key guard.
 */
#include "game/flow/scenes/ShMonologueHandler.h"

#include "engine/core/AssetNames.h"
#include "engine/ui/MenuKeys.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/elements/UiImage.h"
#include "engine/ui/elements/UiTextArea.h"
#include "engine/world/audio/SoundSystem.h"
#include "engine/world/render/RenderResources.h"
#include "game/flow/Monologue.h"
#include "game/flow/MonologueRegistry.h"
#include "game/flow/scenes/SceneSupport.h"

#include <algorithm>

namespace Morv
{

using Tamrik::UiElement;

namespace
{

struct TimerSource
{
    Tamrik::HiResTimer::Counter counter;
    uint64_t frequency = 0;
};

TimerSource& Source()
{
    static TimerSource source;
    return source;
}

std::unique_ptr<Tamrik::HiResTimer> MakeTimer()
{
    const TimerSource& source = Source();
    if (source.counter && source.frequency != 0)
    {
        return std::unique_ptr<Tamrik::HiResTimer>(new Tamrik::HiResTimer(source.counter, source.frequency));
    }
    return std::unique_ptr<Tamrik::HiResTimer>(new Tamrik::HiResTimer());
}

} // namespace

const char* const ShMonologueHandler::kLineSound = Tamrik::RequireSound("notice");

// Reaches a handler at its next Initialize, where MakeTimer reads the stored pair. Both a callable
// and a non-zero frequency are needed; otherwise the default timer is built.
void ShMonologueHandler::SetTimerCounter(Tamrik::HiResTimer::Counter counter, uint64_t frequency)
{
    Source().counter = std::move(counter);
    Source().frequency = frequency;
}

TAMRIK_DEFINE_BINDING_TABLE(ShMonologueHandler)

void ShMonologueHandler::RegisterBindings(Tamrik::ClassBindings& table)
{
    table.Bind<ShMonologueHandler>(Tamrik::UiEventName::Activate, &ShMonologueHandler::OnUiActivate);
    table.Bind<ShMonologueHandler>(Tamrik::UiEventName::KeyDown, &ShMonologueHandler::OnUiKeyDown);
}

void ShMonologueHandler::Initialize(UiElement* owner)
{
    owner_ = owner;
    if (owner != nullptr)
    {
        owner->GetEvents().Subscribe(Tamrik::UiEventName::Activate, this);
        owner->GetEvents().Subscribe(Tamrik::UiEventName::KeyDown, this);
    }
    scriptElement_ = FindElement(owner, "hdn_script");
    portrait_ = FindElement(owner, "img_portrait");
    text_ = FindElement(owner, "txa_text");
    popup_ = FindElement(owner, "wnd_popup");
    timer_ = MakeTimer();
    done_ = false;
}

void ShMonologueHandler::Uninitialize()
{
    scriptElement_ = portrait_ = text_ = popup_ = nullptr;
    script_ = nullptr;
}

void ShMonologueHandler::OnUiActivate(bool active)
{
    if (!active || scriptElement_ == nullptr)
    {
        return;
    }
    scriptName_ = scriptElement_->GetText();
    StartScript();
}

void ShMonologueHandler::StartScript()
{
    MonologueRegistry* registry = GetMonologueRegistry();
    script_ = registry != nullptr ? registry->Find(scriptName_) : nullptr;
    lineIndex_ = 0;
    if (text_ != nullptr && script_ != nullptr)
    {
        // Room for the longest line as the dialogue comes up: the lines after it take none.
        size_t longest = 0;
        for (const MonologueLine& line : script_->GetLines())
        {
            longest = std::max(longest, line.text.size());
        }
        text_->ReserveText(longest);
    }
    ShowLine();
    // Has to follow ShowLine, which resets keyGuard_ to 0; set earlier, the 500 ms guard on the
    // first line would be lost.
    keyGuard_ = kFirstLineGuardMs;
}

void ShMonologueHandler::ShowLine()
{
    const MonologueLine* line = script_ != nullptr ? script_->GetLine(lineIndex_) : nullptr;
    if (line == nullptr)
    {
        // done_ lets a single close request through, and OnUiKeyDown ignores keys once it is set.
        if (!done_)
        {
            done_ = true;
            if (Tamrik::UiSystem* ui = Tamrik::UiSystem::GetInstance())
            {
                // Its scene, not whatever is on top by the time the request is applied.
                if (owner_ != nullptr)
                {
                    ui->RequestClose(owner_);
                }
                else
                {
                    ui->RequestPop();
                }
            }
        }
        return;
    }
    Tamrik::SoundSystem::PlaySound(kLineSound);

    // A portrait with no image to show (none named, or one nothing loaded) would leave
    // an empty gap beside the text: it is laid out as no portrait.
    Tamrik::Animation* face = nullptr;
    if (line->image != "none" && !line->image.empty())
    {
        face = Tamrik::RenderResources::GetAnimation(line->image);
    }
    hasPortrait_ = face != nullptr;
    if (portrait_ != nullptr)
    {
        if (hasPortrait_)
        {
            if (Tamrik::UiImage* image = dynamic_cast<Tamrik::UiImage*>(portrait_))
            {
                image->SetAnimation(face);
            }
            portrait_->SetVisible(true);
        }
        else
        {
            portrait_->SetVisible(false);
        }
    }
    alignment_ = line->alignment;
    // The portraits look to the right: one at the box's right edge is mirrored, so that
    // it faces the text and the other speaker rather than out of the box.
    if (Tamrik::UiImage* image = dynamic_cast<Tamrik::UiImage*>(portrait_))
    {
        image->SetMirrored(hasPortrait_ && alignment_ != Tamrik::UiAlign::Left);
    }
    if (text_ != nullptr)
    {
        text_->SetText(line->text);
    }

    if (popup_ != nullptr)
    {
        const bool withPortrait = hasPortrait_ && portrait_ != nullptr;
        const int width = popup_->GetWidth();
        const int portraitWidth = withPortrait ? portrait_->GetWidth() : 0;
        const int margin = withPortrait ? 10 : 0;
        // A box 400 wide with a portrait 80 wide leaves 400 - 10 - 80 - 20 = 290 for the text;
        // without a portrait, margin and portrait width are 0 and the text gets 380.
        const int textWidth = width - margin - portraitWidth - 20;
        int textHeight = 0;
        if (text_ != nullptr)
        {
            // The text and its width have to be set before the height is measured, because
            // wrapping depends on both.
            text_->SetWidth(textWidth);
            if (const Tamrik::UiTextArea* area = dynamic_cast<const Tamrik::UiTextArea*>(text_))
            {
                textHeight = area->GetWrappedHeight();
            }
        }
        const int portraitHeight = withPortrait ? portrait_->GetHeight() : 0;
        // The taller of the two decides: text 60 high and a portrait 80 high give 100, and in
        // content 600 high the top lands at 250.
        const int height = std::max(textHeight, portraitHeight) + 20;
        popup_->SetHeight(height);
        popup_->SetTop((ContentHeight() - height) / 2);

        int portraitLeft = 0;
        int textLeft = 0;
        if (alignment_ == 0)
        {
            // With the widths from the example above, the portrait spans 10 to 90 and the text 100
            // to 390.
            portraitLeft = margin;
            textLeft = withPortrait ? margin + portraitWidth + 10 : 10;
        }
        else
        {
            // The order is reversed here: the text spans 10 to 300 and the portrait 310 to 390, so
            // the gap and the outer margins stay at 10.
            portraitLeft = textWidth + margin + 10;
            textLeft = withPortrait ? margin : 0;
        }
        if (withPortrait)
        {
            portrait_->SetLeft(portraitLeft);
        }
        if (text_ != nullptr)
        {
            text_->SetLeft(textLeft);
        }
    }

    keyGuard_ = 0;
    guardStart_ = timer_ ? timer_->GetSecondsSinceStart() : 0.0f;
}

void ShMonologueHandler::OnUiKeyDown(UiElement*, Tamrik::UiEventArgs* args)
{
    if (done_ || args == nullptr)
    {
        return;
    }
    if (Tamrik::MenuKeys::IsBack(args->key))
    {
        // Jumps one past the last index, where GetLine is relied on to return null, so that
        // ShowLine takes its closing path. As this comes before the guard check, a cancel key
        // works even in the first 500 ms.
        lineIndex_ = script_ != nullptr ? script_->GetLineCount() : 0;
        ShowLine();
        return;
    }
    float now = 0.0f;
    if (timer_)
    {
        timer_->Tick();
        now = timer_->GetSecondsSinceStart();
    }
    // On the first line, 0.3 s after guardStart_, 500 > 300 holds and the key is dropped; from 0.5
    // s on it counts. On later lines keyGuard_ is 0, so a confirm key passes straight away.
    if (static_cast<float>(keyGuard_) > (now - guardStart_) * 1000.0f)
    {
        return;
    }
    if (Tamrik::MenuKeys::IsConfirm(args->key))
    {
        ++lineIndex_;
        ShowLine();
    }
}

} // namespace Morv
