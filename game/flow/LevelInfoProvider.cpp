#include "game/flow/LevelInfoProvider.h"

#include "engine/core/ResourceManager.h"
#include "engine/core/SerializerBase.h"
#include "engine/core/XmlDocumentLoad.h"
#include "engine/core/XmlFile.h"
#include "engine/core/XmlReader.h"
#include "engine/core/XmlWriter.h"
#include "game/flow/AtomicFile.h"

#include <tinyxml.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

using namespace Tamrik;

namespace Morv
{

namespace
{

const char* const kFolder = "Brellomar";
const char* const kFileName = "morv.sav";
const char* const kPreviousFileName = "morv.sav.bak";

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

bool Exists(const std::string& path)
{
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

// The save to read: the main one, or the one kept before it when the main one is there but
// does not read. A missing main save means no progress, whatever was kept.
std::unique_ptr<XmlFile> OpenSave()
{
    const std::string path = GetAppDataFilePath(kFolder, kFileName);
    std::unique_ptr<XmlFile> file(new XmlFile(false, path));
    if (file->IsLoaded() || !Exists(path))
    {
        return file;
    }
    return std::unique_ptr<XmlFile>(new XmlFile(false, GetAppDataFilePath(kFolder, kPreviousFileName)));
}

// Copies the save about to be replaced, if it reads, so a later damage to the new one
// still leaves this one.
void KeepPreviousSave()
{
    const std::string path = GetAppDataFilePath(kFolder, kFileName);
    TiXmlDocument document;
    if (!Exists(path) || !LoadXmlDocument(document, path))
    {
        return;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.good() || in.eof())
    {
        WriteFileAtomically(GetAppDataFilePath(kFolder, kPreviousFileName), text);
    }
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
    std::unique_ptr<XmlFile> file = OpenSave();
    if (!file->IsLoaded())
    {
        return;
    }
    XmlReader* reader = file->CreateReader();
    if (!reader->Enter(id))
    {
        return;
    }
    SerializeField(reader, "Coins", info->coins);
    SerializeField(reader, "Artifacts", info->artifacts);
    SerializeField(reader, "Perfect", info->perfect);
    SerializeField(reader, "Complete", info->complete);
    // A damaged or edited count would show as "5/2" and never go down again.
    info->coins = std::clamp(info->coins, 0, std::max(info->coinCount, 0));
    info->artifacts = std::clamp(info->artifacts, 0, std::max(info->artifactCount, 0));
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
    KeepPreviousSave();
    return SaveXmlAtomically(document, GetAppDataFilePath(kFolder, kFileName));
}

} // namespace Morv
