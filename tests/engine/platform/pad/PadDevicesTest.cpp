/*
 * Checks that reading a pad that is not there fails in an orderly way before, during and after the
 * life of the SDL joystick layer. The tests need no pad plugged in and also hold when some are.
 */
#include "engine/platform/pad/PadDevices.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace Tamrik
{
namespace Platform
{

TEST(PadDevices, MissingPadsAnswerNotConnected)
{
    PadState state;
    // An arbitrary mark: failed reads must leave it in place, which is checked further down.
    state.packetNumber = 77;
    EXPECT_EQ(PadResult::NotConnected, GetPadState(0, state)); // before any scan
    EXPECT_EQ(PadResult::NotConnected, GetPadState(4, state));
    EXPECT_EQ(PadResult::NotConnected, GetPadState(0xFFFFFFFFu, state));

    const unsigned found = ScanPads();
    EXPECT_LE(found, kPadCount);
    // How many pads are found depends on the machine, so only the slots from found upwards are
    // expected to be empty.
    for (unsigned i = found; i < kPadCount; ++i)
    {
        EXPECT_EQ(PadResult::NotConnected, GetPadState(i, state)) << i;
    }
    EXPECT_EQ(PadResult::NotConnected, GetPadState(kPadCount, state));
    EXPECT_EQ(77u, state.packetNumber); // untouched by failed reads

    ReleasePads();
    EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_JOYSTICK));
    EXPECT_EQ(PadResult::NotConnected, GetPadState(0, state));
}

TEST(PadDevices, SurvivesSdlQuitBehindItsBack)
{
    ScanPads();
    SDL_Quit(); // closes every joystick handle the layer held
    PadState state;
    EXPECT_EQ(PadResult::NotConnected, GetPadState(0, state));
    ReleasePads();
    ScanPads(); // and starts again cleanly
    ReleasePads();
    // SDL counts starts of a subsystem, so one start without its matching stop would show up here
    // as a nonzero answer.
    EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_JOYSTICK));
}

} // namespace Platform
} // namespace Tamrik
