/*
 * Pages through levels using two windows that take turns: the one found in the scene and a clone
 * of it. A Left or Right key places the hidden window just outside the content area, swaps the two
 * pointers, fills the incoming window and starts a slide, which Update carries on frame by frame
 * until the window snaps into place. Input is off during the slide and must be switched back on,
 * either at its end or in Uninitialize. Initialize has to run first, since it makes the clone and
 * records the positions used later.
 */
#include "game/flow/scenes/ShLevelSelect.h"

#include "engine/ui/MenuKeys.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameSystem.h"
#include "game/flow/LevelInfo.h"
#include "game/flow/scenes/SceneSupport.h"

#include <cmath>

namespace Morv
{

using Tamrik::UiElement;
using Tamrik::UiSystem;

namespace
{

const ILevelInfo* FindLevelInfo(const std::string& id)
{
    GameSystem* game = GameSystem::GetInstance();
    return game != nullptr ? game->GetLevelInfoProvider().GetLevelInfo(id) : nullptr;
}

std::string BestText(int best, int count)
{
    return "x " + std::to_string(best) + "/" + std::to_string(count);
}

} // namespace

TAMRIK_DEFINE_BINDING_TABLE(ShLevelSelect)

void ShLevelSelect::RegisterBindings(Tamrik::ClassBindings& table)
{
    table.Bind<ShLevelSelect>(Tamrik::UiEventName::Activate, &ShLevelSelect::OnUiActivate);
    table.Bind<ShLevelSelect>(Tamrik::UiEventName::KeyDown, &ShLevelSelect::OnUiKeyDown);
}

ShLevelSelect::~ShLevelSelect()
{
    LeaveUpdatables();
}

void ShLevelSelect::Initialize(UiElement* owner)
{
    if (owner != nullptr)
    {
        owner->GetEvents().Subscribe(Tamrik::UiEventName::Activate, this);
        owner->GetEvents().Subscribe(Tamrik::UiEventName::KeyDown, this);
    }
    if (UiSystem* ui = UiSystem::GetInstance())
    {
        ui->AddUpdatable(this);
        updating_ = true;
    }
    contentWidth_ = ContentWidth();
    contentHeight_ = ContentHeight();

    shown_ = FindElement(owner, "wnd_level");
    if (shown_ == nullptr)
    {
        return;
    }
    leftArrow_ = FindElement(owner, "img_left");
    rightArrow_ = FindElement(owner, "img_right");

    windowLeft_ = shown_->GetLeft();
    windowTop_ = shown_->GetTop();
    windowWidth_ = shown_->GetWidth();
    // Resting places just off either edge. A window 600 wide at left 100, in content 800 wide,
    // gets -600 and 800, so a slide covers 700 pixels in either direction, about 0.7 seconds at
    // 1000 pixels per second.
    leftOutsideX_ = -windowWidth_;
    leftOutsideY_ = windowTop_;
    rightOutsideX_ = contentWidth_;
    rightOutsideY_ = windowTop_;
    slideSpeed_ = kSlideSpeed;
    direction_ = 0;
    centreX_ = windowLeft_;
    centreY_ = windowTop_;

    other_ = shown_->Clone();
    if (other_ != nullptr)
    {
        other_->SetName("wnd_next");
        other_->SetLeft(contentWidth_);
        owner->AddChild(other_);
    }

    GameSystem* game = GameSystem::GetInstance();
    currentLevelId_ = game != nullptr ? game->GetFirstLevelName() : std::string();
    if (game != nullptr)
    {
        game->SetCurrentLevel(currentLevelId_);
    }
    if (const ILevelInfo* info = FindLevelInfo(currentLevelId_))
    {
        FillLevelWindow(*info, shown_);
    }
}

// Runs from both Uninitialize and the destructor; updating_ makes the second call do nothing.
void ShLevelSelect::LeaveUpdatables()
{
    if (updating_)
    {
        if (UiSystem* ui = UiSystem::GetInstance())
        {
            ui->RemoveUpdatable(this);
        }
        updating_ = false;
    }
}

void ShLevelSelect::Uninitialize()
{
    LeaveUpdatables();
    // A scene left in mid-slide would otherwise leave the whole UI deaf to input.
    if (sliding_)
    {
        sliding_ = false;
        if (UiSystem* ui = UiSystem::GetInstance())
        {
            ui->SetInputEnabled(true);
        }
    }
    shown_ = other_ = leftArrow_ = rightArrow_ = nullptr;
}

// Besides writing the texts, keeps the level's neighbours and completion in members, which
// OnUiKeyDown reads to decide whether a step is allowed. It must therefore run for the level just
// made current, or the keys would follow the earlier level's neighbours.
void ShLevelSelect::FillLevelWindow(const ILevelInfo& info, UiElement* window)
{
    SetElementText(window, "lbl_name", info.GetName());
    SetElementText(window, "txa_summary", info.GetSummary());
    nextLevelId_ = info.GetNextLevel();
    previousLevelId_ = info.GetPreviousLevel();
    complete_ = info.IsComplete();
    bestCoins_ = info.GetCoins();
    coinCount_ = info.GetCoinCount();
    bestArtifacts_ = info.GetArtifacts();
    artifactCount_ = info.GetArtifactCount();
    perfect_ = info.IsPerfect();
    SetElementText(window, "lbl_coin", BestText(bestCoins_, coinCount_));
    SetElementText(window, "lbl_fact", BestText(bestArtifacts_, artifactCount_));
    if (leftArrow_ != nullptr)
    {
        leftArrow_->SetVisible(!previousLevelId_.empty());
    }
    if (rightArrow_ != nullptr)
    {
        // The same condition guards the Right key in OnUiKeyDown; arrow and key have to agree.
        rightArrow_->SetVisible(!nextLevelId_.empty() && complete_);
    }
    SetElementVisible(window, "img_hat", perfect_);
    if (UiElement* name = FindElement(window, "lbl_name"))
    {
        name->SetLeft(perfect_ ? 30 : 10);
    }
}

void ShLevelSelect::OnUiActivate(bool)
{
    if (!firstActivation_)
    {
        return;
    }
    firstActivation_ = false;
    if (shown_ != nullptr)
    {
        shown_->SetActive(true);
    }
}

void ShLevelSelect::OnUiKeyDown(UiElement*, Tamrik::UiEventArgs* args)
{
    if (sliding_ || args == nullptr || shown_ == nullptr || other_ == nullptr)
    {
        return;
    }
    std::string newId;
    if (Tamrik::MenuKeys::IsRight(args->key))
    {
        if (nextLevelId_.empty() || !complete_)
        {
            return;
        }
        other_->SetLeft(rightOutsideX_);
        other_->SetTop(rightOutsideY_);
        exitX_ = leftOutsideX_;
        exitY_ = leftOutsideY_;
        direction_ = 1;
        newId = nextLevelId_;
    }
    else if (Tamrik::MenuKeys::IsLeft(args->key))
    {
        if (previousLevelId_.empty())
        {
            return;
        }
        other_->SetLeft(leftOutsideX_);
        other_->SetTop(leftOutsideY_);
        exitX_ = rightOutsideX_;
        exitY_ = rightOutsideY_;
        direction_ = -1;
        newId = previousLevelId_;
    }
    else
    {
        return;
    }

    currentLevelId_ = newId;
    // From here shown_ is the incoming window, still outside, and other_ the outgoing one. The
    // swap has to precede FillLevelWindow and the reading of slidePosition_, which would otherwise
    // take the outgoing window.
    std::swap(shown_, other_);
    if (const ILevelInfo* info = FindLevelInfo(currentLevelId_))
    {
        FillLevelWindow(*info, shown_);
    }
    shown_->SetActive(true);
    if (UiSystem* ui = UiSystem::GetInstance())
    {
        ui->SetInputEnabled(false);
    }
    sliding_ = true;
    slidePosition_ = static_cast<float>(shown_->GetLeft());
    if (GameSystem* game = GameSystem::GetInstance())
    {
        game->SetCurrentLevel(currentLevelId_);
    }
}

void ShLevelSelect::Update(float dt)
{
    if (!sliding_ || shown_ == nullptr || other_ == nullptr)
    {
        return;
    }
    // A frame of 0.0125 s moves 12.5 pixels. From 800 with direction_ 1 the position becomes
    // 787.5, shown as 787, and after the next frame 775: slidePosition_ carries the half pixel
    // over.
    const float step = slideSpeed_ * dt * static_cast<float>(-direction_);
    const int before = shown_->GetLeft();
    slidePosition_ += step;
    const int after = static_cast<int>(std::trunc(slidePosition_));
    shown_->SetLeft(after);
    // Moving by the same whole-pixel difference keeps the gap between the windows constant during
    // the slide.
    other_->SetLeft(other_->GetLeft() + (after - before));
    // True once the window has passed the centre in its direction of travel. With centreX_ 100 and
    // direction_ 1, 95 gives (95 - 100) * -1 = 5 and ends the slide, while exactly 100 gives 0 and
    // waits for another frame. The snap below removes the overshoot.
    if ((after - centreX_) * -direction_ > 0)
    {
        sliding_ = false;
        if (UiSystem* ui = UiSystem::GetInstance())
        {
            ui->SetInputEnabled(true);
        }
        shown_->SetLeft(centreX_);
        other_->SetLeft(exitX_);
    }
}

} // namespace Morv
