#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Tamrik
{

class Texture;
class TileSet;

// A timed sequence of tile indices of one tile set. Read from an ".anim" file: the tile
// set's file name, the frame count, then pairs of tile index and duration in ms.
class Animation
{
public:
    Animation();
    // The one-frame animation of a whole image: one frame of tile 0, length 1 s, over a
    // tile set of its own.
    explicit Animation(Texture* texture);
    ~Animation();

    // Reads an ".anim" file; answers whether the file opened. A file cut short keeps the
    // frames read in full.
    bool Load(const std::string& path);

    // The tile shown at t seconds (wrapping past the end). An animation without frames
    // answers 0; one whose durations are all 0 answers its last tile.
    int GetFrame(float t) const;

    int GetFrameCount() const { return static_cast<int>(tiles_.size()); }
    int GetTile(int index) const;
    int GetDuration(int index) const;
    float GetStartTime(int index) const;
    float GetLength() const { return length_; }

    const std::string& GetName() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    const std::string& GetTileSetName() const { return tileSetName_; }
    TileSet* GetTileSet() const { return tileSet_; }
    // An animation over an image of its own keeps its own tile set.
    void SetTileSet(TileSet* tileSet);
    bool OwnsTileSet() const { return ownedTileSet_ != nullptr; }

private:
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    std::string tileSetName_;
    std::string name_;
    TileSet* tileSet_;
    std::vector<int> durations_;
    std::vector<float> startTimes_;
    float length_;
    std::vector<int> tiles_;
    std::unique_ptr<TileSet> ownedTileSet_;
};

} // namespace Tamrik
