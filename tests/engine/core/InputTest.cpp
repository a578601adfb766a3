#include "engine/core/EngineCore.h"
#include "engine/core/Input.h"
#include "tests/engine/core/EventRecorder.h"

#include <gtest/gtest.h>

#include <map>

namespace Tamrik
{

namespace
{

using Platform::PadResult;
using Platform::PadState;

const unsigned kLeft = MakeTypeId("LEFT");
const unsigned kJump = MakeTypeId("JUMP");
const unsigned kUp = MakeTypeId("UP\0\0");

std::string KeyEvent(KeyCode key, int state)
{
    return "OnKeyEvent(" + std::to_string(key) + "u," + std::to_string(state) + ")";
}

std::string ActionEvent(unsigned action, int state)
{
    return "OnActionEvent(" + std::to_string(action) + "u," + std::to_string(state) + ")";
}

// Pads that a test plugs in and out by hand.
class FakePads : public PadSource
{
public:
    void Scan() override { ++scans; }
    PadResult Read(unsigned index, PadState& state) override
    {
        auto it = pads.find(index);
        if (it == pads.end())
        {
            return PadResult::NotConnected;
        }
        state = it->second;
        ++reads;
        return PadResult::Success;
    }
    void Release() override { ++releases; }

    std::map<unsigned, PadState> pads;
    int scans = 0;
    int reads = 0;
    int releases = 0;
};

class InputTest : public ::testing::Test
{
protected:
    InputTest()
        : fakePads_(new FakePads()), input_(std::unique_ptr<PadSource>(fakePads_)),
          recorder_(core_.GetEvents(), {"OnKeyEvent", "OnActionEvent"})
    {
        input_.Initialize(&core_);
    }

    // Feeds one pad state, bumping the packet number as a real pad would.
    void Pad(PadState state, unsigned index = 0)
    {
        state.packetNumber = ++packet_;
        input_.ProcessPadState(index, state);
    }

