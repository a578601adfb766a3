#pragma once

// A small level for the camera, seek-target and movable-wall tests: a fresh temporary
// folder as working directory, an engine with the object manager, tile collision, the
// logic system and the tile system, a level of 16-unit tiles with a "ground" graphics
// layer and a "collision" collision layer, and listeners for the hub events.

#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/IComponent.h"
#include "engine/core/LogicSystem.h"
#include "engine/core/Vector3.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/TileCollision.h"
#include "engine/world/tiles/TileSystem.h"

#include "tests/engine/core/ResTreeFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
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

class SeekWorldTest : public ResTreeTest::InTempDir
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads a level of width by height cells: graphics values then collision values, row
    // 0 first (missing values read 0), centred on the origin.
    void LoadLevel(int width, int height, const std::vector<int>& graphics, const std::vector<int>& collision);

    // A new initialised object with a Transform at (x, y) and the given components.
    Tamrik::GameObject* Make(const std::string& name, float x, float y,
                             std::vector<Tamrik::IComponent*> components = {});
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

    static Tamrik::Vector3 PositionOf(Tamrik::GameObject* object);

    std::unique_ptr<Tamrik::EngineCore> core_;
    Tamrik::GameObjectManager* objects_ = nullptr;
    Tamrik::TileSystem* tiles_ = nullptr;
    Tamrik::LogicSystem* logic_ = nullptr;
    Tamrik::TileCollision* collision_ = nullptr;
    HubListener hub_;
};

} // namespace SeekWorld
