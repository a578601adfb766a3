#include "tests/game/actors/player/PlayerTestSupport.h"

#include "engine/core/Brain.h"
#include "engine/core/IComponentCreator.h"
#include "engine/core/ResourceManager.h"
#include "engine/world/WorldComponents.h"
#include "engine/world/base/Transform.h"
#include "engine/world/base/ZDepth.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/physics/TileCollision.h"
#include "engine/world/render/Animation.h"
#include "engine/world/render/RenderResources.h"
#include "engine/world/render/Sprite.h"

#include <cstdlib>
#include <ftw.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace Tamrik;
using Morv::CharacterController;

namespace PlayerTest
{

namespace
{

bool TestTileSets(const std::string& name, TileSetMetrics& metrics)
{
    if (name != "tiles16.ts" && name != "light.ts")
    {
        return false;
    }
    metrics.tileWidth = 16;
    metrics.tileHeight = 16;
    metrics.tileCount = name == "light.ts" ? 10 : 128;
    return true;
}

} // namespace

int EventLog::Count(const std::string& name) const
{
    int n = 0;
    for (const std::string& call : calls)
    {
        n += call.compare(0, name.size(), name) == 0 && (call.size() == name.size() || call[name.size()] == ' ');
    }
    return n;
}

bool EventLog::Record(const char* name, const ArgList& args)
{
    std::string text = name;
    if (!args.empty())
    {
        text += " ";
        text += args[0].GetType() == VariantType::Bool ? (args[0].ToBool() ? "True" : "False") : args[0].ToText();
    }
    calls.push_back(text);
    return true;
}

void PlayerWorld::SetUp()
{
    ResTreeTest::InTempDir::SetUp();
    log_.calls.clear();
    MakeFolders("res");
}

void PlayerWorld::TearDown()
{
    if (core_)
    {
        for (const char* name : {"OnPlayerCaught", "OnPlayerTurnOver", "OnPlayerGetCoin", "OnPlayerGetFact",
                                 "OnPlayerGetArtifact", "OnLevelWin", "OnBossWin", "OnNoAlarmWin",
                                 "OnPlayerLightChange", "OnSuspendBrains", "OnJumpActionStop"})
        {
            core_->GetEvents().Unsubscribe(name, &log_);
        }
        core_->Shutdown();
        core_.reset();
    }
    ResTreeTest::InTempDir::TearDown();
}

void PlayerWorld::Start(int width, int height, const std::vector<int>& values)
{
    width_ = width;
    height_ = height;
    core_.reset(new EngineCore());
    objects_ = new GameObjectManager();
    RegisterWorldComponents(*objects_);
    objects_->RegisterComponentCreator("CharacterController", new IComponentCreator<CharacterController>());
    sound_ = new SoundSystem();
    sound_->SetOutputMode(Snd::OutputMode::Manual);
    core_->AddSystem(objects_);
    core_->AddSystem(sound_);
    ResourceManager* resources = new ResourceManager();
    core_->AddSystem(resources);
    core_->AddSystem(new TileCollision());
    tiles_ = new TileSystem();
    tiles_->SetTileSetLookup(&TestTileSets);
    core_->AddSystem(tiles_);
    core_->Initialize();

    for (const char* name : CharacterController::kAnimationNames)
    {
        Animation* animation = new Animation();
        animation->SetName(name);
        resources->StoreResource(RenderResources::kAnimationKind, name, animation);
    }

    std::ostringstream level;
    for (const char* kind : {"Graphics ground", "Collision walls"})
    {
        level << kind << " tiles16.ts 0 0 0 0 " << width << ' ' << height;
        for (int i = 0; i < width * height; ++i)
        {
            level << ' ' << (i < static_cast<int>(values.size()) ? values[i] : 0);
        }
        level << '\n';
    }
    std::istringstream input(level.str());
    ASSERT_TRUE(tiles_->LoadTileMapFrom(input));
    ASSERT_EQ(tiles_->GetCollisionLayers().size(), 1u);
    ASSERT_NE(tiles_->GetLightLayer(), nullptr);
    SetLight(9);
}

Vector3 PlayerWorld::CellCentre(int column, int row) const
{
    return Vector3(column * 16.0f - width_ * 8.0f + 8.0f, row * 16.0f - height_ * 8.0f + 8.0f, 1.0f, 0.0f);
}

GameObject* PlayerWorld::MakePlayer(int column, int row)
{
    GameObject* object = new GameObject();
    object->SetName("player");
    Transform* transform = new Transform();
    transform->SetPosition(CellCentre(column, row));
    object->AddComponent(transform);
    object->AddComponent(new RigidBody());
    object->AddComponent(new TileCollider());
    object->AddComponent(new Sprite());
    object->AddComponent(new Brain());
    object->AddComponent(new ZDepth());
    CharacterController* controller = new CharacterController();
    controller->RunSpeed = 100.0f;
    controller->JumpPower = 200.0f;
    controller->Gravity = 500.0f;
    controller->HideLightLevel = 5;
    controller->SwingRange = 50.0f;
    object->AddComponent(controller);
    objects_->InitializeObject(object);
    player_ = object;
    c_ = controller;
    return object;
}

GameObject* PlayerWorld::MakeThing(const std::string& name, int column, int row)
{
    GameObject* object = new GameObject();
    object->SetName(name);
    Transform* transform = new Transform();
    transform->SetPosition(CellCentre(column, row));
    object->AddComponent(transform);
    object->AddComponent(new Sprite());
    object->AddComponent(new TileCollider());
    objects_->InitializeObject(object);
    return object;
}

void PlayerWorld::Step(float dt)
{
    player_->GetComponent<Brain>(Brain::kTypeId)->GetActions().Update(dt);
}

void PlayerWorld::Action(unsigned action, int state)
{
    core_->GetEvents().SendWithArgs("OnActionEvent", ArgList{Variant(action), Variant(state)});
}

void PlayerWorld::Listen(const std::vector<std::string>& names)
{
    for (const std::string& name : names)
    {
        core_->GetEvents().Subscribe(name.c_str(), &log_);
    }
}

void PlayerWorld::SetLight(int value)
{
    TileLayer* light = tiles_->GetLightLayer();
    for (int& cell : light->tiles)
    {
        cell = value;
    }
}

Vector3 PlayerWorld::Position() const
{
    return player_->GetComponent<Transform>(Transform::kTypeId)->GetPosition();
}

Vector3 PlayerWorld::Velocity() const
{
    return player_->GetComponent<RigidBody>(RigidBody::kTypeId)->GetVelocity();
}

} // namespace PlayerTest