    EngineCore core_;
    FakePads* fakePads_;
    Input input_;
    EventRecorder recorder_;
    uint32_t packet_ = 0;
};

PadState Buttons(uint16_t buttons)
{
    PadState state;
    state.gamepad.buttons = buttons;
    return state;
}

PadState LeftStick(int16_t x, int16_t y)
{
    PadState state;
    state.gamepad.thumbLX = x;
    state.gamepad.thumbLY = y;
    return state;
}

} // namespace

TEST_F(InputTest, KeysAndDpadFoldIntoOneAction)
{
    Input::BindKey(kLeft, 'a');
    Input::BindKey(kLeft, kKeyPadDpadLeft);

    input_.KeyChange('a', 1);
    EXPECT_EQ((std::vector<std::string>{KeyEvent('a', 1), ActionEvent(kLeft, 1)}), recorder_.Take());
    Pad(Buttons(Platform::kPadDpadLeft));
    EXPECT_EQ((std::vector<std::string>{KeyEvent(kKeyPadDpadLeft, 1)}), recorder_.Take());
    input_.KeyChange('a', 0);
    EXPECT_EQ((std::vector<std::string>{KeyEvent('a', 0)}), recorder_.Take());
    Pad(Buttons(0));
    EXPECT_EQ((std::vector<std::string>{KeyEvent(kKeyPadDpadLeft, 0), ActionEvent(kLeft, 0)}), recorder_.Take());
    EXPECT_EQ(0, input_.GetPressCount(kLeft));
}

TEST_F(InputTest, PressCountStaysWithinTheBoundKeys)
{
    Input::BindKey(kJump, 'z');
    struct Step
    {
        int state;
        std::vector<std::string> events;
        int count;
    };
    const Step steps[] = {
        // A release never seen pressed sends only the key event and leaves the count at 0.
        {0, {KeyEvent('z', 0)}, 0},
        {1, {KeyEvent('z', 1), ActionEvent(kJump, 1)}, 1},
        // Pressed again without a release (a re-reported control): capped at one key.
        {1, {KeyEvent('z', 1)}, 1},
        {1, {KeyEvent('z', 1)}, 1},
        {0, {KeyEvent('z', 0), ActionEvent(kJump, 0)}, 0},
        {0, {KeyEvent('z', 0)}, 0},
    };
    int n = 0;
    for (const Step& step : steps)
    {
        input_.KeyChange('z', step.state);
        EXPECT_EQ(step.events, recorder_.Take()) << "step " << n;
        EXPECT_EQ(step.count, input_.GetPressCount(kJump)) << "step " << n;
        ++n;
    }
}

TEST_F(InputTest, APressReportedAgainCountsOnceSoOneReleaseEndsTheAction)
{
    // The window system can lose a release (SDL forgets a key it was told of while the
    // pointer was outside, say): the key's next press must not be counted as a second
    // key, or the action would stay held for good after its release.
    Input::BindKey(kJump, 'z');
    Input::BindKey(kJump, 'x');
    struct Step
    {
        KeyCode key;
        int state;
        std::vector<std::string> events;
    };
    const Step steps[] = {
        {'z', 1, {KeyEvent('z', 1), ActionEvent(kJump, 1)}},
        {'z', 1, {KeyEvent('z', 1)}}, // its release was lost
        {'z', 0, {KeyEvent('z', 0), ActionEvent(kJump, 0)}},
        // Two keys still fold into one press and one release.
        {'z', 1, {KeyEvent('z', 1), ActionEvent(kJump, 1)}},
        {'x', 1, {KeyEvent('x', 1)}},
        {'x', 1, {KeyEvent('x', 1)}},
        {'z', 0, {KeyEvent('z', 0)}},
        {'x', 0, {KeyEvent('x', 0), ActionEvent(kJump, 0)}},
        {'x', 0, {KeyEvent('x', 0)}},
    };
    int n = 0;
    for (const Step& step : steps)
    {
        input_.KeyChange(step.key, step.state);
        EXPECT_EQ(step.events, recorder_.Take()) << "step " << n;
        ++n;
    }
    EXPECT_EQ(0, input_.GetPressCount(kJump));
}

TEST_F(InputTest, KeysWithoutAnActionSendOnlyKeyEvents)
{
    Input::BindKey(kNoAction, 'q');
    input_.KeyChange('q', 1);
    input_.KeyChange('w', 1);
    EXPECT_EQ((std::vector<std::string>{KeyEvent('q', 1), KeyEvent('w', 1)}), recorder_.Take());
}

TEST_F(InputTest, RebindingMovesTheKey)
{
    Input::BindKey(kJump, 'z');
    Input::BindKey(kJump, 'x');
    Input::BindKey(kUp, 'z');
    Input::BindKey(kUp, 'z'); // no duplicate

    EXPECT_EQ(kUp, input_.GetAction('z'));
    ASSERT_NE(nullptr, input_.GetActionKeys(kJump));
    EXPECT_EQ(std::vector<KeyCode>{'x'}, *input_.GetActionKeys(kJump));
    EXPECT_EQ(std::vector<KeyCode>{'z'}, *input_.GetActionKeys(kUp));

    input_.KeyChange('z', 1);
    EXPECT_EQ((std::vector<std::string>{KeyEvent('z', 1), ActionEvent(kUp, 1)}), recorder_.Take());
}

TEST_F(InputTest, BindingDuringAKeyEventIsSafe)
{
    // A listener that binds the very key being reported: the fold sees the new binding.
    class Binder : public IInvocable
    {
    public:
        bool Invoke(const char*, const ArgList&, Variant&) override { return Bind(); }
        bool Invoke(const char*, const ArgList&) override { return Bind(); }
        bool Invoke(const char*, Variant&) override { return Bind(); }
        bool Invoke(const char*) override { return Bind(); }
        bool Bind()
        {
            Input::BindKey(MakeTypeId("JUMP"), 'k');
            return true;
        }
    } binder;
    core_.GetEvents().Subscribe("OnKeyEvent", &binder);
    input_.KeyChange('k', 1);
    core_.GetEvents().Unsubscribe("OnKeyEvent", &binder);
    EXPECT_EQ((std::vector<std::string>{KeyEvent('k', 1), ActionEvent(kJump, 1)}), recorder_.Take());
}

TEST_F(InputTest, SticksPressOutsideTheDeadZone)
{
    struct Step
    {
        int16_t x, y;
        std::vector<std::string> events;
    };
    const Step steps[] = {
        {9400, 0, {}},
        {-9400, 9400, {}},
        {9401, 0, {KeyEvent(kKeyLeftStickRight, 1)}},
        {20000, 0, {}}, // further the same way
        {9400, 0, {KeyEvent(kKeyLeftStickRight, 0)}},
        {-9401, 0, {KeyEvent(kKeyLeftStickLeft, 1)}},
        // Full left to full right within one frame: release before press.
        {32767, 0, {KeyEvent(kKeyLeftStickLeft, 0), KeyEvent(kKeyLeftStickRight, 1)}},
        {-32768, 0, {KeyEvent(kKeyLeftStickRight, 0), KeyEvent(kKeyLeftStickLeft, 1)}},
        // y is up: positive is up, negative is down; y is looked at before x.
        {0, 30000, {KeyEvent(kKeyLeftStickUp, 1), KeyEvent(kKeyLeftStickLeft, 0)}},
        {0, -30000, {KeyEvent(kKeyLeftStickUp, 0), KeyEvent(kKeyLeftStickDown, 1)}},
        {0, 0, {KeyEvent(kKeyLeftStickDown, 0)}},
    };
    int n = 0;
    for (const Step& step : steps)
    {
        Pad(LeftStick(step.x, step.y));
        EXPECT_EQ(step.events, recorder_.Take()) << "step " << n;
        ++n;
    }

    PadState right;
    right.gamepad.thumbRX = -10000;
    right.gamepad.thumbRY = 10000;
    Pad(right);
    EXPECT_EQ((std::vector<std::string>{KeyEvent(kKeyRightStickUp, 1), KeyEvent(kKeyRightStickLeft, 1)}),
              recorder_.Take());
}

TEST_F(InputTest, TriggersReportEveryChangeOfAHeldTrigger)
{
    Input::BindKey(kJump, kKeyPadLeftTrigger);
    struct Step
    {
        uint8_t value;
        std::vector<std::string> events;
    };
    const Step steps[] = {
        {40, {KeyEvent(kKeyPadLeftTrigger, 1), ActionEvent(kJump, 1)}},
        {200, {KeyEvent(kKeyPadLeftTrigger, 1)}},
        {200, {}},
        {0, {KeyEvent(kKeyPadLeftTrigger, 0), ActionEvent(kJump, 0)}},
    };
    for (const Step& step : steps)
    {
        PadState state;
        state.gamepad.leftTrigger = step.value;
        Pad(state);
        EXPECT_EQ(step.events, recorder_.Take()) << int(step.value);
    }

    PadState state;
    state.gamepad.rightTrigger = 1;
    Pad(state);
    EXPECT_EQ((std::vector<std::string>{KeyEvent(kKeyPadRightTrigger, 1)}), recorder_.Take());
}

TEST_F(InputTest, PadButtonsUseTheirMaskBit)
{
    Pad(Buttons(Platform::kPadA | Platform::kPadStart));
    EXPECT_EQ((std::vector<std::string>{KeyEvent(kKeyPadStart, 1), KeyEvent(kKeyPadA, 1)}), recorder_.Take());
    Pad(Buttons(Platform::kPadY));
    EXPECT_EQ((std::vector<std::string>{KeyEvent(kKeyPadStart, 0), KeyEvent(kKeyPadA, 0), KeyEvent(kKeyPadY, 1)}),
              recorder_.Take());
    input_.ProcessPadState(4, Buttons(0xFFFF)); // no such pad
    EXPECT_TRUE(recorder_.Take().empty());
}

TEST_F(InputTest, ScannedPadsReportChangesOnly)
{
    // Plugged in with A held and the stick resting a little off centre.
    PadState held = Buttons(Platform::kPadA);
    held.packetNumber = 5;
    held.gamepad.thumbLX = 5000;
    fakePads_->pads[1] = held;
    input_.ScanPads();
    EXPECT_TRUE(input_.IsPadConnected(1));
    EXPECT_FALSE(input_.IsPadConnected(0));
    EXPECT_EQ(0, input_.GetPadState(1)->gamepad.thumbLX); // stored dead-zoned
    EXPECT_TRUE(recorder_.Take().empty());

    // Same packet: not even compared.
    fakePads_->pads[1].gamepad.buttons = 0;
    input_.Update(0.0f);
    EXPECT_TRUE(recorder_.Take().empty());

    fakePads_->pads[1].packetNumber = 6;
    fakePads_->pads[1].gamepad.thumbLX = 9401;
    input_.Update(0.0f);
    EXPECT_EQ((std::vector<std::string>{KeyEvent(kKeyPadA, 0), KeyEvent(kKeyLeftStickRight, 1)}),
              recorder_.Take());

    // Unplugged: the next scan releases what it held.
    fakePads_->pads.clear();
    input_.ScanPads();
    EXPECT_FALSE(input_.IsPadConnected(1));
    EXPECT_EQ((std::vector<std::string>{KeyEvent(kKeyLeftStickRight, 0)}), recorder_.Take());

    input_.Shutdown();
    EXPECT_EQ(1, fakePads_->releases);
}

TEST(InputBinding, WithoutAnInputBindingDoesNothing)
{
    ASSERT_EQ(nullptr, Input::GetInstance());
    Input::BindKey(kJump, 'z');
    {
        Input input(std::unique_ptr<PadSource>(new FakePads()));
        EXPECT_EQ(&input, Input::GetInstance());
        EXPECT_EQ(kNoAction, input.GetAction('z'));
        // Without a core, changes go nowhere but still fold.
        Input::BindKey(kJump, 'z');
        input.KeyChange('z', 1);
        EXPECT_EQ(1, input.GetPressCount(kJump));
    }
    EXPECT_EQ(nullptr, Input::GetInstance());
}

} // namespace Tamrik
