#pragma once

#include "engine/core/EventTable.h"
#include "engine/core/ISystem.h"
#include "engine/core/KeyCode.h"
#include "engine/platform/pad/PadState.h"

#include <map>
#include <memory>
#include <vector>

union SDL_Event;

namespace Tamrik
{

// Where Input reads its pads from; the default goes to the platform's pad layer.
class PadSource
{
public:
    virtual ~PadSource() = default;
    // Looks for devices again.
    virtual void Scan();
    virtual Platform::PadResult Read(unsigned index, Platform::PadState& state);
    virtual void Release();
};

// Turns keyboard, mouse, pads and window events into named events on the core's table:
// "OnKeyEvent", "OnActionEvent", "OnMouseMovement", "OnActivate", "OnMouseFocus".
class Input : public ISystem
{
public:
    static constexpr TypeId kTypeId = MakeTypeId("inpt");
    // Stick positions from -9400 to 9400 count as centred.
    static constexpr int kStickDeadZone = 9400;

    Input();
    // Reads pads from source (tests use this); takes ownership.
    explicit Input(std::unique_ptr<PadSource> source);
    ~Input() override;

    // The Input of this process, or null.
    static Input* GetInstance();

    // Binds key to action on the Input of this process (nothing when there is none).
    // A key belongs to one action at most; binding it again moves it.
    static void BindKey(unsigned action, KeyCode key);

    void Initialize(EngineCore* core) override;
    void Shutdown() override;
    void Update(float dt) override;
    TypeId GetTypeId() const override { return kTypeId; }
    std::string GetName() const override { return "Input"; }

    // Marks pads present or absent; a pad that went away has its held controls released.
    void ScanPads();
    // Compares a new state of pad index with the last one and reports every change.
    void ProcessPadState(unsigned index, const Platform::PadState& state);
    // Reports one change of a control and folds it into its action.
    void KeyChange(KeyCode key, int state);
    // Handles one window event as the frame's drain does.
    void HandleEvent(const SDL_Event& event);

    // Listeners of "OnNativeEvent" (a Pointer to the SDL event); a true result consumes it.
    EventTable& GetNativeEvents() { return nativeEvents_; }

    // The action key is bound to, or kNoAction.
    unsigned GetAction(KeyCode key) const;
    const std::vector<KeyCode>* GetActionKeys(unsigned action) const;
    int GetPressCount(unsigned action) const;
    bool IsPadConnected(unsigned index) const;
    // The last state of pad index (sticks inside the dead zone stored as 0).
    const Platform::PadState* GetPadState(unsigned index) const;

private:
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    struct Action
    {
        int count = 0;
        std::vector<KeyCode> keys;
    };

    struct Pad
    {
        bool connected = false;
        Platform::PadState state;
    };

    void Bind(unsigned action, KeyCode key);
    void Send(const char* name, const ArgList& args);
    bool OfferToNativeListeners(SDL_Event& event);
    void ProcessTrigger(KeyCode key, uint8_t previous, uint8_t value, uint8_t& stored);
    void ProcessStick(KeyCode negative, KeyCode positive, int16_t value, int16_t& stored);

    std::unique_ptr<PadSource> padSource_;
    std::map<unsigned, Action> actions_;
    std::map<KeyCode, unsigned> keys_;
    // The bound keys whose press is counted in their action and not yet released; room for
    // every bound key is kept, so a press never allocates.
    std::vector<KeyCode> held_;
    EventTable nativeEvents_;
    Pad pads_[Platform::kPadCount];
};

} // namespace Tamrik
