#include "engine/core/GameObjectManager.h"

#include "engine/core/AssetNames.h"
#include "engine/core/Brain.h"
#include "engine/core/CoreEvents.h"
#include "engine/core/EngineCore.h"
#include "engine/core/IComponent.h"
#include "engine/core/PropertiesComponent.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/XmlFile.h"
#include "engine/core/XmlReader.h"
#include "engine/core/XmlWriter.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace Tamrik
{

namespace
{

GameObjectManager* g_instance = nullptr;

const char* const kSuspendEvent = Events::kOnSuspendGameObjects;

// A palette key: an integer at the start of the text, as atoi reads it. Text with no
// number at all, or one beyond an int, is no key: atoi would make it 0 (or worse), and
// the empty tile 0 would then spawn an object in every empty cell.
bool ParsePaletteKey(const std::string& text, int& key)
{
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(start, &end, 10);
    if (end == start || errno == ERANGE || value < INT_MIN || value > INT_MAX)
    {
        return false;
    }
    key = static_cast<int>(value);
    return true;
}

} // namespace

const char* const GameObjectManager::kPalettePath = RequirePath("res/scripts/palettes/PrototypePalette.pal");
const char* const GameObjectManager::kStatePath = "STATE.lvl";

TAMRIK_DEFINE_BINDING_TABLE(GameObjectManager)
TAMRIK_DEFINE_OWN_INVOKE(GameObjectManager)

void GameObjectManager::RegisterBindings(ClassBindings& table)
{
    table.Bind<GameObjectManager>(Events::kOnGameObjectInitialized,
                                  &GameObjectManager::OnGameObjectInitialized);
    table.Bind<GameObjectManager>(Events::kOnGameObjectUninitializing,
                                  &GameObjectManager::OnGameObjectUninitializing);
    table.Bind<GameObjectManager>(Events::kOnSuspendGameObjects, &GameObjectManager::OnSuspendGameObjects);
}

bool GameObjectManager::Invoke(const char* name, const ArgList& args, Variant& result)
{
    if (Bindings().Call(this, name, args, &result))
    {
        return true;
    }
    return InvokeOnObjects(name, args, &result);
}

bool GameObjectManager::Invoke(const char* name, const ArgList& args)
{
    if (Bindings().Call(this, name, args, nullptr))
    {
        return true;
    }
    return InvokeOnObjects(name, args, nullptr);
}

bool GameObjectManager::Invoke(const char* name, Variant& result)
{
    return GameObjectManager::Invoke(name, EmptyArgs(), result);
}

bool GameObjectManager::Invoke(const char* name)
{
    return GameObjectManager::Invoke(name, EmptyArgs());
}

bool GameObjectManager::InvokeOnObjects(const char* name, const ArgList& args, Variant* result)
{
    // Only the objects there when the call began: a handler may create objects, which
    // land beyond the count or in freed slots below it, but always with a newer id.
    const size_t count = objects_.GetSlotCount();
    const unsigned firstNewId = serial_;
    bool found = false;
    for (size_t i = 0; i < count; ++i)
    {
        GameObject* object = objects_.GetSlot(i);
        if (!object || object->GetId().id >= firstNewId)
        {
            continue;
        }
        bool answered = result ? object->Invoke(name, args, *result) : object->Invoke(name, args);
        found = answered || found;
    }
    return found;
}

GameObjectManager::GameObjectManager()
{
    g_instance = this;
    // Room for what dies in a busy frame (coins, lava balls), so queuing one allocates nothing.
    queues_[0].reserve(64);
    queues_[1].reserve(64);
    RegisterCoreComponentCreators(*this);
}

GameObjectManager::~GameObjectManager()
{
    // Shutdown normally emptied everything; whatever is left goes without handlers.
    if (core_ && EngineCore::GetInstance() == core_)
    {
        core_->GetEvents().Unsubscribe(kSuspendEvent, this);
    }
    for (size_t i = 0; i < objects_.GetSlotCount(); ++i)
    {
        DeleteObject(objects_.GetSlot(i));
    }
    objects_.Clear();
    for (GameObject* object : unplaced_)
    {
        DeleteObject(object);
    }
    unplaced_.clear();
    if (g_instance == this)
    {
        g_instance = nullptr;
    }
}

GameObjectManager* GameObjectManager::GetInstance()
{
    return g_instance;
}

GameObject* GameObjectManager::Find(const GSlotMapKey& key)
{
    GameObjectManager* manager = GetInstance();
    return manager != nullptr ? manager->GetObject(key) : nullptr;
}

void GameObjectManager::Initialize(EngineCore* core)
{
    ISystem::Initialize(core);
    if (core_)
    {
        core_->GetEvents().Subscribe(kSuspendEvent, this);
    }
    LoadPalette(kPalettePath);
}

void GameObjectManager::Shutdown()
{
    if (core_)
    {
        core_->GetEvents().Unsubscribe(kSuspendEvent, this);
    }
    DestroyAll();
}

void GameObjectManager::Update(float)
{
    updating_ = true;
    // Objects queued during a round go to the other queue and are deleted in the next
    // round of this same update.
    while (!queues_[current_].empty())
    {
        std::vector<GameObject*>& queue = queues_[current_];
        for (size_t i = 0; i < queue.size(); ++i)
        {
            if (queue[i] != nullptr)
            {
                UninitializeObject(queue[i]);
            }
        }
        for (size_t i = 0; i < queue.size(); ++i)
        {
            // Out of the queue before it goes: a later object at the same address is not queued.
            GameObject* object = queue[i];
            if (object == nullptr)
            {
                continue;
            }
            queue[i] = nullptr;
            objects_.Remove(object->GetId());
            DeleteObject(object);
        }
        queue.clear();
        current_ = 1 - current_;
    }
    updating_ = false;
}

bool GameObjectManager::RegisterComponentCreator(const std::string& name, IComponentCreatorBase* creator)
{
    return creators_.Register(name, creator);
}

GameObject* GameObjectManager::CreateObject(const std::string& prototypeName, bool initialize)
{
    ResourceManager* resources = ResourceManager::GetInstance();
    GameObject* prototype = resources ? resources->GetPrototype(prototypeName) : nullptr;
    if (!prototype)
    {
        return nullptr;
    }
    GameObject* object = prototype->Clone();
    object->SetPrototype(prototypeName);
    if (initialize)
    {
        InitializeObject(object);
    }
    else
    {
        unplaced_.insert(object);
    }
    return object;
}

GameObject* GameObjectManager::CreateFromPalette(int tileValue, bool initialize)
{
    auto it = palette_.find(tileValue);
    if (it == palette_.end())
    {
        return nullptr;
    }
    return CreateObject(it->second, initialize);
}

void GameObjectManager::InitializeObject(GameObject* object)
{
    // Twice in the table would mean two deletions later.
    if (!object || objects_.Get(object->GetId()) == object)
    {
        return;
    }
    unplaced_.erase(object);
    GSlotMapKey key = objects_.Insert(object, serial_);
    object->SetId(key);
    ++serial_;
    object->Initialize(core_);
    object->PostInitialize();
    if (core_)
    {
        core_->InvokeOnSystems(Events::kOnGameObjectInitialized, ReusedArgs{Variant(key)});
    }
}

void GameObjectManager::DestroyObject(const GSlotMapKey& key)
{
    DestroyObject(objects_.Get(key));
}

void GameObjectManager::DestroyObject(GameObject* object)
{
    // Whether it is queued is kept apart from the alive flag, which suspension clears too:
    // a suspended object can still be destroyed.
    if (!object || objects_.Get(object->GetId()) != object || IsQueued(object))
    {
        return;
    }
    object->SetAlive(false);
    queues_[updating_ ? 1 - current_ : current_].push_back(object);
}

void GameObjectManager::DestroyAll()
{
    // In rounds, so objects that handlers create while others die are not left behind.
    // Handlers that replace every object they lose would never let it end: past the
    // last round the rest are deleted without being uninitialised.
    const int kMaxRounds = 64;
    for (int rounds = 0; objects_.GetObjectCount() > 0; ++rounds)
    {
        if (rounds == kMaxRounds)
        {
            std::vector<GameObject*> rest;
            for (GameObject* object : objects_)
            {
                rest.push_back(object);
            }
            objects_.Clear();
            for (GameObject* object : rest)
            {
                Unqueue(object);
                DeleteObject(object);
            }
            break;
        }
        std::vector<GameObject*> round;
        for (GameObject* object : objects_)
        {
            round.push_back(object);
        }
        for (GameObject* object : round)
        {
            UninitializeObject(object);
        }
        for (GameObject* object : round)
        {
            objects_.Remove(object->GetId());
            Unqueue(object);
            DeleteObject(object);
        }
    }
    objects_.Clear();
    queues_[0].clear();
    queues_[1].clear();
    for (GameObject* object : unplaced_)
    {
        DeleteObject(object);
    }
    unplaced_.clear();
}

GameObject* GameObjectManager::GetObject(const GSlotMapKey& key) const
{
    return objects_.Get(key);
}

void GameObjectManager::FindObjectsWithComponent(TypeId type, std::vector<GSlotMapKey>& keys) const
{
    for (GameObject* object : objects_)
    {
        if (object->GetComponent(type))
        {
            keys.push_back(object->GetId());
        }
    }
}

void GameObjectManager::FindObjectsByName(const std::string& name, std::vector<GSlotMapKey>& keys) const
{
    for (GameObject* object : objects_)
    {
        if (object->GetName() == name)
        {
            keys.push_back(object->GetId());
        }
    }
}

GameObject* GameObjectManager::FindFirstWithComponent(TypeId type) const
{
    for (GameObject* object : objects_)
    {
        if (object->GetComponent(type))
        {
            return object;
        }
    }
    return nullptr;
}

GameObject* GameObjectManager::FindFirstByName(const char* name) const
{
    if (name == nullptr)
    {
        return nullptr;
    }
    for (GameObject* object : objects_)
    {
        if (object->GetName() == name)
        {
            return object;
        }
    }
    return nullptr;
}

void GameObjectManager::SaveState()
{
    XmlFile file(true, kStatePath);
    XmlWriter* writer = file.CreateWriter("Level");
    int written = 0;
    const size_t count = objects_.GetSlotCount();
    for (size_t i = 0; i < count; ++i)
    {
        GameObject* object = objects_.GetSlot(i);
        if (!object)
        {
            continue;
        }
        writer->Enter("Object" + std::to_string(written++));
        object->Serialize(writer);
        writer->Leave();
    }
}

void GameObjectManager::LoadState()
{
    XmlFile file(false, kStatePath);
    XmlReader* reader = file.CreateReader();
    if (!reader->EnterFirstChild())
    {
        return;
    }
    do
    {
        GameObject* object = new GameObject();
        object->Serialize(reader);
        InitializeObject(object);
    } while (reader->Next());
}

void GameObjectManager::LoadPalette(const std::string& path)
{
    palette_.clear();
    XmlFile file(false, path);
    XmlReader* reader = file.CreateReader();
    if (!reader->Enter("PTypes") || !reader->EnterFirstChild())
    {
        return;
    }
    do
    {
        if (reader->GetName() != "pair")
        {
            continue;
        }
        std::string keyText;
        if (reader->Enter("key"))
        {
            reader->SerializeString(keyText);
            reader->Leave();
        }
        int key = 0;
        if (!ParsePaletteKey(keyText, key))
        {
            continue;
        }
        std::string value;
        if (reader->Enter("value"))
        {
            reader->SerializeString(value);
            reader->Leave();
        }
        palette_.emplace(key, value); // a key already present keeps its first name
    } while (reader->Next());
}

void GameObjectManager::OnGameObjectInitialized(GSlotMapKey) {}

void GameObjectManager::OnGameObjectUninitializing(GSlotMapKey) {}

void GameObjectManager::OnSuspendGameObjects(bool suspend)
{
    for (GameObject* object : objects_)
    {
        // Resuming never revives an object waiting for deletion.
        if (suspend || !IsQueued(object))
        {
            object->SetAlive(!suspend);
        }
    }
}

void GameObjectManager::UninitializeObject(GameObject* object)
{
    if (core_)
    {
        core_->InvokeOnSystems(Events::kOnGameObjectUninitializing, ReusedArgs{Variant(object->GetId())});
    }
    object->Uninitialize();
}

void GameObjectManager::DeleteObject(GameObject* object)
{
    if (object)
    {
        object->RemoveAllComponents();
        delete object;
    }
}

bool GameObjectManager::IsQueued(const GameObject* object) const
{
    // The queues are short (what dies in one frame): a search costs less than a set's nodes.
    for (const std::vector<GameObject*>& queue : queues_)
    {
        if (object != nullptr && std::find(queue.begin(), queue.end(), object) != queue.end())
        {
            return true;
        }
    }
    return false;
}

void GameObjectManager::Unqueue(const GameObject* object)
{
    for (std::vector<GameObject*>& queue : queues_)
    {
        std::replace(queue.begin(), queue.end(), const_cast<GameObject*>(object), static_cast<GameObject*>(nullptr));
    }
}

const ComponentList& CoreComponentTypes()
{
    static const ComponentList types = {
        TAMRIK_COMPONENT(Brain),
        TAMRIK_COMPONENT(PropertiesComponent),
    };
    return types;
}

void RegisterCoreComponentCreators(GameObjectManager& manager)
{
    RegisterComponents(manager, CoreComponentTypes());
}

} // namespace Tamrik
