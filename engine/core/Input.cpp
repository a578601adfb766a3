/*
 * Turns SDL events and polled pad states into named events for the core's listeners. Update first
 * compares each connected pad with its stored state, then drains the SDL queue, where native
 * listeners may consume an event before HandleEvent sees it. Keys, mouse buttons and pad controls
 * all end in KeyChange, which sends the raw key event and then folds the keys bound to one action
 * into a single press and release. A pad is polled only after ScanPads has found it.
 */
#include "engine/core/Input.h"

#include "engine/core/CoreEvents.h"
#include "engine/core/EngineCore.h"
#include "engine/platform/pad/PadDevices.h"

#include <SDL.h>

#include <algorithm>

namespace Tamrik
{

namespace
{

Input* g_input = nullptr;

// Both limits count as rest, and a value past them is passed on unchanged rather than rescaled:
// with a dead zone of D, an input of D gives 0 and D + 1 gives D + 1.
int16_t ApplyDeadZone(int16_t value)
{
    return (value >= -Input::kStickDeadZone && value <= Input::kStickDeadZone) ? 0 : value;
}

Platform::PadState WithDeadZone(const Platform::PadState& state)
{
    Platform::PadState result = state;
    result.gamepad.thumbLX = ApplyDeadZone(state.gamepad.thumbLX);
    result.gamepad.thumbLY = ApplyDeadZone(state.gamepad.thumbLY);
    result.gamepad.thumbRX = ApplyDeadZone(state.gamepad.thumbRX);
    result.gamepad.thumbRY = ApplyDeadZone(state.gamepad.thumbRY);
    return result;
}

} // namespace

void PadSource::Scan()
{
    Platform::ScanPads();
}

Platform::PadResult PadSource::Read(unsigned index, Platform::PadState& state)
{
    return Platform::GetPadState(index, state);
}

void PadSource::Release()
{
    Platform::ReleasePads();
}

Input::Input() : Input(std::unique_ptr<PadSource>(new PadSource()))
{
}

Input::Input(std::unique_ptr<PadSource> source) : padSource_(std::move(source))
{
    if (!padSource_)
    {
        padSource_.reset(new PadSource());
    }
    g_input = this;
}

Input::~Input()
{
    // A later Input replaces an earlier one as the instance, so the earlier one's end must not
    // clear the pointer: with A made before B, deleting A leaves B in place.
    if (g_input == this)
    {
        g_input = nullptr;
    }
}

Input* Input::GetInstance()
{
    return g_input;
}

void Input::BindKey(unsigned action, KeyCode key)
{
    if (g_input != nullptr)
    {
        g_input->Bind(action, key);
    }
}

// Keeps each key on one action: a key bound elsewhere leaves its former action's list before
// joining the new one, while an action may gather several keys.
void Input::Bind(unsigned action, KeyCode key)
{
    auto bound = keys_.find(key);
    if (bound != keys_.end())
    {
        if (bound->second == action)
        {
            return;
        }
        auto previous = actions_.find(bound->second);
        if (previous != actions_.end())
        {
            std::vector<KeyCode>& list = previous->second.keys;
            list.erase(std::remove(list.begin(), list.end(), key), list.end());
        }
    }
    actions_[action].keys.push_back(key);
    keys_[key] = action;
    // held_ takes a bound key at most once, so with this room the push in KeyChange never has to
    // allocate.
    held_.reserve(keys_.size());
}

void Input::Initialize(EngineCore* core)
{
    ISystem::Initialize(core);
    // Pads are found here only: SDL 1.2 hears of no device change on Linux, so there is
    // no system-window message to wait for.
    ScanPads();
}

void Input::Shutdown()
{
    padSource_->Release();
    for (Pad& pad : pads_)
    {
        pad.connected = false;
    }
}

void Input::Update(float)
{
    for (unsigned i = 0; i < Platform::kPadCount; ++i)
    {
        if (!pads_[i].connected)
        {
            continue;
        }
        Platform::PadState state;
        if (padSource_->Read(i, state) == Platform::PadResult::Success &&
            state.packetNumber != pads_[i].state.packetNumber)
        {
            ProcessPadState(i, state);
        }
    }

    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        const bool consumed = OfferToNativeListeners(event);
        // Motion always goes through, so the pointer never lags behind a consuming listener.
        if (consumed && event.type != SDL_MOUSEMOTION)
        {
            continue;
        }
        HandleEvent(event);
    }
}

