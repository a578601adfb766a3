// What the screen shows is what catches: the shipped guard's lamp, as the light layer casts
// it, lights all the way out to where his sight reaches the player, as brightly as the
// light a player counts as standing in, facing either way. Where the screen shows no
// light, no guard sees him.
#include "tests/game/actors/RealGameWorld.h"

#include "engine/world/base/Transform.h"
#include "engine/world/physics/CollisionTile.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/physics/TileCollision.h"
#include "engine/world/tiles/LightEmitter.h"
#include "engine/world/tiles/TileLayer.h"
#include "engine/world/tiles/TileSystem.h"
#include "game/actors/enemies/GuardController.h"
#include "game/actors/player/CharacterController.h"

using namespace Tamrik;

namespace ActorTest
{
namespace
{

class GuardLamp : public RealGameWorld
{
};

TEST_F(GuardLamp, LightsAllHeSeesAsBrightlyAsThePlayerCountsAsLit)
{
    // The player's own numbers: his half width, and the light he counts as standing in.
    const GameObject* prototype = resources_->GetPrototype("player.gobj");
    ASSERT_NE(nullptr, prototype);
    const auto* character =
        prototype->GetComponent<Morv::CharacterController>(Morv::CharacterController::kTypeId);
    const auto* box = prototype->GetComponent<TileCollider>(TileCollider::kTypeId);
    ASSERT_NE(nullptr, character);
    ASSERT_NE(nullptr, box);

    // A long dark hall, the guard walking it, the camera on him so his lamp is cast.
    SketchLevel level;
    level.collision = {
        "########################################", "#......................................#",
        "#......................................#", "#......................................#",
        "#......................................#", "#......................................#",
        "#......................................#", "#......................................#",
        "#......................................#", "#......................................#",
        "#......................................#", "#......................................#",
        "########################################", "########################################",
    };
    level.objects.assign(level.collision.size(), std::string(level.collision[0].size(), '.'));
    level.objects[6][28] = 'C';
    level.objects[11][32] = 'x';
    level.legend = {{'C', 4}, {'x', 9}};
    Load(level);
    ASSERT_FALSE(HasFatalFailure());
    GameObject* guard = One("guard");
    ASSERT_NE(nullptr, guard);
    const auto* controller = guard->GetComponent<Morv::GuardController>(Morv::GuardController::kTypeId);
    const TileLayer* light = tiles_->GetLightLayer();
    ASSERT_NE(nullptr, controller);
    ASSERT_NE(nullptr, light);
    // He sees along his own height: a player is seen whose box meets that line, so the line
    // lit out to where such a box's centre can be, past his touch, lights every player he sees.
    const float reach = controller->LineOfSight + box->extents.x;
    const float touch = guard->GetComponent<TileCollider>(TileCollider::kTypeId)->extents.x + box->extents.x;

    // He walks his beat, turning at the walls; on every frame, out to his reach.
    bool facedBoth[2] = {false, false};
    int darkest = 0;
    float darkestAt = 0.0f;
    Frames(30);
    int lastFacing = controller->facing;
    for (int frame = 0; frame < 60 * 30 && !(facedBoth[0] && facedBoth[1]); ++frame)
    {
        Frames(1);
        const Vector3 at = PositionOf(guard);
        const float facing = static_cast<float>(controller->facing);
        // His lamp turns at the step after he does.
        const bool turned = controller->facing != lastFacing;
        lastFacing = controller->facing;
        if (turned)
        {
            continue;
        }
        facedBoth[controller->facing > 0 ? 1 : 0] = true;
        // A wall ends his sight, and no player stands in it.
        for (float d = touch; d <= reach; d += 1.0f)
        {
            const Vector3 point(at.x + facing * d, at.y, at.z, 1.0f);
            const Vector3 far(point.x + facing * box->extents.x, point.y, point.z, 1.0f);
            if (CollisionTile::IsBlocking(TileCollision::GetTileAt(0, far)))
            {
                break;
            }
            const int value = light->TileAt(point);
            if (value > darkest)
            {
                darkest = value;
                darkestAt = d;
            }
        }
    }
    EXPECT_TRUE(facedBoth[0] && facedBoth[1]) << "he never turned";
    EXPECT_LT(darkest, character->HideLightLevel)
        << "where he sees a player " << darkestAt << " ahead of him, his lamp leaves light " << darkest
        << " (a player counts as lit below " << character->HideLightLevel << "; he sees " << reach
        << " ahead, to the player's centre)";
}

} // namespace
} // namespace ActorTest
