#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

// Window and GL tests need an X display. By hand they skip without one; in CI a
// missing display is a failure, so those tests can never pass unseen.
#define BRELLOMAR_REQUIRE_DISPLAY()                                                                          \
    do                                                                                                       \
    {                                                                                                        \
        const char* brellomarDisplay = std::getenv("DISPLAY");                                               \
        if (brellomarDisplay == nullptr || brellomarDisplay[0] == '\0')                                      \
        {                                                                                                    \
            if (std::getenv("CI") != nullptr)                                                                \
                FAIL() << "CI runs need an X display (scripts/test.sh starts Xvfb)";                         \
            GTEST_SKIP() << "needs an X display (scripts/test.sh starts Xvfb)";                              \
        }                                                                                                    \
    } while (0)
