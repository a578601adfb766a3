/*
 * Turns the player's contact into an on/off state and publishes it with the owner's key and the
 * switch id on the main event table. OnCollision decides whether a contact begins a new touch,
 * flips the state and then publishes. Sinks receive that report, and may ask back through
 * GetSwitchSwitched or turn the switch off through SetSwitchEnabled, both matched by id. The touch
 * timer separates one long contact from two touches, so contacts and pauses both have to tick it.
 */
#include "game/actors/objects/SwitchSourceComponent.h"

#include "engine/core/EngineCore.h"
#include "engine/core/EventTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/PropertiesComponent.h"
#include "engine/core/SerializerBase.h"
#include "game/actors/GameComponentSupport.h"
#include "game/actors/player/CharacterController.h"
#include "game/flow/GameEvents.h"

using namespace Tamrik;

namespace Morv
{

namespace
{
const char* const kIdKey = "switch-source-id";
const char* const kCanResetKey = "switch-source-can-reset";
const char* const kAutoResetKey = "switch-source-auto-reset";
const char* const kSwitchedKey = "switch-source-switched";
const char* const kDisableableKey = "switch-source-disableable";
const char* const kUnderfootKey = "switch-source-underfoot";

// Whether the player stands on the ground; one without a character controller does.
bool OnTheGround(const GameObject& player)
{
    const CharacterController* character =
        player.GetComponent<CharacterController>(CharacterController::kTypeId);
    return character == nullptr || character->grounded;
}
} // namespace

TAMRIK_DEFINE_BINDINGS(SwitchSourceComponent)

void SwitchSourceComponent::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<SwitchSourceComponent>(table);
    table.Bind<SwitchSourceComponent>(Events::kOnSwitchTrigger, &SwitchSourceComponent::OnSwitchTrigger);
    table.Bind<SwitchSourceComponent>(Events::kOnCollision, &SwitchSourceComponent::OnCollision);
    table.Bind<SwitchSourceComponent>(Events::kSetSwitchEnabled, &SwitchSourceComponent::SetSwitchEnabled);
    table.Bind<SwitchSourceComponent>(Events::kGetSwitchSwitched, &SwitchSourceComponent::GetSwitchSwitched);
    table.Bind<SwitchSourceComponent>(Events::kOnLevelLoaded, &SwitchSourceComponent::OnLevelLoaded);
    table.Bind<SwitchSourceComponent>(Events::kOnPause, &SwitchSourceComponent::OnPause);
}

SwitchSourceComponent::SwitchSourceComponent() : touchTimer_(new HiResTimer()) {}

// A null timer is replaced by a real one, because OnCollision and OnPause use touchTimer_ without
// testing it.
SwitchSourceComponent::SwitchSourceComponent(std::unique_ptr<HiResTimer> touchTimer)
    : touchTimer_(touchTimer ? std::move(touchTimer) : std::unique_ptr<HiResTimer>(new HiResTimer()))
{
}

SwitchSourceComponent::~SwitchSourceComponent() = default;

void SwitchSourceComponent::Initialize(EngineCore* core)
{
    core_ = core;
    if (core_)
    {
        core_->GetEvents().Subscribe(Events::kSetSwitchEnabled, this);
        core_->GetEvents().Subscribe(Events::kGetSwitchSwitched, this);
        core_->GetEvents().Subscribe(Events::kOnPause, this);
    }
    const PropertiesComponent* properties =
        owner_ ? owner_->GetComponent<PropertiesComponent>(PropertiesComponent::kTypeId) : nullptr;
    // Without properties the fields keep the values they have, and the switch stays subscribed
    // under its current id, -1 by default.
    if (!properties)
    {
        return;
    }
    properties->TryGetInt(kIdKey, id);
    properties->TryGetBool(kSwitchedKey, switched);
    properties->TryGetBool(kAutoResetKey, autoReset);
    properties->TryGetBool(kCanResetKey, canReset);
    // A missing key makes the switch disableable again, whatever was set before.
    if (!properties->TryGetBool(kDisableableKey, disableable))
    {
        disableable = true;
    }
    properties->TryGetBool(kUnderfootKey, underfoot);
}

void SwitchSourceComponent::Uninitialize()
{
    if (core_)
    {
        core_->GetEvents().Unsubscribe(Events::kSetSwitchEnabled, this);
        core_->GetEvents().Unsubscribe(Events::kGetSwitchSwitched, this);
        core_->GetEvents().Unsubscribe(Events::kOnPause, this);
    }
}

