#pragma once

// Tests on the game's state, written as words: the "until" of route steps and the
// "expect state" of replays.
//
//   x >= 400          y < -20          coins == 3        facts >= 1
//   captures > 0      meter <= 0.5     frame >= 900      wins >= 1
//   grounded          climbing         jumping           swinging
//   hiding            lit              caught            carrying
//   alert             paused           won               player
//   ended             perfect
//   scene hud         scenes hud pause options           level level-2.map
//   focus tbt_play    focus none
//   not climbing      grounded and x >= 400
//   guard.x > 300     mummy.dx < -80   eyeball.count == 0   dog.dist > 120
//   bat.vy == 0       guard.2.facing == -1
//
// Numbers compare with >=, <=, >, <, == or !=; "scene" is the top scene's name, "scenes"
// the whole stack from the bottom; "frame" the game's time in frames of 1/60 s (the frame
// number at the standard frame time); "NAME.x", "NAME.y" are the position of the object of
// that name nearest the player, "NAME.dx", "NAME.dy" and "NAME.dist" its offset and
// distance from the player (a term on them fails while there is none), "NAME.vx",
// "NAME.vy" its velocity and "NAME.facing" its facing (1 right, -1 left; 0 for kinds that
// do not turn); "NAME.N.FIELD" the same of the N-th of that name, from 1, in the order the
// level made them; "NAME.count" the number of such objects; "focus" the element the top scene's navigation has
// focused ("none" for none); "won" means a win event has been seen; "paused" the
// world is paused; "ended" the program has ended.
#include "tests/replay/GameView.h"

#include <string>
#include <vector>

namespace Replay
{

class Condition
{
public:
    // Reads words; false with a reason for words that are no condition.
    bool Parse(const std::vector<std::string>& words, std::string& error);
    bool Holds(const GameView& view) const;
    // The words read, joined again.
    std::string Text() const;
    bool Empty() const { return terms_.empty(); }

private:
    struct Term
    {
        bool negated = false;
        std::string subject;             // a number's name, a flag, "scene", "scenes", "focus" or "level"
        std::string op;                  // for numbers
        double value = 0.0;              // for numbers
        std::vector<std::string> names;  // for scene, scenes, focus and level
    };

    static bool ParseTerm(const std::vector<std::string>& words, Term& term, std::string& error);
    static bool TermHolds(const Term& term, const GameView& view);

    std::vector<Term> terms_; // all must hold
    std::string text_;
};

} // namespace Replay
