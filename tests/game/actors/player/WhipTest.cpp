#include "tests/game/actors/player/PlayerTestSupport.h"

#include "engine/core/Brain.h"
#include "engine/core/ResourceManager.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/render/Animation.h"
#include "engine/world/render/RenderResources.h"
#include "engine/world/render/Sprite.h"
#include "game/actors/player/JumpAction.h"
#include "game/actors/player/PlayerAIAction.h"
#include "game/actors/player/ProximityTriggerAction.h"
#include "game/actors/player/WhipComponent.h"

#include <algorithm>
#include <cmath>
#include <fstream>

using namespace Tamrik;
using Morv::CharacterController;
using Morv::WhipComponent;

namespace PlayerTest
{

class WhipTest : public PlayerWorld
{
protected:
    void SetUp() override
    {
        PlayerWorld::SetUp();
        std::ofstream("res/whip-swing.gobj")
            << "<GameObject><Name>whip-swing</Name><Transform/><Sprite/><ZDepth/></GameObject>";
        Start(10, 8, Level());
        for (const char* name : {"target.anim", "target-lit.anim"})
        {
            Animation* animation = new Animation();
            animation->SetName(name);
            ResourceManager::GetInstance()->StoreResource(RenderResources::kAnimationKind, name, animation);
        }
        MakePlayer(5, 5);
    }

    GameObject* MakeTarget(int column, int row)
    {
        GameObject* object = new GameObject();
        object->SetName("whip-target");
        Transform* transform = new Transform();
        transform->SetPosition(CellCentre(column, row));
        object->AddComponent(transform);
        Sprite* sprite = new Sprite();
        sprite->SetAnimation(RenderResources::GetAnimation("target.anim"));
        object->AddComponent(sprite);
        object->AddComponent(new Brain());
        WhipComponent* whip = new WhipComponent();
        whip->HighlightAnimation = "target-lit.anim";
        object->AddComponent(whip);
        objects_->InitializeObject(object);
        return object;
    }

    static std::string Shown(GameObject* object)
    {
        const Animation* animation = object->GetComponent<Sprite>(Sprite::kTypeId)->GetAnimation();
        return animation ? animation->GetName() : "none";
    }

    static void Think(GameObject* object)
    {
        object->GetComponent<Brain>(Brain::kTypeId)->GetActions().Update(0.1f);
    }

    void MovePlayerTo(float x, float y)
    {
        player_->GetComponent<Transform>(Transform::kTypeId)->SetPosition(Vector3(x, y, 1.0f));
    }

    Brain* PlayerBrain() const { return player_->GetComponent<Brain>(Brain::kTypeId); }

    // 10 by 8 cells; open space unless a test says otherwise.
    virtual std::vector<int> Level() const { return std::vector<int>(80, 0); }
};

// The same world with a floor on its last row: standing on it, the player's centre is in
// row 6.
class WhipOverAFloorTest : public WhipTest
{
protected:
    std::vector<int> Level() const override
    {
        std::vector<int> cells(80, 0);
        std::fill(cells.begin() + 70, cells.end(), 1);
        return cells;
    }

    // In the air in his jump from the floor, which took the jump's arming, as when he
    // presses JUMP again to swing.
    void InHisJump(int column, int row)
    {
        MovePlayerTo(CellCentre(column, row).x, CellCentre(column, row).y);
        c_->jumping = true;
        c_->jumpArmed = false;
    }

