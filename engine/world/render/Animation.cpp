/*
 * Plays a timed sequence of tiles from three parallel lists: tile, duration in milliseconds and
 * start time in seconds, grown together so that one index serves all three. Load fills them and
 * sums the length; GetFrame turns a time into a tile through the start times. The tile set is
 * borrowed through SetTileSet unless the texture constructor made one.
 */
#include "engine/world/render/Animation.h"

#include "engine/world/render/TileSet.h"

#include <cmath>
#include <fstream>

namespace Tamrik
{

Animation::Animation() : tileSet_(nullptr), length_(0.0f) {}

Animation::Animation(Texture* texture) : tileSet_(nullptr), length_(1.0f)
{
    durations_.push_back(0);
    startTimes_.push_back(0.0f);
    tiles_.push_back(0);
    ownedTileSet_.reset(new TileSet(texture));
    tileSet_ = ownedTileSet_.get();
}

Animation::~Animation() = default;

bool Animation::Load(const std::string& path)
{
    std::ifstream in(path.c_str());
    if (!in)
    {
        return false;
    }
    int count = 0;
    in >> tileSetName_ >> count;
    // Cleared only once the file is open, so a failed open leaves the earlier frames in place.
    durations_.clear();
    startTimes_.clear();
    tiles_.clear();
    length_ = 0.0f;
    // Frames are taken as they are read, so a count larger than the file holds costs nothing.
    for (int i = 0; i < count; ++i)
    {
        int tile = 0;
        int duration = 0;
        if (!(in >> tile >> duration))
        {
            break;
        }
        tiles_.push_back(tile);
        durations_.push_back(duration);
        startTimes_.push_back(length_);
        length_ += static_cast<float>(duration) / 1000.0f;
    }
    return true;
}

int Animation::GetFrame(float t) const
{
    const int count = static_cast<int>(tiles_.size());
    if (count == 0)
    {
        return 0;
    }
    // Also keeps a zero length away from fmod.
    if (!(length_ > 0.0f))
    {
        return tiles_[count - 1];
    }
    if (length_ <= t)
    {
        t = std::fmod(t, length_);
    }
    // The first frame that starts after t ends the search, and the one before it is shown. With
    // durations of 100 and 200 ms the starts are 0 and 0.1; t = 0.35 wraps to 0.05, so frame 0 is
    // shown.
    for (int i = 0; i < count; ++i)
    {
        if (t < startTimes_[i])
        {
            return tiles_[i > 0 ? i - 1 : 0];
        }
    }
    return tiles_[count - 1];
}

int Animation::GetTile(int index) const
{
    return index >= 0 && index < static_cast<int>(tiles_.size()) ? tiles_[index] : 0;
}

int Animation::GetDuration(int index) const
{
    return index >= 0 && index < static_cast<int>(durations_.size()) ? durations_[index] : 0;
}

float Animation::GetStartTime(int index) const
{
    return index >= 0 && index < static_cast<int>(startTimes_.size()) ? startTimes_[index] : 0.0f;
}

void Animation::SetTileSet(TileSet* tileSet)
{
    if (ownedTileSet_ == nullptr)
    {
        tileSet_ = tileSet;
    }
}

} // namespace Tamrik
