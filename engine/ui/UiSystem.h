#pragma once

#include "engine/core/ISystem.h"
#include "engine/ui/UiEventArgs.h"
#include "engine/ui/UiWalkList.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tamrik
{

class Animation;
class IUiUpdatable;
class TimerQueue;
class UiElement;
class XmlConfig;

// The mouse cursor: content position (off the picture at start), its animation and time.
struct UiCursor
{
    float x = -100.0f;
    float y = -100.0f;
    Animation* animation = nullptr;
    float time = 0.0f;
    bool shown = false;
    bool leftReleased = true;
    bool middleReleased = true;
    bool rightReleased = true;
};

// The keys of "UiSystem.cfg" the UI cannot start without. The program hands over the ones
// it ships with (SetShippedSettings): a file that is missing, does not load, lacks a key,
// or names a first scene or a cursor that the res tree does not hold takes these for what
// it cannot give, and says so in one line on stderr.
struct UiSettings
{
    std::string mouseCursor;
    std::string initialScene;
    bool visible = false;
    bool mouseVisible = true;
    bool mouseLinkedToUi = false;
    bool enableHotKey = false;
    std::string sounds[2];
};

// Runs the user interface: a stack of scenes drawn bottom to top over the world on
// "OnSceneComplete", input turned into UI events for the top scene (or the element
// holding the mouse capture), per-frame updatables, the UI timers ("OnUiTimerExpired")
// and the scene requests, applied once per frame by Update. Registered after the logic
// system. The stack only orders the scenes: the element factory makes and destroys them.
//
// A call by name looks in the "UiSystem" table first; when the name is not there it is
// repeated on every stacked scene, bottom up.
class UiSystem : public ISystem
{
    TAMRIK_DECLARE_BINDINGS(UiSystem)

public:
    static constexpr TypeId kTypeId = MakeTypeId("UiSy");
    static constexpr KeyCode kHotKey = kKeyF10;
    static constexpr int kClickSound = 0;
    static constexpr int kHoverSound = 1;
    // The UI sounds until "UiSystem.cfg" names others.
    static const char* const kDefaultClickSound;
    static const char* const kDefaultHoverSound;

    UiSystem();
    ~UiSystem() override;

    // The one instance from construction to destruction, or null.
    static UiSystem* GetInstance();

    // ISystem
    void Initialize(EngineCore* core) override;
    // Reads "UiSystem.cfg" from the resource manager (pushes "initial-scene" at once).
    void LoadConfig() override;
    void Shutdown() override;
    void Update(float dt) override;
    TypeId GetTypeId() const override { return kTypeId; }
    std::string GetName() const override { return "UI"; }

    // Takes the keys of a "UiSystem.cfg" document (what LoadConfig does with the one the
    // resource manager holds when no shipped settings were given).
    void ApplyConfig(const XmlConfig& config);
    // From now on LoadConfig falls back on these where the file cannot start the UI.
    void SetShippedSettings(const UiSettings& settings);

    // Bound handlers, subscribed on the core's main event table.
    void OnSceneComplete();
    void OnMouseMovement(int x, int y);
    void OnResize(int width, int height);
    void OnPreResize();
    void OnKeyEvent(unsigned key, int state);
    void OnMouseFocus(int gained);

    // Scene requests, applied by the next Update in this order: goto, push, push element,
    // pops, replace. A named request set twice keeps the last value; an empty name is
    // none. Element pushes queue up instead: every element asked for is pushed, in the
    // order asked, so none is left unshown (each was built, and paused the game, for it).
    void RequestGoto(const std::string& scene) { gotoRequest_ = scene; }
    void RequestPush(const std::string& scene) { pushRequest_ = scene; }
    void RequestPushElement(UiElement* element);
    // Pops are counted: two requests pop two scenes, for callers that mean it.
    void RequestPop() { ++popCount_; }
    // The stacked scene that holds element asks to close. It closes once, however many of
    // its handlers ask before the update (Escape and Return in one frame), together with
    // the scenes stacked on it by then; a scene that has left the stack by then (a goto
    // cleared it) is not asked for again. Applied with the pops, after them. For an
    // element of no stacked scene this is RequestPop.
    void RequestClose(const UiElement* element);
    void RequestReplaceTop(const std::string& scene) { replaceRequest_ = scene; }
    const std::string& GetGotoRequest() const { return gotoRequest_; }
    const std::string& GetPushRequest() const { return pushRequest_; }
    const std::string& GetReplaceRequest() const { return replaceRequest_; }
    // The pops asked for and the scenes asked to close.
    int GetPopCount() const { return popCount_ + static_cast<int>(closes_.size()); }
    bool IsCloseRequested(const UiElement* scene) const;
    size_t GetPushElementRequestCount() const { return pushElementRequests_.Count(); }

    // Immediate stack operations.
    // Deactivates the current top, appends the element, activates it.
    void PushScene(UiElement* scene);
    // Deactivates and destroys the top (through the element factory); then activates the
    // new top when reactivate is set.
    void PopScene(bool reactivate);
    // Deactivates and destroys every scene, top first; none is reactivated.
    void ClearScenes();
    // Bottom first; the last is the top.
    std::vector<UiElement*> GetScenes() const { return scenes_.Items(); }
    size_t GetSceneCount() const { return scenes_.Count(); }
    UiElement* GetTopScene() const { return scenes_.Back(); }

    // An element being deleted leaves the stack, the capture and the push requests (it is
    // not destroyed again).
    void Forget(const UiElement* element);

    // Sends a UI event the way input is sent: dropped when the UI is hidden, mouse codes
    // (0 to 5) when the mouse is hidden, codes 0 to 7 when input is off; to the capture
    // element's OnUiEvent (mouse coordinates made relative to it), else to the top
    // scene's DispatchEvent. Navigation and the buttons send focus, activation and the
    // catch-up mouse move through here. Answers the receiver's answer.
    bool DispatchEvent(int code, UiEventArgs* args);

    // Non-owning; no duplicate test. Removal takes out every occurrence and is safe
    // during the update walk.
    void AddUpdatable(IUiUpdatable* updatable) { updatables_.Append(updatable); }
    void RemoveUpdatable(IUiUpdatable* updatable) { updatables_.Remove(updatable); }
    bool HasUpdatable(const IUiUpdatable* updatable) const { return updatables_.Contains(updatable); }

    // UI timers: target gets "OnUiTimerExpired"(id) once delay seconds of visible UI time
    // have passed. Ids come from the core's counter.
    int AddTimer(float delay, IInvocable* target);
    void CancelTimer(int id);
    void CancelAllTimers();
    // Cancels every timer addressed to target (a handler that dies calls this).
    void CancelTimersOf(const IInvocable* target);
    size_t GetPendingTimerCount() const { return timerTargets_.size(); }

    bool IsVisible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    bool IsMouseVisible() const { return mouseVisible_; }
    void SetMouseVisible(bool visible) { mouseVisible_ = visible; }
    bool IsMouseInput() const { return mouseInput_; }
    bool IsInputEnabled() const { return inputEnabled_; }
    void SetInputEnabled(bool enabled) { inputEnabled_ = enabled; }
    bool IsMouseLinkedToUi() const { return mouseLinkedToUi_; }
    bool IsHotKeyEnabled() const { return enableHotKey_; }
    UiElement* GetCapture() const { return capture_; }
    void SetCapture(UiElement* element) { capture_ = element; }
    const UiCursor& GetCursor() const { return cursor_; }
    const std::string& GetInitialScene() const { return initialScene_; }

    // The click (0) and hover (1) sound names; "" for any other index.
    const std::string& GetSound(int index) const;
    void SetSound(int index, const std::string& name);

private:
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // Receives every expiry and hands it to the timer's live target.
    class TimerRelay : public IInvocable
    {
    public:
        explicit TimerRelay(UiSystem& owner) : owner_(owner) {}
        bool Invoke(const char* name, const ArgList& args, Variant& result) override;
        bool Invoke(const char* name, const ArgList& args) override;
        bool Invoke(const char* name, Variant& result) override;
        bool Invoke(const char* name) override;

    private:
        UiSystem& owner_;
    };

    void Subscribe(bool on);
    void DrawCursor();
    // Fan-out of an unbound call to the scenes; answers whether any found it.
    bool InvokeOnScenes(const char* name, const ArgList& args, Variant* result);
    // Drops the capture, the element pushes and the close request that lie in a scene
    // leaving the stack.
    void ForgetWithin(const UiElement* scene);
    void ForgetClose(const UiElement* scene);
    void ApplyCloses();
    // The keys of config (may be null) in their order; with shipped, what config cannot
    // give comes from it, and the keys so taken are added to fallen.
    void ApplySettings(const XmlConfig* config, const UiSettings* shipped, std::vector<std::string>& fallen);
    // Whether the scene can be shown: its file was found and loaded, and it has an element
    // or (but for the first scene) a handler; why, when not.
    static bool CanShow(const std::string& scene, bool first, std::string& why);
    // Names the scene's file (its leaf name when it is missing) once, with why and what
    // follows.
    static bool Refuse(const std::string& scene, const std::string& why, const char* outcome);
    // With the shipped settings, a requested scene that cannot be shown is named and not
    // applied; without them every request goes through.
    bool Showable(const std::string& scene);

    bool visible_ = false;
    bool mouseVisible_ = true;
    bool mouseInput_ = true;
    UiWalkList<UiElement> scenes_;
    UiCursor cursor_;
    UiElement* capture_ = nullptr;
    UiWalkList<IUiUpdatable> updatables_;
    std::unique_ptr<TimerQueue> timers_;
    std::string gotoRequest_;
    std::string pushRequest_;
    std::string initialScene_;
    int popCount_ = 0;
    bool mouseLinkedToUi_ = false;
    std::string replaceRequest_;
    bool enableHotKey_ = false;
    std::string sounds_[2] = {kDefaultClickSound, kDefaultHoverSound};
    bool inputEnabled_ = true;
    UiWalkList<UiElement> pushElementRequests_;
    // Stacked scenes asked to close, in the order asked, and the ones being closed now.
    std::vector<const UiElement*> closes_;
    std::vector<const UiElement*> closing_;

    TimerRelay relay_;
    std::map<int, IInvocable*> timerTargets_;
    int localIds_ = 0; // ids when there is no core
    bool subscribed_ = false;
    std::unique_ptr<UiSettings> shipped_;
};

} // namespace Tamrik