bool Input::OfferToNativeListeners(SDL_Event& event)
{
    if (!nativeEvents_.HasListeners(Events::kOnNativeEvent))
    {
        return false;
    }
    // The listeners get a pointer to Update's local event, good only during the call; one that
    // needs the event later must copy it.
    const ArgList args{Variant(static_cast<const void*>(&event))};
    bool consumed = false;
    for (IInvocable* listener : nativeEvents_.FindListeners(Events::kOnNativeEvent))
    {
        // A listener may drop another one during the walk; only call those still there.
        const std::vector<IInvocable*> now = nativeEvents_.FindListeners(Events::kOnNativeEvent);
        if (std::find(now.begin(), now.end(), listener) == now.end())
        {
            continue;
        }
        // A fresh result for each listener keeps one answer from being counted as another's, and
        // the walk goes on after a listener has consumed the event.
        Variant result;
        listener->Invoke(Events::kOnNativeEvent, args, result);
        consumed = consumed || result.ToBool();
    }
    return consumed;
}

void Input::HandleEvent(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // The cast turns a negative symbol into a very large number, so this one comparison
        // rejects both ends of the range.
        if (static_cast<unsigned>(event.key.keysym.sym) <= kKeyLastSymbol)
        {
            KeyChange(static_cast<KeyCode>(event.key.keysym.sym), event.type == SDL_KEYDOWN ? 1 : 0);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Buttons past the mouse range would land on pad codes; they are dropped.
        if (event.button.button >= 1 && event.button.button <= kKeyLastMouseButton)
        {
            KeyChange(kKeyMouseBase + event.button.button, event.type == SDL_MOUSEBUTTONDOWN ? 1 : 0);
        }
        break;
    case SDL_MOUSEMOTION:
        Send(Events::kOnMouseMovement,
             ReusedArgs{Variant(static_cast<int>(event.motion.x)), Variant(static_cast<int>(event.motion.y))});
        break;
    case SDL_ACTIVEEVENT:
        if (event.active.state & SDL_APPINPUTFOCUS)
        {
            Send(Events::kOnActivate, ReusedArgs{Variant(static_cast<unsigned char>(event.active.gain))});
        }
        else if (event.active.state & SDL_APPMOUSEFOCUS)
        {
            Send(Events::kOnMouseFocus, ReusedArgs{Variant(static_cast<unsigned char>(event.active.gain))});
        }
        break;
    case SDL_QUIT:
        if (core_ != nullptr)
        {
            core_->SetRunning(false);
        }
        break;
    default:
        break;
    }
}

void Input::Send(const char* name, const ArgList& args)
{
    if (core_ != nullptr)
    {
        core_->GetEvents().SendWithArgs(name, args);
    }
}

// The key event goes out on every call, even for unbound keys and repeated presses. With two keys
// on one action, pressing both takes the count to 1 and then 2 and sends one action press;
// releasing both takes it to 1 and then 0 and sends one action release.
void Input::KeyChange(KeyCode key, int state)
{
    Send(Events::kOnKeyEvent, ReusedArgs{Variant(static_cast<unsigned int>(key)), Variant(state)});

    // Looked up after the event: its listeners may have bound keys.
    auto bound = keys_.find(key);
    if (bound == keys_.end() || bound->second == kNoAction)
    {
        return;
    }
    const unsigned action = bound->second;
    Action& entry = actions_[action];
    if (state == 1)
    {
        // A key already held counts once: the window system may have lost its release,
        // and a second count would keep the action held after the next release.
        if (std::find(held_.begin(), held_.end(), key) != held_.end())
        {
            return;
        }
        held_.push_back(key);
        entry.count += 1;
        if (entry.count == 1)
        {
            Send(Events::kOnActionEvent, ReusedArgs{Variant(static_cast<unsigned int>(action)), Variant(1)});
        }
        else if (entry.count > static_cast<int>(entry.keys.size()))
        {
            // A key or trigger reported pressed again must not leave the action stuck.
            entry.count = static_cast<int>(entry.keys.size());
        }
    }
    else
    {
        // A release never seen pressed sends nothing.
        auto at = std::find(held_.begin(), held_.end(), key);
        // Pad controls already down when ScanPads stored the state end up here: their release has
        // reached the key listeners but must not lower a count they never raised.
        if (at == held_.end())
        {
            return;
        }
        *at = held_.back();
        held_.pop_back();
        entry.count -= 1;
        if (entry.count == 0)
        {
            Send(Events::kOnActionEvent, ReusedArgs{Variant(static_cast<unsigned int>(action)), Variant(0)});
        }
        else if (entry.count < 0)
        {
            entry.count = 0;
        }
    }
}

void Input::ScanPads()
{
    padSource_->Scan();
    for (unsigned i = 0; i < Platform::kPadCount; ++i)
    {
        Platform::PadState state;
        if (padSource_->Read(i, state) != Platform::PadResult::Success)
        {
            if (pads_[i].connected)
            {
                // A lost pad goes through the usual comparison, against a blank state, so that its
                // held controls are reported as released before it is marked as gone.
                ProcessPadState(i, Platform::PadState());
                pads_[i].connected = false;
            }
            continue;
        }
        // Controls held at this moment report no press, only their later release.
        pads_[i].connected = true;
        pads_[i].state = WithDeadZone(state);
    }
}

