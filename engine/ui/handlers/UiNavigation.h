#pragma once

#include "engine/core/KeyCode.h"
#include "engine/ui/IUiUpdatable.h"

#include <memory>
#include <string>
#include <vector>

namespace Tamrik
{

class SerializerBase;
class UiElement;
struct UiEventArgs;

// Which element the focus moves to from an element in one direction.
struct UiNavConnection
{
    enum Direction : int
    {
        Up = 0,
        Down = 1,
        Left = 2,
        Right = 3,
    };

    std::string from;
    std::string to;
    int direction = Right;
};

// Drives a scene or window without the mouse: arrow keys, the D-pad and both sticks move
// a focus along named connections; Return, 'x', 'z' and pad A activate the focused
// element. It draws nothing: focus changes (code 8) and activation (code 9) go out as UI
// events through the UI system, and the focusable elements react to them. Owned by the
// element it is attached to ("navigator" in a scene file).
class UiNavigation : public IUiUpdatable
{
public:
    // The pause of every Update, in milliseconds.
    static constexpr unsigned kUpdatePauseMs = 10;

    // The direction a key moves the focus in, or -1 when it is no direction key.
    static int DirectionOfKey(KeyCode key);
    static bool IsActivateKey(KeyCode key);

    // What Update pauses the thread with; null restores the platform's Sleep. Tests
    // pass a recorder so frames cost no wall time.
    typedef void (*SleepFunction)(unsigned ms);
    static void SetSleepFunction(SleepFunction sleep);

    explicit UiNavigation(UiElement* owner = nullptr);
    // For a clone: the same default focus and connections, set to join the UI
    // updatables at its first activation. The clone's SetNavigation sets owner and focus.
    UiNavigation(const UiNavigation& source);
    UiNavigation& operator=(const UiNavigation&) = delete;
    // Leaves the UI updatables, so a navigation deleted without ReleaseTree is never
    // updated again.
    ~UiNavigation() override;

    // Reads "default-focus" and "connections" from the "navigator" element the
    // serializer stands on (readers only).
    void Serialize(SerializerBase* serializer);

    // From the owner's SetActive: on activation the focus (the default one when there is
    // none yet) is announced; on deactivation its loss is, and the focus is kept.
    void OnActivate(bool active);
    // From the owner's DispatchEvent, last: direction and activate keys, and focus
    // announcements that name a descendant. Always false, so events travel on.
    bool HandleEvent(int code, UiEventArgs* args);

    // The first connection from that element in that direction, or null.
    const UiNavConnection* FindConnection(const std::string& from, int direction) const;

    // Pauses the thread for 10 ms; nothing else.
    void Update(float dt) override;

    void SetOwner(UiElement* owner) { owner_ = owner; }
    UiElement* GetOwner() const { return owner_; }
    // The focused element, when it is still the owner or in the owner's tree.
    UiElement* GetFocus();
    void SetFocus(UiElement* focus) { focus_ = focus; }
    void ClearFocus() { focus_ = nullptr; }
    const std::string& GetDefaultFocus() const { return defaultFocus_; }
    void SetDefaultFocus(const std::string& name) { defaultFocus_ = name; }
    const std::vector<UiNavConnection>& GetConnections() const { return connections_; }
    void AddConnection(const UiNavConnection& connection) { connections_.push_back(connection); }
    bool IsRegisterPending() const { return registerPending_; }

private:
    // Code 8 or 9 through the UI system (dropped while the UI is hidden).
    static void Send(int code, UiEventArgs* args);
    void SendFocus(bool on, UiElement* target);

    UiElement* owner_ = nullptr;
    std::string defaultFocus_;
    std::vector<UiNavConnection> connections_;
    UiElement* focus_ = nullptr;
    bool registerPending_ = false;
    // Cleared by the destructor: a send whose handlers delete the owner (and with it
    // this navigation) must not touch the navigation afterwards.
    std::shared_ptr<bool> alive_;
};

} // namespace Tamrik
