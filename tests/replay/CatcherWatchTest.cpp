// The warning watch on a real level: the first level's guard, held still and moved by
// hand about the standing player, is counted while he or his lantern is in the camera's
// view, not while the world is paused, and judged once he could reach the player; a
// catch then would cost the play since the last checkpoint.
#include "tests/replay/CatcherWatch.h"
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/world/base/Transform.h"
#include "engine/world/render/Camera.h"
#include "engine/world/render/Graphics.h"
#include "engine/world/tiles/LightEmitter.h"
#include "tests/replay/InFirstLevel.h"
#include "tests/replay/ReplayGame.h"
#include "tests/support/Display.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Replay
{
namespace
{

using namespace Tamrik;

class CatcherWatchTest : public InFirstLevel
{
protected:
    void SetUpInLevel() override
    {
        game_.Systems().core->GetEvents().SendWithArgs("OnSuspendBrains", ArgList{Variant(true)});
        guard_ = First("guard");
        player_ = First("player");
        ASSERT_NE(nullptr, guard_);
        ASSERT_NE(nullptr, player_);
        const Camera* camera = game_.Systems().graphics->GetCamera();
        ASSERT_NE(nullptr, camera);
        const Vector3 c = camera->GetParent()->GetComponent<Transform>(Transform::kTypeId)->GetPosition();
        viewRight_ = float(camera->ViewLeft(c.x) + camera->Width);
        at_ = player_->GetComponent<Transform>(Transform::kTypeId)->GetPosition();
        ASSERT_GT(viewRight_ - at_.x, 100.0f) << "the view should reach well past the player";
    }

    // The guard on the player's floor at x, his lantern pointing the way he faces.
    void PutGuard(float x, int facing)
    {
        guard_->GetComponent<Transform>(Transform::kTypeId)->SetPosition(Vector3(x, at_.y, at_.z, 1.0f));
        guard_->GetComponent<LightEmitter>(LightEmitter::kTypeId)->Angle = facing < 0 ? 180.0f : 0.0f;
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            ASSERT_TRUE(game_.Frame());
            watch_.Observe(game_.Systems(), game_.FrameNumber(), 1.0f / 60.0f);
        }
    }

    const CatcherReport* GuardReport() const
    {
        reports_ = watch_.Reports();
        return reports_.empty() ? nullptr : &reports_[0];
    }

    CatcherWatch watch_;
    GameObject* guard_ = nullptr;
    GameObject* player_ = nullptr;
    float viewRight_ = 0.0f;
    Vector3 at_;
    mutable std::vector<CatcherReport> reports_;
};

TEST_F(CatcherWatchTest, CountsPlayInViewUntilTheCatcherCouldReachThePlayer)
{
    // Out of view, his lantern turned away: not met yet.
    PutGuard(viewRight_ + 40.0f, 1);
    Frames(30);
    EXPECT_EQ(nullptr, GuardReport());

    // Only his lantern's light in view, then he himself: both count.
    PutGuard(viewRight_ + 30.0f, -1);
    Frames(30);
    ASSERT_NE(nullptr, GuardReport());
    EXPECT_EQ("guard", GuardReport()->name);
    EXPECT_NEAR(0.5f, GuardReport()->seen, 0.01f);
    PutGuard(viewRight_ - 10.0f, 1);
    Frames(30);
    EXPECT_NEAR(1.0f, GuardReport()->seen, 0.01f);

    // A notice's pause is no warning.
    game_.Systems().core->GetEvents().SendWithArgs("OnPause", ArgList{Variant(true)});
    Frames(30);
    game_.Systems().core->GetEvents().SendWithArgs("OnPause", ArgList{Variant(false)});
    Frames(1);
    EXPECT_NEAR(1.0f + 1.0f / 60.0f, GuardReport()->seen, 0.01f);
    EXPECT_FALSE(GuardReport()->reached);
    EXPECT_TRUE(watch_.Unwarned(kWarningSeconds).empty()) << "not judged before he could reach";

    // Within his sight of the player: judged, with the time he was shown before.
    PutGuard(at_.x + 50.0f, -1);
    Frames(30);
    ASSERT_TRUE(GuardReport()->reached);
    EXPECT_NEAR(1.0f + 1.0f / 60.0f, GuardReport()->seen, 0.01f);
    EXPECT_NEAR(at_.x, GuardReport()->playerX, 0.5f);
    ASSERT_EQ(1u, watch_.Unwarned(kWarningSeconds).size());
    EXPECT_TRUE(watch_.Unwarned(1.0f).empty());
}

TEST_F(CatcherWatchTest, ACatchCostsThePlaySinceTheLastCheckpoint)
{
    PutGuard(viewRight_ + 200.0f, 1);
    Frames(90);
    // The first checkpoint reached: play starts counting again from here.
    game_.Systems().core->GetEvents().SendWithArgs("OnCheckpoint", ArgList{Variant(1), Variant(player_->GetId())});
    Frames(30);
    EXPECT_FLOAT_EQ(0.0f, watch_.DearestCatch().seconds) << "nothing could catch him yet";
    PutGuard(at_.x + 50.0f, -1);
    Frames(1);
    EXPECT_NEAR(0.5f, watch_.DearestCatch().seconds, 0.01f) << "counted from the frame that reached it";
    EXPECT_EQ("guard", watch_.DearestCatch().by);
    EXPECT_EQ(game_.FrameNumber(), watch_.DearestCatch().frame);
}

TEST_F(CatcherWatchTest, ACatcherFirstMetWithinReachHadNoWarning)
{
    PutGuard(at_.x - 40.0f, 1);
    Frames(2);
    ASSERT_NE(nullptr, GuardReport());
    EXPECT_TRUE(GuardReport()->reached);
    EXPECT_FLOAT_EQ(0.0f, GuardReport()->seen);
    EXPECT_EQ(1u, watch_.Unwarned(kWarningSeconds).size());
    for (const char* name : {"guard", "bat", "statue", "spider", "eyeball-spawner", "alarm-bot"})
    {
        EXPECT_TRUE(CatcherWatch::IsCatcher(name)) << name;
    }
    for (const char* name : {"dog", "door", "torch", "coin", "lavaball", "eyeball"})
    {
        EXPECT_FALSE(CatcherWatch::IsCatcher(name)) << name << " is left to what sends it, or never catches";
    }
}

} // namespace
} // namespace Replay
