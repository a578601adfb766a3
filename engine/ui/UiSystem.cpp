/*
 * Keeps a stack of scenes and carries input, frame time and drawing through it. Core events arrive
 * by name, turn into UI event codes and go to the capturing element or else to the top scene,
 * while scene changes asked for by handlers are stored as requests until Update applies them. A
 * scene popped or cleared is first purged from the capture, the queued pushes and the close lists,
 * since all of these hold bare pointers. Settings come key by key from the configuration, with
 * shipped values behind them if they were handed over before LoadConfig runs.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/AssetNames.h"
#include "engine/core/CoreEvents.h"
#include "engine/core/EngineCore.h"
#include "engine/core/Numbers.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/TimerQueue.h"
#include "engine/core/Vector3.h"
#include "engine/core/Window.h"
#include "engine/core/XmlConfig.h"
#include "engine/platform/RefusedFile.h"
#include "engine/ui/IUiUpdatable.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiScene.h"
#include "engine/world/render/Animation.h"
#include "engine/world/render/Graphics.h"
#include "engine/world/render/RenderResources.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <strings.h>

namespace Tamrik
{

namespace
{

// Follows the newest instance: each constructor overwrites it, and a destructor clears it only
// while it still points at the object being destroyed.
UiSystem* g_instance = nullptr;

const char* const kConfigName = RequireFile("UiSystem.cfg");

// Must stay in step with RegisterBindings: an event listed here without a binding there would,
// when invoked by name, be passed on to the stacked scenes instead.
const char* const kEvents[] = {Events::kOnSceneComplete, Events::kOnMouseMovement, Events::kOnResize,
                               Events::kOnPreResize,     Events::kOnKeyEvent,      Events::kOnMouseFocus};

// The root counts as within itself, and a null on either side gives false, so an unset capture
// matches no scene.
bool IsWithin(const UiElement* root, const UiElement* element)
{
    return element != nullptr && root != nullptr && (root == element || root->ContainsDescendant(element));
}

} // namespace

const char* const UiSystem::kDefaultClickSound = RequireSound("click.xm");
const char* const UiSystem::kDefaultHoverSound = RequireSound("hover.xm");

TAMRIK_DEFINE_BINDING_TABLE(UiSystem)
TAMRIK_DEFINE_OWN_INVOKE(UiSystem)

void UiSystem::RegisterBindings(ClassBindings& table)
{
    table.Bind<UiSystem>(Events::kOnSceneComplete, &UiSystem::OnSceneComplete);
    table.Bind<UiSystem>(Events::kOnMouseMovement, &UiSystem::OnMouseMovement);
    table.Bind<UiSystem>(Events::kOnResize, &UiSystem::OnResize);
    table.Bind<UiSystem>(Events::kOnPreResize, &UiSystem::OnPreResize);
    table.Bind<UiSystem>(Events::kOnKeyEvent, &UiSystem::OnKeyEvent);
    table.Bind<UiSystem>(Events::kOnMouseFocus, &UiSystem::OnMouseFocus);
}

UiSystem::UiSystem() : relay_(*this)
{
    g_instance = this;
    // Asking to close, or stacking a notice, allocates nothing in play.
    closes_.reserve(8);
    closing_.reserve(8);
    scenes_.Reserve(16);
    pushElementRequests_.Reserve(8);
    timers_.reset(new TimerQueue(
        [this]()
        {
            // The core is looked up on every call, not once, so a queue built before there is a
            // core still takes its ids from the core as soon as one exists.
            if (core_ != nullptr)
            {
                return core_->NextId();
            }
            if (EngineCore* core = EngineCore::GetInstance())
            {
                return core->NextId();
            }
            // Incremented before use, so the first local id is 1 and 0 stays free as AddTimer's
            // answer for a null target.
            return ++localIds_;
        },
        UiEventName::TimerExpired));
}

UiSystem::~UiSystem()
{
    // core_ may point at a core that is already gone; its event table is touched only while the
    // live core is still the one subscribed to.
    if (subscribed_ && core_ != nullptr && EngineCore::GetInstance() == core_)
    {
        Subscribe(false);
    }
    timerTargets_.clear();
    timers_.reset();
    if (g_instance == this)
    {
        g_instance = nullptr;
    }
}

UiSystem* UiSystem::GetInstance()
{
    return g_instance;
}

bool UiSystem::Invoke(const char* name, const ArgList& args, Variant& result)
{
    if (Bindings().Call(this, name, args, &result))
    {
        return true;
    }
    return InvokeOnScenes(name, args, &result);
}

bool UiSystem::Invoke(const char* name, const ArgList& args)
{
    if (Bindings().Call(this, name, args, nullptr))
    {
        return true;
    }
    return InvokeOnScenes(name, args, nullptr);
}

bool UiSystem::Invoke(const char* name, Variant& result)
{
    return UiSystem::Invoke(name, EmptyArgs(), result);
}

bool UiSystem::Invoke(const char* name)
{
    return UiSystem::Invoke(name, EmptyArgs());
}

// Every scene is called, even after one has answered. All share the same result, so a scene higher
// in the stack can overwrite what a lower one wrote.
bool UiSystem::InvokeOnScenes(const char* name, const ArgList& args, Variant* result)
{
    bool found = false;
    UiWalkList<UiElement>::Walk walk(scenes_);
    for (size_t i = 0; i < scenes_.SlotCount(); ++i)
    {
        // A called scene may change the stack during the walk; a slot whose entry was removed
        // reads as null and is skipped.
        if (UiElement* scene = scenes_.Slot(i))
        {
            const bool hit =
                result != nullptr ? scene->Invoke(name, args, *result) : scene->Invoke(name, args);
            found = hit || found;
        }
    }
    return found;
}

// Does nothing when the wanted state already holds, so a repeated Initialize does not subscribe
// twice and the destructor does not unsubscribe again after Shutdown.
void UiSystem::Subscribe(bool on)
{
    if (core_ == nullptr || subscribed_ == on)
    {
        return;
    }
    EventTable& events = core_->GetEvents();
    for (const char* name : kEvents)
    {
        if (on)
        {
            events.Subscribe(name, this);
        }
        else
        {
            events.Unsubscribe(name, this);
        }
    }
    subscribed_ = on;
}

void UiSystem::Initialize(EngineCore* core)
{
    // The base class receives the core first, because Subscribe returns without effect while core_
    // is null.
    ISystem::Initialize(core);
    Subscribe(true);
}

void UiSystem::LoadConfig()
{
    ResourceManager* resources = ResourceManager::GetInstance();
    if (resources == nullptr)
    {
        return;
    }
    XmlConfig* config = resources->GetConfig(kConfigName);
    // Without shipped settings the document is applied as it stands and nothing is reported; the
    // fallback and the messages below belong to the other mode.
    if (!shipped_)
    {
        if (config != nullptr)
        {
            ApplyConfig(*config);
        }
        return;
    }
    // The resource manager keeps a document that did not load, without a root.
    if (config != nullptr && config->GetRoot() == nullptr)
    {
        config = nullptr;
    }
    std::vector<std::string> fallen;
    ApplySettings(config, shipped_.get(), fallen);
    const std::string path = FindFile(kConfigName);
    std::string line = "brellomar: " + (path.empty() ? std::string(kConfigName) : path) + ": ";
    // Tested after ApplySettings, which sets visible_. A failed start-up has already been reported
    // with its own reason, so this hint is left out then.
    if (!visible_ && (core_ == nullptr || !core_->HasStartUpFailed()))
    {
        // Asked for in so many words, but a player sees a black window and must learn why.
        std::fprintf(stderr, "%s\"visible\" is false: the menus stay hidden%s\n", line.c_str(),
                     enableHotKey_ ? " until F10 shows them"
                                   : "; without \"enable-hotkey\" nothing shows them");
    }
    if (fallen.empty())
    {
        return;
    }
    // One line, so that a player who sees no menu can learn why.
    if (config == nullptr)
    {
        line += path.empty() ? "missing" : "does not load";
        line += "; the UI starts with the settings it ships with";
    }
    else
    {
        line += "no usable";
        // With "visible" and "initial-scene" fallen, the loop yields: no usable "visible",
        // "initial-scene". The names stand in the order in which ApplySettings reads the keys.
        for (size_t i = 0; i < fallen.size(); ++i)
        {
            line += (i == 0 ? " \"" : ", \"") + fallen[i] + "\"";
        }
        line += "; the UI takes the one it ships with for each";
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

void UiSystem::SetShippedSettings(const UiSettings& settings)
{
    shipped_.reset(new UiSettings(settings));
}

void UiSystem::ApplyConfig(const XmlConfig& config)
{
    // Stays empty and is dropped: ApplySettings adds names only when it is given shipped settings.
    std::vector<std::string> fallen;
    ApplySettings(&config, nullptr, fallen);
}

namespace
{

// A null document counts as one that lacks the key, which lets ApplySettings fall back key by key
// without a separate path for a missing file.
bool ReadText(const XmlConfig* config, const char* key, std::string& value)
{
    return config != nullptr && ReadStringElement(*config, key, value);
}

} // namespace

// Writes why only when it answers false, so callers may read it only after a refusal. A scene with
// handlers but no children passes when first is false and is refused when first is true.
bool UiSystem::CanShow(const std::string& scene, bool first, std::string& why)
{
    const UiScene* loaded = UiFactory::GetInstance().FindTemplate(scene);
    if (loaded == nullptr || !loaded->IsLoaded())
    {
        // A file there but refused has been named with its reason when it was read.
        why = FindFile(scene).empty() ? "missing" : "cannot be read";
        return false;
    }
    // A scene may only act (the quit scene ends the program as it comes up); the first
    // one must also show something.
    if (loaded->GetChildren().empty() && (first || loaded->GetHandlers().empty()))
    {
        why = first ? "no elements, so the first scene would show nothing" : "no elements and no handlers";
        return false;
    }
    return true;
}

bool UiSystem::Refuse(const std::string& scene, const std::string& why, const char* outcome)
{
    const std::string path = FindFile(scene);
    return Platform::ReportRefusedFile(path.empty() ? scene : path, why + "; " + outcome);
}

void UiSystem::ApplySettings(const XmlConfig* config, const UiSettings* shipped, std::vector<std::string>& fallen)
{
    std::string text;
    bool cursor = ReadText(config, "mouse-cursor", text);
    // With shipped settings, a name without an animation is treated like an absent key. Without
    // them the name is looked up as it is, whatever comes back.
    if (shipped != nullptr && (!cursor || RenderResources::GetAnimation(text) == nullptr))
    {
        text = shipped->mouseCursor;
        cursor = true;
        fallen.push_back("mouse-cursor");
    }
    if (cursor)
    {
        cursor_.animation = RenderResources::GetAnimation(text);
    }
    // Handles one boolean key. With shipped settings, anything but a clear true or false takes the
    // shipped value and is listed as fallen; without them the document's word goes straight to
    // ReadBoolElement.
    auto flag = [&](const char* key, bool& value, bool UiSettings::*field)
    {
        std::string word;
        // Only true and false say something: "yes" or "1" would read as false.
        const bool said = ReadText(config, key, word) &&
                          (strcasecmp(word.c_str(), "true") == 0 || strcasecmp(word.c_str(), "false") == 0);
        if (shipped != nullptr && !said)
        {
            value = shipped->*field;
            fallen.push_back(key);
        }
        else if (config != nullptr)
        {
            ReadBoolElement(*config, key, value);
        }
    };
    // Visibility first: a hidden UI drops events, and the first scene's activation
    // announces its default focus, without which the menu would not answer Return.
    flag("visible", visible_, &UiSettings::visible);
    std::string scene;
    bool first = ReadText(config, "initial-scene", scene);
    std::string why;
    // CanShow runs only when the file named a scene. A scene that cannot be shown is replaced by
    // the shipped one, which must itself pass the loop below.
    if (shipped != nullptr && (!first || !CanShow(scene, true, why)))
    {
        scene = shipped->initialScene;
        first = true;
        fallen.push_back("initial-scene");
    }
    if (shipped != nullptr)
    {
        // A blank window that takes no key is no start, nor is a game whose HUD, pause or
        // win screen would be one: every scene the tree holds must show, or the program
        // ends, saying which and why.
        std::vector<std::string> scenes = UiFactory::GetInstance().GetTemplateNames();
        // Put at index 0, so that the stricter first-scene rule applies to it alone. If the name
        // also occurs among the templates it is simply tested again under the looser rule.
        scenes.insert(scenes.begin(), scene);
        for (size_t i = 0; i < scenes.size(); ++i)
        {
            const std::string& name = scenes[i];
            if (!CanShow(name, i == 0, why))
            {
                Refuse(name, why, "the game cannot start without it");
                // The refusal has been printed; an empty list keeps LoadConfig from adding a line
                // about fallbacks for a UI that does not start. The return leaves the first scene
                // unpushed and the remaining keys unread.
                fallen.clear();
                if (core_ != nullptr)
                {
                    core_->FailStartUp();
                }
                return;
            }
        }
    }
    if (first)
    {
        initialScene_ = scene;
        PushScene(UiFactory::GetInstance().CreateScene(initialScene_));
    }
    flag("mouse-visible", mouseVisible_, &UiSettings::mouseVisible);
    // Copied once, here. SetMouseVisible later changes only mouseVisible_, which governs drawing
    // and dispatch, while mouseInput_ decides whether movement and buttons are taken in at all.
    mouseInput_ = mouseVisible_;
    flag("mouse-linked-to-ui", mouseLinkedToUi_, &UiSettings::mouseLinkedToUi);
    flag("enable-hotkey", enableHotKey_, &UiSettings::enableHotKey);
    // The index is the sound's number: "ui-sound-0" fills kClickSound and "ui-sound-1" fills
    // kHoverSound.
    for (int i = 0; i < 2; ++i)
    {
        // A sound the file leaves out is no reason for a word: the UI starts without it.
        const std::string key = "ui-sound-" + std::to_string(i);
        if (!ReadText(config, key.c_str(), sounds_[i]) && shipped != nullptr && !shipped->sounds[i].empty())
        {
            sounds_[i] = shipped->sounds[i];
        }
    }
}

void UiSystem::Shutdown()
{
    Subscribe(false);
    updatables_.Clear();
}

// The cursor animation advances even while the UI is hidden. Updatables, timers and scene requests
// stand still then; pending requests are kept and applied by the first update after the UI is
// visible again.
void UiSystem::Update(float dt)
{
    if (cursor_.animation != nullptr)
    {
        const float length = cursor_.animation->GetLength();
        cursor_.time += dt;
        if (length > 0.0f)
        {
            // As subtracting the length while the time exceeds it: an exact multiple
            // ends at the length, not at 0.
            if (cursor_.time > length)
            {
                // With a length of 2.0, a time of 4.5 becomes 0.5, while 4.0 leaves a remainder of
                // 0 and is set to 2.0.
                cursor_.time = std::fmod(cursor_.time, length);
                if (cursor_.time <= 0.0f)
                {
                    cursor_.time = length;
                }
            }
        }
        else
        {
            cursor_.time = 0.0f;
        }
    }
    if (!visible_)
    {
        return;
    }

    {
        UiWalkList<IUiUpdatable>::Walk walk(updatables_);
        for (size_t i = 0; i < updatables_.SlotCount(); ++i)
        {
            // An updatable may unregister itself or another one during the walk, which leaves a
            // null slot.
            if (IUiUpdatable* updatable = updatables_.Slot(i))
            {
                updatable->Update(dt);
            }
        }
    }

    // Timers and updatables run ahead of the requests, so a scene change asked for by one of their
    // handlers is applied in this same update.
    timers_->Advance(dt);
    timers_->Update();

    UiFactory& factory = UiFactory::GetInstance();
    // Each request is taken before it is applied: one written by the activation handlers
    // of the scenes pushed here waits for the next update unless its kind comes later.
    if (!gotoRequest_.empty())
    {
        std::string scene;
        scene.swap(gotoRequest_);
        if (Showable(scene))
        {
            // The capture lies in a scene about to be cleared or covered; kept, it would go on
            // taking the input meant for the new top.
            capture_ = nullptr;
            ClearScenes();
            PushScene(factory.CreateScene(scene));
        }
    }
    if (!pushRequest_.empty())
    {
        std::string scene;
        scene.swap(pushRequest_);
        if (Showable(scene))
        {
            capture_ = nullptr;
            PushScene(factory.CreateScene(scene));
        }
    }
    if (!pushElementRequests_.Empty())
    {
        capture_ = nullptr;
        // Only the elements asked for before this step: those asked for by the pushed
        // scenes' activation handlers wait for the next update, like any request of a
        // kind already applied.
        UiWalkList<UiElement>::Walk walk(pushElementRequests_);
        const size_t count = pushElementRequests_.SlotCount();
        for (size_t i = 0; i < count; ++i)
        {
            if (UiElement* element = pushElementRequests_.Slot(i))
            {
                // Taken out before the push, and with every occurrence, so an element queued twice
                // is pushed once.
                pushElementRequests_.Remove(element);
                PushScene(element);
            }
        }
    }
    if (popCount_ > 0 || !closes_.empty())
    {
        capture_ = nullptr;
        int count = popCount_;
        // Zeroed before the first pop, so a pop requested by a scene that is uncovered here waits
        // for the next update. Pops come after pushes: one push and one pop in the same frame show
        // the new scene and take it off again.
        popCount_ = 0;
        while (count-- > 0 && !scenes_.Empty())
        {
            PopScene(true);
        }
        ApplyCloses();
    }
    if (!replaceRequest_.empty())
    {
        std::string scene;
        scene.swap(replaceRequest_);
        if (Showable(scene))
        {
            capture_ = nullptr;
            // This briefly reactivates the scene below, which PushScene then deactivates again. On
            // an empty stack it does nothing, and the replace amounts to a push.
            PopScene(true);
            PushScene(factory.CreateScene(scene));
        }
    }
}

bool UiSystem::Showable(const std::string& scene)
{
    std::string why;
    if (!shipped_ || CanShow(scene, false, why))
    {
        return true;
    }
    // A damaged name in a scene file: an empty scene would take every key for good.
    Refuse(scene, why, "the UI stays on the scene it shows");
    return false;
}

void UiSystem::PushScene(UiElement* scene)
{
    // A scene already stacked would be destroyed twice.
    if (scene == nullptr || scenes_.Contains(scene))
    {
        return;
    }
    if (UiElement* top = scenes_.Back())
    {
        top->SetActive(false);
    }
    // Appended before it is activated, so that events sent through DispatchEvent by its activation
    // find it on top.
    scenes_.Append(scene);
    scene->SetActive(true);
}

void UiSystem::PopScene(bool reactivate)
{
    UiElement* top = scenes_.Back();
    if (top == nullptr)
    {
        return;
    }
    // The order matters. Off the stack first, so deactivation handlers no longer see the scene
    // there; then ForgetWithin, which also drops captures and pushes those handlers made inside
    // the scene; destruction last, because ForgetWithin still searches the scene's tree.
    scenes_.Remove(top);
    top->SetActive(false);
    ForgetWithin(top);
    UiFactory::GetInstance().DestroyScene(top);
    if (reactivate)
    {
        if (UiElement* uncovered = scenes_.Back())
        {
            uncovered->SetActive(true);
        }
    }
}

// Takes the same steps in the same order as PopScene(false). The top is read afresh each turn, so
// a scene pushed by a deactivation handler is cleared as well.
void UiSystem::ClearScenes()
{
    while (UiElement* top = scenes_.Back())
    {
        scenes_.Remove(top);
        top->SetActive(false);
        ForgetWithin(top);
        UiFactory::GetInstance().DestroyScene(top);
    }
}

void UiSystem::RequestPushElement(UiElement* element)
{
    if (element != nullptr)
    {
        pushElementRequests_.Append(element);
    }
}

void UiSystem::RequestClose(const UiElement* element)
{
    // Climbs to the element without a parent, since close requests are kept per stacked entry and
    // not per button or panel that asked.
    const UiElement* scene = element;
    while (scene != nullptr && scene->GetParent() != nullptr)
    {
        scene = scene->GetParent();
    }
    if (!scenes_.Contains(scene))
    {
        RequestPop();
        return;
    }
    if (!IsCloseRequested(scene))
    {
        closes_.push_back(scene);
    }
}

bool UiSystem::IsCloseRequested(const UiElement* scene) const
{
    return scene != nullptr && std::find(closes_.begin(), closes_.end(), scene) != closes_.end();
}

void UiSystem::ApplyCloses()
{
    // Only the closes asked for before this step: one asked by a scene uncovered here
    // waits for the next update, like a pop.
    closing_.swap(closes_);
    for (size_t i = 0; i < closing_.size(); ++i)
    {
        // A scene that leaves the stack is taken out of the list, so the entry is null or
        // still stacked; the pops above it take it off too.
        const UiElement* scene = closing_[i];
        // With A, B and C stacked and B asked to close, the first turn pops C and reactivates B,
        // the second pops B and reactivates A.
        while (scene != nullptr && scenes_.Contains(scene))
        {
            PopScene(true);
            // Read again because popping the scene itself sets this entry to null through
            // ForgetClose; the old pointer would then name a destroyed scene.
            scene = closing_[i];
        }
    }
    closing_.clear();
}

void UiSystem::ForgetClose(const UiElement* scene)
{
    for (std::vector<const UiElement*>* list : {&closes_, &closing_})
    {
        for (const UiElement*& entry : *list)
        {
            if (entry == scene)
            {
                entry = nullptr;
            }
        }
    }
    // Only closes_ is compacted, which keeps GetPopCount right. closing_ keeps its nulls, because
    // ApplyCloses may be stepping through it by index.
    closes_.erase(std::remove(closes_.begin(), closes_.end(), nullptr), closes_.end());
}

// Must run while the scene is still alive, since IsWithin looks through its descendants.
void UiSystem::ForgetWithin(const UiElement* scene)
{
    ForgetClose(scene);
    if (IsWithin(scene, capture_))
    {
        capture_ = nullptr;
    }
    for (UiElement* element : pushElementRequests_.Items())
    {
        if (IsWithin(scene, element))
        {
            pushElementRequests_.Remove(element);
        }
    }
}

// Goes by address alone and does not search the element's tree, unlike ForgetWithin. If the
// element was the top scene, the one below is not activated. Timers addressed to it are left to
// CancelTimersOf.
void UiSystem::Forget(const UiElement* element)
{
    ForgetClose(element);
    scenes_.Remove(element);
    if (capture_ == element)
    {
        capture_ = nullptr;
    }
    pushElementRequests_.Remove(element);
}

bool UiSystem::DispatchEvent(int code, UiEventArgs* args)
{
    if (!visible_)
    {
        return false;
    }
    const bool mouse = UiEventCode::IsMouse(code);
    if (mouse && !mouseVisible_)
    {
        return false;
    }
    if (!inputEnabled_ && code >= UiEventCode::MouseDown && code <= UiEventCode::KeyUp)
    {
        return false;
    }
    if (capture_ != nullptr)
    {
        if (mouse && args != nullptr)
        {
            // A copy is shifted, so the caller's arguments keep content coordinates. For a capture
            // at left 100, top 40, a mouse at (130, 55) arrives as (30, 15).
            UiEventArgs local = *args;
            local.x -= capture_->GetAbsoluteLeft();
            local.y -= capture_->GetAbsoluteTop();
            return capture_->OnUiEvent(code, &local);
        }
        return capture_->OnUiEvent(code, args);
    }
    if (UiElement* top = scenes_.Back())
    {
        return top->DispatchEvent(code, args);
    }
    return false;
}

void UiSystem::OnKeyEvent(unsigned key, int state)
{
    // State 1 is a press; any other value counts as a release.
    const bool released = state != 1;
    if (key == kKeyMouseLeft || key == kKeyMouseMiddle || key == kKeyMouseRight)
    {
        if (!mouseInput_)
        {
            return;
        }
        // The button travels as one bit: 1 for left, 2 for middle, 4 for right.
        int buttons = 1;
        if (key == kKeyMouseLeft)
        {
            cursor_.leftReleased = released;
        }
        else if (key == kKeyMouseMiddle)
        {
            cursor_.middleReleased = released;
            buttons = 2;
        }
        else
        {
            cursor_.rightReleased = released;
            buttons = 4;
        }
        UiEventArgs args = UiEventArgs::Mouse(TruncateWithin(cursor_.x), TruncateWithin(cursor_.y), buttons, released);
        DispatchEvent(released ? UiEventCode::MouseUp : UiEventCode::MouseDown, &args);
        return;
    }
    UiEventArgs args = UiEventArgs::Key(key, released);
    DispatchEvent(released ? UiEventCode::KeyUp : UiEventCode::KeyDown, &args);
    // Toggled after the dispatch, so the key event meets the old visibility: F10 on a hidden UI is
    // dropped as an event and then shows the UI, while on a visible one the scene receives it
    // before the UI hides. Releases do not toggle.
    if (state == 1 && enableHotKey_ && key == kHotKey)
    {
        visible_ = !visible_;
    }
}

void UiSystem::OnMouseMovement(int x, int y)
{
    if (!mouseInput_)
    {
        return;
    }
    float cx = static_cast<float>(x);
    float cy = static_cast<float>(y);
    // Without a window the raw coordinates are taken as content coordinates.
    if (Window* window = Window::GetInstance())
    {
        cx = window->ScreenToContentX(cx);
        cy = window->ScreenToContentY(cy);
    }
    // Stored before the visibility tests, so the cursor is at the right place when a hidden UI
    // comes back. Movement also shows the cursor again after OnMouseFocus hid it.
    cursor_.x = cx;
    cursor_.y = cy;
    cursor_.shown = true;
    if (visible_ && mouseVisible_ && inputEnabled_)
    {
        UiEventArgs args = UiEventArgs::Mouse(TruncateWithin(cx), TruncateWithin(cy), 0, false);
        DispatchEvent(UiEventCode::MouseMove, &args);
    }
}

void UiSystem::OnResize(int, int) {}

void UiSystem::OnPreResize() {}

void UiSystem::OnMouseFocus(int gained)
{
    cursor_.shown = gained == 1;
}

void UiSystem::OnSceneComplete()
{
    ScopedProfiler* profiler = core_ != nullptr ? &core_->GetProfiler() : nullptr;
    if (profiler != nullptr)
    {
        profiler->Begin("UI");
    }
    if (visible_)
    {
        UiWalkList<UiElement>::Walk walk(scenes_);
        for (size_t i = 0; i < scenes_.SlotCount(); ++i)
        {
            UiElement* scene = scenes_.Slot(i);
            if (scene == nullptr)
            {
                continue;
            }
            // A scene draws its whole tree itself; any other pushed element renders.
            if (dynamic_cast<UiScene*>(scene) != nullptr)
            {
                scene->Draw();
            }
            else
            {
                scene->Render();
            }
        }
    }
    // Drawn last, so it lies over the scenes, and outside the visible_ test: a hidden UI takes the
    // cursor with it only when mouseLinkedToUi_ is set.
    DrawCursor();
    if (profiler != nullptr)
    {
        profiler->End();
    }
}

void UiSystem::DrawCursor()
{
    if ((mouseLinkedToUi_ && !visible_) || !mouseVisible_ || !cursor_.shown || cursor_.animation == nullptr ||
        !enableHotKey_)
    {
        return;
    }
    Graphics* graphics = Graphics::GetInstance();
    if (graphics == nullptr)
    {
        return;
    }
    // The draw colour is shared graphics state that scenes may have changed; full white leaves the
    // cursor tile untinted.
    graphics->SetDrawColor(1.0f, 1.0f, 1.0f, 1.0f);
    Graphics::DrawTileFrame(cursor_.animation->GetTileSet(), cursor_.animation->GetFrame(cursor_.time),
                            Vector3(cursor_.x, cursor_.y, 1.0f));
}

int UiSystem::AddTimer(float delay, IInvocable* target)
{
    if (target == nullptr)
    {
        return 0;
    }
    // The queue is given the relay, never the target, so a target that goes away needs only its
    // map entry removed for a late expiry to find nobody.
    const int id = timers_->Add(delay, &relay_);
    timerTargets_[id] = target;
    return id;
}

void UiSystem::CancelTimer(int id)
{
    timers_->Cancel(id);
    timerTargets_.erase(id);
}

void UiSystem::CancelAllTimers()
{
    timers_->CancelAll();
    timerTargets_.clear();
}

void UiSystem::CancelTimersOf(const IInvocable* target)
{
    for (auto it = timerTargets_.begin(); it != timerTargets_.end();)
    {
        if (it->second == target)
        {
            timers_->Cancel(it->first);
            // Erasing from a map invalidates only the erased entry, and erase returns the next
            // one, so the loop must not advance as well.
            it = timerTargets_.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

const std::string& UiSystem::GetSound(int index) const
{
    // Static, because the function returns a reference that has to outlive the call.
    static const std::string kNone;
    return index >= 0 && index < 2 ? sounds_[index] : kNone;
}

void UiSystem::SetSound(int index, const std::string& name)
{
    if (index >= 0 && index < 2)
    {
        sounds_[index] = name;
    }
}

// The result is left unwritten: an expiry has no answer to hand back beyond whether the target
// took it.
bool UiSystem::TimerRelay::Invoke(const char* name, const ArgList& args, Variant&)
{
    return Invoke(name, args);
}

bool UiSystem::TimerRelay::Invoke(const char* name, const ArgList& args)
{
    if (args.empty())
    {
        return false;
    }
    // The first argument is the timer id, the key under which AddTimer stored the target.
    auto it = owner_.timerTargets_.find(args[0].ToInt());
    if (it == owner_.timerTargets_.end())
    {
        return false; // cancelled, or its target died
    }
    IInvocable* target = it->second;
    // Erased before the call, since the handler may add or cancel timers, or cancel all of them,
    // and so change the map. The expired timer also no longer counts as pending inside its own
    // handler.
    owner_.timerTargets_.erase(it);
    return target->Invoke(name, args);
}

// Without arguments there is no timer id to look up, so this form and the next end in false.
bool UiSystem::TimerRelay::Invoke(const char* name, Variant& result)
{
    return Invoke(name, EmptyArgs(), result);
}

bool UiSystem::TimerRelay::Invoke(const char* name)
{
    return Invoke(name, EmptyArgs());
}

} // namespace Tamrik
