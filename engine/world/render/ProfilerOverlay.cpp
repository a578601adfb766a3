/*
 * Draws one set of profiler texts, then its bars, through Graphics; the white colour and the
 * cleared texture are set once before both loops, since entries carry only position, size and
 * text.
 */
#include "engine/world/render/ProfilerOverlay.h"

#include "engine/world/render/Graphics.h"

namespace Tamrik
{

void DrawProfilerOverlay(const ScopedProfiler::Overlay& overlay)
{
    Graphics* graphics = Graphics::GetInstance();
    if (graphics == nullptr)
    {
        return;
    }
    graphics->SetDrawColor(1.0f, 1.0f, 1.0f, 1.0f);
    graphics->BindTexture(nullptr);
    for (const ScopedProfiler::OverlayText& text : overlay.texts)
    {
        graphics->DrawText(Vector3(text.x, text.y), text.text);
    }
    for (const ScopedProfiler::OverlayBar& bar : overlay.bars)
    {
        Graphics::DrawRect(bar.x, bar.y, bar.width, bar.height);
    }
}

} // namespace Tamrik
