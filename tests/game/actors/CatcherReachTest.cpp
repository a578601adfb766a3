// The reaches the warning watch and the view check measure with (Replay::ReachOf) against
// the shipped catchers themselves: a player held just inside an edge of a catcher's reach
// sets it off, one held just outside does not; and the lava balls a spider or a vent throws
// fly inside the reach they are counted in, up to its top.
#include "tests/game/actors/RealGameWorld.h"
#include "tests/replay/CatcherWatch.h"

#include "engine/world/base/Transform.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/physics/TileCollider.h"
#include "game/actors/enemies/BatAIAction.h"
#include "game/actors/enemies/BatController.h"
#include "game/actors/enemies/DogAIAction.h"
#include "game/actors/enemies/DogController.h"
#include "game/actors/enemies/GuardController.h"
#include "game/actors/enemies/MummyAiAction.h"
#include "game/actors/enemies/MummyController.h"
#include "game/actors/player/CharacterController.h"

#include <functional>
#include <tuple>

using namespace Tamrik;

namespace ActorTest
{
namespace
{

const std::map<char, int> kLegend = {{'C', 4},  {'P', 5},  {'x', 9},  {'d', 11},
                                     {'m', 12}, {'b', 13}, {'s', 15}, {'v', 17}};

class CatcherReach : public RealGameWorld
{
protected:
    // A hall with the catcher's character at column 12 of the row given and the player in
    // a corner. The floor under row 8 has a pit from column 14 to 19, where the player can
    // be held below a walker's height without standing in the floor.
    void LoadHall(char catcher, int row, std::vector<std::string> collision = {})
    {
        if (collision.empty())
        {
            collision = {
                "##############################", "#............................#",
                "#............................#", "#............................#",
                "#............................#", "#............................#",
                "#............................#", "#............................#",
                "#............................#", "##############......##########",
                "#............................#", "##############################",
                "##############################",
            };
        }
        if (loaded_)
        {
            tiles_->UnloadTileMap();
            objects_->DestroyAll();
        }
        SketchLevel level;
        level.collision = collision;
        level.objects.assign(level.collision.size(), std::string(level.collision[0].size(), '.'));
        level.objects[8][2] = 'P';
        level.objects[6][1] = 'C';
        level.objects[size_t(row)][12] = catcher;
        level.legend = kLegend;
        Load(level);
        loaded_ = true;
    }

    // The player, held where he is put: his own action and gravity stand still.
    GameObject* HeldPlayer()
    {
        GameObject* player = One("player");
        if (player == nullptr)
        {
            return nullptr;
        }
        player->GetComponent<Morv::CharacterController>(Morv::CharacterController::kTypeId)->paused = true;
        RigidBody* body = player->GetComponent<RigidBody>(RigidBody::kTypeId);
        body->SetGravity(Vector3());
        body->SetVelocity(Vector3());
        return player;
    }

    static void Put(GameObject* object, const Vector3& at)
    {
        Transform* t = object->GetComponent<Transform>(Transform::kTypeId);
        t->SetPosition(Vector3(at.x, at.y, t->GetPosition().z, 1.0f));
        if (RigidBody* body = object->GetComponent<RigidBody>(RigidBody::kTypeId))
        {
            body->SetVelocity(Vector3());
        }
    }

