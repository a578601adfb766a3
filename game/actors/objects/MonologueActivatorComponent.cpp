/*
 * Opens a dialogue in two steps. OnTriggerTriggered uses up the single activation and posts a
 * deferred message to its own object. When that message arrives, OnDelayedMonologue pauses the
 * world, builds the scene, fills in the script and hands the scene to the UI. Switch events open
 * or close the gate that the first step checks.
 */
#include "game/actors/objects/MonologueActivatorComponent.h"

#include "engine/core/AssetNames.h"
#include "engine/core/EngineCore.h"
#include "engine/core/EventTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/SerializerBase.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiScene.h"
#include "engine/ui/UiSystem.h"
#include "game/actors/GameComponentSupport.h"
#include "game/actors/objects/SwitchSinkComponent.h"
#include "game/flow/GameEvents.h"

using namespace Tamrik;

namespace Morv
{

const char* const MonologueActivatorComponent::kDefaultScene = RequireFile("monologue.scn");

TAMRIK_DEFINE_BINDINGS(MonologueActivatorComponent)

void MonologueActivatorComponent::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<MonologueActivatorComponent>(table);
    table.Bind<MonologueActivatorComponent>(Events::kOnTriggerTriggered,
                                            &MonologueActivatorComponent::OnTriggerTriggered);
    table.Bind<MonologueActivatorComponent>(Events::kOnSwitchFlipped,
                                            &MonologueActivatorComponent::OnSwitchFlipped);
    table.Bind<MonologueActivatorComponent>(kDelayedMessage,
                                            &MonologueActivatorComponent::OnDelayedMonologue);
}

MonologueActivatorComponent::~MonologueActivatorComponent() = default;

void MonologueActivatorComponent::Initialize(EngineCore* core)
{
    core_ = core;
    const ComponentProperties properties(*this);
    properties.Read(kSceneKey, scene);
    properties.Read(kScriptKey, script);
}

void MonologueActivatorComponent::PostInitialize()
{
    enabled_ = true;
    const SwitchSinkComponent* sink =
        owner_ != nullptr ? owner_->GetComponent<SwitchSinkComponent>(SwitchSinkComponent::kTypeId) : nullptr;
    // Only a sink that lists ids holds the activator back; one with an empty list leaves it
    // enabled.
    if (sink != nullptr && !sink->GetIds().empty())
    {
        enabled_ = false; // waits for its sink
    }
}

void MonologueActivatorComponent::Serialize(SerializerBase* serializer)
{
    SerializeField(serializer, kSceneKey, scene);
    SerializeField(serializer, kScriptKey, script);
}

IComponent* MonologueActivatorComponent::Clone() const
{
    // The copy takes triggered_ along, so a clone of a used activator is used up too.
    return new MonologueActivatorComponent(*this);
}

void MonologueActivatorComponent::OnTriggerTriggered()
{
    // A contact while disabled returns before triggered_ is set, so the one activation is still
    // there once the switch turns on.
    if (triggered_ || !enabled_)
    {
        return;
    }
    triggered_ = true;
    if (core_ != nullptr && owner_ != nullptr)
    {
        // The message name must be the one bound in RegisterBindings, or OnDelayedMonologue is not
        // reached.
        core_->GetDeferredMessages().Post(owner_->GetId(), kDelayedMessage);
    }
}

void MonologueActivatorComponent::OnSwitchFlipped(GSlotMapKey, bool state)
{
    // Switching off after the message is posted does not cancel the dialogue, since
    // OnDelayedMonologue does not look at enabled_.
    enabled_ = state;
}

void MonologueActivatorComponent::OnDelayedMonologue()
{
    // Checked before the pause is sent, so an activator without a scene or script leaves the world
    // running.
    if (scene.empty() || script.empty() || core_ == nullptr)
    {
        return;
    }
    core_->GetEvents().SendWithArgs(Events::kOnPause, ReusedArgs{Variant(true)});

    UiFactory& factory = UiFactory::GetInstance();
    UiScene* dialogue = factory.CreateScene(scene);
    UiElement* holder = dialogue != nullptr ? dialogue->FindByName(kScriptElement) : nullptr;
    UiSystem* ui = UiSystem::GetInstance();
    if (holder == nullptr || ui == nullptr)
    {
        // No scene to leave it, so the world must not stay paused.
        factory.DestroyScene(dialogue);
        core_->GetEvents().SendWithArgs(Events::kOnPause, ReusedArgs{Variant(false)});
        return;
    }
    // The text goes in before the scene is pushed. On this path the world stays paused when the
    // handler returns.
    holder->SetText(script);
    ui->RequestPushElement(dialogue);
}

} // namespace Morv
