/*
 * Keeps the player's state and changes it in answer to events: input becomes held flags,
 * collisions become landings and pickups, and catches and level events stop or restart him.
 * Initialize subscribes, loads the animations, caches the neighbouring components and then adds
 * the player's action to the brain, in that order. Input is recorded twice: hands_ follows the
 * controls even while he is caught, whereas the held flags are cleared by the catch and rebuilt
 * from hands_ in OnLevelContinued. A catch runs from OnPlayerCaught through the fail sound to
 * PlayerFailSoundComplete, which announces the end of the turn.
 */
#include "game/actors/player/CharacterController.h"

#include "engine/core/AssetNames.h"
#include "engine/core/Brain.h"
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/SerializerBase.h"
#include "engine/world/audio/SoundSystem.h"
#include "engine/world/base/Transform.h"
#include "engine/world/base/ZDepth.h"
#include "engine/world/physics/Manifold.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/render/Animation.h"
#include "engine/world/render/RenderResources.h"
#include "engine/world/render/Sprite.h"
#include "engine/world/tiles/TileSystem.h"
#include "game/actors/GameComponentSupport.h"
#include "game/actors/player/PlayerAIAction.h"
#include "game/flow/GameEvents.h"

using namespace Tamrik;

namespace Morv
{

// LoadAnimations fills animations_ in this order, so each name must stand at the index its
// constant has. The sides are not in a uniform order: idle, run, jump and look begin with right,
// hide and unhide with left.
const char* const CharacterController::kAnimationNames[kAnimationCount] = {
    RequireFile("kv-idle-right.anim"),   RequireFile("kv-idle-left.anim"),
    RequireFile("kv-run-right.anim"),    RequireFile("kv-run-left.anim"),
    RequireFile("kv-jump-right.anim"),   RequireFile("kv-jump-left.anim"),
    RequireFile("kv-climb.anim"),        RequireFile("kv-look-right.anim"),
    RequireFile("kv-look-left.anim"),    RequireFile("kv-hide-left.anim"),
    RequireFile("kv-hide-right.anim"),   RequireFile("kv-unhide-left.anim"),
    RequireFile("kv-unhide-right.anim"), RequireFile("kv-caught.anim"),
};

namespace
{

// Initialize and Uninitialize both walk this list, which keeps the subscriptions paired. An event
// added here also needs a binding in RegisterBindings.
const char* const kHubEvents[] = {Events::kOnActionEvent,  Events::kOnLoudNoise,      Events::kOnPause,
                                  Events::kOnPlayerCaught, Events::kOnFullAlert,      Events::kOnFullAlertEnd,
                                  Events::kOnLevelWin,     Events::kOnPlayerAttemptCatch,
                                  Events::kOnPlayerSuperToggle};

const char* const kHideIconPrototype = RequireFile("hide-icon.gobj");
const char* const kCoinSound = RequireSound("coin.xm");
const char* const kWhipRight = RequireFile("kv-whip-right.anim");
const char* const kWhipLeft = RequireFile("kv-whip-left.anim");
const float kFailFadeMs = 500.0f;

Sprite* SpriteOf(const GameObject* object)
{
    // Accepts null, so the result of a Find can be passed in without a test.
    return object ? object->GetComponent<Sprite>(Sprite::kTypeId) : nullptr;
}

} // namespace

TAMRIK_DEFINE_BINDINGS(CharacterController)

void CharacterController::RegisterBindings(ClassBindings& t)
{
    BindComponentBasics<CharacterController>(t);
    t.Bind<CharacterController>(Events::kOnLoudNoise, &CharacterController::OnLoudNoise);
    t.Bind<CharacterController>(Events::kOnAnimationFinish, &CharacterController::OnAnimationFinish);
    t.Bind<CharacterController>(Events::kOnActionEvent, &CharacterController::OnActionEvent);
    t.Bind<CharacterController>(Events::kOnCollision, &CharacterController::OnCollision);
    t.Bind<CharacterController>(Events::kOnPause, &CharacterController::OnPause);
    t.Bind<CharacterController>(Events::kOnPlayerCaught, &CharacterController::OnPlayerCaught);
    t.Bind<CharacterController>(Events::kPlayerFailSoundComplete, &CharacterController::PlayerFailSoundComplete);
    t.Bind<CharacterController>(Events::kOnFullAlert, &CharacterController::OnFullAlert);
    t.Bind<CharacterController>(Events::kOnFullAlertEnd, &CharacterController::OnFullAlertEnd);
    t.Bind<CharacterController>(Events::kOnLevelLoaded, &CharacterController::OnLevelLoaded);
    t.Bind<CharacterController>(Events::kOnLevelContinued, &CharacterController::OnLevelContinued);
    t.Bind<CharacterController>(Events::kOnLevelWin, &CharacterController::OnLevelWin);
    t.Bind<CharacterController>(Events::kOnPlayerAttemptCatch, &CharacterController::OnPlayerAttemptCatch);
    t.Bind<CharacterController>(Events::kOnPlayerSuperToggle, &CharacterController::OnPlayerSuperToggle);
}

CharacterController::CharacterController()
{
    Reset();
}

CharacterController::~CharacterController()
{
    // The sound system may still hold this as the fail sound's target.
    SoundSystem::CancelNotify(this);
}

void CharacterController::Initialize(EngineCore* core)
{
    core_ = core;
    // The flag keeps a second Initialize from subscribing every event twice.
    if (core_ && !subscribed_)
    {
        for (const char* name : kHubEvents)
        {
            core_->GetEvents().Subscribe(name, this);
        }
        // Each jump listens for its stop while it runs.
        core_->GetEvents().Prepare(Events::kOnJumpActionStop, 2);
        subscribed_ = true;
    }
    // Read from the core because a controller set up during a pause has missed the event that
    // announced it.
    paused = core_ ? core_->IsPaused() : false;
    LoadAnimations();
    // StartAction tests brain_, so the neighbours have to be found first; otherwise no action
    // would be added.
    FindNeighbours();
    StartAction();
}

void CharacterController::Uninitialize()
{
    if (core_ && subscribed_)
    {
        for (const char* name : kHubEvents)
        {
            core_->GetEvents().Unsubscribe(name, this);
        }
    }
    // Cleared so that a later Initialize subscribes again.
    subscribed_ = false;
    SoundSystem::CancelNotify(this);
}

void CharacterController::Serialize(SerializerBase* serializer)
{
    SerializeField(serializer, "RunSpeed", RunSpeed);
    SerializeField(serializer, "JumpPower", JumpPower);
    SerializeField(serializer, "Gravity", Gravity);
    SerializeField(serializer, "HideLightLevel", HideLightLevel);
    SerializeField(serializer, "SwingDistanceScale", SwingDistanceScale);
    SerializeField(serializer, "SwingFrequency", SwingFrequency);
    SerializeField(serializer, "SwingRange", SwingRange);
    SerializeField(serializer, "SwingLength", SwingLength);
    SerializeField(serializer, "SwingSnap", SwingSnap);
}

IComponent* CharacterController::Clone() const
{
    CharacterController* copy = new CharacterController(*this);
    // The copy belongs to no object and subscribes on its own initialisation.
    copy->owner_ = nullptr;
    copy->core_ = nullptr;
    // Left true, this copied flag would make the clone's Initialize skip its subscriptions.
    copy->subscribed_ = false;
    // These point at components of the original's object. They stay null until the clone's own
    // FindNeighbours, and the methods here test them before use.
    copy->body_ = nullptr;
    copy->transform_ = nullptr;
    copy->collider_ = nullptr;
    copy->sprite_ = nullptr;
    copy->brain_ = nullptr;
    return copy;
}

void CharacterController::LoadAnimations()
{
    ResourceManager* resources = ResourceManager::GetInstance();
    for (int i = 0; i < kAnimationCount; ++i)
    {
        // Without a resource manager every slot is null, and IsShowing then answers false for each
        // index.
        animations_[i] = resources ? RenderResources::GetAnimation(*resources, kAnimationNames[i]) : nullptr;
    }
    if (resources)
    {
        // Loaded with the others though the player never shows them.
        RenderResources::GetAnimation(*resources, kWhipRight);
        RenderResources::GetAnimation(*resources, kWhipLeft);
    }
}

void CharacterController::FindNeighbours()
{
    GameObject* owner = GetParent();
    body_ = owner ? owner->GetComponent<RigidBody>(RigidBody::kTypeId) : nullptr;
    transform_ = owner ? owner->GetComponent<Transform>(Transform::kTypeId) : nullptr;
    collider_ = owner ? owner->GetComponent<TileCollider>(TileCollider::kTypeId) : nullptr;
    sprite_ = owner ? owner->GetComponent<Sprite>(Sprite::kTypeId) : nullptr;
    brain_ = owner ? owner->GetComponent<Brain>(Brain::kTypeId) : nullptr;
}

void CharacterController::StartAction()
{
    GameObject* owner = GetParent();
    if (owner && brain_)
    {
        AddToBrain(owner, new PlayerAIAction(owner->GetId()));
    }
}

Animation* CharacterController::GetAnimation(int index) const
{
    // An index outside the table gives null instead of a read past the array.
    return index >= 0 && index < kAnimationCount ? animations_[index] : nullptr;
}

void CharacterController::ShowAnimation(int index)
{
    if (sprite_)
    {
        sprite_->SetAnimation(GetAnimation(index));
    }
}

bool CharacterController::IsShowing(int index) const
{
    // The middle test matters when an animation failed to load: without it, a sprite with no
    // animation would count as showing the missing one.
    return sprite_ && GetAnimation(index) && sprite_->GetAnimation() == GetAnimation(index);
}

void CharacterController::GravityOn()
{
    if (body_)
    {
        body_->SetGravity(Vector3(0.0f, Gravity, 0.0f, 0.0f));
    }
}

void CharacterController::StopBody()
{
    if (body_)
    {
        // Gravity goes as well as velocity, since otherwise the body would start falling again at
        // once. GravityOn has to be called to let it fall.
        body_->SetGravity(Vector3());
        body_->SetVelocity(Vector3());
    }
}

void CharacterController::SendEvent(const char* name)
{
    if (core_)
    {
        core_->GetEvents().Send(name);
    }
}

void CharacterController::Reset()
{
    regrabCooldown = 0.0f;
    hideTimer = 0.0f;
    // Clearing caught is what lets OnActionEvent and OnCollision work again after a catch. hands_
    // and invulnerable are not touched by Reset.
    hiding = jumping = grounded = climbing = swinging = lit = paused = caught = fullyHidden = false;
    leftHeld = rightHeld = upHeld = downHeld = jumpHeld = jumpPressedAirborne = false;
    jumpArmed = true;
    facing = 1;
    tileNearFeet = 0;
    lightValue = 0;
    ShowSprite(SpriteOf(GameObjectManager::Find(hideIcon)), false);
}

void CharacterController::OnLoudNoise(float, float)
{
}

void CharacterController::OnActionEvent(unsigned int action, int state)
{
    // States other than 0 and 1 are neither a press nor a release and change nothing.
    if (state != 0 && state != 1)
    {
        return;
    }
    const bool down = state == 1;
    // This block stands before the test for caught, so presses and releases made during a catch
    // are still known when the level continues.
    if (action == kActionUp)
    {
        hands_.up = down;
    }
    else if (action == kActionDown)
    {
        hands_.down = down;
    }
    else if (action == kActionLeft)
    {
        hands_.left = down;
        // The later direction wins. With right held, pressing left sets left and clears right;
        // releasing left afterwards does not bring right back, which takes a new press. The held
        // flags below follow the same rule.
        hands_.right = hands_.right && !down;
    }
    else if (action == kActionRight)
    {
        hands_.right = down;
        hands_.left = hands_.left && !down;
    }
    else if (action == kActionJump)
    {
        hands_.jump = down;
    }
    // From here on the flags steer the player, so they stay cleared until the catch is over.
    if (caught)
    {
        return;
    }
    if (action == kActionUp)
    {
        upHeld = down;
    }
    else if (action == kActionDown)
    {
        downHeld = down;
        // Kept apart from downHeld: TakeUpHeldControls restores downHeld alone, so a key that was
        // merely held does not pass for a fresh press.
        downPressed = down;
    }
    else if (action == kActionLeft)
    {
        leftHeld = down;
        if (down)
        {
            rightHeld = false;
        }
    }
    else if (action == kActionRight)
    {
        rightHeld = down;
        if (down)
        {
            leftHeld = false;
        }
    }
    else if (action == kActionJump)
    {
        if (down)
        {
            jumpHeld = true;
            // Remembers that this press was made in the air; letting go of the button forgets it.
            if (!grounded)
            {
                jumpPressedAirborne = true;
            }
        }
        else
        {
            jumpHeld = false;
            jumpPressedAirborne = false;
            if (swinging)
            {
                // Letting go of jump during a swing starts the cooldown for grabbing again.
                regrabCooldown = kRegrabCooldown;
            }
            GameObject* owner = GetParent();
            if (core_ && owner)
            {
                // Sent on each release handled here, whether or not a jump is running. The owner's
                // key tells a listener whose jump is meant.
                core_->GetEvents().SendWithArgs(Events::kOnJumpActionStop, ReusedArgs{Variant(owner->GetId())});
            }
        }
    }
}

void CharacterController::OnCollision(const Manifold* manifold)
{
    if (caught || !manifold)
    {
        return;
    }
    // A manifold with another collider is handled purely as a pickup and returns, so touching an
    // object cannot land or stop the player. Contacts without one go on to the floor and ceiling
    // tests below.
    if (manifold->other)
    {
        GameObject* other = manifold->other->GetParent();
        if (!other)
        {
            return;
        }
        const std::string& name = other->GetName();
        if (name == "artifact")
        {
            TakeArtifact(other->GetId());
        }
        else if (name == "coin")
        {
            SoundSystem::PlaySound(kCoinSound);
            if (GameObjectManager* objects = GameObjectManager::GetInstance())
            {
                // The name is a reference into the coin's object, so it must not be read after
                // this call.
                objects->DestroyObject(other->GetId());
            }
            SendEvent(Events::kOnPlayerGetCoin);
        }
        else if (name == "arti-fact")
        {
            SendEvent(Events::kOnPlayerGetFact);
        }
        return;
    }
    if (!manifold->colliding || !body_)
    {
        return;
    }
    // Positive y points down here. A normal with positive y is a ceiling: a body rising at -5 is
    // stopped, one already falling keeps its speed.
    if (manifold->normal.y > 0.0f)
    {
        if (body_->GetVelocity().y < 0.0f)
        {
            body_->SetVelocity(Vector3());
        }
    }
    else if (manifold->normal.y < 0.0f)
    {
        // Floor contact ends a climb even when the body is not falling, but landing needs downward
        // speed. A player leaving the floor at -5 is thus not grounded again by the floor he is
        // still touching.
        climbing = false;
        if (body_->GetVelocity().y > 0.0f)
        {
            grounded = true;
            jumping = false;
            body_->SetVelocity(Vector3());
        }
    }
}

void CharacterController::TakeArtifact(GSlotMapKey key)
{
    // Contacts can go on after the pickup, because the artifact is hidden and not destroyed. This
    // test keeps the event from being sent again.
    if (carryingArtifact)
    {
        return;
    }
    carryingArtifact = true;
    // The key is kept so that OnLevelWin can find the hidden object and show it again.
    artifact = key;
    ShowSprite(SpriteOf(GameObjectManager::Find(key)), false);
    SendEvent(Events::kOnPlayerGetArtifact);
}

void CharacterController::OnAnimationFinish()
{
    if (!sprite_)
    {
        return;
    }
    Animation* current = sprite_->GetAnimation();
    if (!current)
    {
        return;
    }
    if (current == GetAnimation(kHideLeft) || current == GetAnimation(kHideRight))
    {
        if (!hiding)
        {
            return; // the spot was left on the way in: nothing to hide in any more
        }
        // Holds the finished hide animation and takes the sprite out of view. Only now does the
        // player count as fully hidden; hiding was already true while the animation ran.
        sprite_->animationPaused = true;
        ShowSprite(sprite_, false);
        fullyHidden = true;
    }
    else if (current == GetAnimation(kUnhideLeft) || current == GetAnimation(kUnhideRight))
    {
        ShowAnimation(IdleAnimation());
        sprite_->animationPaused = true;
        if (transform_)
        {
            transform_->SetScale(Vector3(kStandingSize, kStandingSize, 1.0f, 0.0f));
        }
        sprite_->Offset = Vector3();
        // Cleared at the end of the unhide animation, not at its start, so OnPlayerAttemptCatch
        // keeps failing until he is completely out.
        hiding = false;
    }
}

void CharacterController::OnPause(bool p)
{
    paused = p;
}

void CharacterController::OnPlayerAttemptCatch()
{
    // Hiding and invulnerability are tested here alone. Code that sends kOnPlayerCaught directly
    // catches the player regardless of both.
    if (!hiding && !caught && !invulnerable)
    {
        // The controller is subscribed to this event itself, so its own OnPlayerCaught does the
        // work along with any other listeners.
        SendEvent(Events::kOnPlayerCaught);
    }
}

void CharacterController::OnPlayerCaught()
{
    // A second catch in the same turn must not restart the fade and the fail sound.
    if (caught)
    {
        return;
    }
    if (SoundSystem* sound = SoundSystem::GetInstance())
    {
        SoundSystem::FadeBackground(sound->BackgroundVolume, 0.0f, kFailFadeMs, nullptr, "");
    }
    // The sound system calls back by this event name when the sound ends, which is why the
    // destructor and Uninitialize cancel the notification.
    SoundSystem::PlayFailSound(this, Events::kPlayerFailSoundComplete);
    // hands_ is left out, so controls still held can be taken up again at the checkpoint.
    leftHeld = rightHeld = upHeld = downHeld = jumpHeld = jumpPressedAirborne = false;
    caught = true;
}

void CharacterController::PlayerFailSoundComplete()
{
    // The turn ends with the fail sound, not at the moment of the catch.
    SendEvent(Events::kOnPlayerTurnOver);
}

void CharacterController::OnFullAlert()
{
    fullAlert = true;
}

void CharacterController::OnFullAlertEnd()
{
    fullAlert = false;
}

bool CharacterController::OnPlayerSuperToggle()
{
    invulnerable = !invulnerable;
    return invulnerable;
}

void CharacterController::CreateHideIcon()
{
    ResourceManager* resources = ResourceManager::GetInstance();
    GameObjectManager* objects = GameObjectManager::GetInstance();
    GameObject* prototype = resources ? resources->GetPrototype(kHideIconPrototype) : nullptr;
    if (!prototype || !objects)
    {
        return;
    }
    GameObject* icon = prototype->Clone();
    icon->SetPrototype(kHideIconPrototype);
    objects->InitializeObject(icon);
    // Reset looks the icon up by this key each time, so no pointer to the icon has to be kept.
    hideIcon = icon->GetId();
    Sprite* iconSprite = SpriteOf(icon);
    if (sprite_ && iconSprite)
    {
        const ZDepth* depth = GetParent() ? GetParent()->GetComponent<ZDepth>(ZDepth::kTypeId) : nullptr;
        // The icon's depth is the sprite's own depth plus the object's ZDepth value, less 0.01,
        // which keeps it next to the player without sharing his depth: 0.5 and 3 give 3.49.
        // Without a ZDepth the second part is 0.
        iconSprite->Z_Depth = sprite_->Z_Depth + (depth ? depth->GetValue() : 0.0f) - 0.01f;
        iconSprite->Resort();
    }
}

void CharacterController::OnLevelLoaded()
{
    // Reset hides the icon that hideIcon names, so it has to run before CreateHideIcon replaces
    // the key.
    Reset();
    CreateHideIcon();
    artifact = GSlotMapKey();
    const ZDepth* depth = GetParent() ? GetParent()->GetComponent<ZDepth>(ZDepth::kTypeId) : nullptr;
    if (depth)
    {
        // Taken once per load and put back by OnLevelContinued, so a change of depth during play
        // does not last beyond a catch.
        savedDepth = depth->GetValue();
    }
}

void CharacterController::TakeUpHeldControls()
{
    leftHeld = hands_.left;
    rightHeld = hands_.right;
    upHeld = hands_.up;
    downHeld = hands_.down;
    jumpHeld = hands_.jump;
    // A JUMP held through the catch is taken like one held on landing: the next jump waits
    // for a new press, so the player does not spring up at the checkpoint. Down held is no
    // press either: it climbs down a ladder, but hides only when pressed again.
    if (jumpHeld)
    {
        jumpArmed = false;
    }
}

void CharacterController::OnLevelContinued()
{
    // Reset comes first because it clears the held flags and arms the jump; run the other way
    // round, it would wipe out what TakeUpHeldControls sets.
    Reset();
    TakeUpHeldControls();
    if (core_)
    {
        core_->GetEvents().SendWithArgs(Events::kOnSuspendBrains, ReusedArgs{Variant(false)});
    }
    if (body_)
    {
        body_->SetVelocity(Vector3());
        // StopBody may have switched gravity off before the catch, so it is set again and not
        // assumed.
        GravityOn();
    }
    if (ZDepth* depth = GetParent() ? GetParent()->GetComponent<ZDepth>(ZDepth::kTypeId) : nullptr)
    {
        depth->SetValue(savedDepth);
    }
    ShowAnimation(kIdleRight);
    if (collider_)
    {
        // The body must collide again, both as a whole and with static things, whatever state the
        // catch found it in.
        collider_->Ghost = false;
        collider_->StaticGhost = false;
    }
    if (transform_)
    {
        transform_->SetRotation(0.0f);
    }
    if (brain_)
    {
        // The old actions have to go before StartAction adds a new one, or two player actions
        // would run side by side.
        brain_->GetActions().Clear();
        StartAction();
    }
}

void CharacterController::OnLevelWin()
{
    GameObject* carried = GameObjectManager::Find(artifact);
    TileSystem* tiles = TileSystem::GetInstance();
    // Nothing is shown unless an artifact was taken and still exists, and the front graphics layer
    // is needed to place it.
    if (!carried || !tiles || tiles->GetGraphicsLayers().empty())
    {
        return;
    }
    const TileLayer& layer = *tiles->GetGraphicsLayers().front();
    // The clamping below needs at least one tile in each direction.
    if (layer.width <= 0 || layer.height <= 0)
    {
        return;
    }
    const Vector3 cell = layer.WorldToTile(probePoint);
    // A probe point outside the map is clamped to the nearest tile at its edge, so the artifact
    // stays on the map.
    Vector3 corner = layer.TileToWorld(TileLayer::ClampCoordinate(cell.x, layer.width),
                                       TileLayer::ClampCoordinate(cell.y, layer.height));
    if (Transform* transform = carried->GetComponent<Transform>(Transform::kTypeId))
    {
        // Moves the artifact from the tile's corner to its middle: with a tile width of 32, a
        // corner at (64, 96) gives (80, 112). Half the width is used on both axes.
        const float half = 0.5f * static_cast<float>(layer.tileWidth);
        transform->SetPosition(Vector3(corner.x + half, corner.y + half, corner.z, 1.0f));
    }
    if (Sprite* sprite = SpriteOf(carried))
    {
        sprite->SetFrame(0);
        // Undoes the hiding done by TakeArtifact.
        ShowSprite(sprite, true);
    }
}

} // namespace Morv
