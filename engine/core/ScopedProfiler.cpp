/*
 * Times nested sections and turns the last finished frame into overlay text and bars. Begin and
 * End work as a stack between BeginFrame, which clears the sums, and EndFrame, which copies them
 * for display. The key handler only records a request, which EndFrame puts into effect, so
 * measuring does not switch on or off in the middle of a frame.
 */
#include "engine/core/ScopedProfiler.h"

#include "engine/core/CoreEvents.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Window.h"

#include <cstdio>

namespace Tamrik
{

namespace
{
const float kLineHeight = 10.0f;
const float kTextOffset = 7.0f;
} // namespace

TAMRIK_DEFINE_BINDINGS(ScopedProfiler)

void ScopedProfiler::RegisterBindings(ClassBindings& table)
{
    table.Bind<ScopedProfiler>(Events::kOnSceneComplete, &ScopedProfiler::OnSceneComplete);
    table.Bind<ScopedProfiler>(Events::kOnKeyEvent, &ScopedProfiler::OnKeyEvent);
}

ScopedProfiler::ScopedProfiler() : ScopedProfiler(std::unique_ptr<HiResTimer>(new HiResTimer()))
{
}

ScopedProfiler::ScopedProfiler(std::unique_ptr<HiResTimer> timer) : timer_(std::move(timer))
{
    // Now uses the timer unchecked, so a null one is replaced here.
    if (!timer_)
    {
        timer_.reset(new HiResTimer());
    }
}

float ScopedProfiler::Now()
{
    timer_->Tick();
    return timer_->GetSecondsSinceStart();
}

void ScopedProfiler::Begin(const std::string& name)
{
    if (!shown_)
    {
        return;
    }
    OpenSection section;
    section.name = name;
    section.start = Now();
    open_.push_back(section);
}

void ScopedProfiler::End()
{
    // An End without its Begin (or one left over from before the overlay was shown) is ignored.
    if (!shown_ || open_.empty())
    {
        return;
    }
    const float now = Now();
    const OpenSection section = open_.back();
    open_.pop_back();
    const float elapsed = now - section.start;
    if (!open_.empty())
    {
        // The parent is charged the full elapsed time, grandchildren included. If an outer section
        // lasts 10 ms and an inner one 4 ms, the inner adds 4, the outer 6, and the total is 10.
        open_.back().childTime += elapsed;
    }
    const float self = elapsed - section.childTime;
    sections_[section.name] += self;
    total_ += self;
}

void ScopedProfiler::BeginFrame()
{
    if (!shown_)
    {
        return;
    }
    sections_.clear();
    total_ = 0.0f;
    open_.clear();
}

void ScopedProfiler::EndFrame()
{
    shown_ = showRequested_;
    lastSections_ = sections_;
    lastTotal_ = total_;
    if (!shown_)
    {
        // Sections still open would otherwise keep start times from before the overlay was hidden.
        open_.clear();
    }
}

void ScopedProfiler::OnKeyEvent(unsigned key, int state)
{
    if (state == 1 && hotKeyEnabled_ && key == kKeyF9)
    {
        showRequested_ = !showRequested_;
    }
}

void ScopedProfiler::OnSceneComplete()
{
    if (!shown_)
    {
        return;
    }
    if (lastTotal_ > 0.0f)
    {
        // A moving average that gives the new frame one tenth of the weight. Starting from 0,
        // frames of 0.02 s (50 per second) give 5, then 9.5.
        framesPerSecond_ = (framesPerSecond_ * 9.0f + 1.0f / lastTotal_) / 10.0f;
    }
    if (!drawer_)
    {
        return;
    }
    const Window* window = Window::GetInstance();
    const int width = window != nullptr ? window->GetContentWidth() : Window::kDefaultContentWidth;
    const int height = window != nullptr ? window->GetContentHeight() : Window::kDefaultContentHeight;
    drawer_(BuildOverlay(width, height));
}

ScopedProfiler::Overlay ScopedProfiler::BuildOverlay(int contentWidth, int contentHeight) const
{
    Overlay overlay;
    char text[256];
    if (lastTotal_ > 0.0f)
    {
        std::snprintf(text, sizeof(text), "%g", framesPerSecond_);
        overlay.texts.push_back(OverlayText{text, 0.0f, kTextOffset});
    }
    // Stacks the rows up from the bottom edge: three sections at height 180 start at 150, 160 and
    // 170.
    float y = static_cast<float>(contentHeight) - kLineHeight * static_cast<float>(lastSections_.size());
    const int barUnit = contentWidth / 4;
    for (const auto& entry : lastSections_)
    {
        // A frame that measured nothing has no shares to give.
        const float share = lastTotal_ > 0.0f ? entry.second / lastTotal_ : 0.0f;
        // The name is cut at 200 characters so the percentage still fits the buffer. The cast
        // drops fractions, so 66.6 shows as 66.
        std::snprintf(text, sizeof(text), "%.200s: %d%%", entry.first.c_str(), static_cast<int>(share * 100.0f));
        overlay.texts.push_back(OverlayText{text, 0.0f, y + kTextOffset});
        // A full share spans a quarter of the width: at width 320, a share of 0.25 draws 20.
        overlay.bars.push_back(OverlayBar{0.0f, y - 1.0f, static_cast<float>(barUnit) * share, kLineHeight});
        y += kLineHeight;
    }
    return overlay;
}

} // namespace Tamrik
