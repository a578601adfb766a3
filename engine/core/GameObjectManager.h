#pragma once

#include "engine/core/ComponentList.h"
#include "engine/core/GSlotMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/IComponentCreator.h"
#include "engine/core/ISystem.h"

#include <map>
#include <string>
#include <unordered_set>
#include <vector>

namespace Tamrik
{

// Owns every live game object: clones prototypes, hands out handles, queues objects for
// destruction and deletes them at the start of its next update, and holds the component
// creators by registered name through which object files are read.
class GameObjectManager : public ISystem
{
    TAMRIK_DECLARE_BINDINGS(GameObjectManager)

public:
    static constexpr TypeId kTypeId = MakeTypeId("gmgr");
    static const char* const kPalettePath;
    static const char* const kStatePath;

    // Registers the core's component creators.
    GameObjectManager();
    // Deletes what is left without telling anyone: the systems may be gone by now.
    ~GameObjectManager() override;

    // The manager of this run, or null.
    static GameObjectManager* GetInstance();
    // The live object a handle names through the manager of this run; null without one.
    static GameObject* Find(const GSlotMapKey& key);

    // ISystem
    void Initialize(EngineCore* core) override;
    void Shutdown() override;
    void Update(float dt) override;
    TypeId GetTypeId() const override { return kTypeId; }
    std::string GetName() const override { return "Game Object Manager"; }

    // Takes ownership; a name already registered keeps its first creator.
    bool RegisterComponentCreator(const std::string& name, IComponentCreatorBase* creator);
    const ComponentCreatorMap& GetCreators() const { return creators_; }

    // A clone of the prototype of that file name, or null when there is none. Without
    // initialize the object has no handle until InitializeObject; DestroyAll still
    // deletes it should that never happen.
    GameObject* CreateObject(const std::string& prototypeName, bool initialize = true);
    GameObject* CreateFromPalette(int tileValue, bool initialize = true);
    // Gives the object its handle, initialises it and tells every system.
    void InitializeObject(GameObject* object);

    // Queues for deletion at the next update; stale handles and repeats change nothing.
    void DestroyObject(const GSlotMapKey& key);
    void DestroyObject(GameObject* object);
    void DestroyAll();

    GameObject* GetObject(const GSlotMapKey& key) const;
    void FindObjectsWithComponent(TypeId type, std::vector<GSlotMapKey>& keys) const;
    void FindObjectsByName(const std::string& name, std::vector<GSlotMapKey>& keys) const;
    // The first object the searches above would list, or null; these build no list.
    GameObject* FindFirstWithComponent(TypeId type) const;
    GameObject* FindFirstByName(const char* name) const;
    const GSlotMap<GameObject>& GetObjects() const { return objects_; }

    // The dump of every object to "STATE.lvl" in the working directory, and back.
    void SaveState();
    void LoadState();

    // Tile value to prototype file name, from the palette file.
    const std::map<int, std::string>& GetPalette() const { return palette_; }

    // Bound so that the broadcast of these two stops here instead of reaching every object.
    void OnGameObjectInitialized(GSlotMapKey key);
    void OnGameObjectUninitializing(GSlotMapKey key);
    void OnSuspendGameObjects(bool suspend);

    unsigned GetNextSerial() const { return serial_; }

private:
    GameObjectManager(const GameObjectManager&) = delete;
    GameObjectManager& operator=(const GameObjectManager&) = delete;

    void LoadPalette(const std::string& path);
    void UninitializeObject(GameObject* object);
    void DeleteObject(GameObject* object);
    bool IsQueued(const GameObject* object) const;
    void Unqueue(const GameObject* object);
    // The fan-out to objects, for names the manager does not bind.
    bool InvokeOnObjects(const char* name, const ArgList& args, Variant* result);

    GSlotMap<GameObject> objects_;
    // What is to be deleted; an entry already deleted is null.
    std::vector<GameObject*> queues_[2];
    int current_ = 0;
    // Created without initialisation and not yet handed to InitializeObject.
    std::unordered_set<GameObject*> unplaced_;
    unsigned serial_ = 1;
    ComponentCreatorMap creators_;
    std::map<int, std::string> palette_;
    bool updating_ = false;
};

// The core's own component types ("Brain", "PropertiesComponent"), which every object
// manager registers as it is made. Higher libraries list theirs the same way and offer a
// Register function over the list, which the program calls.
const ComponentList& CoreComponentTypes();
void RegisterCoreComponentCreators(GameObjectManager& manager);

} // namespace Tamrik