    bool loaded_ = false;
};

TEST_F(CatcherReach, WhatSeesOrSwoopsIsSetOffJustInsideItsReachAndNotJustOutside)
{
    struct Case
    {
        const char* name;
        char legend;
        int row;                                    // the catcher's cell row
        std::function<bool(const GameObject&)> off; // it has seen him, or swoops
    };
    const Case cases[] = {
        {"guard", 'x', 8,
         [](const GameObject& o)
         { return o.GetComponent<Morv::GuardController>(Morv::GuardController::kTypeId)->alerted; }},
        {"dog", 'd', 8,
         [](const GameObject& o)
         {
             const auto* dog = o.GetComponent<Morv::DogController>(Morv::DogController::kTypeId);
             return dog->GetAction() != nullptr && dog->GetAction()->GetState() == Morv::DogAIAction::kChase;
         }},
        {"mummy", 'm', 8,
         [](const GameObject& o)
         {
             const auto* mummy = o.GetComponent<Morv::MummyController>(Morv::MummyController::kTypeId);
             return mummy->GetAction() != nullptr &&
                    mummy->GetAction()->GetState() == Morv::MummyAiAction::kChase;
         }},
        {"bat", 'b', 1,
         [](const GameObject& o)
         {
             const auto* bat = o.GetComponent<Morv::BatController>(Morv::BatController::kTypeId);
             return bat->GetAction() != nullptr && bat->GetAction()->GetState() == Morv::BatAIAction::kFlying;
         }},
    };
    for (const Case& c : cases)
    {
        // The edges the catcher itself decides on: ahead (a guard, a dog and a mummy face
        // right as they start, a bat looks to either side), above and below. Each probe
        // holds the player one unit inside or outside the middle of an edge, on a fresh
        // level, for a sixth of a second.
        for (const char* edge : {"right", "top", "bottom"})
        {
            for (const bool inside : {true, false})
            {
                SCOPED_TRACE(std::string(c.name) + ", " + edge + (inside ? ", inside" : ", outside"));
                LoadHall(c.legend, c.row);
                ASSERT_FALSE(HasFatalFailure());
                Frames(30); // it lands on the floor, or hangs under its ceiling
                GameObject* catcher = One(c.name);
                GameObject* player = HeldPlayer();
                ASSERT_NE(nullptr, catcher);
                ASSERT_NE(nullptr, player);
                Replay::Reach reach;
                ASSERT_TRUE(Replay::ReachOf(*catcher, Replay::PlayerHalfSize(player), reach, true));
                const Replay::Box& far = reach.far;
                const float out = inside ? -1.0f : 1.0f;
                Vector3 d(0.5f * far.right, 0.5f * (far.top + far.bottom), 0.0f, 0.0f);
                if (edge == std::string("right"))
                {
                    d.x = far.right + out;
                }
                else if (edge == std::string("top"))
                {
                    d.y = far.top - out;
                }
                else
                {
                    d.y = far.bottom + out;
                }
                const Vector3 from = PositionOf(catcher);
                const Vector3 to(from.x + d.x, from.y + d.y, 0.0f, 1.0f);
                bool setOff = false;
                for (int frame = 0; frame < 10 && !setOff; ++frame)
                {
                    Put(catcher, from);
                    Put(player, to);
                    Frames(1);
                    setOff = c.off(*catcher);
                }
                EXPECT_EQ(inside, setOff) << "the player " << d.x << ", " << d.y << " from it";
            }
        }
    }
}

TEST_F(CatcherReach, ThrownLavaFliesInsideTheReachItIsCountedInAndUpToItsTop)
{
    // A spider walking over a pool of lava, a vent in it; the player far off, held.
    const std::vector<std::string> collision = {
        "##############################", "#............................#", "#............................#",
        "#............................#", "#............................#", "#............................#",
        "#............................#", "#............................#", "#............................#",
        "#######~~~~~~~~~~~############", "##############################", "##############################",
        "##############################",
    };
    for (const auto& thrower : {std::make_tuple("spider", 's', 8), std::make_tuple("lava-spawner", 'v', 9)})
    {
        SCOPED_TRACE(std::get<0>(thrower));
        LoadHall(std::get<1>(thrower), std::get<2>(thrower), collision);
        ASSERT_FALSE(HasFatalFailure());
        GameObject* source = One(std::get<0>(thrower));
        GameObject* player = HeldPlayer();
        ASSERT_NE(nullptr, source);
        ASSERT_NE(nullptr, player);
        Replay::Reach reach;
        ASSERT_TRUE(Replay::ReachOf(*source, Replay::PlayerHalfSize(player), reach));
        const Vector3 playerHalf = Replay::PlayerHalfSize(player);
        float highest = 0.0f;
        int balls = 0;
        // Long enough for a spider to walk its ten seconds and spit its burst, in frames of
        // three physics steps.
        SetFrameTime(0.05f);
        for (int frame = 0; frame < 14 * 20; ++frame)
        {
            Frames(1);
            const Vector3 from = PositionOf(source);
            for (GameObject* ball : Named("lavaball"))
            {
                const Vector3 b = PositionOf(ball);
                const Vector3 half = ball->GetComponent<TileCollider>(TileCollider::kTypeId)->extents;
                // Where a player would meet the ball, around it.
                const float dx = b.x - from.x;
                const float dy = b.y - from.y;
                ++balls;
                highest = std::min(highest, dy - half.y - playerHalf.y);
                if (dy < 0.0f)
                {
                    EXPECT_TRUE(
                        reach.far.Holds(dx + (dx < 0.0f ? -1.0f : 1.0f) * (half.x + playerHalf.x), dy))
                        << "a ball at " << dx << ", " << dy << " from it, whose touch leaves the reach";
                }
            }
        }
        EXPECT_GT(balls, 0) << "nothing was thrown";
        EXPECT_NEAR(reach.far.top, highest, 4.0f) << "the reach's top is not as high as the balls fly";
    }
}

} // namespace
} // namespace ActorTest
