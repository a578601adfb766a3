/*
 * Runs the alarm rules: light and sightings fill a meter, a full meter raises the full alert, and
 * the alert lasts until its cooldown has drained or the alarm is disarmed. The event handlers
 * change the shared state, and UpdateAlarm reads it on each unpaused frame. UpdateAlarm does not
 * start an alert itself but sends the event that OnFullAlert is bound to, whereas it ends one by
 * calling EndFullAlert. Robots spawn off screen during an alert or once the boss zone is entered.
 */
#include "game/flow/GameSystem.h"

#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/world/audio/SoundSystem.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/render/Camera.h"
#include "engine/world/render/Graphics.h"
#include "engine/world/render/RenderResources.h"
#include "engine/world/render/RenderableTileMap.h"
#include "engine/world/render/Sprite.h"
#include "engine/world/tiles/TileSystem.h"
#include "game/flow/GameEvents.h"
#include "game/flow/PlayerCharacter.h"

#include <cstdlib>

namespace Morv
{

using namespace Tamrik;

namespace
{

// With the default decay of 0.02 and multiplier of 50 the cooldown loses 1 per second, so a full
// one lasts one second, or a quarter of a second while hiding.
constexpr float kHidingCooldownFactor = 4.0f;
constexpr float kSpawnMargin = 60.0f;
constexpr float kAlarmFadeMs = 1000.0f;
// An alert ends with the meter three quarters full, so the player is soon warned again.
constexpr float kMeterAfterAlert = 0.75f;
const char* const kAlarmBotName = "alarm-bot";

GameObject* FirstObjectNamed(const char* name)
{
    GameObjectManager* objects = GameObjectManager::GetInstance();
    if (objects == nullptr)
    {
        return nullptr;
    }
    return objects->FindFirstByName(name);
}

GameObject* FirstObjectWith(TypeId type)
{
    GameObjectManager* objects = GameObjectManager::GetInstance();
    if (objects == nullptr)
    {
        return nullptr;
    }
    return objects->FindFirstWithComponent(type);
}

} // namespace

void GameSystem::UpdateAlarm(float dt)
{
    // A caught player freezes the meter, the cooldown and the robot spawning until a load or a
    // continue clears the flag.
    if (state_.caught)
    {
        return;
    }
    const float m = settings_.lightDamageMultiplier;
    const float d = settings_.lightDamageDecay;
    if (!armed_)
    {
        // The order matters: ending an alert leaves the meter at three quarters, and a disarmed
        // zone must show it empty.
        EndFullAlert();
        state_.meter = 0.0f;
    }
    else if (state_.goalArtifactTaken)
    {
        // With the goal artifact taken, the meter and the cooldown no longer decide anything. The
        // countdown raises the alert, and the cooldown cannot end it in this branch.
        if (!state_.fullAlert)
        {
            countdown_ -= dt;
            if (countdown_ < 0.0f)
            {
                SendEvent(Events::kOnFullAlert);
            }
        }
    }
    else
    {
        // At the default 0.25 per second an empty meter fills after four seconds in light. During
        // an alert it does not drain.
        if (state_.inLight && state_.meter < 1.0f)
        {
            state_.meter += m * dt;
        }
        else if (!state_.fullAlert)
        {
            state_.meter -= d * dt;
        }

        if (state_.inLight && state_.fullAlert)
        {
            if (state_.cooldown < 1.0f)
            {
                state_.cooldown += m * dt;
            }
        }
        else if (GameObject* player = FirstObjectNamed(kPlayerObjectName))
        {
            // The cooldown drains only while the named player object has its controller; without
            // one an alert goes on. Outside an alert the value may run below zero, which has no
            // effect because OnFullAlert sets it to 1 again.
            if (player->GetComponent(kCharacterControllerTypeId))
            {
                const IPlayerCharacter* character = PlayerCharacterOf(player);
                const float k = character != nullptr && character->IsHiding() ? kHidingCooldownFactor : 1.0f;
                state_.cooldown -= d * dt * settings_.lightCooldownMultiplier * k;
            }
        }

        if (state_.meter >= 1.0f && !state_.fullAlert)
        {
            SendEvent(Events::kOnFullAlert);
        }
        else if (state_.fullAlert && state_.cooldown <= 0.0f)
        {
            EndFullAlert();
        }
    }

    if (state_.fullAlert || (bossLevel_ && bossZoneEntered_))
    {
        spawnTimer_ += dt;
        // The timer keeps running while the limit is reached, so once the delay has passed a lost
        // robot is replaced on the next update.
        if (spawnTimer_ >= settings_.alarmBotSpawnDelay && liveAlarmBots_ < settings_.numAlarmBots)
        {
            spawnTimer_ = 0.0f;
            SpawnAlarmBot();
        }
    }
}

void GameSystem::OnFullAlert()
{
    // A second "OnFullAlert" during an alert (an alarm trap, say) only restarts its
    // cooldown: it is the same alarm on the win screen.
    if (!state_.fullAlert)
    {
        ++state_.alarmCount;
    }
    state_.cooldown = 1.0f;
    state_.fullAlert = true;
    // Shows the meter full even when something other than the meter raised the alert.
    state_.meter = 1.0f;
    SetLightTileSet(settings_.lightTileAlarm);
    SoundSystem::PlayMusic(kAlarmMusic);
}

void GameSystem::EndFullAlert()
{
    // UpdateAlarm calls this on every frame while the alarm is disarmed; without this check the
    // end event and the music fade would start again each time.
    if (!state_.fullAlert)
    {
        return;
    }
    state_.fullAlert = false;
    state_.meter = kMeterAfterAlert;
    liveAlarmBots_ = 0;
    // The timer starts at the full delay, so the next alert gets its first robot on its first
    // update instead of after a wait.
    spawnTimer_ = settings_.alarmBotSpawnDelay;
    SetLightTileSet(settings_.lightTileNormal);
    SendEvent(Events::kOnFullAlertEnd);
    if (SoundSystem* sound = SoundSystem::GetInstance())
    {
        SoundSystem::FadeBackground(sound->BackgroundVolume, 0.0f, kAlarmFadeMs, this, Events::kOnAlarmFadeComplete);
    }
}

void GameSystem::OnAlarmFadeComplete()
{
    // The track changes while the volume is still faded out; restoring the volume first would let
    // the alarm music be heard again.
    PlayLevelMusic();
    SoundSystem::SetBackgroundVolume(kBackgroundVolume);
}

void GameSystem::SetLightTileSet(const std::string& name)
{
    TileSystem* tiles = TileSystem::GetInstance();
    TileLayer* layer = tiles ? tiles->GetLightLayer() : nullptr;
    if (layer == nullptr || layer->renderable == nullptr)
    {
        return;
    }
    // A name that names no loaded tile set keeps the one the layer draws with.
    layer->renderable->SetTileSet(RenderResources::GetTileSet(name));
}

// Picks one of the four corners just outside the camera's view. For an 800 by 600 view centred on
// 0, 0 the corners lie at 460 and 360 either side; random values 3 and 2 give -460, -360, while 3
// and 5 give -460, 360.
Vector3 GameSystem::AlarmBotCorner(float cx, float cy, float cz, float width, float height, int firstRandom,
                                   int secondRandom)
{
    float sx = 1.0f;
    if (firstRandom % 2 != 0)
    {
        sx = -1.0f;
    }
    // The second value decides whether the two signs agree, not the vertical side by itself.
    float sy = sx;
    if (secondRandom % 2 != 0)
    {
        sy = -sy;
    }
    return Vector3((width * 0.5f + kSpawnMargin) * sx + cx, (height * 0.5f + kSpawnMargin) * sy + cy, cz, 1.0f);
}

void GameSystem::SpawnAlarmBot()
{
    GameObjectManager* objects = GameObjectManager::GetInstance();
    if (objects == nullptr)
    {
        return;
    }
    GameObject* bot = objects->CreateObject(kAlarmBotPrototype, true);
    if (bot == nullptr)
    {
        // UpdateAlarm has already reset the timer, so a failed creation is tried again only after
        // another full delay.
        return;
    }
    if (TileCollider* collider = bot->GetComponent<TileCollider>(TileCollider::kTypeId))
    {
        collider->StaticGhost = true;
        collider->Ghost = true;
    }

    GameObject* player = FirstObjectWith(kCharacterControllerTypeId);
    Sprite* botSprite = bot->GetComponent<Sprite>(Sprite::kTypeId);
    const Sprite* playerSprite = player ? player->GetComponent<Sprite>(Sprite::kTypeId) : nullptr;
    if (botSprite != nullptr && playerSprite != nullptr)
    {
        // The two notifications must enclose the write, so that the first still meets the old
        // depth and the second the new one.
        botSprite->OnZDepthChanging();
        botSprite->Z_Depth = playerSprite->GetTotalDepth();
        botSprite->OnZDepthChanged();
    }

    // Without a camera these stay zero and the robot appears 60 units from the origin on both
    // axes.
    float cx = 0.0f;
    float cy = 0.0f;
    float cz = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    const Camera* camera = Graphics::GetInstance() ? Graphics::GetInstance()->GetCamera() : nullptr;
    if (camera != nullptr)
    {
        width = static_cast<float>(camera->Width);
        height = static_cast<float>(camera->Height);
        const GameObject* owner = camera->GetParent();
        if (const Transform* view = owner ? owner->GetComponent<Transform>(Transform::kTypeId) : nullptr)
        {
            cx = view->GetPosition().x;
            cy = view->GetPosition().y;
            cz = view->GetPosition().z;
        }
    }
    // Drawn in separate statements because C++ leaves the order of evaluating call arguments open,
    // which could swap the two values.
    const int firstRandom = std::rand();
    const int secondRandom = std::rand();
    if (Transform* transform = bot->GetComponent<Transform>(Transform::kTypeId))
    {
        transform->SetPosition(AlarmBotCorner(cx, cy, cz, width, height, firstRandom, secondRandom));
    }
    ++liveAlarmBots_;
}

void GameSystem::OnPlayerLightChange(bool lit)
{
    if (bossLevel_ || noAlarmLevel_)
    {
        return;
    }
    state_.inLight = lit;
    // Light spoils a perfect result only before the goal artifact is taken; afterwards the alarm
    // is expected anyway.
    if (lit && !state_.goalArtifactTaken)
    {
        state_.perfect = false;
    }
}

void GameSystem::OnPlayerSeen()
{
    if (bossLevel_ || noAlarmLevel_)
    {
        return;
    }
    ++state_.timesSeen;
    state_.perfect = false;
    // May lift the meter above 1, for example from 0.8 to 1.05 with the default damage.
    // UpdateAlarm sees that value before Update clamps it.
    state_.meter += settings_.playerSeenDamage;
}

void GameSystem::OnPlayerGetArtifact()
{
    state_.goalArtifactTaken = true;
    if (!state_.fullAlert)
    {
        // At zero, the first armed update with a positive time step makes the countdown negative
        // and raises the alert.
        countdown_ = 0.0f;
    }
}

void GameSystem::OnCrossedAlarmBoundary(bool zone)
{
    countdown_ = 0.0f;
    armed_ = zone;
}

void GameSystem::OnCheckpoint(int, GSlotMapKey)
{
    // ContinueLevel restores this, so a player who restarts inside a disarmed zone does not find
    // the alarm armed.
    armedAtCheckpoint_ = armed_;
}

void GameSystem::OnGameObjectUninitializing(GSlotMapKey key)
{
    const GameObject* object = GameObjectManager::Find(key);
    // EndFullAlert zeroes the count while robots may still exist, so their later removal must not
    // take it below zero.
    if (object != nullptr && object->GetName() == kAlarmBotName && liveAlarmBots_ > 0)
    {
        --liveAlarmBots_;
    }
}

} // namespace Morv
