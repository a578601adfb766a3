#pragma once

#include "game/flow/LevelInfo.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Morv
{

class ILevelInfoProvider
{
public:
    virtual const ILevelInfo* GetLevelInfo(const std::string& id) = 0;

protected:
    ~ILevelInfoProvider() = default;
};

// The levels' information, made from their headers on demand, filled from the save
// file "morv.sav" at start-up and written back after every win. Each write first keeps
// the save it replaces, when that one reads, as "morv.sav.bak" beside it; a save that is
// there but does not read is passed over for that one, so one damaged file loses no more
// than the last win.
class LevelInfoProvider : public ILevelInfoProvider
{
public:
    LevelInfoProvider() = default;

    // The game system's level list and current level index, read for the neighbours
    // and the save file; both belong to the owner and outlive this provider. Null
    // counts as an empty list and level 0.
    void AttachLevelList(const std::vector<std::string>* levelList, const unsigned int* currentLevel);

    // The cached record; a level met for the first time has its header read, once,
    // even when that fails (the answer is then none).
    const ILevelInfo* GetLevelInfo(const std::string& id) override;

    // The record, then that level's results from the save file. Counts beyond the level's
    // own totals (or below 0) are cut to them.
    void Load(const std::string& id);

    // Merges a won level's result and rewrites the save file. Answers whether the file
    // was written; a failed write leaves the old file whole.
    bool RecordResult(const std::string& id, int coins, int artifacts, bool perfect, bool complete);

private:
    LevelInfoProvider(const LevelInfoProvider&) = delete;
    LevelInfoProvider& operator=(const LevelInfoProvider&) = delete;

    LevelInfo* Find(const std::string& id);
    bool WriteSave() const;

    std::map<std::string, std::unique_ptr<LevelInfo>> levels_; // null: header unreadable
    const std::vector<std::string>* levelList_ = nullptr;
    const unsigned int* currentLevel_ = nullptr;
};

} // namespace Morv
