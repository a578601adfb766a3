#include "game/actors/player/GameCameraController.h"

#include "engine/core/Brain.h"
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/SerializerBase.h"
#include "engine/world/actions/FollowAction.h"
#include "engine/world/actions/SeekToTileAction.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/render/Camera.h"
#include "engine/world/tiles/TileLayer.h"
#include "engine/world/tiles/TileSystem.h"
#include "game/actors/GameComponentSupport.h"
#include "game/flow/GameEvents.h"
#include "game/flow/PlayerCharacter.h"

#include <vector>

using namespace Tamrik;

namespace Morv
{

TAMRIK_DEFINE_BINDINGS(GameCameraController)

void GameCameraController::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<GameCameraController>(table);
    table.Bind<GameCameraController>(Events::kOnPlayerCaught, &GameCameraController::OnPlayerCaught);
    table.Bind<GameCameraController>(Events::kOnLevelLoaded, &GameCameraController::OnLevelLoaded);
    table.Bind<GameCameraController>(Events::kOnLevelContinued, &GameCameraController::OnLevelContinued);
    table.Bind<GameCameraController>(Events::kOnSuspendGameplay, &GameCameraController::OnSuspendGameplay);
}

namespace
{

// The seek's speed is carried by the engine action but not used by it.
const float kSeekSpeed = 1000.0f;

Brain* BrainOf(GameObject* object)
{
    return object ? object->GetComponent<Brain>(Brain::kTypeId) : nullptr;
}

} // namespace

GameCameraController::~GameCameraController()
{
    Uninitialize();
}

void GameCameraController::Initialize(EngineCore* core)
{
    core_ = core;
    if (core_ && !subscribed_)
    {
        core_->GetEvents().Subscribe(Events::kOnPlayerCaught, this);
        core_->GetEvents().Subscribe(Events::kOnSuspendGameplay, this);
        subscribed_ = true;
    }
}

void GameCameraController::Uninitialize()
{
    // The core may be gone already when objects die after the systems.
    if (subscribed_ && core_ && core_ == EngineCore::GetInstance())
    {
        core_->GetEvents().Unsubscribe(Events::kOnPlayerCaught, this);
        core_->GetEvents().Unsubscribe(Events::kOnSuspendGameplay, this);
    }
    subscribed_ = false;
}

void GameCameraController::Serialize(SerializerBase* serializer)
{
    SerializeField(serializer, "Distance", Distance);
}

IComponent* GameCameraController::Clone() const
{
    GameCameraController* copy = new GameCameraController();
    copy->Distance = Distance;
    copy->SetSerialized(IsSerialized());
    return copy;
}

void GameCameraController::ComputeBounds()
{
    TileSystem* tiles = TileSystem::GetInstance();
    if (!tiles || tiles->GetGraphicsLayers().empty())
    {
        return;
    }
    const TileLayer* layer = tiles->GetGraphicsLayers().front();
    const float mapWidth = static_cast<float>(static_cast<long long>(layer->tileWidth) * layer->width);
    const float mapHeight = static_cast<float>(static_cast<long long>(layer->tileHeight) * layer->height);

    int halfViewWidth = 0;
    int halfViewHeight = 0;
    if (const Camera* camera = owner_ ? owner_->GetComponent<Camera>(Camera::kTypeId) : nullptr)
    {
        halfViewWidth = static_cast<int>((static_cast<long long>(camera->Right) - camera->Left) / 2);
        halfViewHeight = static_cast<int>((static_cast<long long>(camera->Top) - camera->Bottom) / 2);
    }
    bounds_ = ActionBounds(-0.5f * mapWidth + halfViewWidth, -0.5f * mapHeight + halfViewHeight,
                           0.5f * mapWidth - halfViewWidth, 0.5f * mapHeight - halfViewHeight);
}

void GameCameraController::FollowTarget(GSlotMapKey target)
{
    target_ = target;
    Brain* brain = BrainOf(owner_);
    if (!brain)
    {
        return;
    }
    brain->GetActions().Clear();
    // The engine's follow takes the followed object first and its own owner second.
    AddToBrain(owner_, new FollowAction(&bounds_, Distance, target_, owner_->GetId()));
}

void GameCameraController::OnLevelLoaded()
{
    ComputeBounds();
    GameObjectManager* objects = GameObjectManager::GetInstance();
    if (!objects)
    {
        return;
    }
    std::vector<GSlotMapKey> players;
    objects->FindObjectsByName(kPlayerObjectName, players);
    if (!players.empty())
    {
        FollowTarget(players.front());
    }
}

void GameCameraController::OnLevelContinued()
{
    if (!target_.IsNone())
    {
        FollowTarget(target_);
    }
}

void GameCameraController::OnPlayerCaught()
{
    if (Brain* brain = BrainOf(owner_))
    {
        brain->GetActions().Clear();
    }
    if (RigidBody* body = owner_ ? owner_->GetComponent<RigidBody>(RigidBody::kTypeId) : nullptr)
    {
        body->SetVelocity(Vector3(0.0f, 0.0f, 0.0f, 0.0f));
    }
}

void GameCameraController::KeepRunning(Brain& brain)
{
    brain.SetActive(true);
    if (RigidBody* body = owner_->GetComponent<RigidBody>(RigidBody::kTypeId))
    {
        body->SetActive(true);
    }
}

void GameCameraController::OnSuspendGameplay(bool suspend)
{
    // A seek under way keeps running through a later suspension (another wall starting its
    // change): the wall that asked for it waits for its arrival.
    Brain* brain = BrainOf(owner_);
    if (!suspend || !brain)
    {
        return;
    }
    for (GameAction* action : brain->GetActions().GetActions())
    {
        if (dynamic_cast<SeekToTileAction*>(action))
        {
            KeepRunning(*brain);
            return;
        }
    }
}

bool GameCameraController::SeekToTile(int column, int row, int requestId)
{
    Brain* brain = BrainOf(owner_);
    if (!brain)
    {
        return false;
    }
    KeepRunning(*brain);

    // The seek goes ahead of the follow: behind it, the follow would hold the camera near
    // the player and a wall farther away would never be reached. While the seek runs it
    // holds back the follow; once cancelled, the follow takes the camera back.
    ActionList& actions = brain->GetActions();
    // The camera has one follow, or a few: they are gathered on the stack.
    GameAction* follows[8];
    size_t count = 0;
    std::vector<GameAction*> more;
    for (GameAction* action : actions.GetActions())
    {
        if (dynamic_cast<FollowAction*>(action))
        {
            if (count < sizeof follows / sizeof follows[0])
            {
                follows[count++] = action;
            }
            else
            {
                more.push_back(action);
            }
        }
    }
    for (size_t i = 0; i < count; ++i)
    {
        actions.Remove(follows[i]);
    }
    for (GameAction* action : more)
    {
        actions.Remove(action);
    }
    actions.Add(new SeekToTileAction(&bounds_, column, row, kSeekSpeed, requestId, owner_->GetId()));
    if (count > 0 && !target_.IsNone())
    {
        actions.Add(new FollowAction(&bounds_, Distance, target_, owner_->GetId()));
    }
    return true;
}

} // namespace Morv
