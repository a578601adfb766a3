/*
 * Turns clicks and keys in the options scene into video and music settings. Initialize reads the
 * present state from the window and the sound system to preset the boxes, and builds the list of
 * sizes. Left and Right merely move chosen_ through that list; a click on the centre button turns
 * the chosen entry into width_, height_ and full screen, which ApplyVideoMode passes to the window
 * and copies into the options record. The record is saved when the scene is deactivated, so until
 * then a change is held in memory.
 */
#include "game/flow/scenes/ShOptions.h"

#include "engine/core/Window.h"
#include "engine/ui/MenuKeys.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/elements/UiCheckbox.h"
#include "engine/ui/handlers/UiNavigation.h"
#include "engine/world/audio/SoundSystem.h"
#include "engine/world/render/Graphics.h"
#include "game/flow/Options.h"
#include "game/flow/scenes/SceneSupport.h"

#include <cstdint>

namespace Tamrik
{

namespace
{

// A null box, or an element that is not a checkbox, reads as unchecked.
bool IsChecked(const UiElement* box)
{
    const UiCheckbox* checkbox = dynamic_cast<const UiCheckbox*>(box);
    return checkbox != nullptr && checkbox->IsChecked();
}

void SetChecked(UiElement* box, bool checked)
{
    if (UiCheckbox* checkbox = dynamic_cast<UiCheckbox*>(box))
    {
        checkbox->SetChecked(checked);
    }
}

} // namespace

TAMRIK_DEFINE_BINDING_TABLE(ShOptions)

void ShOptions::RegisterBindings(ClassBindings& table)
{
    table.Bind<ShOptions>(UiEventName::Activate, &ShOptions::OnUiActivate);
    table.Bind<ShOptions>(UiEventName::KeyDown, &ShOptions::OnUiKeyDown);
    table.Bind<ShOptions>(UiEventName::MouseClick, &ShOptions::OnUiMouseClick);
}

void ShOptions::Initialize(UiElement* owner)
{
    owner_ = owner;
    if (owner != nullptr)
    {
        owner->GetEvents().Subscribe(UiEventName::Activate, this);
        owner->GetEvents().Subscribe(UiEventName::KeyDown, this);
    }
    fullBox_ = Morv::FindElement(owner, "cbx_full");
    muteBox_ = Morv::FindElement(owner, "cbx_mute");
    // The sizes in these element names do not track what is on show: RefreshResolutionButtons
    // overwrites the texts from entries_.
    nextLabel_ = Morv::FindElement(owner, "tbt_800x600");
    resolutionButton_ = Morv::FindElement(owner, "tbt_1280x1024");
    previousLabel_ = Morv::FindElement(owner, "tbt_native");
    for (UiElement* clickable : {fullBox_, muteBox_, resolutionButton_})
    {
        if (clickable != nullptr)
        {
            clickable->GetEvents().Subscribe(UiEventName::MouseClick, this);
        }
    }

    BuildResolutionList();

    Window* window = Window::GetInstance();
    if (window != nullptr && window->IsFullScreen())
    {
        SetChecked(fullBox_, true);
        fullScreen_ = true;
        width_ = window->GetScaledWidth();
        height_ = window->GetScaledHeight();
    }

    SoundSystem* sound = SoundSystem::GetInstance();
    mute_ = sound != nullptr && sound->musicMuted;
    SetChecked(muteBox_, mute_);

    options_ = &Morv::GetOptions();
}

void ShOptions::Uninitialize()
{
    for (UiElement* clickable : {fullBox_, muteBox_, resolutionButton_})
    {
        // An element taken out of the scene since Initialize may be gone, so the stored pointer is
        // first looked for in the owner's tree and is not followed here unless found.
        if (clickable != nullptr && owner_ != nullptr &&
            (clickable == owner_ || owner_->ContainsDescendant(clickable)))
        {
            clickable->GetEvents().Unsubscribe(UiEventName::MouseClick, this);
        }
    }
    fullBox_ = muteBox_ = nextLabel_ = resolutionButton_ = previousLabel_ = owner_ = nullptr;
}

// Takes over the video settings alone; the elements, the list, the choice and the mute state stay
// as they were, and nothing is applied to the window.
void ShOptions::CopyFrom(const ShOptions& source)
{
    width_ = source.width_;
    height_ = source.height_;
    fullScreen_ = source.fullScreen_;
}

void ShOptions::BuildResolutionList()
{
    std::vector<std::pair<int, int>> modes;
    if (Window* window = Window::GetInstance())
    {
        window->ListVideoModes(modes);
    }
    FillResolutionList(modes);
}

void ShOptions::FillResolutionList(const std::vector<std::pair<int, int>>& modes)
{
    const int contentWidth = Morv::ContentWidth();
    const int contentHeight = Morv::ContentHeight();
    entries_.clear();
    entries_.push_back(ResolutionEntry{"native", 0, 0});
    bool first = true;
    // Relies on the modes coming largest first, as the first one that fits is taken for the native
    // size. With content 1024 x 768, the modes 1920 x 1080, 1280 x 1024 and 800 x 600 give
    // "native" (0, 0), "1920 x 1080" (0, 0) and "1280 x 1024" (1280, 1024); 800 x 600 is dropped
    // as too small.
    for (const std::pair<int, int>& mode : modes)
    {
        if (mode.first < contentWidth || mode.second < contentHeight)
        {
            continue;
        }
        ResolutionEntry entry;
        entry.label = std::to_string(mode.first) + " x " + std::to_string(mode.second);
        // The largest mode stands for the native size under its own label.
        entry.width = first ? 0 : mode.first;
        entry.height = first ? 0 : mode.second;
        first = false;
        entries_.push_back(entry);
    }

    chosen_ = 0;
    Window* window = Window::GetInstance();
    if (window != nullptr && window->IsFullScreen())
    {
        for (size_t i = 0; i < entries_.size(); ++i)
        {
            // The first match wins, so a full-screen size of 0 by 0 selects "native" at index 0,
            // not the largest mode, which has the same values at index 1. With no match the choice
            // stays at 0.
            if (entries_[i].width == window->GetFullScreenWidth() &&
                entries_[i].height == window->GetFullScreenHeight())
            {
                chosen_ = static_cast<unsigned int>(i);
                break;
            }
        }
    }
    RefreshResolutionButtons();
}

void ShOptions::RefreshResolutionButtons()
{
    if (entries_.empty() || chosen_ >= entries_.size())
    {
        return;
    }
    if (resolutionButton_ != nullptr)
    {
        resolutionButton_->SetText(entries_[chosen_].label);
    }
    if (previousLabel_ != nullptr)
    {
        // chosen_ is unsigned, so it is tested before 1 is subtracted: at 0 the index would wrap
        // round. A missing neighbour gets an empty label.
        previousLabel_->SetText(chosen_ > 0 ? entries_[chosen_ - 1].label : std::string());
    }
    if (nextLabel_ != nullptr)
    {
        nextLabel_->SetText(chosen_ + 1 < entries_.size() ? entries_[chosen_ + 1].label : std::string());
    }
    if (resolutionButton_ != nullptr && owner_ != nullptr)
    {
        // In wide arithmetic: a scene root is as wide as an int allows.
        const int64_t left =
            (static_cast<int64_t>(owner_->GetWidth()) - static_cast<int64_t>(resolutionButton_->GetWidth())) /
            2;
        resolutionButton_->SetLeft(static_cast<int>(left));
    }
}

void ShOptions::OnUiMouseClick(UiElement* sender, UiEventArgs*)
{
    if (sender == nullptr)
    {
        return;
    }
    if (sender == fullBox_)
    {
        fullScreen_ = IsChecked(fullBox_);
        // Unticking clears the size, so ticking the box again asks for 0 by 0, the native size,
        // and not for the entry on the centre button.
        if (!fullScreen_)
        {
            width_ = 0;
            height_ = 0;
        }
        ApplyVideoMode();
    }
    if (sender == resolutionButton_ && chosen_ < entries_.size())
    {
        width_ = entries_[chosen_].width;
        height_ = entries_[chosen_].height;
        // Picking a size implies full screen; ApplyVideoMode ticks the box to match.
        fullScreen_ = true;
        ApplyVideoMode();
    }
    if (sender == muteBox_)
    {
        mute_ = IsChecked(muteBox_);
        if (SoundSystem* sound = SoundSystem::GetInstance())
        {
            sound->GetBackgroundGroup().setMute(mute_);
            // Set along with the group's own mute because Initialize reads this flag to preset the
            // box.
            sound->musicMuted = mute_;
        }
        if (options_ != nullptr)
        {
            options_->mute = mute_;
        }
    }
}

void ShOptions::ApplyVideoMode()
{
    SetChecked(fullBox_, fullScreen_);
    if (Window* window = Window::GetInstance())
    {
        // The device is restored after both the mode and the size have been set. Without a window
        // these steps are skipped, but the choice is still recorded below.
        window->SetFullScreen(fullScreen_);
        window->Resize(width_, height_);
        if (Graphics* graphics = Graphics::GetInstance())
        {
            graphics->RestoreDevice();
        }
    }
    if (options_ != nullptr)
    {
        options_->fullscreen = fullScreen_;
        options_->width = width_;
        options_->height = height_;
    }
}

void ShOptions::OnUiKeyDown(UiElement*, UiEventArgs* args)
{
    if (args == nullptr || owner_ == nullptr || resolutionButton_ == nullptr || entries_.empty())
    {
        return;
    }
    UiNavigation* navigation = owner_->GetNavigation();
    if (navigation == nullptr || navigation->GetFocus() != resolutionButton_)
    {
        return;
    }
    // Right goes towards index 0 and Left towards the end, stopping there without wrapping: with
    // three entries and chosen_ 1, Right gives 0 and a second Right changes nothing. The video
    // mode itself waits for a click.
    if (Tamrik::MenuKeys::IsRight(args->key))
    {
        if (chosen_ > 0)
        {
            --chosen_;
        }
    }
    else if (Tamrik::MenuKeys::IsLeft(args->key))
    {
        if (chosen_ + 1 < entries_.size())
        {
            ++chosen_;
        }
    }
    else
    {
        return;
    }
    RefreshResolutionButtons();
}

void ShOptions::OnUiActivate(bool active)
{
    if (!active && options_ != nullptr)
    {
        Morv::SaveOptions(*options_);
    }
}

} // namespace Tamrik