// Sends the differences between the stored and the new state. Each stored control is brought up to
// date before its KeyChange, so a listener reading GetPadState sees the value it is told about.
void Input::ProcessPadState(unsigned index, const Platform::PadState& state)
{
    if (index >= Platform::kPadCount)
    {
        return;
    }
    Platform::PadGamepad& stored = pads_[index].state.gamepad;
    const Platform::PadGamepad& next = state.gamepad;
    pads_[index].state.packetNumber = state.packetNumber;

    for (unsigned bit = 0; bit < 16; ++bit)
    {
        const uint16_t mask = static_cast<uint16_t>(1u << bit);
        // Button bit n maps to the key kKeyPadButtonBase + n: a change under mask 0x0010 is bit 4
        // and reports kKeyPadButtonBase + 4.
        if ((next.buttons & mask) != (stored.buttons & mask))
        {
            stored.buttons ^= mask;
            KeyChange(kKeyPadButtonBase + bit, (next.buttons & mask) ? 1 : 0);
        }
    }

    ProcessTrigger(kKeyPadLeftTrigger, stored.leftTrigger, next.leftTrigger, stored.leftTrigger);
    ProcessTrigger(kKeyPadRightTrigger, stored.rightTrigger, next.rightTrigger, stored.rightTrigger);

    ProcessStick(kKeyLeftStickDown, kKeyLeftStickUp, next.thumbLY, stored.thumbLY);
    ProcessStick(kKeyLeftStickLeft, kKeyLeftStickRight, next.thumbLX, stored.thumbLX);
    ProcessStick(kKeyRightStickDown, kKeyRightStickUp, next.thumbRY, stored.thumbRY);
    ProcessStick(kKeyRightStickLeft, kKeyRightStickRight, next.thumbRX, stored.thumbRX);
}

void Input::ProcessTrigger(KeyCode key, uint8_t previous, uint8_t value, uint8_t& stored)
{
    // A trigger going 0, 80, 200, 0 sends three key events, press, press and release, but held_
    // lets only the first press raise the action's count.
    if (value == previous)
    {
        return;
    }
    stored = value;
    // Every change of a held trigger counts as a press again; the fold caps the count.
    KeyChange(key, value > 0 ? 1 : 0);
}

// Treats an axis as two opposite keys. The stored value is either 0 or outside the dead zone, so
// its sign tells which side the stick was on. With a dead zone of D, going from -(D + 1) to D + 1
// releases negative and then presses positive; falling back to D is filtered to 0 and releases
// positive.
void Input::ProcessStick(KeyCode negative, KeyCode positive, int16_t value, int16_t& stored)
{
    const int16_t next = ApplyDeadZone(value);
    if (next == stored)
    {
        return;
    }
    const int16_t previous = stored;
    stored = next;
    if (next == 0)
    {
        if (previous > kStickDeadZone)
        {
            KeyChange(positive, 0);
        }
        else if (previous < -kStickDeadZone)
        {
            KeyChange(negative, 0);
        }
    }
    else if (next > 0)
    {
        // The stick can cross over between two reads without one at rest, so the opposite key must
        // be released here or it would stay held.
        if (previous < -kStickDeadZone)
        {
            KeyChange(negative, 0);
            KeyChange(positive, 1);
        }
        else if (previous <= kStickDeadZone)
        {
            KeyChange(positive, 1);
        }
    }
    else
    {
        if (previous > kStickDeadZone)
        {
            KeyChange(positive, 0);
            KeyChange(negative, 1);
        }
        else if (previous >= -kStickDeadZone)
        {
            KeyChange(negative, 1);
        }
    }
}

unsigned Input::GetAction(KeyCode key) const
{
    auto it = keys_.find(key);
    return it == keys_.end() ? kNoAction : it->second;
}

// Null for an action never bound, but an empty list once its keys have all moved elsewhere. Bind
// edits this same list, so binding while walking it can break the walk.
const std::vector<KeyCode>* Input::GetActionKeys(unsigned action) const
{
    auto it = actions_.find(action);
    return it == actions_.end() ? nullptr : &it->second.keys;
}

int Input::GetPressCount(unsigned action) const
{
    auto it = actions_.find(action);
    return it == actions_.end() ? 0 : it->second.count;
}

bool Input::IsPadConnected(unsigned index) const
{
    return index < Platform::kPadCount && pads_[index].connected;
}

// Points at the live stored state, which later updates change; it is not null for a pad that is
// not connected, so ask IsPadConnected as well.
const Platform::PadState* Input::GetPadState(unsigned index) const
{
    return index < Platform::kPadCount ? &pads_[index].state : nullptr;
}

} // namespace Tamrik
