#pragma once

// Records the largest single allocation made while armed, through the address sanitizer's
// allocation hooks. Without the sanitizer nothing can be seen, and available() says so.

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define BRELLOMAR_ALLOCATION_PROBE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRELLOMAR_ALLOCATION_PROBE 1
#endif
#endif

#ifdef BRELLOMAR_ALLOCATION_PROBE
// The sanitizer runtime's hook entry (GCC ships the runtime but not its header).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                        void (*onFree)(const volatile void*));
#endif

namespace Tamrik::Test
{

class AllocationProbe
{
public:
    static bool available()
    {
#ifdef BRELLOMAR_ALLOCATION_PROBE
        return installed();
#else
        return false;
#endif
    }

    AllocationProbe()
    {
        available();
        largest().store(0);
        armed().store(true);
    }
    ~AllocationProbe() { armed().store(false); }
    AllocationProbe(const AllocationProbe&) = delete;
    AllocationProbe& operator=(const AllocationProbe&) = delete;

    std::size_t largestAllocation() const { return largest().load(); }

private:
    static std::atomic<bool>& armed()
    {
        static std::atomic<bool> value{false};
        return value;
    }
    static std::atomic<std::size_t>& largest()
    {
        static std::atomic<std::size_t> value{0};
        return value;
    }
#ifdef BRELLOMAR_ALLOCATION_PROBE
    static void onMalloc(const volatile void*, std::size_t size)
    {
        if (armed().load(std::memory_order_relaxed))
        {
            std::size_t seen = largest().load(std::memory_order_relaxed);
            while (size > seen && !largest().compare_exchange_weak(seen, size))
            {
            }
        }
    }
    static void onFree(const volatile void*) {}
    static bool installed()
    {
        static const bool done = __sanitizer_install_malloc_and_free_hooks(&onMalloc, &onFree) != 0;
        return done;
    }
#endif
};

} // namespace Tamrik::Test
