/*
 * Loads the resource tree in two passes and keeps the results under their leaf names. Initialize
 * walks the tree for the first-pass rules, runs the resolve steps over what was stored, then walks
 * it again for files that build on those results. LoadFile picks a loader through the rule table,
 * and loaders from other libraries hand their objects back through StoreHeld. Loaders and steps
 * must be registered before Initialize, since it does the loading. The free functions at the end
 * find files, read text and build application-data paths.
 */
#include "engine/core/ResourceManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/IComponent.h"
#include "engine/core/ResFileIterator.h"
#include "engine/core/XmlConfig.h"
#include "engine/core/XmlFile.h"
#include "engine/core/XmlReader.h"
#include "engine/platform/AppData.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <sys/types.h>

namespace Tamrik
{

namespace
{

// The most recently constructed manager. The destructor clears it only if it still points to the
// one being destroyed.
ResourceManager* g_instance = nullptr;

enum Match
{
    Contains,
    EndsWith,
};

// The pass says in which walk the rule applies, 0 for the first and 1 for the second. Contains
// matches anywhere in the name, so "hero.png.bak" counts as ".png".
struct Rule
{
    const char* extension;
    Match match;
    int pass;
};

// The order decides which loader a file gets: the first rule it matches.
const Rule kRules[] = {
    {".png", Contains, 0},  {".frag", Contains, 0}, {".vert", Contains, 0},   {".ts", EndsWith, 0},
    {".anim", Contains, 0}, {".cfg", Contains, 0},  {".sndman", Contains, 0}, {".gobj", Contains, 1},
    {".scn", Contains, 1},  {".skn", Contains, 1},  {".fnt", Contains, 1},
};

// The length check must come first, because the unsigned subtraction would wrap for a leaf shorter
// than the extension. For "a.ts" it compares three characters from position 1.
bool Matches(const Rule& rule, const std::string& leaf)
{
    const std::string extension = rule.extension;
    if (rule.match == EndsWith)
    {
        return leaf.size() >= extension.size() &&
               leaf.compare(leaf.size() - extension.size(), extension.size(), extension) == 0;
    }
    return leaf.find(extension) != std::string::npos;
}

// Compares exactly, unlike Matches, because it sorts registrations and not file names.
bool IsRuleExtension(const std::string& extension)
{
    for (const Rule& rule : kRules)
    {
        if (extension == rule.extension)
        {
            return true;
        }
    }
    return false;
}

// Both UnloadAll and the replacement of a same-named prototype delete through here, so components
// are removed while the object still exists.
void DeletePrototype(GameObject* prototype)
{
    prototype->RemoveAllComponents();
    delete prototype;
}

} // namespace

// The four loaders capture this, which holds because the class cannot be copied. Being registered
// first, they also win over later registrations for the same extensions.
ResourceManager::ResourceManager()
{
    g_instance = this;
    ruleLoaders_[".frag"] = [this](const std::string& path, const std::string& leaf)
    { LoadShaderSource(fragmentSources_, path, leaf); };
    ruleLoaders_[".vert"] = [this](const std::string& path, const std::string& leaf)
    { LoadShaderSource(vertexSources_, path, leaf); };
    ruleLoaders_[".cfg"] = [this](const std::string& path, const std::string& leaf)
    { LoadConfigFile(path, leaf); };
    ruleLoaders_[".gobj"] = [this](const std::string& path, const std::string& leaf)
    { LoadPrototype(path, leaf); };
}

// Covers a manager that was never shut down; after Shutdown the containers are already empty. The
// instance pointer is cleared last, so GetInstance still answers while resources are being
// deleted.
ResourceManager::~ResourceManager()
{
    UnloadAll();
    if (g_instance == this)
    {
        g_instance = nullptr;
    }
}

ResourceManager* ResourceManager::GetInstance()
{
    return g_instance;
}

void ResourceManager::Initialize(EngineCore* core)
{
    ISystem::Initialize(core);
    const std::string root = GetResourceRoot();
    struct stat info;
    if (stat(root.c_str(), &info) != 0)
    {
        mkdir(root.c_str(), 0777);
    }
    Walk(0);
    for (size_t i = 0; i < resolveSteps_.size(); ++i)
    {
        resolveSteps_[i]();
    }
    Walk(1);
}

void ResourceManager::Shutdown()
{
    UnloadAll();
}

bool ResourceManager::RegisterLoader(const std::string& extension, Loader loader)
{
    if (extension.empty() || !loader)
    {
        return false;
    }
    // Extensions from the rule table are tried in table order, and the others only in the second
    // walk. emplace leaves an existing entry alone and then reports false.
    std::map<std::string, Loader>& loaders = IsRuleExtension(extension) ? ruleLoaders_ : customLoaders_;
    return loaders.emplace(extension, std::move(loader)).second;
}

void ResourceManager::AddResolveStep(Step step)
{
    if (step)
    {
        resolveSteps_.push_back(std::move(step));
    }
}

XmlConfig* ResourceManager::GetConfig(const std::string& name) const
{
    auto it = configs_.find(name);
    return it == configs_.end() ? nullptr : it->second.get();
}

// The manager keeps ownership. The pointer ends with UnloadAll or when another file of the same
// leaf name is loaded.
GameObject* ResourceManager::GetPrototype(const std::string& name) const
{
    auto it = prototypes_.find(name);
    return it == prototypes_.end() ? nullptr : it->second;
}

// Points into the map, whose nodes do not move, so it outlasts the arrival of other sources but
// not UnloadAll.
const std::string* ResourceManager::GetVertexSource(const std::string& name) const
{
    auto it = vertexSources_.find(name);
    return it == vertexSources_.end() ? nullptr : &it->second;
}

const std::string* ResourceManager::GetFragmentSource(const std::string& name) const
{
    auto it = fragmentSources_.find(name);
    return it == fragmentSources_.end() ? nullptr : &it->second;
}

void ResourceManager::UnloadAll()
{
    // Kinds in the order they first arrived, textures before what is built on them.
    for (const std::string& kind : kindOrder_)
    {
        // Clearing kind by kind is what enforces the order; clearing resources_ alone would ignore
        // the order of arrival.
        auto it = resources_.find(kind);
        if (it != resources_.end())
        {
            it->second.clear();
        }
    }
    resources_.clear();
    kindOrder_.clear();
    vertexSources_.clear();
    fragmentSources_.clear();
    configs_.clear();
    // This map holds plain pointers, so the prototypes must be deleted before it is cleared.
    for (auto& entry : prototypes_)
    {
        DeletePrototype(entry.second);
    }
    prototypes_.clear();
}

void ResourceManager::StoreHeld(const std::string& kind, const std::string& name, Held held)
{
    auto kindIt = resources_.find(kind);
    if (kindIt == resources_.end())
    {
        kindIt = resources_.emplace(kind, std::map<std::string, Held, std::less<>>()).first;
        kindOrder_.push_back(kind);
    }
    std::map<std::string, Held, std::less<>>& entries = kindIt->second;
    // Storing the same object again brings a second owner for one pointer. Plain assignment would
    // delete the object and keep its dead address, so that case gives up the new owner instead.
    // Each entry owns its object, so an object belongs under one name only.
    auto it = entries.find(name);
    if (it == entries.end())
    {
        entries.emplace(name, std::move(held));
    }
    else if (it->second.object.get() == held.object.get())
    {
        held.object.release(); // the same object again: keep the one owner
    }
    else
    {
        // The old object goes through its own deleter before the new one is taken over, so a name
        // may change its type.
        it->second = std::move(held);
    }
}

// Does not check the type; FindResource compares it before casting.
const ResourceManager::Held* ResourceManager::FindHeld(std::string_view kind, std::string_view name) const
{
    auto kindIt = resources_.find(kind);
    if (kindIt == resources_.end())
    {
        return nullptr;
    }
    auto it = kindIt->second.find(name);
    return it == kindIt->second.end() ? nullptr : &it->second;
}

void ResourceManager::Walk(int pass)
{
    for (ResFileIterator it(GetResourceRoot()); !it.IsDone(); it.Next())
    {
        LoadFile(pass, it.GetPath(), it.GetName());
    }
}

// Only rules of the current pass are tried, so a name can be handled once in each walk:
// "a.png.scn" goes to the ".png" loader first and to the ".scn" loader later.
void ResourceManager::LoadFile(int pass, const std::string& path, const std::string& leaf)
{
    for (const Rule& rule : kRules)
    {
        if (rule.pass != pass || !Matches(rule, leaf))
        {
            continue;
        }
        auto it = ruleLoaders_.find(rule.extension);
        if (it != ruleLoaders_.end())
        {
            it->second(path, leaf);
        }
        return;
    }
    // Custom loaders wait for the second walk; without this check they would run twice for a file.
    if (pass != 1)
    {
        return;
    }
    // Copied first: a loader may register further loaders.
    std::vector<Loader> matching;
    // Every custom extension found in the name gets the file, not just the first.
    for (const auto& entry : customLoaders_)
    {
        if (leaf.find(entry.first) != std::string::npos)
        {
            matching.push_back(entry.second);
        }
    }
    for (const Loader& loader : matching)
    {
        loader(path, leaf);
    }
}

void ResourceManager::LoadShaderSource(std::map<std::string, std::string>& sources, const std::string& path,
                                       const std::string& leaf)
{
    // A file that cannot be read leaves the text empty, and the name is stored all the same. A
    // later file of the same leaf name overwrites the earlier text.
    std::string text;
    ReadTextFile(path, text);
    sources[leaf] = text;
}

void ResourceManager::LoadConfigFile(const std::string& path, const std::string& leaf)
{
    std::unique_ptr<XmlConfig> config(new XmlConfig());
    config->Open(path);
    configs_[leaf] = std::move(config);
}

void ResourceManager::LoadPrototype(const std::string& path, const std::string& leaf)
{
    GameObject* prototype = nullptr;
    {
        // The inner block ends the XML file's life as soon as the object has read itself.
        XmlFile file(false, path);
        if (!file.IsLoaded())
        {
            // Returning here keeps an earlier prototype of that name in place.
            return;
        }
        prototype = new GameObject();
        prototype->Serialize(file.CreateReader());
    }
    // Clones of prototype components carry the flag clear, so unchanged objects write
    // only their name and prototype.
    for (const auto& entry : prototype->GetComponents())
    {
        entry.second->SetSerialized(false);
    }
    // emplace would not replace an existing entry, so the old prototype is deleted and its slot
    // reused.
    auto it = prototypes_.find(leaf);
    if (it != prototypes_.end())
    {
        DeletePrototype(it->second);
        it->second = prototype;
    }
    else
    {
        prototypes_.emplace(leaf, prototype);
    }
}

std::string GetResourceRoot()
{
    return "res";
}

std::string FindFile(const std::string& name)
{
    for (ResFileIterator it(GetResourceRoot()); !it.IsDone(); it.Next())
    {
        if (it.GetName() == name)
        {
            return it.GetPath();
        }
    }
    return "";
}

bool ReadTextFile(const std::string& path, std::string& text)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
    {
        return false;
    }
    // Collected apart and swapped in only on success, so the caller's text is unchanged after a
    // failure.
    std::string content;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    {
        // Appends by count, which keeps zero bytes and a short last block: 5000 bytes arrive as
        // 4096 and 904.
        content.append(buffer, got);
    }
    // fread returns 0 both at the end and on an error; only ferror tells them apart.
    bool ok = !std::ferror(file);
    std::fclose(file);
    if (ok)
    {
        text.swap(content);
    }
    return ok;
}

std::string GetAppDataPath()
{
    return Platform::GetLocalAppDataFolder();
}

std::string GetAppDataSubPath(const std::string& folder)
{
    const std::string base = GetAppDataPath();
    return base.empty() ? "" : Platform::JoinPath(base, folder);
}

std::string GetAppDataFilePath(const std::string& folder, const std::string& file)
{
    const std::string base = GetAppDataPath();
    return base.empty() ? "" : Platform::JoinPath(Platform::JoinPath(base, folder), file);
}

bool CreateAppDataDirectory(const std::string& folder)
{
    // Without a base folder nothing is joined or created, and the answer is false.
    const std::string base = GetAppDataPath();
    return !base.empty() && Platform::CreateDirectoryTree(Platform::JoinPath(base, folder));
}

} // namespace Tamrik
