// Animation files through the file system, sampled across their length.

#include "engine/world/render/Animation.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Loads the input bytes as an animation, then queries it by frame index and by time, checking none
// of the results.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSupport::WriteFile("res/fuzz.anim", data, size);
    Tamrik::Animation animation;
    animation.Load("res/fuzz.anim");
    const int count = animation.GetFrameCount();
    // Runs from one before the first frame to one past the last; 64 caps the work for long
    // animations.
    for (int index = -1; index <= count && index < 64; ++index)
    {
        animation.GetTile(index);
        animation.GetDuration(index);
        animation.GetStartTime(index);
    }
    const float length = animation.GetLength();
    static const float kTimes[] = {-1.0f, 0.0f, 0.016f, 0.5f, 1.0f, 3.7f, 1e9f};
    for (float t : kTimes)
    {
        animation.GetFrame(t);
        // Scaled by length, 0.5 asks for the midpoint and 3.7 for a time past the end.
        animation.GetFrame(t * length);
    }
    return 0;
}
