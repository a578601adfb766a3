#pragma once

#include "engine/core/Clock.h"
#include "engine/core/GSlotMapKey.h"
#include "engine/core/ISystem.h"
#include "engine/core/Vector3.h"
#include "engine/world/tiles/LightRaycaster.h"
#include "engine/world/tiles/TileLayer.h"
#include "engine/world/tiles/TileMapLayers.h"

#include <map>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Tamrik
{

class LightEmitter;
class TokenReader;
class XmlConfig;

// Holds the level that is loaded: its header, its layers by kind, the light layer with
// the emitters that light it, and where each level object was placed. Reads level files
// and recasts the light layer every frame.
class TileSystem : public ISystem, public ITileMapLayers
{
    TAMRIK_DECLARE_BINDINGS(TileSystem)

public:
    static constexpr TypeId kTypeId = MakeTypeId("TSys");
    static const char* const kConfigName; // "TileSystem.cfg"
    // Used when "TileSystem.cfg" gives none.
    static const char* const kDefaultLightTileset;

    typedef ITileMapLayers::LayerList LayerList;
    // Where the camera looks: the centre and the size of its view in world units; false
    // without a camera.
    typedef std::function<bool(Vector3& centre, float& width, float& height)> ViewLookup;

    TileSystem();
    ~TileSystem() override;

    // The one tile system, or null.
    static TileSystem* GetInstance();

    // ISystem
    void Initialize(EngineCore* core) override;
    void Shutdown() override;
    void Update(float dt) override;
    TypeId GetTypeId() const override { return kTypeId; }
    std::string GetName() const override { return "Tile"; }

    // Bound handlers.
    void OnGameObjectInitialized(GSlotMapKey key);
    void OnGameObjectUninitializing(GSlotMapKey key);
    void OnPause(bool paused);

    // Reads a level file and builds the level on the one instance, adding to what is
    // loaded (unload first). False when there is no instance or the file cannot be read.
    static bool LoadTileMap(const std::string& path);
    // The same from an open stream (the level file's text).
    bool LoadTileMapFrom(std::istream& input);
    // Announces "OnTileMapUnloaded" while the layers exist, then deletes them.
    void UnloadTileMap();

    // The header value of a key, "" when no header of this level gives it.
    std::string GetMapProperty(const std::string& key) const;
    const std::map<std::string, std::string>& GetMapProperties() const { return header_; }

    // The first layer of that name in the graphics, collision, game-object and light lists.
    static TileLayer* FindLayerByName(const std::string& name);
    static void SetSavedPosition(const GSlotMapKey& key, const Vector3& position);
    // Puts every object that still exists back where it was saved.
    static void RestoreSavedPositions();
    const std::map<GSlotMapKey, Vector3>& GetSavedPositions() const { return savedPositions_; }

    const LayerList& GetGraphicsLayers() const override { return graphicsLayers_; }
    const LayerList& GetCollisionLayers() const { return collisionLayers_; }
    // The layer the level's walls, ladders and hazards are read from; null before a level.
    TileLayer* GetFirstCollisionLayer() const
    {
        return collisionLayers_.empty() ? nullptr : collisionLayers_.front();
    }
    const LayerList& GetGameObjectLayers() const { return gameObjectLayers_; }
    const LayerList& GetLightLayers() const override { return lightLayers_; }
    // The first light layer, or null.
    TileLayer* GetLightLayer() const { return lightLayers_.empty() ? nullptr : lightLayers_.front(); }

    // Lights the light layer from every enabled emitter near the camera's view (all of them
    // without a view).
    void RecastLight();

    int GetAmbient() const { return ambient_; }
    float GetRaycastDelta() const { return raycastDelta_; }
    float GetRaycastStep() const { return raycastStep_; }
    const std::string& GetDefaultLightTileset() const { return defaultLightTileset_; }
    // Takes the three keys of a "TileSystem.cfg" document; bad steps become the defaults.
    void ApplyConfig(const XmlConfig& config);

    const std::set<LightEmitter*>& GetLightEmitters() const { return lightEmitters_; }
    Clock& GetClock() { return clock_; }

    // Where layers find their tile sets (without one, none is found), and where the camera
    // looks. Drawing provides both, handed over by whoever builds the systems (see
    // ConnectTileSystemToDrawing), since tiles do not include drawing.
    void SetTileSetLookup(const TileSetLookup& lookup) { tileSetLookup_ = lookup; }
    void SetViewLookup(const ViewLookup& lookup) { viewLookup_ = lookup; }

private:
    TileSystem(const TileSystem&) = delete;
    TileSystem& operator=(const TileSystem&) = delete;

    void ReadHeader(TokenReader& reader);
    void BuildLightLayer();
    void CreateLevelObjects();
    void Send(const char* event);

    LayerList graphicsLayers_;
    LayerList collisionLayers_;
    LayerList gameObjectLayers_;
    LayerList lightLayers_;
    std::set<LightEmitter*> lightEmitters_;
    std::map<std::string, std::string> header_;
    Clock clock_;
    int ambient_ = 0;
    float raycastDelta_ = LightRaycaster::kDefaultDelta;
    float raycastStep_ = LightRaycaster::kDefaultStep;
    std::string defaultLightTileset_;
    std::map<GSlotMapKey, Vector3> savedPositions_;
    TileSetLookup tileSetLookup_;
    ViewLookup viewLookup_;
    LightRaycaster caster_;
    bool subscribed_ = false;
};

} // namespace Tamrik
