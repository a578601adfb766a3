#pragma once

#include "engine/core/ClassBindings.h"
#include "engine/core/EventTable.h"
#include "engine/core/Numbers.h"
#include "engine/ui/UiColor.h"
#include "engine/ui/UiEventArgs.h"
#include "engine/ui/UiWalkList.h"

#include <memory>
#include <string>
#include <vector>

namespace Tamrik
{

class SerializerBase;
class UiEventHandlerBase;
class UiNavigation;

// The abstract base of everything a UI scene is made of. An element is a tree node: it
// owns its children and its handlers (both released by ReleaseTree), has a rectangle
// relative to its parent in content pixels (right and bottom edges outside), four
// optional colours inherited from ancestors when unset, an opacity, visibility and
// activation, an optional keyboard/pad navigation, and its own event table on which it
// announces what happens to it ("OnUiMouseDown", "OnUiActivate", ...).
//
// Element classes derive through UiBaseProvider<T, UiElement> (engine/ui/UiFactory.h)
// and are made by the element factory under their class name.
//
// The navigation (UiNavigation, engine/ui/handlers/UiNavigation.h, an IUiUpdatable) is
// used here through: UiNavigation(UiElement* owner) to read one ("navigator"), its copy
// constructor for a clone, SetOwner(UiElement*), ClearFocus(), Serialize(SerializerBase*),
// OnActivate(bool) and HandleEvent(int code, UiEventArgs* args).
//
// Walks over children and handlers (dispatch, activation, drawing, calls by name) stay
// correct when a handler adds or removes children or handlers during the walk, and stop
// safely when the element itself is deleted by something it called.
class UiElement : public IInvocable
{
    TAMRIK_DECLARE_BINDINGS(UiElement)

public:
    // No window is larger than this a side: a position or size read from a file is kept
    // within it either way, which also keeps sums of a few of them in range.
    static constexpr int kMaxExtent = 32767;
    static int ClampExtent(long long value) { return ClampToInt(value, -kMaxExtent, kMaxExtent); }

    UiElement();
    // Deletes only the event table and the navigation: children and handlers are
    // released by ReleaseTree, or by the factories at exit.
    ~UiElement() override;

    // Runs once when the element factory creates the element with initialize set.
    virtual void Initialize() {}
    // Empty in every element class.
    virtual void Hook() {}

    // Reparents: a child that has a parent leaves it first.
    virtual void AddChild(UiElement* child);
    // Every occurrence leaves the list; the child is not deleted.
    virtual void RemoveChild(UiElement* child);

    // Draws the element itself.
    virtual void Draw() = 0;
    // When visible: Draw, then each child's Render.
    virtual void Render();

    // The element's own reaction to one UI event; args may be null (Activate).
    virtual bool OnUiEvent(int code, UiEventArgs* args) = 0;
    // Children first (hit-tested for mouse codes), then OnUiEvent, then the navigation.
    // Mouse coordinates in args are in this element's parent's coordinates.
    virtual bool DispatchEvent(int code, UiEventArgs* args);

    // A new element of the same class with the same state (see CopyTo).
    virtual UiElement* Clone() const = 0;

    // This element when its name matches, else the first match depth first; null.
    virtual UiElement* FindByName(const std::string& name);
    virtual void AddHandler(UiEventHandlerBase* handler);
    // Deletes the previous navigation, takes the new one, becomes its owner and clears
    // its focus.
    virtual void SetNavigation(UiNavigation* navigation);
    virtual bool ContainsDescendant(const UiElement* element) const;
    virtual bool HasChild(const UiElement* element) const;
    virtual void SetText(const std::string& text) { text_ = text; }
    // Room for texts up to that long, so that changing to them later allocates nothing.
    void ReserveText(size_t length) { text_.reserve(length); }

    virtual int GetTop() const { return top_; }
    virtual void SetTop(int top) { top_ = top; }
    virtual int GetLeft() const { return left_; }
    virtual void SetLeft(int left) { left_ = left; }
    virtual int GetWidth() const { return width_; }
    virtual void SetWidth(int width) { width_ = width; }
    virtual int GetHeight() const { return height_; }
    virtual void SetHeight(int height) { height_ = height; }
    virtual int GetRight() const { return GetLeft() + GetWidth(); }
    virtual void SetRight(int right) { SetWidth(right - GetLeft()); }
    virtual int GetBottom() const { return GetTop() + GetHeight(); }
    virtual void SetBottom(int bottom) { SetHeight(bottom - GetTop()); }

