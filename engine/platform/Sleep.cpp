#include "engine/platform/Sleep.h"

#include <cerrno>
#include <time.h>

namespace Tamrik
{
namespace Platform
{

void Sleep(unsigned ms)
{
    timespec left;
    left.tv_sec = static_cast<time_t>(ms / 1000);
    left.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    // A signal cuts nanosleep short; carry on with what is left.
    while (nanosleep(&left, &left) != 0 && errno == EINTR)
    {
    }
}

} // namespace Platform
} // namespace Tamrik