    // Brought down onto the floor in column 5 by a frame of his fall.
    void LandOnTheFloor()
    {
        MovePlayerTo(CellCentre(5, 6).x, CellCentre(5, 6).y);
        player_->GetComponent<RigidBody>(RigidBody::kTypeId)->SetVelocity(Vector3(0.0f, 150.0f));
    }
};

TEST_F(WhipTest, TargetHighlightsWhileThePlayerIsInReach)
{
    GameObject* target = MakeTarget(1, 1);
    EXPECT_EQ(target->GetComponent<WhipComponent>(WhipComponent::kTypeId)->normalAnimation, "target.anim");
    target->Invoke("OnLevelLoaded");
    const Vector3 t = CellCentre(1, 1);

    // Exactly at the radius counts as outside.
    MovePlayerTo(t.x + 50.0f, t.y);
    target->GetComponent<Sprite>(Sprite::kTypeId)->SetAnimation(nullptr);
    Think(target);
    Think(target);
    EXPECT_EQ(Shown(target), "target.anim");
    Think(target);
    EXPECT_EQ(target->GetComponent<Brain>(Brain::kTypeId)->GetActions().GetCount(), 1u);

    MovePlayerTo(t.x + 30.0f, t.y);
    Think(target);
    Think(target);
    EXPECT_EQ(Shown(target), "target-lit.anim");
    // The next watch shows the side the player is on again.
    Think(target);
    Think(target);
    EXPECT_EQ(Shown(target), "target-lit.anim");

    MovePlayerTo(t.x + 80.0f, t.y);
    Think(target);
    Think(target);
    EXPECT_EQ(Shown(target), "target.anim");
}

TEST_F(WhipTest, AWatchOverAGoneObjectEnds)
{
    GameObject* target = MakeTarget(1, 1);
    Morv::ProximityTriggerAction watch(target->GetId(), 50.0f, GSlotMapKey(), new Morv::SetAnimationAction(target->GetId(), "a"),
                                       new Morv::SetAnimationAction(target->GetId(), "b"), "OnNewProximity");
    EXPECT_EQ(watch.Update(0.1f), GameAction::kFinished);
}

TEST_F(WhipTest, HitBoxGoesAwayAfterHalfASecond)
{
    GameObject* hit = new GameObject();
    hit->AddComponent(new Brain());
    hit->AddComponent(new Morv::WhipCollisionComponent());
    objects_->InitializeObject(hit);
    const GSlotMapKey key = hit->GetId();
    Think(hit);
    Think(hit);
    objects_->Update(0.0f);
    EXPECT_NE(GameObjectManager::Find(key), nullptr);
    for (int i = 0; i < 4; ++i)
    {
        Think(hit);
    }
    objects_->Update(0.0f);
    EXPECT_EQ(GameObjectManager::Find(key), nullptr);
}

TEST_F(WhipTest, GrabsATargetAboveAndJumpsOffALongSwing)
{
    GameObject* target = MakeTarget(5, 3);
    Action(CharacterController::kActionJump, 1);
    ASSERT_TRUE(c_->jumpPressedAirborne);
    for (int i = 0; i < 4; ++i)
    {
        Step(0.05f);
    }
    EXPECT_TRUE(c_->swinging);
    auto* action = static_cast<Morv::PlayerAIAction*>(PlayerBrain()->GetActions().GetFront());
    EXPECT_EQ(action->GetWhipTarget(), target->GetId());
    EXPECT_NEAR(action->GetSwingTime(), 0.2f, 1e-5f);

    Action(CharacterController::kActionJump, 0);
    EXPECT_FLOAT_EQ(c_->regrabCooldown, 0.25f);
    Step(0.05f);
    EXPECT_FALSE(c_->swinging);
    EXPECT_TRUE(c_->jumping);
    EXPECT_EQ(PlayerBrain()->GetActions().GetCount(), 2u);
    EXPECT_EQ(player_->GetComponent<Transform>(Transform::kTypeId)->GetRotation(), 0.0f);

    // Pressing again at once does not grab the same target.
    Action(CharacterController::kActionJump, 1);
    Step(0.05f);
    EXPECT_FALSE(c_->swinging);
}

TEST_F(WhipTest, AShortSwingGivesNoJump)
{
    MakeTarget(5, 3);
    Action(CharacterController::kActionJump, 1);
    Step(0.05f);
    Step(0.05f);
    EXPECT_TRUE(c_->swinging);
    Action(CharacterController::kActionJump, 0);
    Step(0.05f);
    EXPECT_FALSE(c_->swinging);
    EXPECT_FALSE(c_->jumping);
    EXPECT_EQ(PlayerBrain()->GetActions().GetCount(), 1u);
}

TEST_F(WhipTest, TargetsBelowOrOutOfRangeAreNotGrabbed)
{
    MakeTarget(5, 7);
    MakeTarget(9, 0);
    Action(CharacterController::kActionJump, 1);
    Step(0.05f);
    EXPECT_FALSE(c_->swinging);
}

TEST_F(WhipTest, TheRopeRunsFromThePivotToThePlayer)
{
    MakeTarget(5, 2);
    Action(CharacterController::kActionJump, 1);
    auto* action = static_cast<Morv::PlayerAIAction*>(PlayerBrain()->GetActions().GetFront());
    const Vector3 t = CellCentre(5, 2);
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        Step(0.05f);
        ASSERT_TRUE(c_->swinging);
        GameObject* rope = GameObjectManager::Find(action->GetRope());
        ASSERT_NE(rope, nullptr);
        // The picture's top edge sits on the pivot, its bottom edge on the player.
        Matrix3& m = rope->GetComponent<Transform>(Transform::kTypeId)->GetTransformMatrix();
        const Vector3 top = Matrix3::Transform(m, Vector3(0.0f, -0.5f, 1.0f, 0.0f));
        const Vector3 bottom = Matrix3::Transform(m, Vector3(0.0f, 0.5f, 1.0f, 0.0f));
        EXPECT_NEAR(top.x, t.x, 0.05f);
        EXPECT_NEAR(top.y, t.y, 0.05f);
        EXPECT_NEAR(bottom.x, Position().x, 0.05f);
        EXPECT_NEAR(bottom.y, Position().y, 0.05f);
    }
}

