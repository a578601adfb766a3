#pragma once

#include "engine/core/ISystem.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Tamrik
{

class GameObject;
class XmlConfig;

// Walks the res tree once at start-up, hands every file to the loader for its extension
// and keeps what was loaded by leaf name until shutdown.
//
// The rules that pick a file's loader, and their order, are fixed: first walk ".png",
// ".frag", ".vert", ".ts" (ending the name), ".anim", ".cfg", ".sndman"; second walk
// ".gobj", ".scn", ".skn", ".fnt", else every other registered extension that occurs in
// the name, in extension order. The core loads ".frag", ".vert", ".cfg" and ".gobj"
// itself; the other libraries register loaders for the rest before Initialize. A file
// whose first matching rule has no loader is left alone.
class ResourceManager : public ISystem
{
public:
    static constexpr TypeId kTypeId = MakeTypeId("RscM");

    // Gets the file's full path and its leaf name.
    typedef std::function<void(const std::string& path, const std::string& leaf)> Loader;
    typedef std::function<void()> Step;

    ResourceManager();
    ~ResourceManager() override;

    // The manager of this run, or null while none exists.
    static ResourceManager* GetInstance();

    // ISystem
    void Initialize(EngineCore* core) override;
    void Shutdown() override;
    void Update(float) override {}
    TypeId GetTypeId() const override { return kTypeId; }
    std::string GetName() const override { return "Resource Manager"; }

    // An extension already registered keeps its first loader; answers whether this one
    // was taken. Registered loaders stay through UnloadAll.
    bool RegisterLoader(const std::string& extension, Loader loader);
    // Runs between the two walks, in the order added (tile sets and animations look up
    // their textures and tile sets there).
    void AddResolveStep(Step step);

    // Null when no file of that leaf name was loaded.
    XmlConfig* GetConfig(const std::string& name) const;
    GameObject* GetPrototype(const std::string& name) const;
    const std::string* GetVertexSource(const std::string& name) const;
    const std::string* GetFragmentSource(const std::string& name) const;

    // Resources of kinds the higher libraries define (textures, animations, tile sets,
    // shader programs), owned here by kind and name. A later one under the same name
    // replaces (deletes) the earlier.
    template <class T> void StoreResource(const std::string& kind, const std::string& name, T* resource);
    // Null when there is none, or when it is not a T. Looks up without making a string.
    template <class T> T* FindResource(std::string_view kind, std::string_view name) const;
    // Calls fn(name, T&) for every resource of the kind that is a T, in name order.
    template <class T, class F> void ForEachResource(const std::string& kind, F fn) const;

    // Deletes every resource; the loaders and steps stay.
    void UnloadAll();

private:
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    struct Held
    {
        std::type_index type;
        std::unique_ptr<void, void (*)(void*)> object;
    };
    template <class T> static void DeleteAs(void* object) { delete static_cast<T*>(object); }
    void StoreHeld(const std::string& kind, const std::string& name, Held held);
    const Held* FindHeld(std::string_view kind, std::string_view name) const;

    void Walk(int pass);
    void LoadFile(int pass, const std::string& path, const std::string& leaf);
    void LoadShaderSource(std::map<std::string, std::string>& sources, const std::string& path,
                          const std::string& leaf);
    void LoadConfigFile(const std::string& path, const std::string& leaf);
    void LoadPrototype(const std::string& path, const std::string& leaf);

    // Searched by views: a look-up in play makes no string.
    std::map<std::string, std::map<std::string, Held, std::less<>>, std::less<>> resources_;
    std::vector<std::string> kindOrder_; // deletion order: as first stored
    std::map<std::string, std::string> vertexSources_;
    std::map<std::string, std::string> fragmentSources_;
    std::map<std::string, std::unique_ptr<XmlConfig>> configs_;
    std::map<std::string, GameObject*> prototypes_;
    std::map<std::string, Loader> ruleLoaders_;
    std::map<std::string, Loader> customLoaders_;
    std::vector<Step> resolveSteps_;
};

template <class T>
void ResourceManager::StoreResource(const std::string& kind, const std::string& name, T* resource)
{
    if (!resource)
    {
        return;
    }
    StoreHeld(kind, name, Held{std::type_index(typeid(T)), {resource, &DeleteAs<T>}});
}

template <class T> T* ResourceManager::FindResource(std::string_view kind, std::string_view name) const
{
    const Held* held = FindHeld(kind, name);
    if (!held || held->type != std::type_index(typeid(T)))
    {
        return nullptr;
    }
    return static_cast<T*>(held->object.get());
}

template <class T, class F> void ResourceManager::ForEachResource(const std::string& kind, F fn) const
{
    auto it = resources_.find(kind);
    if (it == resources_.end())
    {
        return;
    }
    for (const auto& entry : it->second)
    {
        if (entry.second.type == std::type_index(typeid(T)))
        {
            fn(entry.first, *static_cast<T*>(entry.second.object.get()));
        }
    }
}

// The res tree's root, relative to the working directory: "res".
std::string GetResourceRoot();
// The path ("res/.../name") of the first file of that leaf name in walk order; "" when
// there is none. Walks the tree anew on every call.
std::string FindFile(const std::string& name);
// The whole file into text; false when it cannot be read.
bool ReadTextFile(const std::string& path, std::string& text);

// The per-user local application-data folder, or "" when there is none; the two path
// helpers answer "" then too, and nothing is created.
std::string GetAppDataPath();
std::string GetAppDataSubPath(const std::string& folder);
std::string GetAppDataFilePath(const std::string& folder, const std::string& file);
// True when the folder (with its parents) was created or already existed.
bool CreateAppDataDirectory(const std::string& folder);

} // namespace Tamrik
