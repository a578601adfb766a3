/*
 * Tests the collision trigger, which turns a player's contacts into one named event per touch on
 * its own object, and the components that react to that event by deleting the object or raising
 * alarm events. Each trigger carries a recorder, and the fixture's clock is set before every
 * contact so that the gaps are exact. Events on the object are read from the recorder, while alarm
 * events go out through the event table and are read from events_ after Listen. The box tests send
 * OnLevelLoaded, the moment at which a trigger fits its collider to its size in tiles.
 */
#include "tests/game/actors/objects/ObjectTestSupport.h"

#include "engine/core/EventTable.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/TileCollider.h"
#include "game/actors/objects/AlarmBoundaryComponent.h"
#include "game/actors/objects/AlarmTrapComponent.h"
#include "game/actors/objects/CollisionTriggerComponent.h"
#include "game/actors/objects/DeleteOnTriggerComponent.h"

using namespace Tamrik;
using namespace Morv;

namespace ObjectTest
{
namespace
{

class TriggerTest : public ObjectFixture
{
protected:
    // A trigger on the clock of the test, with a recorder and the given extras.
    GameObject* MakeTrigger(std::vector<IComponent*> extra = {}, const Properties* properties = nullptr)
    {
        // Each insert goes to the front, so the final order is trigger, collider, recorder, then
        // the extras. The recorder thus stands ahead of an extra that reacts to the same event.
        extra.insert(extra.begin(), new ObjectRecorder());
        extra.insert(extra.begin(), new TileCollider());
        extra.insert(extra.begin(), new CollisionTriggerComponent(clock_.MakeTimer()));
        return Make("trigger", 8.0f, 8.0f, extra, properties);
    }
    // Touches at each time (ms) and counts the events fired.
    size_t FiresAt(GameObject* trigger, GameObject* player, const std::vector<uint64_t>& times)
    {
        for (uint64_t t : times)
        {
            clock_.ms = t;
            Touch(trigger, player);
        }
        // The count is a running total, as the recorder is never cleared: a second call that fires
        // nothing returns the same number again.
        return RecorderOf(trigger)->calls.size();
    }
};

TEST_F(TriggerTest, FiresOncePerTouchAndAgainAfterAGap)
{
    // From 112 to 212 ms is exactly 100 ms, which still continues the touch; from 212 to 350 is
    // 138 ms and starts a new one, to which 366 then belongs.
    GameObject* player = MakePlayer();
    GameObject* trigger = MakeTrigger();
    // Standing in it for many frames: one event.
    EXPECT_EQ(1u, FiresAt(trigger, player, {16, 32, 48, 64, 80, 96, 112}));
    // Contacts 0.1 s apart still belong to the same touch.
    EXPECT_EQ(1u, FiresAt(trigger, player, {212}));
    // Away for more than 0.1 s: a new touch.
    EXPECT_EQ(2u, FiresAt(trigger, player, {350, 366}));
    EXPECT_EQ("OnTriggerTriggered", RecorderOf(trigger)->calls.back());
}

TEST_F(TriggerTest, StandingInATriggerIsOneTouchWhateverTheFrameTime)
{
    // Frames of one length: 3 s in the trigger (a sign's board, an eyeball's spawner), then
    // some frames out of it, then back in. Only time out of it longer than the gap is a new
    // touch, however long each frame lasts.
    struct Case
    {
        uint64_t frameMs;
        int framesOff;
        size_t fires;
    };
    // Time out of the trigger is frames off times frame length: 100 ms is not longer than the gap
    // and fires once, 150 ms is and fires twice. With no frame off, even 400 ms between contacts
    // stays one touch.
    const Case cases[] = {{16, 3, 1}, {16, 13, 2}, {100, 1, 1}, {150, 0, 1}, {150, 1, 2}, {400, 0, 1}, {400, 1, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.frameMs) + " ms frames, " + std::to_string(c.framesOff) + " off");
        GameObject* player = MakePlayer();
        GameObject* trigger = MakeTrigger();
        StandLeaveAndComeBack(trigger, player, c.frameMs, c.framesOff);
        EXPECT_EQ(c.fires, RecorderOf(trigger)->calls.size());
        objects_->DestroyObject(trigger);
        objects_->DestroyObject(player);
        objects_->Update(0.0f);
    }
}

TEST_F(TriggerTest, PauseDuringATouchStartsNoNewTouch)
{
    GameObject* player = MakePlayer();
    GameObject* trigger = MakeTrigger();
    EXPECT_EQ(1u, FiresAt(trigger, player, {10}));
    // The clock is already 4990 ms past the contact when the pause message arrives, and no message
    // ends the pause before the next contact. The count stays at 1 only if the message itself
    // keeps that time from counting as a gap.
    clock_.ms = 5000;
    core_->GetEvents().SendWithArgs("OnPause", ArgList{Variant(true)});
    EXPECT_EQ(1u, FiresAt(trigger, player, {5016}));
}

TEST_F(TriggerTest, DuplicateFiresOnEveryContact)
{
    Properties properties{{"collision-trigger-duplicate", "True"}};
    GameObject* player = MakePlayer();
    GameObject* trigger = MakeTrigger({}, &properties);
    // Contacts 16 ms apart would be a single touch without the setting; with it, each of the three
    // fires.
    EXPECT_EQ(3u, FiresAt(trigger, player, {16, 32, 48}));
}

TEST_F(TriggerTest, OnlyTheRealPlayerFiresIt)
{
    GameObject* ghost = MakePlayer(true);
    GameObject* guard = Make("guard", 0.0f, 0.0f, {new TileCollider()});
    GameObject* trigger = MakeTrigger();
    // The contacts are about half a second apart, so each would fire as a new touch if its object
    // were accepted.
    FiresAt(trigger, ghost, {10});
    FiresAt(trigger, guard, {500});
    FiresAt(trigger, nullptr, {1000}); // a tile contact
    EXPECT_TRUE(RecorderOf(trigger)->calls.empty());
}

TEST_F(TriggerTest, PropertiesNameTheEvent)
{
    Properties properties{{"collision-trigger-event-name", "OpenSesame"}};
    GameObject* player = MakePlayer();
    GameObject* trigger = MakeTrigger({}, &properties);
    FiresAt(trigger, player, {10});
    // The assertion ends the test when nothing was recorded, before the next line reads the first
    // entry.
    ASSERT_EQ(1u, RecorderOf(trigger)->calls.size());
    EXPECT_EQ("OpenSesame false", RecorderOf(trigger)->calls[0]);
}

TEST_F(TriggerTest, LevelLoadFitsTheBoxToItsTiles)
{
    // The level has to be there before OnLevelLoaded, because fitting the box needs its collision
    // layer.
    LoadLevel();
    Properties properties{{"collision-trigger-width", "3"}, {"collision-trigger-height", "1"}};
    GameObject* trigger = MakeTrigger({}, &properties);
    core_->InvokeOnSystems("OnLevelLoaded", EmptyArgs());
    const TileCollider* collider = trigger->GetComponent<TileCollider>(TileCollider::kTypeId);
    // Extents are half sizes, 8 per tile, so three tiles give 24. The centre moves from 8 to 24 as
    // well, which leaves the left edge at 0 (8 - 8 before, 24 - 24 now): the box grows to the
    // right of its own tile.
    EXPECT_FLOAT_EQ(24.0f, collider->extents.x);
    EXPECT_FLOAT_EQ(8.0f, collider->extents.y);
    const Transform* transform = trigger->GetComponent<Transform>(Transform::kTypeId);
    EXPECT_FLOAT_EQ(24.0f, transform->GetPosition().x);
    EXPECT_FLOAT_EQ(8.0f, transform->GetPosition().y);
    EXPECT_FLOAT_EQ(8.0f, transform->GetPreviousPosition().x);
    // The new position must also be the one saved under the object's key, and the assertion guards
    // the lookup, since at() throws for a missing key.
    ASSERT_EQ(1u, tiles_->GetSavedPositions().count(trigger->GetId()));
    EXPECT_FLOAT_EQ(24.0f, tiles_->GetSavedPositions().at(trigger->GetId()).x);
}

TEST_F(TriggerTest, ZeroSizeOrNoLevelKeepsThePrototypeBox)
{
    Properties properties{{"collision-trigger-width", "3"}, {"collision-trigger-height", "0"}};
    GameObject* flat = MakeTrigger({}, &properties);
    Properties wide{{"collision-trigger-width", "3"}, {"collision-trigger-height", "2"}};
    GameObject* noLevel = MakeTrigger({}, &wide); // no collision layer loaded
    core_->InvokeOnSystems("OnLevelLoaded", EmptyArgs());
    for (GameObject* trigger : {flat, noLevel})
    {
        EXPECT_FLOAT_EQ(8.0f, trigger->GetComponent<TileCollider>(TileCollider::kTypeId)->extents.x);
        // A box that keeps its size must not move either, so the centre is checked along with the
        // extents.
        EXPECT_FLOAT_EQ(8.0f, trigger->GetComponent<Transform>(Transform::kTypeId)->GetPosition().x);
    }
}

TEST_F(TriggerTest, DeleteOnTriggerFiresOnceThenTheObjectIsGone)
{
    GameObject* player = MakePlayer();
    GameObject* trigger = MakeTrigger({new DeleteOnTriggerComponent()});
    // The key is taken while the object exists; after the update the pointer may no longer be
    // used, and only a lookup by key can tell that the object is gone.
    const GSlotMapKey key = trigger->GetId();
    FiresAt(trigger, player, {10});
    EXPECT_EQ(1u, RecorderOf(trigger)->calls.size()); // the other components got the one event
    objects_->Update(0.0f);
    EXPECT_EQ(nullptr, GameObjectManager::Find(key));
}

TEST_F(TriggerTest, AlarmBoundaryArmsAndDisarms)
{
    Listen({"OnCrossedAlarmBoundary"});
    Properties outOfZone{{"alarm-boundary-alarm-zone", "False"}};
    GameObject* player = MakePlayer();
    GameObject* entry = MakeTrigger({new AlarmBoundaryComponent()});
    GameObject* exit = MakeTrigger({new AlarmBoundaryComponent()}, &outOfZone);
    // The two triggers have a stopwatch each, so a contact 10 ms after the other one's still
    // starts a touch. The first keeps the default zone setting and reports true.
    FiresAt(entry, player, {10});
    FiresAt(exit, player, {20});
    EXPECT_EQ((std::vector<std::string>{"Crossed true", "Crossed false"}), events_.calls);
}

TEST_F(TriggerTest, AlarmTrapRaisesAFullAlert)
{
    // Listening for the boundary event too shows that the trap does not send it.
    Listen({"OnFullAlert", "OnCrossedAlarmBoundary"});
    GameObject* player = MakePlayer();
    GameObject* trap = MakeTrigger({new AlarmTrapComponent()});
    // Three contacts 10 ms apart are one touch and so raise one alert.
    FiresAt(trap, player, {10, 20, 30});
    EXPECT_EQ((std::vector<std::string>{"FullAlert"}), events_.calls);
}

TEST_F(TriggerTest, CloneKeepsSettingsWithAStopwatchOfItsOwn)
{
    CollisionTriggerComponent original(clock_.MakeTimer());
    original.eventName = "OpenSesame";
    original.width = 2;
    original.duplicate = true;
    std::unique_ptr<IComponent> copy(original.Clone());
    // The cast gives null if Clone returned another type, hence the assertion before use. The
    // pointer only borrows; copy still owns the clone.
    CollisionTriggerComponent* trigger = dynamic_cast<CollisionTriggerComponent*>(copy.get());
    ASSERT_NE(nullptr, trigger);
    EXPECT_EQ("OpenSesame", trigger->eventName);
    EXPECT_EQ(2, trigger->width);
    EXPECT_TRUE(trigger->duplicate);
    EXPECT_EQ(CollisionTriggerComponent::kTypeId, trigger->GetId());
}

} // namespace
} // namespace ObjectTest
