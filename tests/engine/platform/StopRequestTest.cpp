/*
 * Checks the handlers that turn SIGTERM and SIGINT into a flag the program can poll. The first
 * signal sets the flag, and a second one goes to whatever handler was there before installation.
 * The order inside the child processes matters: the earlier handler is set first, then the stop
 * handlers are installed, then signals are raised.
 */
#include "engine/platform/StopRequest.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace Tamrik
{
namespace Platform
{

namespace
{

// Runs as a signal handler, where stdio and exit may not be called; write and _exit may. The
// status 5 lets the parent tell this handler from a normal exit or a death by signal.
void SayAndDie(int)
{
    const char text[] = "previous handler\n";
    ssize_t ignored = write(2, text, sizeof text - 1);
    (void)ignored;
    _exit(5);
}

} // namespace

// Each case runs in a child process: the handlers are process-wide.
TEST(StopRequest, AStopSignalOnlySetsTheFlag)
{
    // The threadsafe style starts the test program afresh for the child instead of carrying on
    // from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int signal : {SIGTERM, SIGINT})
    {
        SCOPED_TRACE(strsignal(signal));
        EXPECT_EXIT(
            {
                std::signal(signal, SIG_DFL);
                InstallStopHandlers();
                InstallStopHandlers(); // twice changes nothing
                const bool before = IsStopRequested();
                raise(signal);
                std::fprintf(stderr, !before && IsStopRequested() ? "noted\n" : "not noted\n");
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "noted");
    }
}

TEST(StopRequest, ASecondRequestGoesToThePreviousHandler)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // SIG_DFL makes the default action the previous handler, so the second raise kills the child.
    // Reaching exit(0) would fail the expected result.
    EXPECT_EXIT(
        {
            std::signal(SIGTERM, SIG_DFL);
            InstallStopHandlers();
            raise(SIGTERM);
            raise(SIGTERM);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
    // With a handler of its own in place before installation, the second SIGINT must run that one:
    // status 5 and its text.
    EXPECT_EXIT(
        {
            std::signal(SIGINT, SayAndDie);
            InstallStopHandlers();
            raise(SIGINT);
            raise(SIGINT);
            std::exit(0);
        },
        ::testing::ExitedWithCode(5), "previous handler");
}

TEST(StopRequest, AnIgnoredSignalStaysIgnoredAndRemovalRestores)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Status 2 would mean that the ignored SIGINT was noted. After removal a single SIGTERM
    // already reaches SayAndDie, with no first request swallowed by the flag.
    EXPECT_EXIT(
        {
            std::signal(SIGINT, SIG_IGN);
            std::signal(SIGTERM, SayAndDie);
            InstallStopHandlers();
            raise(SIGINT);
            if (IsStopRequested())
            {
                std::exit(2);
            }
            RemoveStopHandlers();
            raise(SIGTERM); // back at the handler from before
            std::exit(0);
        },
        ::testing::ExitedWithCode(5), "previous handler");
}

TEST(StopRequest, RequestAndClear)
{
    // The flag belongs to the process, so it is cleared first rather than taken to be unset.
    ClearStopRequest();
    EXPECT_FALSE(IsStopRequested());
    RequestStop();
    EXPECT_TRUE(IsStopRequested());
    ClearStopRequest();
    EXPECT_FALSE(IsStopRequested());
}

} // namespace Platform
} // namespace Tamrik
