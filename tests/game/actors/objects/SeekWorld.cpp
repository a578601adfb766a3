#include "tests/game/actors/objects/SeekWorld.h"
#include "tests/game/actors/TestTileSets.h"

#include "engine/core/Brain.h"
#include "engine/core/PropertiesComponent.h"
#include "engine/core/ResourceManager.h"
#include "engine/world/WorldComponents.h"
#include "engine/world/physics/TileCollisionGrid.h"
#include "engine/world/render/Camera.h"
#include "game/actors/player/GameCameraController.h"

#include <algorithm>
#include <sstream>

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
        n += event.compare(0, name.size() + 1, name + " ") == 0 ? 1 : 0;
    }
    return n;
}

void HubListener::Note(const std::string& name, int value)
{
    events.push_back(name + " " + std::to_string(value));
    if (name == "OnSeekActionTileReached")
    {
        reachedIds.push_back(value);
    }
}

namespace
{

void WriteLayer(std::ostringstream& level, const char* kind, const char* name, int width, int height,
                const std::vector<int>& values)
{
    level << kind << ' ' << name << " tiles16.ts 0 0 0 0 " << width << ' ' << height;
    for (int i = 0; i < width * height; ++i)
    {
        level << ' ' << (i < static_cast<int>(values.size()) ? values[i] : 0);
    }
    level << '\n';
}

} // namespace

void SeekWorldTest::SetUp()
{
    ResTreeTest::InTempDir::SetUp();
    if (HasFatalFailure())
    {
        return;
    }
    ResTreeTest::MakeFolders("res");

    core_.reset(new EngineCore());
    objects_ = new GameObjectManager();
    RegisterWorldComponents(*objects_);
    core_->AddSystem(objects_);
    collision_ = new TileCollision();
    core_->AddSystem(collision_);
    core_->AddSystem(new ResourceManager());
    logic_ = new LogicSystem();
    core_->AddSystem(logic_);
    tiles_ = new TileSystem();
    tiles_->SetTileSetLookup(&ActorTest::TestTileSets);
    core_->AddSystem(tiles_);
    core_->Initialize();

    for (const char* name : {"OnSeekActionTileReached", "OnWallUpdateBegin", "OnWallUpdateEnd", "OnSuspendGameplay"})
    {
        core_->GetEvents().Subscribe(name, &hub_);
    }
}

void SeekWorldTest::TearDown()
{
    if (core_)
    {
        for (const char* name :
             {"OnSeekActionTileReached", "OnWallUpdateBegin", "OnWallUpdateEnd", "OnSuspendGameplay"})
        {
            core_->GetEvents().Unsubscribe(name, &hub_);
        }
        core_->Shutdown();
        core_.reset();
    }
    ResTreeTest::InTempDir::TearDown();
}

void SeekWorldTest::LoadLevel(int width, int height, const std::vector<int>& graphics,
                              const std::vector<int>& collision)
{
    std::ostringstream level;
    WriteLayer(level, "Graphics", "ground", width, height, graphics);
    WriteLayer(level, "Collision", "collision", width, height, collision);
    std::istringstream input(level.str());
    ASSERT_TRUE(tiles_->LoadTileMapFrom(input));
    ASSERT_EQ(tiles_->GetGraphicsLayers().size(), 1u);
    ASSERT_EQ(tiles_->GetCollisionLayers().size(), 1u);
}

GameObject* SeekWorldTest::Make(const std::string& name, float x, float y, std::vector<IComponent*> components)
{
    return MakeWithProperties(name, x, y, {}, components);
}

GameObject* SeekWorldTest::MakeWithProperties(const std::string& name, float x, float y,
                                              const std::vector<std::pair<std::string, std::string>>& properties,
                                              std::vector<IComponent*> components)
{
    GameObject* object = new GameObject();
    object->SetName(name);
    Transform* transform = new Transform();
    transform->SetPosition(Vector3(x, y, 1.0f, 1.0f));
    EXPECT_TRUE(object->AddComponent(transform));
    if (!properties.empty())
    {
        PropertiesComponent* bag = new PropertiesComponent();
        for (const auto& pair : properties)
        {
            bag->AddProperty(pair.first, pair.second);
        }
        EXPECT_TRUE(object->AddComponent(bag));
    }
    for (IComponent* component : components)
    {
        EXPECT_TRUE(object->AddComponent(component));
    }
    objects_->InitializeObject(object);
    return object;
}

GameObject* SeekWorldTest::MakeCamera(float x, float y)
{
    Camera* camera = new Camera();
    camera->Left = 0;
    camera->Right = 256;
    camera->Bottom = 0;
    camera->Top = 224;
    return Make("camera", x, y, {camera, new Brain(), new Morv::GameCameraController()});
}

Vector3 SeekWorldTest::CellCentre(int column, int row) const
{
    Vector3 corner = Collision()->TileToWorld(column, row);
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
    return cell ? cell->tileValue : -1;
}

Vector3 SeekWorldTest::PositionOf(GameObject* object)
{
    return object->GetComponent<Transform>(Transform::kTypeId)->GetPosition();
}

} // namespace SeekWorld
