#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Morv
{

// What the level select and the game system may ask about one level.
class ILevelInfo
{
public:
    virtual std::string GetName() const = 0;
    virtual std::string GetSummary() const = 0;
    virtual bool IsComplete() const = 0;
    virtual bool IsPerfect() const = 0;
    virtual bool IsBoss() const = 0;
    virtual bool IsNoAlarm() const = 0;
    virtual int GetCoins() const = 0;
    virtual int GetCoinCount() const = 0;
    virtual int GetArtifacts() const = 0;
    virtual int GetArtifactCount() const = 0;
    virtual std::string GetPreviousLevel() const = 0;
    virtual std::string GetNextLevel() const = 0;

protected:
    // The provider deletes the records themselves, never through this interface.
    ~ILevelInfo() = default;
};

// One level: its file header, its neighbours in the level list and the player's best
// results.
class LevelInfo final : public ILevelInfo
{
public:
    std::string GetName() const override { return name; }
    std::string GetSummary() const override { return summary; }
    bool IsComplete() const override { return complete; }
    bool IsPerfect() const override { return perfect; }
    bool IsBoss() const override { return boss; }
    bool IsNoAlarm() const override { return noAlarm; }
    int GetCoins() const override { return coins; }
    int GetCoinCount() const override { return coinCount; }
    int GetArtifacts() const override { return artifacts; }
    int GetArtifactCount() const override { return artifactCount; }
    std::string GetPreviousLevel() const override { return previousLevel; }
    std::string GetNextLevel() const override { return nextLevel; }

    std::string id; // the level's file name as the level list writes it
    std::string name;
    std::string summary;
    bool complete = false;
    bool perfect = false;
    bool boss = false;
    bool noAlarm = false;
    int coins = 0;
    int coinCount = 0;
    int artifacts = 0;
    int artifactCount = 0;
    std::string previousLevel;
    std::string nextLevel;
};

// The record of the level file found in res under the name id, from its header, with
// its neighbours taken from levelList; none when the file is missing or does not begin
// with "BEGIN". A header cut off by the end of the file gives what was read before.
std::unique_ptr<LevelInfo> ParseLevelHeader(const std::string& id, const std::vector<std::string>& levelList);

// The same for a file given by its path.
std::unique_ptr<LevelInfo> ParseLevelHeaderFile(const std::string& id, const std::string& path,
                                                const std::vector<std::string>& levelList);

} // namespace Morv
