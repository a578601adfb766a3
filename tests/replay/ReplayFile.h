#pragma once

// A replay: recorded key input for the whole program, and what must come of it. The text
// form is described in tests/replay/README.md.
#include "engine/core/KeyCode.h"
#include "tests/replay/Condition.h"
#include "tests/replay/FrameTime.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace Replay
{

// Recorded play runs at 60 frames a second unless its frame time says otherwise; a win or
// quit may come this long away from the recorded one (the game may change a little under
// a replay): 3 s, this many frames at the standard frame time.
const int kFramesPerSecond = 60;
const int kFrameTolerance = 3 * kFramesPerSecond;

struct KeyEvent
{
    int frame = 0; // delivered just before this frame runs; the first frame is 1
    Tamrik::KeyCode key = 0;
    bool pressed = false;
};

struct Expectation
{
    enum Kind
    {
        Win,   // the level is won perfectly at about this frame
        Quit,  // the program ends by itself at about this frame
        State, // the condition holds after this frame
    };
    Kind kind = State;
    int frame = 0;
    Condition condition;
    int line = 0; // where it was written, for messages
};

struct ReplayScript
{
    std::vector<std::string> comments; // the header, written back on top
    std::string level;                 // "level": the level a win must be on; empty for any
    std::string start;                 // "start": the level whose level-start scene play begins at
    FrameTime frameTime;               // "frame-time": what its frame numbers count
    std::vector<KeyEvent> events;      // in frame order
    std::vector<Expectation> expectations;
    int end = 0; // the last frame run when the program does not end sooner

    // The last frame the replay needs: its end, or else its last event or expectation.
    int LastFrame() const;
};

// Reads a replay; false with "line N: reason" for text that is not one.
bool ParseReplay(std::istream& in, ReplayScript& replay, std::string& error);
void WriteReplay(std::ostream& out, const ReplayScript& replay);

// Words of a line, with a comment ('#' to the end) left out.
std::vector<std::string> SplitWords(const std::string& line);
// A whole decimal number within [low, high]; false for anything else.
bool ParseInt(const std::string& text, long low, long high, long& value);
// "FIRST-LAST" or a single seed, each within 0 to 10^9 and FIRST <= LAST.
bool ParseSeeds(const std::string& text, long& first, long& last);

} // namespace Replay
