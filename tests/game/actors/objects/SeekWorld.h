#pragma once

// The small world of the camera, seek-target and movable-wall tests (the object manager,
// tile collision, the resource manager, the logic system and the tile system), a level of
// 16-unit tiles with a "ground" graphics layer and a "collision" collision layer, and
// listeners for the hub events.

#include "engine/core/GameObject.h"
#include "engine/core/IComponent.h"
#include "engine/core/Vector3.h"
#include "engine/world/tiles/TileLayer.h"

#include "tests/support/SmallWorld.h"

#include <string>
#include <utility>
#include <vector>

namespace SeekWorld
{

// Writes down the calls its object receives by name.
class CallRecorder : public Tamrik::IComponent
{
    TAMRIK_DECLARE_BINDINGS(CallRecorder)

public:
    static constexpr Tamrik::TypeId kTypeId = Tamrik::MakeTypeId("zCRc");

    void Initialize(Tamrik::EngineCore*) override {}
    void Uninitialize() override {}
    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase*) override {}
    Tamrik::IComponent* Clone() const override { return new CallRecorder(*this); }

    void OnSeekTileReached() { calls.push_back("OnSeekTileReached"); }
    void OnWallShown() { calls.push_back("OnWallShown"); }

    std::vector<std::string> calls;
};

// Records the hub events of seeks and walls, in order.
class HubListener : public Tamrik::IInvocable
{
    TAMRIK_DECLARE_BINDINGS(HubListener)

public:
    void OnSeekActionTileReached(int id) { Note("OnSeekActionTileReached", id); }
    void OnWallUpdateBegin(int id) { Note("OnWallUpdateBegin", id); }
    void OnWallUpdateEnd(int id) { Note("OnWallUpdateEnd", id); }
    void OnSuspendGameplay(bool suspend) { Note("OnSuspendGameplay", suspend ? 1 : 0); }

    int Count(const std::string& name) const;
    std::vector<std::string> events;
    std::vector<int> reachedIds;

private:
    void Note(const std::string& name, int value);
};

class SeekWorldTest : public TestSupport::SmallWorld
{
protected:
    // Starts the engine with tile collision and the logic system, and listens to the hub.
    void SetUp() override;

    // Loads a level of width by height cells: graphics values then collision values, row
    // 0 first (missing values read 0), centred on the origin.
    void LoadLevel(int width, int height, const std::vector<int>& graphics, const std::vector<int>& collision);

    // A placed object whose PropertiesComponent holds the pairs.
    Tamrik::GameObject* MakeWithProperties(const std::string& name, float x, float y,
                                           const std::vector<std::pair<std::string, std::string>>& properties,
                                           std::vector<Tamrik::IComponent*> components);

    // The camera object: Camera (view 0..256 by 0..224), Brain and controller.
    Tamrik::GameObject* MakeCamera(float x, float y);

    // The world point of the centre of a cell of the loaded level.
    Tamrik::Vector3 CellCentre(int column, int row) const;

    void BroadcastLevelLoaded();
    // Frames of the logic system.
    void RunFrames(int count, float dt = 1.0f / 60.0f);

    Tamrik::TileLayer* Graphics() const;
    Tamrik::TileLayer* Collision() const;
    int GridValue(int column, int row) const;

    HubListener hub_;
};

} // namespace SeekWorld