void SwitchSourceComponent::Serialize(SerializerBase* serializer)
{
    SerializeField(serializer, kIdKey, id);
    SerializeField(serializer, kSwitchedKey, switched);
    SerializeField(serializer, kAutoResetKey, autoReset);
    SerializeField(serializer, kCanResetKey, canReset);
    SerializeField(serializer, kDisableableKey, disableable);
    SerializeField(serializer, kUnderfootKey, underfoot);
}

IComponent* SwitchSourceComponent::Clone() const
{
    // Copied field by field because the timer is held by a unique_ptr and cannot be copied; the
    // copy gets a timer of its own. A field added to the class has to be added here as well, or
    // clones lose it.
    SwitchSourceComponent* copy = new SwitchSourceComponent();
    copy->serialized_ = serialized_;
    copy->core_ = core_;
    copy->id = id;
    copy->switched = switched;
    copy->touching_ = touching_;
    copy->autoReset = autoReset;
    copy->canReset = canReset;
    copy->enabled_ = enabled_;
    copy->disableable = disableable;
    copy->underfoot = underfoot;
    return copy;
}

void SwitchSourceComponent::OnSwitchTrigger()
{
    // Reports the present state without flipping it, and does so for a disabled switch too.
    Publish(Events::kSwitchTriggered);
}

void SwitchSourceComponent::OnCollision(const Manifold* manifold)
{
    // Contacts dropped here do not tick the timer, so the time they last counts as time off the
    // switch. A player who jumps on a floor lever and is airborne long enough starts a new touch
    // on landing.
    const GameObject* player = enabled_ ? GetContactPlayer(manifold, true) : nullptr;
    // A contact in the air is no contact to a floor lever: the touch begins when he lands.
    if (!player || (underfoot && !OnTheGround(*player)))
    {
        return;
    }
    if (touching_)
    {
        touchTimer_->Tick();
        // The time off the switch is the gap less the frame that brought this contact, so a
        // player standing on it through frames longer than the gap touches it once.
        const float frame = core_ ? core_->GetTimer().GetDeltaSeconds() : 0.0f;
        // With frames of 0.02 s, a gap of 0.02 s leaves 0 and the touch goes on, while a gap of
        // 0.15 s leaves 0.13, more than kTouchGap, and starts a new touch. One slow frame of 0.3 s
        // leaves 0 as well.
        if (touchTimer_->GetDeltaSeconds() - frame <= kTouchGap)
        {
            return;
        }
    }
    touching_ = true;
    // On the first touch the Tick above was skipped, so this one starts the gap that the next
    // contact measures.
    touchTimer_->Tick();
    if (!switched)
    {
        switched = true;
    }
    else if (canReset)
    {
        switched = false;
    }
    // The state has to be changed before this call: a sink with an expression asks for it through
    // GetSwitchSwitched while the event is being sent.
    Publish(Events::kSwitchTriggered);
}

void SwitchSourceComponent::SetSwitchEnabled(int switchId, bool enabled)
{
    // A switch that is not disableable ignores the event altogether, so enabled_ keeps its value.
    if (switchId == id && disableable)
    {
        enabled_ = enabled;
    }
}

void SwitchSourceComponent::GetSwitchSwitched(int switchId, bool* answer)
{
    // Other ids leave the answer alone, so the asker's initial value stands when nobody matches.
    // If several switches share the id, the last one to be called decides.
    if (switchId == id && answer)
    {
        *answer = switched;
    }
}

void SwitchSourceComponent::OnLevelLoaded()
{
    // Uses the event that sinks store without notifying, so they learn the starting states and
    // nothing is set off by the load.
    Publish(Events::kOnSwitchSet);
}

void SwitchSourceComponent::OnPause(bool /*paused*/)
{
    // Standing on the switch through a pause is one touch, as with collision triggers.
    touchTimer_->Tick();
}

void SwitchSourceComponent::Publish(const char* event)
{
    if (!core_)
    {
        return;
    }
    // A switch without an owner still reports, with a default key as its source.
    const GSlotMapKey key = owner_ ? owner_->GetId() : GSlotMapKey();
    core_->GetEvents().SendWithArgs(event, ReusedArgs{Variant(key), Variant(id), Variant(switched)});
}

} // namespace Morv
