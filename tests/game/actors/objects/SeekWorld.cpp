/*
 * Provides the world in which the seek tests run. SetUp starts it with collision and logic and
 * subscribes the hub listener, LoadLevel fills one graphics and one collision layer, and the Make
 * helpers place objects. RunFrames then advances the logic system while the listener keeps each
 * event as text.
 */
#include "tests/game/actors/objects/SeekWorld.h"

#include "engine/core/Brain.h"
#include "engine/world/physics/TileCollisionGrid.h"
#include "engine/world/render/Camera.h"
#include "game/actors/player/GameCameraController.h"

#include <algorithm>

using namespace Tamrik;

namespace SeekWorld
{

TAMRIK_DEFINE_BINDINGS(CallRecorder)

void CallRecorder::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<CallRecorder>(table);
    table.Bind<CallRecorder>("OnSeekTileReached", &CallRecorder::OnSeekTileReached);
    table.Bind<CallRecorder>("OnWallShown", &CallRecorder::OnWallShown);
}

TAMRIK_DEFINE_BINDINGS(HubListener)

void HubListener::RegisterBindings(ClassBindings& table)
{
    table.Bind<HubListener>("OnSeekActionTileReached", &HubListener::OnSeekActionTileReached);
    table.Bind<HubListener>("OnWallUpdateBegin", &HubListener::OnWallUpdateBegin);
    table.Bind<HubListener>("OnWallUpdateEnd", &HubListener::OnWallUpdateEnd);
    table.Bind<HubListener>("OnSuspendGameplay", &HubListener::OnSuspendGameplay);
}

int HubListener::Count(const std::string& name) const
{
    int n = 0;
    for (const std::string& event : events)
    {
        // The space in the prefix keeps longer names apart: the entry "OnWallUpdateBegin 3" counts
        // for OnWallUpdateBegin but not for OnWallUpdate.
        n += event.compare(0, name.size() + 1, name + " ") == 0 ? 1 : 0;
    }
    return n;
}

void HubListener::Note(const std::string& name, int value)
{
    // Count relies on this form, the name, one space and the value.
    events.push_back(name + " " + std::to_string(value));
    if (name == "OnSeekActionTileReached")
    {
        reachedIds.push_back(value);
    }
}

void SeekWorldTest::SetUp()
{
    SmallWorldIn::SetUp();
    if (HasFatalFailure())
    {
        return;
    }
    TestSupport::WorldSystems systems;
    // RunFrames works through logic_ and GridValue through collision_, so both systems are asked
    // for.
    systems.collision = true;
    systems.logic = true;
    StartWorld(std::move(systems));
    Listen(&hub_, {"OnSeekActionTileReached", "OnWallUpdateBegin", "OnWallUpdateEnd", "OnSuspendGameplay"});
}

void SeekWorldTest::LoadLevel(int width, int height, const std::vector<int>& graphics,
                              const std::vector<int>& collision)
{
    LoadLayers(width, height, {{"Graphics", "ground", graphics}, {"Collision", "collision", collision}});
    // Graphics and Collision return only the front layer, so exactly one of each is required. A
    // failed ASSERT leaves this function only; the calling test goes on.
    ASSERT_EQ(tiles_->GetGraphicsLayers().size(), 1u);
    ASSERT_EQ(tiles_->GetCollisionLayers().size(), 1u);
}

GameObject* SeekWorldTest::MakeWithProperties(const std::string& name, float x, float y,
                                              const std::vector<std::pair<std::string, std::string>>& properties,
                                              std::vector<IComponent*> components)
{
    return Make(name, x, y, components, properties.empty() ? nullptr : &properties);
}

GameObject* SeekWorldTest::MakeCamera(float x, float y)
{
    Camera* camera = new Camera();
    // The view is measured from the object, so the camera's position is a corner of the 256 by 224
    // view, not its centre.
    camera->Left = 0;
    camera->Right = 256;
    camera->Bottom = 0;
    camera->Top = 224;
    return Make("camera", x, y, {camera, new Brain(), new Morv::GameCameraController()});
}

Vector3 SeekWorldTest::CellCentre(int column, int row) const
{
    Vector3 corner = Collision()->TileToWorld(column, row);
    // Half a 16-unit tile is added on both axes, so a corner at (32, 48) gives (40, 56). A level
    // must be loaded, as Collision is not checked for null.
    return Vector3(corner.x + 8.0f, corner.y + 8.0f, 1.0f, 1.0f);
}

void SeekWorldTest::BroadcastLevelLoaded()
{
    core_->InvokeOnSystems("OnLevelLoaded", Tamrik::EmptyArgs());
}

void SeekWorldTest::RunFrames(int count, float dt)
{
    for (int i = 0; i < count; ++i)
    {
        // Only the logic system is updated here, not a whole core frame.
        logic_->Update(dt);
    }
}

TileLayer* SeekWorldTest::Graphics() const
{
    return tiles_->GetGraphicsLayers().empty() ? nullptr : tiles_->GetGraphicsLayers().front();
}

TileLayer* SeekWorldTest::Collision() const
{
    return tiles_->GetCollisionLayers().empty() ? nullptr : tiles_->GetCollisionLayers().front();
}

int SeekWorldTest::GridValue(int column, int row) const
{
    TileCollisionGrid* grid = collision_->GetGridCount() > 0 ? collision_->GetGrid(0) : nullptr;
    const TileCollisionCell* cell = grid ? grid->CellAt(column, row) : nullptr;
    // -1 means no grid or no such cell, which keeps it apart from a cell holding 0.
    return cell ? cell->tileValue : -1;
}

} // namespace SeekWorld
