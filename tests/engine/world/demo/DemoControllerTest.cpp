#include "engine/core/Brain.h"
#include "engine/world/actions/EasedApproachAction.h"
#include "engine/world/demo/DemoController.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/render/Sprite.h"

#include "tests/engine/world/actions/ActionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Tamrik;
using ActionTest::WorldTest;

class DemoControllerTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        Start();
    }

    // A viewpoint with a body (the eased approach steers it), a brain and the controller.
    GameObject* MakeViewpoint()
    {
        brain_ = new Brain();
        body_ = new RigidBody();
        controller_ = new DemoController();
        return Make("viewpoint", 0.0f, 0.0f, {brain_, body_, controller_});
    }

    // Steps the brain once and answers the velocity the approach set (toward the target).
    Vector3 Step()
    {
        body_->SetVelocity(Vector3());
        brain_->GetActions().Update(0.016f);
        return body_->GetVelocity();
    }

    void Press(const char* name, bool pressed = true)
    {
        viewpoint_->Invoke(name, ArgList{Variant(pressed)});
    }

    Brain* brain_ = nullptr;
    RigidBody* body_ = nullptr;
    DemoController* controller_ = nullptr;
    GameObject* viewpoint_ = nullptr;
};

TEST_F(DemoControllerTest, WithoutListsEveryCommandDoesNothing)
{
    viewpoint_ = MakeViewpoint();
    EXPECT_EQ(brain_->GetActions().GetCount(), 1u); // the first focus, waiting for the first step
    brain_->GetActions().Update(0.016f);
    brain_->GetActions().Update(0.016f);
    EXPECT_TRUE(brain_->GetActions().IsEmpty());
    for (const char* name : {"ActionUp", "ActionDown", "ActionLeft", "ActionRight", "ActionSpace", "ActionZ",
                             "ActionX"})
    {
        Press(name);
        EXPECT_TRUE(brain_->GetActions().IsEmpty()) << name;
        EXPECT_EQ(controller_->GetIndex(0), 0) << name;
        EXPECT_EQ(controller_->GetIndex(1), 0) << name;
    }
}

TEST_F(DemoControllerTest, StepsThroughTheListsAndEasesTowardTheSelectedObject)
{
    Sprite* sprite = new Sprite();
    const DemoController::ObjectList first = {Make("a", 30.0f, 0.0f)->GetId(),
                                              Make("b", 0.0f, 60.0f, {sprite})->GetId()};
    const DemoController::ObjectList second = {Make("c", -90.0f, 0.0f)->GetId()};
    viewpoint_ = MakeViewpoint();
    controller_->SetLists(&first, &second);

    EXPECT_FLOAT_EQ(Step().x, 0.0f); // the first focus runs, adding the approach
    EXPECT_FLOAT_EQ(Step().x, 90.0f); // rate 3 toward "a"

    Press("ActionDown");
    EXPECT_EQ(controller_->GetIndex(0), 1);
    EXPECT_EQ(brain_->GetActions().GetCount(), 1u); // the old approach was cleared
    EXPECT_FLOAT_EQ(Step().y, 180.0f);
    Press("ActionDown"); // already at the last object
    EXPECT_EQ(controller_->GetIndex(0), 1);
    Press("ActionDown", false); // releases do nothing
    EXPECT_EQ(controller_->GetIndex(0), 1);

    // Space toggles the selected object's sprite, in list 0 only.
    Press("ActionSpace");
    EXPECT_FALSE(sprite->Visible);
    Press("ActionSpace");
    EXPECT_TRUE(sprite->Visible);

    Press("ActionRight");
    EXPECT_TRUE(controller_->GetSelector());
    EXPECT_FLOAT_EQ(Step().x, -270.0f);
    Press("ActionSpace");
    EXPECT_TRUE(sprite->Visible);
    Press("ActionUp");
    EXPECT_EQ(controller_->GetIndex(1), 0); // not below 0

    Press("ActionLeft");
    EXPECT_FALSE(controller_->GetSelector());
    EXPECT_EQ(controller_->GetIndex(0), 1); // each list keeps its own index
    Press("ActionUp");
    EXPECT_EQ(controller_->GetIndex(0), 0);
    EXPECT_FLOAT_EQ(Step().x, 90.0f);
}

TEST_F(DemoControllerTest, PausedCommandsAreIgnoredAndTheFlagIsTakenAtStart)
{
    const DemoController::ObjectList first = {Make("a", 30.0f, 0.0f)->GetId(), Make("b", 0.0f, 60.0f)->GetId()};
    core_->GetEvents().SendWithArgs("OnPause", ArgList{Variant(true)});
    viewpoint_ = MakeViewpoint();
    controller_->SetLists(&first, nullptr);
    EXPECT_TRUE(controller_->IsPaused());
    Press("ActionDown");
    EXPECT_EQ(controller_->GetIndex(0), 0);
    core_->GetEvents().SendWithArgs("OnPause", ArgList{Variant(false)});
    Press("ActionDown");
    EXPECT_EQ(controller_->GetIndex(0), 1);

    // A stale key in a list is never focused; the clone keeps selector and indexes.
    objects_->DestroyObject(first[1]);
    objects_->Update(0.0f);
    brain_->GetActions().Clear();
    controller_->Focus();
    EXPECT_TRUE(brain_->GetActions().IsEmpty());
    std::unique_ptr<IComponent> copy(controller_->Clone());
    EXPECT_EQ(static_cast<DemoController*>(copy.get())->GetIndex(0), 1);
    EXPECT_FALSE(static_cast<DemoController*>(copy.get())->IsPaused());
}
