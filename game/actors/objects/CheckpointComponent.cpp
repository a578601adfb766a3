/*
 * Marks numbered checkpoints as reached and records where to come back to. A player contact in
 * OnCollision only sends kOnCheckpoint with this checkpoint's number and the player's id. The real
 * work is in OnCheckpoint, which every subscribed checkpoint runs for itself by comparing the
 * reached number with its own. The subscription made in Initialize therefore has to last until
 * Uninitialize, and checked_ closes both handlers once it is set.
 */
#include "game/actors/objects/CheckpointComponent.h"

#include "engine/core/AssetNames.h"
#include "engine/core/EngineCore.h"
#include "engine/core/EventTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/PropertiesComponent.h"
#include "engine/core/SerializerBase.h"
#include "engine/world/audio/SoundSystem.h"
#include "engine/world/base/Transform.h"
#include "engine/world/render/Camera.h"
#include "engine/world/render/Graphics.h"
#include "engine/world/render/RenderResources.h"
#include "engine/world/render/Sprite.h"
#include "engine/world/tiles/TileSystem.h"
#include "game/actors/GameComponentSupport.h"
#include "game/actors/objects/LevelTiles.h"
#include "game/flow/GameEvents.h"

using namespace Tamrik;

namespace Morv
{

namespace
{
const char* const kNumberKey = "checkpoint-number";
const char* const kCheckedAnimKey = "checkpoint-checked-anim";
const char* const kSoundKey = "checkpoint-sound";
const char* const kOffsetXKey = "checkpoint-offset-x";
const char* const kOffsetYKey = "checkpoint-offset-y";
} // namespace

const char* const CheckpointComponent::kDefaultSound = RequireSound("checkpoint.xm");

TAMRIK_DEFINE_BINDINGS(CheckpointComponent)

void CheckpointComponent::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<CheckpointComponent>(table);
    table.Bind<CheckpointComponent>(Events::kOnCollision, &CheckpointComponent::OnCollision);
    table.Bind<CheckpointComponent>(Events::kOnCheckpoint, &CheckpointComponent::OnCheckpoint);
}

CheckpointComponent::~CheckpointComponent() = default;

void CheckpointComponent::Initialize(EngineCore* core)
{
    core_ = core;
    if (core_)
    {
        core_->GetEvents().Subscribe(Events::kOnCheckpoint, this);
    }
    const PropertiesComponent* properties =
        owner_ ? owner_->GetComponent<PropertiesComponent>(PropertiesComponent::kTypeId) : nullptr;
    // Without properties the fields keep what they hold, such as the default number -1 and the
    // default sound.
    if (!properties)
    {
        return;
    }
    properties->TryGetInt(kNumberKey, number);
    properties->TryGetString(kCheckedAnimKey, checkedAnimationName);
    properties->TryGetString(kSoundKey, sound);
    properties->TryGetInt(kOffsetXKey, offsetX);
    properties->TryGetInt(kOffsetYKey, offsetY);
}

void CheckpointComponent::PostInitialize()
{
    // With no name checkedAnimation_ stays null, and OnCheckpoint then leaves the sprite as it is.
    if (!checkedAnimationName.empty())
    {
        checkedAnimation_ = RenderResources::GetAnimation(checkedAnimationName);
    }
}

void CheckpointComponent::Uninitialize()
{
    if (core_)
    {
        core_->GetEvents().Unsubscribe(Events::kOnCheckpoint, this);
    }
}

void CheckpointComponent::Serialize(SerializerBase* serializer)
{
    SerializeField(serializer, kNumberKey, number);
    SerializeField(serializer, kCheckedAnimKey, checkedAnimationName);
    SerializeField(serializer, kSoundKey, sound);
    SerializeField(serializer, kOffsetXKey, offsetX);
    SerializeField(serializer, kOffsetYKey, offsetY);
}

IComponent* CheckpointComponent::Clone() const
{
    // The memberwise copy also takes checked_, core_ and the animation pointer, but not the
    // subscription, which the copy gets in its own Initialize.
    return new CheckpointComponent(*this);
}

void CheckpointComponent::OnCollision(const Manifold* manifold)
{
    // checked_ is set in OnCheckpoint, not here. Once it is set, a player standing on the marker
    // sends nothing more.
    if (checked_ || !core_)
    {
        return;
    }
    GameObject* player = GetContactPlayer(manifold, true);
    if (!player)
    {
        return;
    }
    core_->GetEvents().SendWithArgs(Events::kOnCheckpoint, ReusedArgs{Variant(number), Variant(player->GetId())});
}

void CheckpointComponent::OnCheckpoint(int reached, GSlotMapKey player)
{
    if (checked_ || !owner_)
    {
        return;
    }
    // Reaching number 3 plays the sound and saves the place only at checkpoint 3, while 1, 2 and 3
    // are all checked below and 4 stays open.
    if (reached == number)
    {
        const Transform* transform = owner_->GetComponent<Transform>(Transform::kTypeId);
        if (!sound.empty())
        {
            SoundSystem::PlaySound(sound);
        }
        // Without a place of its own there is nothing worth coming back to.
        Vector3 place = transform ? transform->GetPosition() : Vector3();
        // The tile width scales both axes: offsetX 2 with a width of 16 moves the place 32 to the
        // right. Without a collision layer the width is 0 and the place stays on the checkpoint.
        if (transform && (offsetX > 0 || offsetY > 0))
        {
            const float tile = static_cast<float>(FirstCollisionTileWidth());
            place.x += static_cast<float>(offsetX) * tile;
            place.y += static_cast<float>(offsetY) * tile;
        }
        const Graphics* graphics = Graphics::GetInstance();
        const Camera* camera = graphics ? graphics->GetCamera() : nullptr;
        if (transform)
        {
            TileSystem::SetSavedPosition(player, place);
        }
        // The camera's place is stored under the id of its parent object, so a camera without a
        // parent has nothing to save.
        if (transform && camera && camera->GetParent())
        {
            TileSystem::SetSavedPosition(camera->GetParent()->GetId(), place);
        }
    }
    // Lower numbers are checked too, so walking back over a skipped checkpoint cannot move the
    // saved place backwards.
    if (reached >= number)
    {
        checked_ = true;
        Sprite* sprite = owner_->GetComponent<Sprite>(Sprite::kTypeId);
        if (checkedAnimation_ && sprite)
        {
            // Restarts at frame 0 and re-files the sprite for its new texture.
            sprite->SetAnimation(checkedAnimation_);
        }
    }
}

} // namespace Morv
