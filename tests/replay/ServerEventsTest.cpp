// What the X server reports by itself (keys sent to the window, the pointer, focus moving
// to another window) never reaches a replayed game: only the replay's own input does.
#include "engine/core/KeyCode.h"
#include "tests/replay/ReplayGame.h"
#include "tests/support/Display.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace Replay
{
namespace
{

TEST(ServerEvents, NeverReachTheGameWhileItsOwnInputDoes)
{
    BRELLOMAR_REQUIRE_DISPLAY();
    if (std::system("command -v xdotool > /dev/null") != 0)
    {
        GTEST_SKIP() << "needs xdotool (scripts/deps.sh installs it)";
    }
    ReplayGame game;
    game.SetPictures(false);
    std::string error;
    ASSERT_TRUE(game.Start(ReplayGame::SourceRoot(), 1, error)) << error;
    ASSERT_EQ("tbt_play", game.View().focus);

    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_EQ(1, SDL_GetWMInfo(&info));
    const std::string window = std::to_string(static_cast<unsigned long>(info.info.x11.window));
    // Down would move the menu's focus, a click on the window would press what is under
    // the pointer, and a focus change pauses a level.
    const std::string send = "xdotool mousemove --window " + window + " 384 300 click 1 key --window " + window +
                             " Down Down windowfocus " + window + " > /dev/null 2>&1";
    ASSERT_EQ(0, std::system(send.c_str()));
    SDL_Delay(200);
    for (int i = 0; i < 30; ++i)
    {
        game.Frame();
    }
    EXPECT_EQ("tbt_play", game.View().focus);
    ASSERT_EQ(1u, game.View().scenes.size());
    EXPECT_EQ("main-menu", game.View().TopScene());

    // The replay's own key still gets through.
    const Tamrik::KeyCode down = Tamrik::kKeyDown;
    game.Key(down, true);
    game.Frame();
    game.Key(down, false);
    game.Frame();
    EXPECT_EQ("tbt_levels", game.View().focus);
}

} // namespace
} // namespace Replay
