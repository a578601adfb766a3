/*
 * Runs condition texts through SplitWords, Parse and Holds against GameViews filled in by hand, so
 * no game has to be started. Tables pair a text with the answer it must give, or with the exact
 * message Parse must refuse it with. A fresh Condition is built for each text, so no terms carry
 * over between rows. Playing supplies the common view, and the object tests put their own things
 * into it; changing its numbers therefore shifts expected answers in three tests.
 */
#include "tests/replay/Condition.h"

#include "tests/replay/ReplayFile.h"

#include <gtest/gtest.h>

namespace Replay
{
namespace
{

GameView Playing()
{
    // The position and meter values are exact in binary floating point, so == and the edge cases
    // are reliable: x is exactly 400, which makes x >= 400 true and x > 400 false.
    GameView v;
    // "frame" is game time in standard frames: frame 450 at 1/30 s ends at 900 of them.
    v.frame = 450;
    // Conditions on "frame" read this field, not the one above: frame >= 900 holds here although
    // only 450 frames have run.
    v.tick = 900;
    v.scenes = {"hud", "pause"};
    v.focus = "tbt_resume";
    v.levelLoaded = true;
    v.level = "level-1.map";
    v.coins = 2;
    v.coinTotal = 3;
    v.player = true;
    v.x = 400.0f;
    v.y = -24.5f;
    v.grounded = true;
    v.meter = 0.25f;
    return v;
}

TEST(Condition, HoldsExactlyWhenTheGameIsSo)
{
    struct Case
    {
        const char* text;
        bool holds;
    };
    // Scenes are listed bottom first, so "scene" matches pause and not hud. "scenes" must match
    // the whole stack: "scenes hud" fails because pause is missing from it, and bare "scenes"
    // fails while anything is up.
    const Case cases[] = {
        {"x >= 400", true},         {"x > 400", false},           {"x < 400.5", true},
        {"y <= -24.5", true},       {"y == -24", false},          {"coins != 3", true},
        {"coins == 2", true},       {"facts >= 1", false},        {"meter > 0.2", true},
        {"frame >= 900", true},     {"grounded", true},           {"not grounded", false},
        {"climbing", false},        {"not climbing", true},       {"player", true},
        {"scene pause", true},      {"scene hud", false},         {"scenes hud pause", true},
        {"scenes hud", false},      {"scenes", false},            {"level level-1.map", true},
        {"level level-2.map", false}, {"won", false},             {"wins == 0", true},
        {"focus tbt_resume", true}, {"focus tbt_options", false}, {"focus none", false},
        {"perfect", false},         {"not perfect", true},
        {"grounded and x >= 400 and scene pause", true},          {"grounded and climbing", false},
    };
    const GameView view = Playing();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        Condition condition;
        std::string error;
        // Stops the test at the first text that does not parse, since an answer from Holds would
        // then mean nothing.
        ASSERT_TRUE(condition.Parse(SplitWords(c.text), error)) << error;
        EXPECT_EQ(c.holds, condition.Holds(view));
        // Text gives the words joined by single spaces, so this holds only for table texts that
        // are spaced that way.
        EXPECT_EQ(c.text, condition.Text());
    }

