/*
 * Raises the full alert and counts the guards that come out of the doors. A door answers the alert
 * by giving its brain a spawn action, and that action creates the guard from the guard prototype
 * as soon as it is constructed, not when the brain updates. A door therefore needs a brain, and
 * the prototype file has to be there; without either, no guard appears.
 */
#include "tests/game/actors/enemies/GuardBotWorld.h"

#include "engine/core/Brain.h"
#include "game/actors/enemies/DoorController.h"
#include "game/actors/enemies/GuardController.h"
#include "game/actors/enemies/SpawnGuardAction.h"

using namespace Tamrik;
using Morv::DoorController;
using Morv::GuardController;

namespace GuardBotTest
{

class DoorTest : public EnemyWorld
{
protected:
    void WriteGuard()
    {
        // The sight of 80 is checked on the spawned guards, to show that they were built from this
        // file.
        Write("res/objects/guard.gobj", "<Object><Name>guard</Name><Transform/><Brain/><GuardController>"
                                        "<LineOfSight>80</LineOfSight></GuardController></Object>");
    }

    GameObject* MakeDoor(float x, float y, bool withBrain = true)
    {
        std::vector<IComponent*> parts;
        if (withBrain)
        {
            parts.push_back(new Brain());
        }
        parts.push_back(new DoorController());
        return Make("door", x, y, parts);
    }

    std::vector<GameObject*> Guards() const
    {
        // The lookup gives keys, which are turned into pointers afresh on each call, so the list
        // also counts guards added since the last one.
        std::vector<GSlotMapKey> keys;
        objects_->FindObjectsWithComponent(GuardController::kTypeId, keys);
        std::vector<GameObject*> guards;
        for (const GSlotMapKey& key : keys)
        {
            guards.push_back(objects_->GetObject(key));
        }
        return guards;
    }
};

TEST_F(DoorTest, EveryFullAlertLetsOneGuardOutOfEachDoor)
{
    WriteGuard();
    Start();
    GameObject* doors[] = {MakeDoor(-100.0f, 8.0f), MakeDoor(0.0f, 24.0f), MakeDoor(120.0f, -40.0f)};
    core_->GetEvents().Send("OnFullAlert");
    ASSERT_EQ(Guards().size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        GameObject* guard = Guards()[i];
        EXPECT_TRUE(guard->IsInitialized());
        EXPECT_EQ(guard->GetName(), "guard");
        // This pairs guards and doors by index, so it relies on the lookup returning guards in the
        // order the doors were made.
        EXPECT_FLOAT_EQ(PositionOf(guard).x, PositionOf(doors[i]).x);
        EXPECT_FLOAT_EQ(PositionOf(guard).y, PositionOf(doors[i]).y);
        GuardController* controller = guard->GetComponent<GuardController>(GuardController::kTypeId);
        EXPECT_FLOAT_EQ(controller->LineOfSight, 80.0f);
        EXPECT_NE(controller->GetAction(), nullptr);
    }
    core_->GetEvents().Send("OnFullAlert");
    EXPECT_EQ(Guards().size(), 6u);

    // The spawn actions finish on their first step.
    Brain* brain = doors[0]->GetComponent<Brain>(Brain::kTypeId);
    // One action for each of the two alerts. The guards already exist at this point, and the count
    // is still 6 after the updates, so running the actions spawns nothing more.
    EXPECT_EQ(brain->GetActions().GetCount(), 2u);
    brain->GetActions().Update(0.1f);
    brain->GetActions().Update(0.1f);
    EXPECT_TRUE(brain->GetActions().IsEmpty());
    EXPECT_EQ(Guards().size(), 6u);
}

TEST_F(DoorTest, DoorsWithoutABrainOrWithoutAGuardPrototypeReleaseNobody)
{
    Start();
    MakeDoor(0.0f, 0.0f, false);
    GameObject* door = MakeDoor(16.0f, 0.0f);
    core_->GetEvents().Send("OnFullAlert");
    core_->GetEvents().SendWithArgs("OnPause", ArgList{Variant(true)});
    EXPECT_TRUE(Guards().empty());
    Brain* brain = door->GetComponent<Brain>(Brain::kTypeId);
    // With no prototype to build from, the brain must still end up empty and not keep an action
    // that waits for a guard.
    brain->GetActions().Update(0.1f);
    brain->GetActions().Update(0.1f);
    EXPECT_TRUE(brain->GetActions().IsEmpty());

    // A spawn for a door that is gone makes nothing.
    const GSlotMapKey doorKey = door->GetId();
    objects_->DestroyObject(doorKey);
    Flush();
    // No brain ever updates this action: what it makes, or fails to make, is settled by its
    // constructor.
    Morv::SpawnGuardAction orphan(doorKey);
    EXPECT_TRUE(orphan.GetGuard().IsNone());
    // Nor does a destroyed door answer later alerts.
    core_->GetEvents().Send("OnFullAlert");
    EXPECT_TRUE(Guards().empty());
}

} // namespace GuardBotTest
