/*
 * Turns a frame time text into whole clock counts and answers which frame ends when. Parse settles
 * on either a fixed duration or a seed, and the other methods branch on that choice. Fixed clocks
 * are answered by multiplying and dividing; random ones draw durations from the seed and frame
 * number, and End keeps their running sums for the binary search in FrameEndingAtOrAfter.
 */
#include "tests/replay/FrameTime.h"

#include <cctype>

namespace Replay
{

namespace
{

const uint64_t kShortest = FrameTime::kCountsPerSecond / 240;
const uint64_t kLongest = FrameTime::kCountsPerSecond / 8;
// In counts, 25000 doubled five times is 800000, past the longest of 750000, so the last doubling
// has to be cut short in Counts.
const int kDoublings = 5; // 1/240 s doubled five times passes 1/8 s
const uint64_t kFixedShortest = FrameTime::kCountsPerSecond / 1000;
const uint64_t kFixedLongest = FrameTime::kCountsPerSecond;

uint64_t Mix(uint64_t x)
{
    // splitmix64's finaliser: every bit of the input reaches every bit of the output.
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// A whole number of at most digits digits, all of text.
bool Whole(const std::string& text, size_t digits, uint64_t& value)
{
    // The digit limit is what prevents overflow: the largest 19-digit number still fits in 64
    // bits, but a 20-digit one may not.
    if (text.empty() || text.size() > digits)
    {
        return false;
    }
    value = 0;
    for (char c : text)
    {
        if (!std::isdigit(static_cast<unsigned char>(c)))
        {
            return false;
        }
        value = value * 10 + uint64_t(c - '0');
    }
    return true;
}

// Decimal seconds ("0.025", "1") as counts, rounded to the nearest.
bool Decimal(const std::string& text, uint64_t& counts)
{
    const size_t point = text.find('.');
    uint64_t whole = 0;
    // Digits are required on both sides of a point, so ".5" and "1." are refused. Without a point,
    // substr takes the whole text.
    if (!Whole(text.substr(0, point), 2, whole))
    {
        return false;
    }
    uint64_t numerator = whole;
    uint64_t denominator = 1;
    if (point != std::string::npos)
    {
        uint64_t fraction = 0;
        const std::string digits = text.substr(point + 1);
        if (!Whole(digits, 9, fraction))
        {
            return false;
        }
        for (size_t i = 0; i < digits.size(); ++i)
        {
            denominator *= 10;
        }
        numerator = whole * denominator + fraction;
    }
    // For 0.025 this is (25 * 6000000 + 500) / 1000 = 150000. With at most 2 and 9 digits the
    // product stays below 10^18.
    counts = (numerator * FrameTime::kCountsPerSecond + denominator / 2) / denominator;
    return true;
}

} // namespace

FrameTime::FrameTime() : text_("1/60") {}

bool FrameTime::Parse(const std::string& text, FrameTime& frameTime, std::string& error)
{
    // Built aside and copied out only on success, so a refused text leaves the caller's frame time
    // as it was.
    FrameTime parsed;
    parsed.text_ = text;
    const std::string randomPrefix = "random:";
    if (text.compare(0, randomPrefix.size(), randomPrefix) == 0)
    {
        if (!Whole(text.substr(randomPrefix.size()), 19, parsed.seed_))
        {
            error = "a random frame time takes a seed of up to 19 digits: random:SEED";
            return false;
        }
        parsed.random_ = true;
        frameTime = parsed;
        return true;
    }
    const size_t slash = text.find('/');
    uint64_t counts = 0;
    if (slash != std::string::npos)
    {
        uint64_t numerator = 0;
        uint64_t denominator = 0;
        if (!Whole(text.substr(0, slash), 6, numerator) || !Whole(text.substr(slash + 1), 6, denominator) ||
            denominator == 0)
        {
            error = "\"" + text + "\" is no fraction of a second like 1/30";
            return false;
        }
        counts = (numerator * kCountsPerSecond + denominator / 2) / denominator;
    }
    else if (!Decimal(text, counts))
    {
        error = "\"" + text + "\" is neither a frame time (1/30, 0.025) nor random:SEED";
        return false;
    }
    // Checked after rounding, in counts: 6000 to 6000000, both ends allowed.
    if (counts < kFixedShortest || counts > kFixedLongest)
    {
        error = "a frame time lies between 1 ms and 1 s, not " + text;
        return false;
    }
    parsed.fixed_ = counts;
    frameTime = parsed;
    return true;
}

uint64_t FrameTime::Counts(int frame) const
{
    if (!random_)
    {
        return fixed_;
    }
    // The frame number is mixed before it meets the seed; a plain xor would give seed 1 at frame 2
    // the same draw as seed 2 at frame 1.
    const uint64_t r = Mix(seed_ ^ Mix(uint64_t(uint32_t(frame))));
    const int doubling = int(r % kDoublings);
    const uint64_t low = kShortest << doubling;
    // high is exclusive, so the last range runs from 400000 to 750001 to let 1/8 s itself come up.
    const uint64_t high = doubling + 1 == kDoublings ? kLongest + 1 : low * 2;
    return low + (r >> 8) % (high - low);
}

uint64_t FrameTime::End(int frame) const
{
    if (frame <= 0)
    {
        return 0;
    }
    if (!random_)
    {
        return fixed_ * uint64_t(frame);
    }
    while (ends_.size() < size_t(frame))
    {
        // Sums are appended in frame order, so a call for a late frame first fills in those before
        // it.
        const uint64_t before = ends_.empty() ? 0 : ends_.back();
        ends_.push_back(before + Counts(int(ends_.size()) + 1));
    }
    return ends_[size_t(frame) - 1];
}

int FrameTime::FrameEndingAtOrAfter(uint64_t counts) const
{
    if (!random_)
    {
        // Division rounded up: at 200000 counts a frame, 90000000 gives frame 450 and one count
        // more gives 451. Zero counts give frame 0.
        return int((counts + fixed_ - 1) / fixed_);
    }
    // Frames last at least kShortest, so the answer is at most this far on.
    int low = 0;
    // End never decreases, which the halving relies on.
    int high = int(counts / kShortest) + 1;
    while (low < high)
    {
        const int mid = low + (high - low) / 2;
        if (End(mid) >= counts)
        {
            high = mid;
        }
        else
        {
            low = mid + 1;
        }
    }
    return low;
}

double CountsToSeconds(uint64_t counts)
{
    return double(counts) / double(FrameTime::kCountsPerSecond);
}

} // namespace Replay