    // Stores the flag, then children, then the navigation, then "OnUiActivate"(active).
    virtual void SetActive(bool active);

    // Reads the element from a scene file (readers only).
    virtual void Serialize(SerializerBase* serializer) = 0;

    // Releases and deletes the handlers, then the children (each taken out of its
    // factory's created set first); takes the navigation out of the UI updatables.
    virtual void ReleaseTree();

    // Hit test against the rectangle; updates the hovered flag and sends MouseEnter (4)
    // or MouseLeave (5) to OnUiEvent on a change. Answers whether the point is inside.
    virtual bool UpdateHover(int code, UiEventArgs* args);

    // The rectangle's top (left) plus that of every ancestor.
    int GetAbsoluteTop() const;
    int GetAbsoluteLeft() const;
    // The first set colour of that kind from here up to the root; the root's own (unset,
    // transparent black) when none is set.
    UiColor GetInheritedColor(UiColorKind kind) const;

    const UiColor& GetColor(UiColorKind kind) const;
    void SetColor(UiColorKind kind, const UiColor& color);

    UiElement* GetParent() const { return parent_; }
    // Live children and handlers, in order (copies).
    std::vector<UiElement*> GetChildren() const { return links_->children.Items(); }
    size_t GetChildCount() const { return links_->children.Count(); }
    std::vector<UiEventHandlerBase*> GetHandlers() const { return links_->handlers.Items(); }
    // Takes a handler out of the list (and off this element's own events) without
    // deleting it.
    void RemoveHandler(UiEventHandlerBase* handler);

    const std::string& GetText() const { return text_; }
    const std::string& GetName() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    bool IsVisible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    bool IsHovered() const { return hovered_; }
    bool IsActive() const { return active_; }
    float GetOpacity() const { return opacity_; }
    void SetOpacity(float opacity) { opacity_ = opacity; }
    UiNavigation* GetNavigation() const { return navigation_; }
    EventTable& GetEvents() { return *events_; }

    // Sends name with (Pointer this, Pointer args) on the element's event table.
    void SendEvent(const char* name, UiEventArgs* args);
    // The window-family reaction: "OnUiMouseDown" for 0, "OnUiMouseUp" 1, "OnUiMouseEnter"
    // 4, "OnUiMouseLeave" 5, "OnUiKeyDown" 6, each with (this, args); nothing otherwise.
    // Answers false, as the window family does.
    bool SendWindowFamilyEvent(int code, UiEventArgs* args);

    // Copies the common state into a fresh element of the same class: name, rectangle,
    // text (through SetText), visible and active flags, colours; clones of the children;
    // initialised clones of the handlers; a copy of the navigation. The hovered flag, the
    // opacity and the event table are not copied.
    void CopyTo(UiElement* clone) const;

    // The common part of every Serialize: "name", "top", "left", "width", "height",
    // "text", "visible", the four colours and "navigator", each only when present.
    void ReadCommonAttributes(SerializerBase* serializer);
    // "handlers" > "handler"...: each made through the handler factory by its "type"
    // (carried over from the entry before when absent), serialised, added. Entries whose
    // type has no builder are skipped.
    void ReadHandlers(SerializerBase* serializer);
    // "elements" > "element"...: each made with UiFactory::Create(type, true), serialised
    // and added as a child. Entries whose type has no builder are skipped.
    void ReadElements(SerializerBase* serializer);

    // The list storage outlives the element for as long as a walk holds it, so a walk
    // that deleted its own element can see that and stop.
    struct Links
    {
        UiWalkList<UiElement> children;
        UiWalkList<UiEventHandlerBase> handlers;
        bool alive = true;
    };

protected:
    UiElement(const UiElement&) = delete;
    UiElement& operator=(const UiElement&) = delete;

    std::shared_ptr<Links> links_;

    UiElement* parent_ = nullptr;
    std::string text_;
    int top_ = 0;
    int left_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool hovered_ = false;
    // Shared so that a send outlives an element its handlers delete.
    std::shared_ptr<EventTable> events_;
    bool visible_ = true;
    std::string name_;
    bool active_ = false;
    UiNavigation* navigation_ = nullptr;
    UiColor colors_[4];
    float opacity_ = 1.0f;
};

} // namespace Tamrik