TEST_F(WhipTest, AHugeSnapSitsOnTheRopeEnd)
{
    MakeTarget(5, 3);
    c_->SwingSnap = 1000.0f;
    c_->SwingLength = 20.0f;
    Action(CharacterController::kActionJump, 1);
    Step(0.05f);
    const Vector3 t = CellCentre(5, 3);
    const Vector3 p = Position();
    EXPECT_NEAR(std::sqrt((p.x - t.x) * (p.x - t.x) + (p.y - t.y) * (p.y - t.y)), 20.0f, 1e-3f);
}

// JUMP pressed in the air and still held when he lands: the press asked for a swing in
// the air, so from the ground it grabs nothing, even a ring right above him. In the air
// the ring was below him; one long frame of his fall takes him past it to the floor.
TEST_F(WhipOverAFloorTest, AJumpPressedInTheAirAndHeldOnLandingGrabsNothingFromTheGround)
{
    MakeTarget(5, 4);
    InHisJump(5, 2);
    Action(CharacterController::kActionJump, 1);
    ASSERT_TRUE(c_->jumpPressedAirborne);
    Step(0.05f);
    ASSERT_FALSE(c_->swinging) << "a ring below him was grabbed";

    LandOnTheFloor();
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        Step(0.05f);
        ASSERT_TRUE(c_->grounded);
        EXPECT_FALSE(c_->swinging) << "grabbed a ring from the ground";
        EXPECT_EQ(PlayerBrain()->GetActions().GetCount(), 1u) << "a jump started";
    }
    auto* action = static_cast<Morv::PlayerAIAction*>(PlayerBrain()->GetActions().GetFront());
    EXPECT_TRUE(action->GetRope().IsNone());
    EXPECT_FLOAT_EQ(Position().y, CellCentre(5, 6).y);
}

// A swing that brings him onto the floor with JUMP still held ends there, as a release
// does: the rope goes and he stands upright.
TEST_F(WhipOverAFloorTest, ASwingEndsWhenThePlayerTouchesTheGround)
{
    MakeTarget(5, 3);
    InHisJump(5, 5);
    Action(CharacterController::kActionJump, 1);
    Step(0.05f);
    Step(0.05f);
    ASSERT_TRUE(c_->swinging);
    auto* action = static_cast<Morv::PlayerAIAction*>(PlayerBrain()->GetActions().GetFront());
    const GSlotMapKey rope = action->GetRope();
    ASSERT_NE(GameObjectManager::Find(rope), nullptr);

    // On the floor, grounded as his landing makes him.
    MovePlayerTo(CellCentre(5, 6).x, CellCentre(5, 6).y);
    c_->grounded = true;
    Step(0.05f);
    EXPECT_FALSE(c_->swinging) << "still swinging on the ground";
    EXPECT_TRUE(action->GetRope().IsNone());
    objects_->Update(0.0f);
    EXPECT_EQ(GameObjectManager::Find(rope), nullptr) << "the rope stays";
    EXPECT_EQ(player_->GetComponent<Transform>(Transform::kTypeId)->GetRotation(), 0.0f);
    EXPECT_FLOAT_EQ(Position().x, CellCentre(5, 6).x) << "the swing moved him on";
    EXPECT_FLOAT_EQ(Position().y, CellCentre(5, 6).y) << "the swing moved him on";
}

} // namespace PlayerTest
