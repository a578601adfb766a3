#pragma once

#include "engine/core/ClassBindings.h"
#include "engine/core/HiResTimer.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tamrik
{

// Measures how each frame's time divides among named sections (one per system, plus any
// opened inside them). A section's time is its self time: sections opened inside it are
// charged to themselves. Costs nothing while hidden; F9 toggles it when the hot key is on.
class ScopedProfiler : public IInvocable
{
    TAMRIK_DECLARE_BINDINGS(ScopedProfiler)

public:
    // What the overlay shows, in content coordinates; the drawing itself is left to
    // whoever can draw text and rectangles.
    struct OverlayText
    {
        std::string text;
        float x = 0.0f;
        float y = 0.0f;
    };
    struct OverlayBar
    {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
    };
    struct Overlay
    {
        std::vector<OverlayText> texts;
        std::vector<OverlayBar> bars;
    };
    typedef std::function<void(const Overlay&)> OverlayDrawer;

    ScopedProfiler();
    // Reads time from the given timer (tests use this).
    explicit ScopedProfiler(std::unique_ptr<HiResTimer> timer);

    void Begin(const std::string& name);
    void End();

    // Frame hooks of the engine core's loop.
    void BeginFrame();
    void EndFrame();

    // Bound handlers: F9 pressed flips the requested state; after the UI has drawn, the
    // overlay is laid out and handed to the drawer.
    void OnKeyEvent(unsigned key, int state);
    void OnSceneComplete();

    // The layout of the overlay for the last measured frame.
    Overlay BuildOverlay(int contentWidth, int contentHeight) const;
    void SetOverlayDrawer(OverlayDrawer drawer) { drawer_ = std::move(drawer); }

    void SetHotKeyEnabled(bool enabled) { hotKeyEnabled_ = enabled; }
    bool IsHotKeyEnabled() const { return hotKeyEnabled_; }
    bool IsShown() const { return shown_; }
    bool IsShowRequested() const { return showRequested_; }

    const std::map<std::string, float>& GetSections() const { return sections_; }
    const std::map<std::string, float>& GetLastSections() const { return lastSections_; }
    float GetTotal() const { return total_; }
    float GetLastTotal() const { return lastTotal_; }
    float GetFramesPerSecond() const { return framesPerSecond_; }

private:
    struct OpenSection
    {
        std::string name;
        float start = 0.0f;
        float childTime = 0.0f;
    };

    float Now();

    std::map<std::string, float> sections_;
    std::map<std::string, float> lastSections_;
    float total_ = 0.0f;
    float lastTotal_ = 0.0f;
    std::unique_ptr<HiResTimer> timer_;
    std::vector<OpenSection> open_;
    bool showRequested_ = false;
    bool shown_ = false;
    bool hotKeyEnabled_ = false;
    float framesPerSecond_ = 0.0f;
    OverlayDrawer drawer_;
};

} // namespace Tamrik