    // Before any level: no level matches, and an empty stack is "scenes" with no names.
    GameView menu;
    // Only the name is set, not levelLoaded, so a matching name alone must not satisfy "level
    // level-1.map".
    menu.level = "level-1.map";
    for (const char* text : {"level level-1.map", "scene main-menu", "focus tbt_play"})
    {
        Condition condition;
        std::string error;
        ASSERT_TRUE(condition.Parse(SplitWords(text), error));
        EXPECT_FALSE(condition.Holds(menu)) << text;
    }
    // These two ask for nothing to be there, so they hold on a view without scenes or focus; the
    // same words fail on Playing's view.
    for (const char* text : {"scenes", "focus none"})
    {
        Condition condition;
        std::string error;
        ASSERT_TRUE(condition.Parse(SplitWords(text), error));
        EXPECT_TRUE(condition.Holds(menu)) << text;
    }
}

// Terms on the level's other objects measure the one of that name nearest the player,
// and fail while there is none of it.
TEST(Condition, MeasuresTheNearestObjectOfAName)
{
    GameView view = Playing();
    // With the player at x 400 the guards are 300 and 60 away, so unnumbered guard terms must use
    // the second one, at 460. The mummy is straight above or below the player: 15.5 - (-24.5)
    // gives a dy and a distance of 40.
    view.things = {{"guard", 100.0f, -24.5f}, {"coin", 410.0f, -24.5f}, {"guard", 460.0f, -24.5f},
                   {"mummy", 400.0f, 15.5f}};
    struct Case
    {
        const char* text;
        bool holds;
    };
    // There is no bat. Its count is then 0, which can be compared, while bat.x > -1000 fails
    // whatever the number. "not" turns that failure round, so "not bat.dist < 10" holds with no
    // bat at all.
    const Case cases[] = {
        {"guard.x == 460", true},     {"guard.dx == 60", true},     {"guard.dist == 60", true},
        {"guard.count == 2", true},   {"mummy.dy == 40", true},     {"mummy.dist < 41", true},
        {"guard.y == -24.5", true},   {"coin.dx < 0", false},       {"bat.count == 0", true},
        {"bat.x > -1000", false},     {"not bat.dist < 10", true},  {"guard.x > 400 and grounded", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        Condition condition;
        std::string error;
        ASSERT_TRUE(condition.Parse(SplitWords(c.text), error)) << error;
        EXPECT_EQ(c.holds, condition.Holds(view));
    }
}

// "NAME.N.FIELD" counts in the order the level made them; velocity and facing come along.
TEST(Condition, MeasuresTheNthObjectOfANameAndItsMotion)
{
    GameView view = Playing(); // the player at (400, -24.5)
    // After the name come x, y, vx, vy and facing. A bat stands between the guards so that guard.2
    // must count guards only, not positions in the list.
    view.things = {{"guard", 300.0f, -24.5f, -25.0f, 0.0f, -1},
                   {"bat", 390.0f, -90.0f, 0.0f, 0.0f, 0},
                   {"guard", 450.0f, -24.5f, 25.0f, 0.0f, 1},
                   {"alarm-bot", 0.0f, 0.0f, 0.0f, 40.0f, 0}};
    struct Case
    {
        const char* text;
        bool holds;
    };
    // The guards are 100 and 50 away, so guard.x means the second while guard.1.x still means the
    // first. guard.3 does not exist, and even a != term on it fails.
    const Case cases[] = {
        {"guard.1.x == 300", true},      {"guard.2.x == 450", true},      {"guard.x == 450", true},
        {"guard.1.dx == -100", true},    {"guard.2.dist == 50", true},    {"guard.1.facing == -1", true},
        {"guard.facing == 1", true},     {"guard.1.vx < 0", true},        {"alarm-bot.vy == 40", true},
        {"bat.1.vy == 0", true},         {"guard.3.x != 0", false},       {"not guard.3.x > 0", true},
        {"guard.1.dx < 0 and guard.2.dx > 0", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        Condition condition;
        std::string error;
        ASSERT_TRUE(condition.Parse(SplitWords(c.text), error)) << error;
        EXPECT_EQ(c.holds, condition.Holds(view));
    }
}

TEST(Condition, RefusesWordsThatAreNoCondition)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    // The number must be the whole word and finite, so 3m, nan and the overflowing 1e999 are
    // refused. A name that could be measured but lacks an operator gets the comparison message,
    // whereas a bad field, an empty name or an index of 0 makes the whole subject unknown.
    const Case cases[] = {
        {"", "a condition is missing"},
        {"not", "a condition is missing"},
        {"grounded and", "a condition is missing"},
        {"speed > 3", "unknown condition \"speed\""},
        {"x", "\"x\" needs a comparison such as >= 10"},
        {"x = 3", "\"x\" needs a comparison such as >= 10"},
        {"x >= far", "\"far\" is not a number"},
        {"x >= 3m", "\"3m\" is not a number"},
        {"x >= nan", "\"nan\" is not a number"},
        {"x >= 1e999", "\"1e999\" is not a number"},
        {"grounded now", "\"grounded\" takes nothing after it"},
        {"scene", "\"scene\" takes one name"},
        {"scene hud pause", "\"scene\" takes one name"},
        {"focus", "\"focus\" takes one name"},
        {"guard.speed > 3", "unknown condition \"guard.speed\""},
        {".x > 3", "unknown condition \".x\""},
        {"guard. > 3", "unknown condition \"guard.\""},
        {"guard.x", "\"guard.x\" needs a comparison such as >= 10"},
        {"guard.0.x > 3", "unknown condition \"guard.0.x\""},
        {"guard.one.x > 3", "unknown condition \"guard.one.x\""},
        {".1.x > 3", "unknown condition \".1.x\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        Condition condition;
        std::string error;
        EXPECT_FALSE(condition.Parse(SplitWords(c.text), error));
        EXPECT_EQ(c.error, error);
        // A refused text must leave no terms behind, even where a good one came first, as in
        // "grounded and".
        EXPECT_TRUE(condition.Empty());
    }
}

} // namespace
} // namespace Replay
