#pragma once

// The one place that chooses how collision uses the processor: the four-lane box test and
// the requests for memory ahead of a walk. With SSE2 (any x86-64 compiler) the box test
// takes its four differences at once; elsewhere, or built with
// BRELLOMAR_SCALAR_COLLISION, it takes them one by one, with the same numbers and the same
// answers. Everything here has internal linkage, so a build that compiles both (the scalar
// test programs beside the normal ones) never mixes them.

#include <cstddef>

#if !defined(BRELLOMAR_SCALAR_COLLISION) && (defined(__SSE2__) || defined(_M_X64))
#define TAMRIK_COLLISION_SSE2 1
#include <emmintrin.h>
#else
#define TAMRIK_COLLISION_SSE2 0
#endif

#if !defined(BRELLOMAR_SCALAR_COLLISION) && (defined(__GNUC__) || defined(__clang__))
#define TAMRIK_COLLISION_PREFETCH 1
#else
#define TAMRIK_COLLISION_PREFETCH 0
#endif

namespace Tamrik
{
namespace CollisionSimd
{
namespace
{

// How many places ahead a walk over scattered components asks for the next ones.
const size_t kAhead = 8;

// Asks for the cache line at p (and, with `lines`, the ones after it) without waiting for it.
inline void Prefetch(const void* p, int lines = 1)
{
#if TAMRIK_COLLISION_PREFETCH
    const char* at = static_cast<const char*>(p);
    for (int i = 0; i < lines; ++i)
    {
        __builtin_prefetch(at + 64 * i);
    }
#else
    (void)p;
    (void)lines;
#endif
}

// The name of the box test this build compiled, for the tests that check which they run.
inline const char* BoxTestKind()
{
    return TAMRIK_COLLISION_SSE2 ? "sse2" : "scalar";
}

// The box test of a cell's pair, a's box against b's, each (min x, min y, max x, max y):
// fills d with a.min - b.max and b.min - a.max (x, then y, of each) and answers whether
// all four are below 0, which is an overlap (touching is apart, and so is NaN).
class PairTest
{
public:
    explicit PairTest(const float* a)
#if TAMRIK_COLLISION_SSE2
        // The last two lanes written as -a.max - -b.min, which is the same number.
        : signs_(_mm_set_ps(-0.0f, -0.0f, 0.0f, 0.0f)), ownA_(_mm_xor_ps(_mm_loadu_ps(a), signs_))
#else
        : a_(a)
#endif
    {
    }

    bool Overlaps(const float* b, float d[4]) const
    {
#if TAMRIK_COLLISION_SSE2
        const __m128 ownB = _mm_loadu_ps(b);
        const __m128 facing = _mm_xor_ps(_mm_shuffle_ps(ownB, ownB, _MM_SHUFFLE(1, 0, 3, 2)), signs_);
        const __m128 difference = _mm_sub_ps(ownA_, facing);
        if (_mm_movemask_ps(_mm_cmplt_ps(difference, _mm_setzero_ps())) != 15)
        {
            return false;
        }
        _mm_storeu_ps(d, difference);
        return true;
#else
        d[0] = a_[0] - b[2];
        d[1] = a_[1] - b[3];
        d[2] = b[0] - a_[2];
        d[3] = b[1] - a_[3];
        return d[0] < 0.0f && d[1] < 0.0f && d[2] < 0.0f && d[3] < 0.0f;
#endif
    }

private:
#if TAMRIK_COLLISION_SSE2
    __m128 signs_;
    __m128 ownA_;
#else
    const float* a_;
#endif
};

} // namespace
} // namespace CollisionSimd
} // namespace Tamrik
