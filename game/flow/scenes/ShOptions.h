#pragma once

#include "engine/ui/UiEventArgs.h"
#include "engine/ui/UiEventHandlerFactory.h"

#include <string>
#include <utility>
#include <vector>

namespace Morv
{
struct Options;
}

namespace Tamrik
{

// One choice of the resolution chooser; 0 by 0 asks for the native size.
struct ResolutionEntry
{
    std::string label;
    int width = 0;
    int height = 0;
};

// The options scene: a full-screen box, a music-mute box and a resolution chooser (the
// chosen size on a centre button, its neighbours beside it). Every change is applied at
// once to the window, the graphics and the sound, kept in the options record, and the
// options file is written whenever the scene is left or covered.
class ShOptions : public UiGenericProvider<ShOptions, UiEventHandlerBase, UiEventHandlerFactory>
{
public:
    static ClassBindings& Bindings();
    static void RegisterBindings(ClassBindings& table);

    void Initialize(UiElement* owner) override;
    void Serialize(SerializerBase*) override {}
    void Uninitialize() override;
    void CopyFrom(const ShOptions& source);

    void OnUiActivate(bool active);
    void OnUiKeyDown(UiElement* sender, UiEventArgs* args);
    void OnUiMouseClick(UiElement* sender, UiEventArgs* args);

    // The window's full-screen modes, then FillResolutionList.
    void BuildResolutionList();
    // The entries from modes (in the order given), the choice, the buttons.
    void FillResolutionList(const std::vector<std::pair<int, int>>& modes);
    void RefreshResolutionButtons();
    void ApplyVideoMode();

    const std::vector<ResolutionEntry>& GetEntries() const { return entries_; }
    unsigned int GetChosen() const { return chosen_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    bool IsFullScreen() const { return fullScreen_; }
    bool IsMute() const { return mute_; }

private:
    UiElement* fullBox_ = nullptr;
    UiElement* muteBox_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool fullScreen_ = false;
    UiElement* nextLabel_ = nullptr;
    UiElement* resolutionButton_ = nullptr;
    UiElement* previousLabel_ = nullptr;
    std::vector<ResolutionEntry> entries_;
    unsigned int chosen_ = 0;
    bool mute_ = false;
    UiElement* owner_ = nullptr;
    Morv::Options* options_ = nullptr;
};

} // namespace Tamrik
