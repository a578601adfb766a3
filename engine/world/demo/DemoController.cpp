/*
 * Keeps a selection in one of two object lists and eases its owner toward the selected object. Up
 * and down move the index, left and right switch the list; each then empties the brain's actions
 * and lets Focus add a fresh approach. Space instead toggles the selected object's sprite.
 * Releases and presses during a pause are ignored, the pause flag being kept current by a
 * subscription that lasts from Initialize to Uninitialize or destruction.
 */
#include "engine/world/demo/DemoController.h"

#include "engine/core/Brain.h"
#include "engine/core/CoreEvents.h"
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/world/actions/EasedApproachAction.h"
#include "engine/world/actions/OneTimeCallbackAction.h"
#include "engine/world/base/Transform.h"
#include "engine/world/render/Sprite.h"

namespace Tamrik
{

TAMRIK_DEFINE_BINDINGS(DemoController)

void DemoController::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<DemoController>(table);
    table.Bind<DemoController>(Events::kOnPause, &DemoController::OnPause);
    table.Bind<DemoController>("ActionUp", &DemoController::ActionUp);
    table.Bind<DemoController>("ActionDown", &DemoController::ActionDown);
    table.Bind<DemoController>("ActionLeft", &DemoController::ActionLeft);
    table.Bind<DemoController>("ActionRight", &DemoController::ActionRight);
    table.Bind<DemoController>("ActionSpace", &DemoController::ActionSpace);
    table.Bind<DemoController>("ActionZ", &DemoController::ActionZ);
    table.Bind<DemoController>("ActionX", &DemoController::ActionX);
}

namespace
{

const float kFocusRate = 3.0f;

Brain* BrainOf(GameObject* object)
{
    return object ? object->GetComponent<Brain>(Brain::kTypeId) : nullptr;
}

} // namespace

// Copies the selection but not the engine, the subscription or the lists. A clone has to get its
// own Initialize and SetLists, and its destructor must not unsubscribe something it never
// subscribed.
DemoController::DemoController(const DemoController& other)
    : IComponent(other), selector_(other.selector_), index0_(other.index0_), index1_(other.index1_)
{
}

DemoController::~DemoController()
{
    Unsubscribe();
}

void DemoController::Initialize(EngineCore* core)
{
    core_ = core;
    // Read here because the event only reports changes from now on; a component initialized during
    // a pause would otherwise take commands.
    paused_ = core_ ? core_->IsPaused() : false;
    if (core_ && !subscribed_)
    {
        core_->GetEvents().Subscribe(Events::kOnPause, this);
        subscribed_ = true;
    }
}

void DemoController::PostInitialize()
{
    Brain* brain = BrainOf(owner_);
    if (!brain)
    {
        return;
    }
    brain->GetActions().Clear();
    // Focus looks up the selection when the action runs, not now, so the lists may still be handed
    // over after this call.
    brain->GetActions().Add(new OneTimeCallbackAction<DemoController>(this, &DemoController::Focus,
                                                                      owner_->GetId()));
}

void DemoController::Uninitialize()
{
    Unsubscribe();
}

void DemoController::Unsubscribe()
{
    // The flag lets both Uninitialize and the destructor call this, with only the first call
    // unsubscribing.
    if (subscribed_ && core_)
    {
        core_->GetEvents().Unsubscribe(Events::kOnPause, this);
    }
    subscribed_ = false;
}

IComponent* DemoController::Clone() const
{
    return new DemoController(*this);
}

void DemoController::OnPause(bool paused)
{
    paused_ = paused;
}

void DemoController::ActionUp(bool pressed)
{
    if (!pressed || paused_)
    {
        return;
    }
    int& index = CurrentIndex();
    if (index > 0)
    {
        --index;
    }
    // Drops the approach still under way, so that the new one does not compete with it or wait
    // behind it. This happens even when the index was already at the end of its range.
    ClearBrain();
    Focus();
}

void DemoController::ActionDown(bool pressed)
{
    if (!pressed || paused_)
    {
        return;
    }
    const ObjectList* list = CurrentList();
    int& index = CurrentIndex();
    // Stops at the last entry: with 3 objects, index 2 gives 2 + 1 < 3, which is false, so it
    // stays 2. The cast keeps the comparison signed.
    if (list && index + 1 < static_cast<int>(list->size()))
    {
        ++index;
    }
    ClearBrain();
    Focus();
}

void DemoController::ActionLeft(bool pressed)
{
    if (!pressed || paused_)
    {
        return;
    }
    // Each list has its own index, so switching back returns to the entry last selected there.
    selector_ = false;
    ClearBrain();
    Focus();
}

void DemoController::ActionRight(bool pressed)
{
    if (!pressed || paused_)
    {
        return;
    }
    selector_ = true;
    ClearBrain();
    Focus();
}

void DemoController::ActionSpace(bool pressed)
{
    if (!pressed || paused_ || selector_)
    {
        return;
    }
    GameObjectManager* objects = GameObjectManager::GetInstance();
    GameObject* object = objects ? objects->GetObject(Selected()) : nullptr;
    if (Sprite* sprite = object ? object->GetComponent<Sprite>(Sprite::kTypeId) : nullptr)
    {
        sprite->Visible = !sprite->Visible;
    }
}

GSlotMapKey DemoController::Selected() const
{
    const ObjectList* list = CurrentList();
    const int index = selector_ ? index1_ : index0_;
    // SetLists does not touch the indices, so an index may lie past the end of a shorter list.
    if (!list || index < 0 || index >= static_cast<int>(list->size()))
    {
        return GSlotMapKey();
    }
    return (*list)[static_cast<size_t>(index)];
}

void DemoController::ClearBrain()
{
    if (Brain* brain = BrainOf(owner_))
    {
        brain->GetActions().Clear();
    }
}

void DemoController::Focus()
{
    GameObjectManager* objects = GameObjectManager::GetInstance();
    GameObject* object = objects ? objects->GetObject(Selected()) : nullptr;
    Transform* transform = object ? object->GetComponent<Transform>(Transform::kTypeId) : nullptr;
    Brain* brain = BrainOf(owner_);
    // A null owner gives a null brain, so this check also covers the use of owner_ below.
    if (!transform || !brain)
    {
        return;
    }
    const Vector3& target = transform->GetPosition();
    brain->GetActions().Add(new EasedApproachAction(kFocusRate, target.x, target.y, owner_->GetId()));
}

} // namespace Tamrik
