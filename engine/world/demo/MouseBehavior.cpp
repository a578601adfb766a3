/*
 * Turns each mouse movement into a world position, using the camera's transform and the window's
 * content size, and has the owner's brain warp there. Normally each movement adds an action;
 * during a pause the last one is retargeted if the brain still holds it.
 */
#include "engine/world/demo/MouseBehavior.h"

#include "engine/core/Brain.h"
#include "engine/core/CoreEvents.h"
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Window.h"
#include "engine/world/actions/WarpToAction.h"
#include "engine/world/base/Transform.h"
#include "engine/world/render/Camera.h"
#include "engine/world/render/Graphics.h"

namespace Tamrik
{

TAMRIK_DEFINE_BINDINGS(MouseBehavior)

void MouseBehavior::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<MouseBehavior>(table);
    table.Bind<MouseBehavior>(Events::kOnMouseMovement, &MouseBehavior::OnMouseMovement);
}

// The remembered warp is not copied, since it was added to the original's brain.
MouseBehavior::MouseBehavior(const MouseBehavior& other) : IComponent(other) {}

MouseBehavior::~MouseBehavior()
{
    Unsubscribe();
}

void MouseBehavior::Initialize(EngineCore* core)
{
    core_ = core;
    if (core_ && !subscribed_)
    {
        core_->GetEvents().Subscribe(Events::kOnMouseMovement, this);
        subscribed_ = true;
    }
}

void MouseBehavior::Uninitialize()
{
    Unsubscribe();
    pendingWarp_ = nullptr;
}

void MouseBehavior::Unsubscribe()
{
    if (subscribed_ && core_)
    {
        core_->GetEvents().Unsubscribe(Events::kOnMouseMovement, this);
    }
    subscribed_ = false;
}

IComponent* MouseBehavior::Clone() const
{
    return new MouseBehavior(*this);
}

namespace
{

// The warp of ours that is still waiting, unstepped, in the brain's running list; null
// when there is none.
WarpToAction* FindWaitingWarp(ActionList& actions, WarpToAction* remembered)
{
    // While the list is being stepped no warp counts as waiting, so the caller adds a new one.
    if (!remembered || actions.IsUpdating())
    {
        return nullptr;
    }
    for (GameAction* action : actions.GetActions())
    {
        // Only addresses are compared, because the remembered action may already be gone. If its
        // address now belongs to another kind of action, the cast gives null.
        if (action == remembered)
        {
            return dynamic_cast<WarpToAction*>(action);
        }
    }
    return nullptr;
}

} // namespace

void MouseBehavior::OnMouseMovement(int x, int y)
{
    Brain* brain = owner_ ? owner_->GetComponent<Brain>(Brain::kTypeId) : nullptr;
    Transform* transform = owner_ ? owner_->GetComponent<Transform>(Transform::kTypeId) : nullptr;
    Graphics* graphics = Graphics::GetInstance();
    Camera* camera = graphics ? graphics->GetCamera() : nullptr;
    GameObject* cameraObject = camera ? camera->GetParent() : nullptr;
    Transform* view = cameraObject ? cameraObject->GetComponent<Transform>(Transform::kTypeId) : nullptr;
    Window* window = Window::GetInstance();
    // A null owner leaves brain and transform null, so owner_ can be used freely below.
    if (!brain || !transform || !view || !window)
    {
        return;
    }
    const float cx = window->ScreenToContentX(static_cast<float>(x));
    const float cy = window->ScreenToContentY(static_cast<float>(y));
    const Vector3& centre = view->GetPosition();
    const Vector3& scale = transform->GetScale();
    // The camera's position is the middle of the content, so half the width is taken off to reach
    // its edge. With the camera at 100, a width of 800, cx 500 and scale 20, the pointed place is
    // 100 - 400 + 500 = 200, and half the scale makes the target 210.
    const float targetX = centre.x - window->GetContentWidth() / 2.0f + cx + scale.x / 2.0f;
    const float targetY = centre.y - window->GetContentHeight() / 2.0f + cy + scale.y / 2.0f;

    ActionList& actions = brain->GetActions();
    if (core_ && core_->IsPaused())
    {
        if (WarpToAction* waiting = FindWaitingWarp(actions, pendingWarp_))
        {
            waiting->SetTarget(targetX, targetY);
            return;
        }
    }
    pendingWarp_ = new WarpToAction(targetX, targetY, owner_->GetId());
    actions.Add(pendingWarp_);
}

} // namespace Tamrik
