/*
 * Runs a tree of UI elements: drawing, events, calls by name, colours, copying, loading and
 * teardown. An event goes to the children first, then to the element's own OnUiEvent and last to
 * its navigation, and stops at the first taker. Code called on the way may delete the very element
 * that is running, so walks such as Render and DispatchEvent hold a copy of links_ and test its
 * alive flag before going on. ReleaseTree, not the destructor, deletes the children and handlers.
 */
#include "engine/ui/UiElement.h"

#include "engine/core/SerializerBase.h"
#include "engine/ui/UiEventHandlerBase.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/handlers/UiNavigation.h"

#include <cstdint>

namespace Tamrik
{

TAMRIK_DEFINE_BINDING_TABLE(UiElement)
TAMRIK_DEFINE_OWN_INVOKE(UiElement)

void UiElement::RegisterBindings(ClassBindings&)
{
    // Elements expose nothing by name of their own; calls fan out to children and handlers.
}

UiElement::UiElement() : links_(std::make_shared<Links>()), events_(std::make_shared<EventTable>()) {}

UiElement::~UiElement()
{
    // Cleared first: a walk further up the call stack that holds these links ends at its next test
    // instead of using the dead element.
    links_->alive = false;
    UiFactory::Forget(this);
    if (UiSystem* ui = UiSystem::GetInstance())
    {
        ui->Forget(this);
    }
    // Owned since SetNavigation. ReleaseTree only takes it off the update list, so the delete
    // falls here.
    delete navigation_;
}

namespace
{

// Unhook goes through exactly these names. An event name that handlers subscribe to on the
// element's table belongs here too, or a removed handler would stay subscribed under it.
const char* const kElementEvents[] = {UiEventName::MouseDown,  UiEventName::MouseUp, UiEventName::MouseEnter,
                                      UiEventName::MouseLeave, UiEventName::KeyDown, UiEventName::MouseClick,
                                      UiEventName::Focus,      UiEventName::Activate};

// A handler that leaves an element stops hearing its events, even when it is deleted
// while one of them is being sent.
void Unhook(EventTable& events, UiEventHandlerBase* handler)
{
    for (const char* name : kElementEvents)
    {
        events.Unsubscribe(name, handler);
    }
}

// Repeats a call on every child and then every handler; the own hit does not stop it.
bool FanOut(const std::shared_ptr<UiElement::Links>& links, const char* name, const ArgList& args)
{
    bool found = false;
    {
        UiWalkList<UiElement>::Walk walk(links->children);
        for (size_t i = 0; i < links->children.SlotCount() && links->alive; ++i)
        {
            if (UiElement* child = links->children.Slot(i))
            {
                // The call stands left of the ||, so it runs even when an earlier child has
                // already answered.
                found = child->Invoke(name, args) || found;
            }
        }
    }
    {
        UiWalkList<UiEventHandlerBase>::Walk walk(links->handlers);
        for (size_t i = 0; i < links->handlers.SlotCount() && links->alive; ++i)
        {
            if (UiEventHandlerBase* handler = links->handlers.Slot(i))
            {
                found = handler->Invoke(name, args) || found;
            }
        }
    }
    return found;
}

} // namespace

// Calls the element's own binding, then fans out whether or not that was found. Only the own
// binding can write result; children and handlers are called through the overload without one. The
// links are copied beforehand because the own call may delete this element, after which FanOut
// sees alive as false and calls nobody.
bool UiElement::Invoke(const char* name, const ArgList& args, Variant& result)
{
    std::shared_ptr<Links> links = links_;
    const bool own = Bindings().Call(this, name, args, &result);
    return FanOut(links, name, args) || own;
}

bool UiElement::Invoke(const char* name, const ArgList& args)
{
    std::shared_ptr<Links> links = links_;
    const bool own = Bindings().Call(this, name, args, nullptr);
    return FanOut(links, name, args) || own;
}

bool UiElement::Invoke(const char* name, Variant& result)
{
    // The qualified name keeps the call in this class, even where a subclass has an Invoke of its
    // own.
    return UiElement::Invoke(name, EmptyArgs(), result);
}

bool UiElement::Invoke(const char* name)
{
    return UiElement::Invoke(name, EmptyArgs());
}

// Moves the child here from whatever parent it had. A child that is already here is taken out and
// appended again, so it is never listed twice but becomes the last one.
void UiElement::AddChild(UiElement* child)
{
    if (child == nullptr || child == this)
    {
        return;
    }
    if (child->parent_ != nullptr)
    {
        child->parent_->RemoveChild(child);
    }
    links_->children.Append(child);
    child->parent_ = this;
}

void UiElement::RemoveChild(UiElement* child)
{
    if (child == nullptr)
    {
        return;
    }
    // Remove stands first so that it always runs; the second test clears a parent link that still
    // points here although the list no longer held the child. The child is not deleted and passes
    // back to the caller.
    if (links_->children.Remove(child) || child->parent_ == this)
    {
        child->parent_ = nullptr;
    }
}

// Draws the element before its children, so they appear on top of it. A hidden element hides its
// whole subtree, whatever the children's own flags say.
void UiElement::Render()
{
    if (!visible_)
    {
        return;
    }
    std::shared_ptr<Links> links = links_;
    Draw();
    UiWalkList<UiElement>::Walk walk(links->children);
    for (size_t i = 0; i < links->children.SlotCount() && links->alive; ++i)
    {
        if (UiElement* child = links->children.Slot(i))
        {
            child->Render();
        }
    }
}

// Answers true when the event was taken, which stops the callers from offering it further.
// Deletion of this element on the way also counts as taken. Mouse points arrive in the parent's
// coordinates, the same ones GetLeft and GetTop use.
bool UiElement::DispatchEvent(int code, UiEventArgs* args)
{
    if (!visible_)
    {
        return false;
    }
    const bool mouse = UiEventCode::IsMouse(code);
    if (mouse && args == nullptr)
    {
        return false; // a mouse event without a point hits nothing
    }
    // Kept across the calls below: a handler may delete this element, and then nothing
    // more of it is touched.
    std::shared_ptr<Links> links = links_;
    if (mouse)
    {
        // Hover is brought up to date before anything else, and its enter or leave event may
        // already delete the element. A point outside the rectangle goes no further, not even to
        // children that reach beyond it.
        const bool inside = UpdateHover(code, args);
        if (!links->alive)
        {
            return true;
        }
        if (!inside)
        {
            return false;
        }
    }
    {
        UiWalkList<UiElement>::Walk walk(links->children);
        for (size_t i = 0; i < links->children.SlotCount(); ++i)
        {
            UiElement* child = links->children.Slot(i);
            if (child == nullptr)
            {
                continue;
            }
            bool taken;
            if (mouse)
            {
                // Each child gets its own copy shifted into this element's coordinates: with left_
                // 100, a point at x 130 reaches the child as 30. Shifting args itself would add up
                // from one sibling to the next.
                UiEventArgs local = *args;
                local.x -= left_;
                local.y -= top_;
                taken = child->DispatchEvent(code, &local);
            }
            else
            {
                // Other events carry no point to shift, so args goes on as it is, null included.
                taken = child->DispatchEvent(code, args);
            }
            // The alive test covers a child's handler that deleted this element; the next turn of
            // the loop would otherwise read left_ and top_ from freed memory.
            if (!links->alive || taken)
            {
                return true;
            }
        }
    }
    if (OnUiEvent(code, args))
    {
        return true;
    }
    if (!links->alive)
    {
        return true;
    }
    if (navigation_ != nullptr)
    {
        return navigation_->HandleEvent(code, args);
    }
    return false;
}

// Searches depth first, starting with the element itself. When names repeat, the first match in
// child order wins, even if a later sibling holds one nearer the top.
UiElement* UiElement::FindByName(const std::string& name)
{
    if (name_ == name)
    {
        return this;
    }
    // A search calls nothing that could change the children: the slots are read as they stand.
    const UiWalkList<UiElement>& children = links_->children;
    for (size_t i = 0; i < children.SlotCount(); ++i)
    {
        UiElement* child = children.Slot(i);
        if (UiElement* found = child != nullptr ? child->FindByName(name) : nullptr)
        {
            return found;
        }
    }
    return nullptr;
}

void UiElement::AddHandler(UiEventHandlerBase* handler)
{
    if (handler != nullptr)
    {
        links_->handlers.Append(handler);
    }
}

void UiElement::RemoveHandler(UiEventHandlerBase* handler)
{
    // Events are unhooked only for a handler that was really listed here. It is not deleted; the
    // caller has it again.
    if (links_->handlers.Remove(handler))
    {
        Unhook(*events_, handler);
    }
}

// Takes ownership of the navigation and deletes the one before it; null just removes the old one.
void UiElement::SetNavigation(UiNavigation* navigation)
{
    // Without this test, setting the same object again would delete it and then keep the dangling
    // pointer.
    if (navigation == navigation_)
    {
        return;
    }
    if (navigation_ != nullptr)
    {
        if (UiSystem* ui = UiSystem::GetInstance())
        {
            // Off the update list before the delete, or the UI system would go on updating a dead
            // object.
            ui->RemoveUpdatable(navigation_);
        }
        delete navigation_;
    }
    navigation_ = navigation;
    if (navigation_ != nullptr)
    {
        // CopyTo hands in a copy of another element's navigation, so the owner is set to this
        // element and the focus cleared.
        navigation_->SetOwner(this);
        navigation_->ClearFocus();
    }
}

// Looks at every depth below the element but does not count the element itself. The argument is
// only compared, never dereferenced.
bool UiElement::ContainsDescendant(const UiElement* element) const
{
    if (element == nullptr)
    {
        return false;
    }
    const UiWalkList<UiElement>& children = links_->children;
    for (size_t i = 0; i < children.SlotCount(); ++i)
    {
        const UiElement* child = children.Slot(i);
        if (child != nullptr && (child == element || child->ContainsDescendant(element)))
        {
            return true;
        }
    }
    return false;
}

bool UiElement::HasChild(const UiElement* element) const
{
    return links_->children.Contains(element);
}

// Overwrites the state of the whole subtree: children first, then the navigation, then the
// Activate event. Each stage may delete this element, so alive is tested before members are used
// again.
void UiElement::SetActive(bool active)
{
    std::shared_ptr<Links> links = links_;
    active_ = active;
    {
        UiWalkList<UiElement>::Walk walk(links->children);
        for (size_t i = 0; i < links->children.SlotCount() && links->alive; ++i)
        {
            if (UiElement* child = links->children.Slot(i))
            {
                child->SetActive(active);
            }
        }
    }
    if (!links->alive)
    {
        return;
    }
    if (navigation_ != nullptr)
    {
        navigation_->OnActivate(active);
        if (!links->alive)
        {
            return;
        }
    }
    // The copy keeps the table alive while it is sending, even if a subscriber deletes the
    // element. Activate carries a single bool, not the sender and args pair that SendEvent passes.
    std::shared_ptr<EventTable> events = events_;
    events->SendWithArgs(UiEventName::Activate, ReusedArgs{Variant(active)});
}

// Deletes all handlers and then the whole subtree, but not the element itself. The navigation only
// leaves the update list here.
void UiElement::ReleaseTree()
{
    // Taken out one at a time, so an Uninitialize that removes others cannot make this
    // walk visit a deleted entry.
    UiEventHandlerFactory& handlerFactory = UiEventHandlerFactory::GetInstance();
    while (UiEventHandlerBase* handler = links_->handlers.Front())
    {
        links_->handlers.Remove(handler);
        // Unhooked before Uninitialize and the delete, so no event sent in between can reach a
        // handler that is going away.
        Unhook(*events_, handler);
        handlerFactory.Release(handler);
        handler->Uninitialize();
        delete handler;
    }
    UiFactory& factory = UiFactory::GetInstance();
    while (UiElement* child = links_->children.Front())
    {
        links_->children.Remove(child);
        // The parent link is cut before the child's own teardown, so nothing in there can climb
        // back into this element.
        child->parent_ = nullptr;
        factory.Release(child);
        child->ReleaseTree();
        delete child;
    }
    if (navigation_ != nullptr)
    {
        if (UiSystem* ui = UiSystem::GetInstance())
        {
            ui->RemoveUpdatable(navigation_);
        }
    }
}

bool UiElement::UpdateHover(int, UiEventArgs* args)
{
    if (args == nullptr)
    {
        return false;
    }
    // In 64 bits: a scene's rectangle spans the largest int.
    const int64_t x = args->x;
    const int64_t y = args->y;
    const int64_t left = GetLeft();
    const int64_t top = GetTop();
    // Left and top edges belong to the rectangle, right and bottom do not: left 10 with width 5
    // covers x from 10 to 14. A width or height of zero is never hit.
    const bool inside = x >= left && x - left < GetWidth() && y >= top && y - top < GetHeight();
    const bool was = hovered_;
    // Stored before the event goes out, so a nested dispatch does not send the same enter or leave
    // again. After OnUiEvent only the local is read, since the element may be gone.
    hovered_ = inside;
    if (!was && inside)
    {
        OnUiEvent(UiEventCode::MouseEnter, args);
    }
    else if (was && !inside)
    {
        OnUiEvent(UiEventCode::MouseLeave, args);
    }
    return inside;
}

// Adds up the tops along the parent chain, as each one is relative to its parent: 5 inside 20
// inside 100 gives 125.
int UiElement::GetAbsoluteTop() const
{
    int top = GetTop();
    for (const UiElement* up = parent_; up != nullptr; up = up->parent_)
    {
        top += up->GetTop();
    }
    return top;
}

int UiElement::GetAbsoluteLeft() const
{
    int left = GetLeft();
    for (const UiElement* up = parent_; up != nullptr; up = up->parent_)
    {
        left += up->GetLeft();
    }
    return left;
}

// Climbs to the nearest element with this kind of colour set. If none has it, the root's unset
// colour comes back, so callers still need to check IsSet.
UiColor UiElement::GetInheritedColor(UiColorKind kind) const
{
    const UiElement* element = this;
    for (;;)
    {
        const UiColor& color = element->GetColor(kind);
        if (color.IsSet() || element->parent_ == nullptr)
        {
            return color;
        }
        element = element->parent_;
    }
}

const UiColor& UiElement::GetColor(UiColorKind kind) const
{
    const int index = static_cast<int>(kind);
    // A kind out of range reads the plain Color slot, whereas SetColor ignores such a kind.
    return colors_[index >= 0 && index < 4 ? index : 0];
}

void UiElement::SetColor(UiColorKind kind, const UiColor& color)
{
    const int index = static_cast<int>(kind);
    if (index >= 0 && index < 4)
    {
        colors_[index] = color;
    }
}

// Subscribers get the sender and args as untyped pointers. They must not keep args: for a child's
// mouse event it points to a local copy in DispatchEvent.
void UiElement::SendEvent(const char* name, UiEventArgs* args)
{
    std::shared_ptr<EventTable> events = events_;
    events->SendWithArgs(name,
                         ReusedArgs{Variant(static_cast<const void*>(this)), Variant(static_cast<const void*>(args))});
}

bool UiElement::SendWindowFamilyEvent(int code, UiEventArgs* args)
{
    switch (code)
    {
    case UiEventCode::MouseDown:
        SendEvent(UiEventName::MouseDown, args);
        break;
    case UiEventCode::MouseUp:
        SendEvent(UiEventName::MouseUp, args);
        break;
    case UiEventCode::MouseEnter:
        SendEvent(UiEventName::MouseEnter, args);
        break;
    case UiEventCode::MouseLeave:
        SendEvent(UiEventName::MouseLeave, args);
        break;
    case UiEventCode::KeyDown:
        SendEvent(UiEventName::KeyDown, args);
        break;
    default:
        break;
    }
    // False even after an event was sent: telling the handlers does not count as taking the event.
    return false;
}

// Copies the element's values and subtree into clone, adding to whatever children and handlers it
// already has. The parent and the hover state are not carried over.
void UiElement::CopyTo(UiElement* clone) const
{
    if (clone == nullptr || clone == this)
    {
        return;
    }
    clone->SetName(name_);
    clone->SetTop(GetTop());
    clone->SetLeft(GetLeft());
    clone->SetWidth(GetWidth());
    clone->SetHeight(GetHeight());
    clone->SetText(text_);
    clone->visible_ = visible_;
    // Written directly rather than through SetActive, so copying sends no Activate event.
    clone->active_ = active_;
    for (int i = 0; i < 4; ++i)
    {
        clone->colors_[i] = colors_[i];
    }
    for (UiElement* child : links_->children.Items())
    {
        if (UiElement* copy = child->Clone())
        {
            clone->AddChild(copy);
        }
    }
    for (UiEventHandlerBase* handler : links_->handlers.Items())
    {
        if (UiEventHandlerBase* copy = handler->Clone())
        {
            // Children were copied before this, so Initialize meets a clone that already has its
            // subtree.
            copy->Initialize(clone);
            clone->AddHandler(copy);
        }
    }
    if (navigation_ != nullptr)
    {
        clone->SetNavigation(new UiNavigation(*navigation_));
    }
}

// Reads only the fields that are present; for an absent one the element keeps its value. Each
// successful Enter needs its Leave, or the following fields would be looked up inside the wrong
// record.
void UiElement::ReadCommonAttributes(SerializerBase* serializer)
{
    if (serializer == nullptr || !serializer->IsReading())
    {
        return;
    }
    SerializeField(serializer, "name", name_);
    int value = 0;
    if (serializer->Enter("top"))
    {
        // Starts from the present value, which therefore stands if SerializeInt leaves it alone.
        // The same goes for left, width and height.
        value = GetTop();
        serializer->SerializeInt(value);
        serializer->Leave();
        SetTop(ClampExtent(value));
    }
    if (serializer->Enter("left"))
    {
        value = GetLeft();
        serializer->SerializeInt(value);
        serializer->Leave();
        SetLeft(ClampExtent(value));
    }
    if (serializer->Enter("width"))
    {
        value = GetWidth();
        serializer->SerializeInt(value);
        serializer->Leave();
        SetWidth(ClampExtent(value));
    }
    if (serializer->Enter("height"))
    {
        value = GetHeight();
        serializer->SerializeInt(value);
        serializer->Leave();
        SetHeight(ClampExtent(value));
    }
    if (serializer->Enter("text"))
    {
        std::string text = text_;
        serializer->SerializeString(text);
        serializer->Leave();
        SetText(text);
    }
    if (serializer->Enter("visible"))
    {
        SerializeBool(serializer, visible_);
        serializer->Leave();
    }
    ReadUiColorField(serializer, "color", colors_[static_cast<int>(UiColorKind::Color)]);
    ReadUiColorField(serializer, "hover-color", colors_[static_cast<int>(UiColorKind::Hover)]);
    ReadUiColorField(serializer, "active-color", colors_[static_cast<int>(UiColorKind::Active)]);
    ReadUiColorField(serializer, "bg-color", colors_[static_cast<int>(UiColorKind::Background)]);
    if (serializer->Enter("navigator"))
    {
        UiNavigation* navigation = new UiNavigation(this);
        navigation->Serialize(serializer);
        serializer->Leave();
        // Replaces and deletes any navigation the element had before.
        SetNavigation(navigation);
    }
}

void UiElement::ReadHandlers(SerializerBase* serializer)
{
    if (serializer == nullptr || !serializer->IsReading() || !serializer->Enter("handlers"))
    {
        return;
    }
    if (serializer->Enter("handler"))
    {
        UiEventHandlerFactory& factory = UiEventHandlerFactory::GetInstance();
        std::string type;
        do
        {
            SerializeField(serializer, "type", type);
            // An unknown kind (or no kind yet) is skipped: the scene loads without it.
            if (UiEventHandlerBase* handler = factory.Create(type))
            {
                handler->Serialize(serializer);
                AddHandler(handler);
            }
        } while (serializer->Next());
        serializer->Leave();
    }
    // Closes "handlers", while the Leave above closed "handler"; an empty list needs only this
    // one.
    serializer->Leave();
}

void UiElement::ReadElements(SerializerBase* serializer)
{
    if (serializer == nullptr || !serializer->IsReading() || !serializer->Enter("elements"))
    {
        return;
    }
    if (serializer->Enter("element"))
    {
        UiFactory& factory = UiFactory::GetInstance();
        std::string type;
        do
        {
            SerializeField(serializer, "type", type);
            if (UiElement* element = factory.Create(type, true))
            {
                // The element reads its own record before it is attached. When the factory gives
                // none for the type, the record is skipped with everything nested in it.
                element->Serialize(serializer);
                AddChild(element);
            }
        } while (serializer->Next());
        serializer->Leave();
    }
    serializer->Leave();
}

} // namespace Tamrik
