/*
 * Holds one loaded level: it reads the records into layers sorted by kind, derives a light layer
 * from the first graphics layer, creates the objects the game-object layers call for, and recasts
 * the light on each update that is not paused. The four layer lists own their layers until
 * UnloadTileMap or the destructor deletes them. Emitters reach the light pass through the object
 * events, which add them to a set and take them out again. Saved positions outlast an unload and
 * are cleared by the next load that reads a level.
 */
#include "engine/world/tiles/TileSystem.h"

#include "engine/core/AssetNames.h"
#include "engine/core/CoreEvents.h"
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/PropertiesComponent.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/TokenReader.h"
#include "engine/core/XmlConfig.h"
#include "engine/world/WorldEvents.h"
#include "engine/world/base/Transform.h"
#include "engine/world/base/ZDepth.h"
#include "engine/world/tiles/CollisionGridFrame.h"
#include "engine/world/tiles/LightEmitter.h"

#include <algorithm>
#include <climits>
#include <fstream>

namespace Tamrik
{

namespace
{

TileSystem* gInstance = nullptr;

GameObject* FindObject(const GSlotMapKey& key)
{
    return GameObjectManager::Find(key);
}

} // namespace

const char* const TileSystem::kConfigName = RequireFile("TileSystem.cfg");
const char* const TileSystem::kDefaultLightTileset = RequireFile("light.ts");

TAMRIK_DEFINE_BINDINGS(TileSystem)

void TileSystem::RegisterBindings(ClassBindings& table)
{
    table.Bind<TileSystem>(Events::kOnGameObjectInitialized, &TileSystem::OnGameObjectInitialized);
    table.Bind<TileSystem>(Events::kOnGameObjectUninitializing, &TileSystem::OnGameObjectUninitializing);
    table.Bind<TileSystem>(Events::kOnPause, &TileSystem::OnPause);
}

TileSystem::TileSystem() : defaultLightTileset_(kDefaultLightTileset)
{
    gInstance = this;
}

TileSystem::~TileSystem()
{
    // Covers a system destroyed without Shutdown; after a Shutdown the flag is already false and
    // nothing is done twice.
    if (subscribed_ && core_)
    {
        core_->GetEvents().Unsubscribe(Events::kOnPause, this);
    }
    // Without telling anyone: the other systems may be gone by now.
    for (LayerList* list : {&graphicsLayers_, &collisionLayers_, &gameObjectLayers_, &lightLayers_})
    {
        for (TileLayer* layer : *list)
        {
            delete layer;
        }
        list->clear();
    }
    // A system constructed later has taken over the pointer and must keep it.
    if (gInstance == this)
    {
        gInstance = nullptr;
    }
}

TileSystem* TileSystem::GetInstance()
{
    return gInstance;
}

const ITileMapLayers* ITileMapLayers::GetLoaded()
{
    // Converting the pointer to its base keeps a null null, so callers can test the result.
    return gInstance;
}

void TileSystem::Initialize(EngineCore* core)
{
    ISystem::Initialize(core);
    // The flag keeps a second Initialize from subscribing again.
    if (core_ && !subscribed_)
    {
        core_->GetEvents().Subscribe(Events::kOnPause, this);
        subscribed_ = true;
    }
    const std::string path = FindFile(kConfigName);
    if (!path.empty())
    {
        XmlConfig config;
        config.Open(path);
        ApplyConfig(config);
    }
}

void TileSystem::ApplyConfig(const XmlConfig& config)
{
    ReadFloatElement(config, "light-raycast-delta", raycastDelta_);
    ReadFloatElement(config, "light-raycast-step", raycastStep_);
    ReadStringElement(config, "light-default-tileset", defaultLightTileset_);
    // Steps of 0 or below would never end the ray loops.
    raycastDelta_ = LightRaycaster::SaneDelta(raycastDelta_);
    raycastStep_ = LightRaycaster::SaneStep(raycastStep_);
}

void TileSystem::Shutdown()
{
    if (core_ && subscribed_)
    {
        core_->GetEvents().Unsubscribe(Events::kOnPause, this);
        subscribed_ = false;
    }
    // Sends the unload event, so it belongs here and not in the destructor, which deletes the
    // layers silently.
    UnloadTileMap();
}

void TileSystem::Update(float dt)
{
    clock_.Update(dt);
    // While paused the light layer keeps the result of the last cast.
    if (!clock_.IsPaused())
    {
        RecastLight();
    }
}

void TileSystem::OnGameObjectInitialized(GSlotMapKey key)
{
    GameObject* object = FindObject(key);
    LightEmitter* light = object ? object->GetComponent<LightEmitter>(LightEmitter::kTypeId) : nullptr;
    if (light)
    {
        // The set holds bare pointers that RecastLight dereferences, so an emitter has to leave
        // it, through OnGameObjectUninitializing, before it is destroyed.
        lightEmitters_.insert(light);
        // Without a light layer there is nothing to reserve for, but the emitter stays registered
        // and is cast once a layer exists.
        if (const TileLayer* layer = GetLightLayer())
        {
            caster_.Reserve(*layer, light->Radius, raycastStep_);
        }
    }
}

void TileSystem::OnGameObjectUninitializing(GSlotMapKey key)
{
    // The emitter is reached through its object, so this event has to come while the key still
    // finds the object and its components.
    GameObject* object = FindObject(key);
    LightEmitter* light = object ? object->GetComponent<LightEmitter>(LightEmitter::kTypeId) : nullptr;
    if (light)
    {
        lightEmitters_.erase(light);
    }
}

void TileSystem::OnPause(bool paused)
{
    clock_.SetPaused(paused);
}

void TileSystem::Send(const char* event)
{
    if (core_)
    {
        core_->GetEvents().Send(event);
    }
}

// When the file cannot be opened the layers are left alone, so the caller has to unload the old
// level first.
bool TileSystem::LoadTileMap(const std::string& path)
{
    if (!gInstance)
    {
        return false;
    }
    std::ifstream file(path.c_str());
    // A level that is not there starts empty rather than keeping the last one's header.
    if (!file)
    {
        gInstance->header_.clear();
        return false;
    }
    return gInstance->LoadTileMapFrom(file);
}

void TileSystem::ReadHeader(TokenReader& reader)
{
    std::string key;
    while (reader.NextToken(key) && key != "END")
    {
        std::string value;
        if (!reader.NextToken(value))
        {
            break; // a key cut off by the end of the file
        }
        if (value == "[[")
        {
            value = TileLayer::ReadBracketedValue(reader);
        }
        // The last value of a repeated key wins. This holds across several header blocks too,
        // since the map is cleared once per level and not per block.
        header_[key] = value;
    }
}

bool TileSystem::LoadTileMapFrom(std::istream& input)
{
    // Each level has only its own header.
    header_.clear();

    TokenReader reader(input);
    std::string word;
    while (input.good())
    {
        reader.NextToken(word);
        if (!input.good())
        {
            break; // the token that reached the end is not processed
        }
        if (word == "BEGIN")
        {
            ReadHeader(reader);
            continue;
        }
        // Any word but BEGIN is taken for the start of a layer record. The layer belongs to this
        // loop until a list takes it.
        TileLayer* layer = new TileLayer();
        layer->Load(reader, tileSetLookup_);
        if (word == "Graphics")
        {
            graphicsLayers_.push_back(layer);
        }
        else if (word == "Collision")
        {
            collisionLayers_.push_back(layer);
        }
        else if (word == "GameObject")
        {
            gameObjectLayers_.push_back(layer);
        }
        else
        {
            delete layer; // read in full so the records after it line up
        }
    }

    // The order matters. The light layer has to exist when the loaded event goes out, because
    // drawing reads it then. The old saved positions have to be gone before CreateLevelObjects
    // records new ones, and the objects come last because their initialisation can run handlers
    // that expect a complete level.
    BuildLightLayer();
    Send(Events::kOnTileMapLoaded);
    savedPositions_.clear();
    CreateLevelObjects();
    return true;
}

void TileSystem::BuildLightLayer()
{
    // Reset first, so that each early return below leaves no ambient value from the previous
    // level.
    ambient_ = 0;
    if (graphicsLayers_.empty())
    {
        return; // nothing to size it by: no light layer
    }
    std::string tileset = GetMapProperty("LightTileset");
    if (tileset.empty())
    {
        tileset = defaultLightTileset_;
    }
    TileSetMetrics metrics;
    // Looked up here and not left to Init, which would go on to build a layer even from a tile set
    // that was not found.
    if (!tileSetLookup_ || !tileSetLookup_(tileset, metrics))
    {
        return; // the light tile set is not loaded: no light layer
    }
    // The light grid is finer than the first graphics layer by a whole factor: tiles 64 wide over
    // light tiles 16 wide give a scale of 4, so a 20 by 10 layer gets 80 by 40 light cells. Only
    // the widths are compared; the rows take the same factor.
    const TileLayer& first = *graphicsLayers_.front();
    // At least 1: a wider light tile (or a whole-image one, -1) would give no cells.
    int scale = metrics.tileWidth > 0 ? first.tileWidth / metrics.tileWidth : 1;
    scale = std::max(scale, 1);
    // Multiplied in 64 bits, since a long thin layer times the scale can pass INT_MAX. Such a size
    // is handed on as 0, which SetSize turns into an empty layer.
    const long long columns = static_cast<long long>(first.width) * scale;
    const long long rows = static_cast<long long>(first.height) * scale;
    TileLayer* light = new TileLayer();
    light->Init(tileset, columns > INT_MAX ? 0 : static_cast<int>(columns),
                rows > INT_MAX ? 0 : static_cast<int>(rows), metrics);
    lightLayers_.push_back(light);
    // One below the value Init filled the cells with: a light tile set of 16 tiles gives cells of
    // 15 and an ambient of 14. With two tiles or fewer it is 0.
    ambient_ = std::max(light->tileCount - 2, 0);
}

// Turns each cell of the game-object layers into an object in a fixed sequence: create, attach the
// cell's properties, initialise, place, then shift the depth. Without an object manager the level
// still loads, only without objects.
void TileSystem::CreateLevelObjects()
{
    GameObjectManager* manager = GameObjectManager::GetInstance();
    if (!manager)
    {
        return;
    }
    const IComponentCreatorBase* propertiesCreator =
        manager->GetCreators().Find(manager->GetCreators().GetName(PropertiesComponent::kTypeId));

    // Copies: handlers that run while objects initialise may unload the map.
    const std::vector<TileLayer> layers = [this]
    {
        std::vector<TileLayer> copies;
        for (const TileLayer* layer : gameObjectLayers_)
        {
            copies.push_back(*layer);
        }
        return copies;
    }();
    for (const TileLayer& layer : layers)
    {
        // Goes column by column, so a 2 by 2 layer creates (0, 0), (0, 1), (1, 0), (1, 1), and the
        // initialisation handlers run in that order.
        for (int x = 0; x < layer.width; ++x)
        {
            for (int y = 0; y < layer.height; ++y)
            {
                // Initialisation is left to the InitializeObject call below, so the cell's
                // properties can be attached first. A value that yields no object is skipped.
                GameObject* object = manager->CreateFromPalette(layer.GetTile(x, y), false);
                if (!object)
                {
                    continue;
                }
                const TileProperties* cell = layer.FindTileProperties(x, y);
                if (cell && propertiesCreator)
                {
                    PropertiesComponent* properties =
                        dynamic_cast<PropertiesComponent*>(propertiesCreator->Create());
                    // The answer of AddComponent decides who owns the component: once accepted it
                    // is the object's, otherwise it is deleted here.
                    if (properties && object->AddComponent(properties))
                    {
                        for (const TileProperties::Pair& pair : cell->pairs)
                        {
                            properties->AddProperty(pair.first, pair.second);
                        }
                    }
                    else
                    {
                        delete properties; // the object has its own and keeps it
                    }
                }
                // Comes after the properties, so components can read them while they initialise,
                // and before the placing, so a position set during initialisation is replaced by
                // that of the cell.
                manager->InitializeObject(object);

                // Asked afresh: an initialising object may have unloaded the map. Objects stand at
                // the centres of the first collision grid's cells (of the cell (x, y), whatever
                // the game-object layer's own origin and tile size).
                const TileLayer* walls = collisionLayers_.empty() ? nullptr : collisionLayers_.front();
                Transform* transform = object->GetComponent<Transform>(Transform::kTypeId);
                // Without a collision layer the object keeps the position it has, and none is
                // saved for it.
                if (transform && walls)
                {
                    // The half steps to the middle of the cell: cell (3, 2) is asked for as (3.5,
                    // 2.5).
                    const Vector3 p = CollisionGridFrame(*walls).GridToWorld(static_cast<float>(x) + 0.5f,
                                                                             static_cast<float>(y) + 0.5f);
                    transform->SetPosition(Vector3(p.x, p.y, p.z, 1.0f));
                    savedPositions_[object->GetId()] = p;
                }
                ZDepth* depth = object->GetComponent<ZDepth>(ZDepth::kTypeId);
                if (depth)
                {
                    // Added to the object's own depth and not put in its place, so objects of one
                    // layer keep their order: 2 in a layer of depth 10 becomes 12.
                    depth->SetValue(depth->Value + layer.depth);
                }
            }
        }
    }
}

// Deletes the layers only. The header stays readable until the next load, and the saved positions
// and registered emitters are kept as well.
void TileSystem::UnloadTileMap()
{
    Send(Events::kOnTileMapUnloaded);
    for (LayerList* list : {&graphicsLayers_, &collisionLayers_, &gameObjectLayers_, &lightLayers_})
    {
        LayerList doomed;
        // The member list is emptied before anything is deleted, so it does not hold a dangling
        // pointer at any moment.
        doomed.swap(*list);
        for (TileLayer* layer : doomed)
        {
            delete layer;
        }
    }
}

std::string TileSystem::GetMapProperty(const std::string& key) const
{
    auto it = header_.find(key);
    // A key with an empty value looks the same as an absent one; GetMapProperties can tell them
    // apart.
    return it == header_.end() ? std::string() : it->second;
}

// The order of the lists settles a shared name: a graphics layer hides a collision layer called
// the same. The pointer is good only until the map is unloaded.
TileLayer* TileSystem::FindLayerByName(const std::string& name)
{
    if (!gInstance)
    {
        return nullptr;
    }
    for (const LayerList* list : {&gInstance->graphicsLayers_, &gInstance->collisionLayers_,
                                  &gInstance->gameObjectLayers_, &gInstance->lightLayers_})
    {
        for (TileLayer* layer : *list)
        {
            if (layer->name == name)
            {
                return layer;
            }
        }
    }
    return nullptr;
}

void TileSystem::SetSavedPosition(const GSlotMapKey& key, const Vector3& position)
{
    if (gInstance)
    {
        gInstance->savedPositions_[key] = position;
    }
}

void TileSystem::RestoreSavedPositions()
{
    if (!gInstance)
    {
        return;
    }
    for (const auto& entry : gInstance->savedPositions_)
    {
        // Entries stay when their object goes, so a key may find nothing and is then passed over.
        GameObject* object = FindObject(entry.first);
        Transform* transform = object ? object->GetComponent<Transform>(Transform::kTypeId) : nullptr;
        if (transform)
        {
            // w is set to 1 as it was at load time, whatever w the saved vector carries.
            transform->SetPosition(Vector3(entry.second.x, entry.second.y, entry.second.z, 1.0f));
        }
    }
}

void TileSystem::RecastLight()
{
    TileLayer* light = GetLightLayer();
    if (!light)
    {
        return;
    }
    // Resetting before the casts keeps light from an emitter that has since moved or been disabled
    // from lingering.
    LightRaycaster::Reset(*light, ambient_);
    const TileLayer* walls = collisionLayers_.empty() ? nullptr : collisionLayers_.front();

    // Lights up to a whole view from the camera's centre are cast; all of them without a camera.
    Vector3 viewCentre;
    float viewWidth = 0.0f;
    float viewHeight = 0.0f;
    // With no lookup, or one that answers false, the view test below is skipped and the zero sizes
    // are not used.
    const bool view = viewLookup_ && viewLookup_(viewCentre, viewWidth, viewHeight);
    for (const LightEmitter* emitter : lightEmitters_)
    {
        // An emitter casts only when it is enabled and its object has a Transform to give the
        // position.
        if (!emitter->IsEnabled() || !emitter->GetParent())
        {
            continue;
        }
        const Transform* transform = emitter->GetParent()->GetComponent<Transform>(Transform::kTypeId);
        if (!transform)
        {
            continue;
        }
        const Vector3& p = transform->GetPosition();
        if (view && !LightRaycaster::IsInView(p, viewCentre, viewWidth, viewHeight))
        {
            continue;
        }
        caster_.Cast(*light, walls, emitter->CastFrom(p), ambient_, raycastDelta_, raycastStep_);
    }
}

} // namespace Tamrik
