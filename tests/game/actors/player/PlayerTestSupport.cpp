/*
 * Builds a small tile level with a player in it and lets tests drive that player by hand. Start
 * has to run first, since it brings up the engine and the layers; MakePlayer then fills player_
 * and c_, which Step, Position and Velocity depend on. Input goes in through Action as an event,
 * and EventLog keeps what was heard as text for counting.
 */
#include "tests/game/actors/player/PlayerTestSupport.h"

#include "engine/core/Brain.h"
#include "engine/core/IComponentCreator.h"
#include "engine/world/base/Transform.h"
#include "engine/world/base/ZDepth.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/render/Animation.h"
#include "engine/world/render/RenderResources.h"
#include "engine/world/render/Sprite.h"

#include <utility>

using namespace Tamrik;
using Morv::CharacterController;

namespace PlayerTest
{

int EventLog::Count(const std::string& name) const
{
    int n = 0;
    for (const std::string& call : calls)
    {
        // Matches the whole event name, alone or followed by a space and its argument: "OnHide"
        // counts "OnHide" and "OnHide True", but not "OnHideEnd".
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

void PlayerWorld::RegisterComponents(GameObjectManager& objects)
{
    objects.RegisterComponentCreator("CharacterController", new IComponentCreator<CharacterController>());
}

void PlayerWorld::Start(int width, int height, const std::vector<int>& values)
{
    // CellCentre reads these sizes, so they must agree with the loaded layers.
    width_ = width;
    height_ = height;
    tileSets_ = {{"tiles16.ts", 16, 16, 128}, {"light.ts", 16, 16, 10}};
    TestSupport::WorldSystems systems;
    systems.collision = true;
    systems.sound = true;
    StartWorld(std::move(systems));

    for (const char* name : CharacterController::kAnimationNames)
    {
        Animation* animation = new Animation();
        animation->SetName(name);
        resources_->StoreResource(RenderResources::kAnimationKind, name, animation);
    }

    LoadLayers(width, height, {{"Graphics", "ground", values}, {"Collision", "walls", values}});
    ASSERT_EQ(tiles_->GetCollisionLayers().size(), 1u);
    // SetLight dereferences this layer. A failed ASSERT returns from Start only; the calling test
    // carries on.
    ASSERT_NE(tiles_->GetLightLayer(), nullptr);
    SetLight(9);
}

Vector3 PlayerWorld::CellCentre(int column, int row) const
{
    // Half the level's size is taken off to centre it on the origin, then half a tile added: in a
    // 10 by 8 level, cell (5, 5) gives x = 80 - 80 + 8 = 8 and y = 80 - 64 + 8 = 24.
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
    // Set before InitializeObject, so the controller already holds these values when the object is
    // initialized.
    controller->RunSpeed = 100.0f;
    controller->JumpPower = 200.0f;
    controller->Gravity = 500.0f;
    controller->HideLightLevel = 5;
    controller->SwingRange = 50.0f;
    object->AddComponent(controller);
    objects_->InitializeObject(object);
    // A second call points the helpers at the newer player.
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
    // Advances only the brain's actions. The object manager is not updated, so a test that expects
    // an object to be gone calls objects_->Update itself.
    player_->GetComponent<Brain>(Brain::kTypeId)->GetActions().Update(dt);
}

void PlayerWorld::Action(unsigned action, int state)
{
    // Argument order matters: the action first, then the state, which tests pass as 1 for a press
    // and 0 for a release.
    core_->GetEvents().SendWithArgs("OnActionEvent", ArgList{Variant(action), Variant(state)});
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
