#include "game/flow/LevelInfoProvider.h"

#include "engine/core/ResourceManager.h"
#include "engine/core/SerializerBase.h"
#include "engine/core/XmlFile.h"
#include "engine/core/XmlReader.h"
#include "engine/core/XmlWriter.h"
#include "game/flow/AtomicFile.h"

#include <tinyxml.h>

#include <algorithm>

using namespace Tamrik;

namespace Morv
{

namespace
{

const char* const kFolder = "Brellomar";
const char* const kFileName = "morv.sav";

// Level ids become element names. One that is no XML name would make the whole file
// unreadable next time, losing every level's results, so such a level is not written.
bool IsXmlName(const std::string& name)
{
    if (name.empty())
    {
        return false;
    }
    for (size_t i = 0; i < name.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
        const bool other = (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
        if (!letter && !(i > 0 && other))
        {
            return false;
        }
    }
    return true;
}

} // namespace

void LevelInfoProvider::AttachLevelList(const std::vector<std::string>* levelList,
                                        const unsigned int* currentLevel)
{
    levelList_ = levelList;
    currentLevel_ = currentLevel;
}

LevelInfo* LevelInfoProvider::Find(const std::string& id)
{
    auto found = levels_.find(id);
    if (found == levels_.end())
    {
        static const std::vector<std::string> kNoLevels;
        found = levels_.emplace(id, ParseLevelHeader(id, levelList_ ? *levelList_ : kNoLevels)).first;
    }
    return found->second.get();
}

const ILevelInfo* LevelInfoProvider::GetLevelInfo(const std::string& id)
{
    return Find(id);
}

void LevelInfoProvider::Load(const std::string& id)
{
    LevelInfo* info = Find(id);
    CreateAppDataDirectory(kFolder);
    const std::string path = GetAppDataFilePath(kFolder, kFileName);
    if (!info || path.empty())
    {
        return;
    }
    XmlFile file(false, path);
    if (!file.IsLoaded())
    {
        return;
    }
    XmlReader* reader = file.CreateReader();
    if (!reader->Enter(id))
    {
        return;
    }
    SerializeField(reader, "Coins", info->coins);
    SerializeField(reader, "Artifacts", info->artifacts);
    SerializeField(reader, "Perfect", info->perfect);
    SerializeField(reader, "Complete", info->complete);
}

bool LevelInfoProvider::RecordResult(const std::string& id, int coins, int artifacts, bool perfect,
                                     bool complete)
{
    if (LevelInfo* info = Find(id))
    {
        info->complete = complete;
        info->perfect = info->perfect || perfect;
        info->coins = std::max(info->coins, coins);
        info->artifacts = std::max(info->artifacts, artifacts);
    }
    return WriteSave();
}

bool LevelInfoProvider::WriteSave() const
{
    if (!CreateAppDataDirectory(kFolder))
    {
        return false;
    }
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    document.LinkEndChild(new TiXmlElement("Save"));
    XmlWriter writer(document.FirstChildElement());

    int currentLevel = currentLevel_ ? static_cast<int>(*currentLevel_) : 0;
    SerializeField(&writer, "CurrentLevel", currentLevel);
    for (const auto& entry : levels_)
    {
        LevelInfo* info = entry.second.get();
        if (!info || !IsXmlName(entry.first))
        {
            continue;
        }
        writer.Enter(entry.first);
        SerializeField(&writer, "Coins", info->coins);
        SerializeField(&writer, "Artifacts", info->artifacts);
        SerializeField(&writer, "Perfect", info->perfect);
        SerializeField(&writer, "Complete", info->complete);
        writer.Leave();
    }
    return SaveXmlAtomically(document, GetAppDataFilePath(kFolder, kFileName));
}

} // namespace Morv
