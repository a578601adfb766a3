/*
 * Turns a snapshot of the game into text. Describe gives a readable line that leaves out the
 * player and the counters when there are none, while TraceLine writes its fields in a fixed order
 * whatever the state, so two runs can be compared line by line. Both work from the stored fields
 * alone and change nothing.
 */
#include "tests/replay/GameView.h"

#include <cstdio>

namespace Replay
{

namespace
{
// Lives as long as the program, so TopScene can return a reference even when the stack is empty.
const std::string kNoScene;
}

const std::string& GameView::TopScene() const
{
    return scenes.empty() ? kNoScene : scenes.back();
}

std::string GameView::Describe() const
{
    char buffer[256];
    std::string text;
    std::snprintf(buffer, sizeof buffer, "frame %d", frame);
    text += buffer;
    // At the standard frame time tick equals frame and the time is left out. Otherwise tick 90 at
    // frame 45 adds 1.500 s.
    if (tick != frame)
    {
        std::snprintf(buffer, sizeof buffer, " (at %.3f s)", double(tick) / 60.0);
        text += buffer;
    }
    if (player)
    {
        std::snprintf(buffer, sizeof buffer, "  player x %.1f y %.1f", x, y);
        text += buffer;
        const struct
        {
            bool set;
            const char* name;
        } flags[] = {{grounded, "grounded"}, {climbing, "climbing"}, {jumping, "jumping"}, {swinging, "swinging"},
                     {hiding, "hiding"},     {lit, "lit"},           {caught, "caught"},   {carrying, "carrying"}};
        for (const auto& f : flags)
        {
            if (f.set)
            {
                text += " ";
                text += f.name;
            }
        }
    }
    if (levelLoaded)
    {
        std::snprintf(buffer, sizeof buffer, "  %s coins %d/%d facts %d/%d caught %d meter %.2f%s", level.c_str(), coins,
                      coinTotal, facts, factTotal, captures, meter, fullAlert ? " ALERT" : "");
        text += buffer;
    }
    text += "  scenes";
    // Scene names go straight into the string, so the buffer does not limit how many there are.
    for (const std::string& scene : scenes)
    {
        text += " " + scene;
    }
    if (scenes.empty())
    {
        text += " none";
    }
    if (!focus.empty())
    {
        text += " (" + focus + ")";
    }
    if (worldPaused)
    {
        text += "  (world paused)";
    }
    return text;
}

std::string GameView::TraceLine() const
{
    char buffer[320];
    // %a writes a float without rounding, so values that differ only in their last bit still give
    // different lines. Adding a field or changing the order makes new lines differ from older
    // ones.
    std::snprintf(buffer, sizeof buffer, "%d %llu %d%d %s %d/%d %d/%d %d %d %a %d %d %d %d %a %a %d%d%d%d%d%d%d%d |",
                  frame, static_cast<unsigned long long>(clock), running ? 1 : 0, worldPaused ? 1 : 0, level.c_str(), coins, coinTotal, facts, factTotal, captures,
                  perfect ? 1 : 0, double(meter), fullAlert ? 1 : 0, wins, lastWinFrame, player ? 1 : 0, double(x),
                  double(y), grounded ? 1 : 0, climbing ? 1 : 0, jumping ? 1 : 0, swinging ? 1 : 0, hiding ? 1 : 0,
                  lit ? 1 : 0, caught ? 1 : 0, carrying ? 1 : 0);
    std::string line = buffer;
    // The dash keeps the place of an empty win kind, so the scene names start at the second word
    // after the bar.
    line += " " + (winKind.empty() ? std::string("-") : winKind);
    for (const std::string& scene : scenes)
    {
        line += " " + scene;
    }
    line += " (" + focus + ")";
    return line;
}

} // namespace Replay
