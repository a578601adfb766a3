// The levels' light as the alarm meter reads it: every emitter cast as the plain march
// casts it, and no light through rock.
#include "tests/game/actors/LevelDataFixture.h"

#include "engine/world/tiles/LightEmitter.h"
#include "engine/world/tiles/LightRaycaster.h"
#include "tests/engine/world/tiles/LightMarch.h"

#include <cmath>
#include <string>
#include <vector>

namespace Morv
{

namespace LevelDataTest
{

TEST_F(LevelData, AnAlarmBotInsideSolidRockLightsNoRockAroundIt)
{
    PlayLevel(game_->GetLevelList()[0]);
    const TileLayer& layer = CollisionLayer();
    // Deep in the floor: a cell with solid rock all around it, near the player so the
    // camera shows it and the light is cast.
    int column = -1;
    int row = -1;
    for (int r = 1; r + 1 < layer.height && column < 0; ++r)
    {
        for (int c = 2; c + 2 < layer.width && column < 0; ++c)
        {
            bool solid = true;
            for (int dr = -1; dr <= 1; ++dr)
            {
                for (int dc = -2; dc <= 2; ++dc)
                {
                    solid = solid && CellValue(c + dc, r + dr) == 1;
                }
            }
            if (solid && std::fabs(CellCentre(c, r).x - PositionOf(Player()).x) < 64.0f)
            {
                column = c;
                row = r;
            }
        }
    }
    ASSERT_GE(column, 0) << "no rock in view";
    const Vector3 centre = CellCentre(column, row);
    const TileLayer* light = tiles_->GetLightLayer();
    ASSERT_NE(nullptr, light);
    // A tile away and more: the bot's own glow may fill its cell, no more.
    std::vector<Vector3> around;
    for (float d : {-16.0f, 16.0f})
    {
        around.emplace_back(centre.x + d, centre.y, centre.z, 1.0f);
        around.emplace_back(centre.x + 1.25f * d, centre.y, centre.z, 1.0f);
        around.emplace_back(centre.x, centre.y + d, centre.z, 1.0f);
    }

    core_->GetEvents().SendWithArgs("OnSuspendBrains", ArgList{Variant(true)});
    Frames(3);
    std::vector<int> dark;
    for (const Vector3& point : around)
    {
        dark.push_back(light->TileAt(point));
    }
    game_->SpawnAlarmBot();
    ASSERT_EQ(1u, Named("alarm-bot").size());
    GameObject* bot = Named("alarm-bot")[0];
    BodyOf(bot)->SetVelocity(Vector3());
    Place(bot, centre.x, centre.y);
    Frames(3);
    for (size_t i = 0; i < around.size(); ++i)
    {
        SCOPED_TRACE("offset " + std::to_string(around[i].x - centre.x) + ", " +
                     std::to_string(around[i].y - centre.y));
        EXPECT_EQ(dark[i], light->TileAt(around[i])) << "light through the rock";
    }
}

// Every emitter of the level, where play has put it after a few frames, lights the light
// layer cell for cell as the plain sample-by-sample march does: the alarm meter reads it.
TEST_P(EachLevel, EveryEmitterLightsTheLayerAsThePlainMarchDoes)
{
    PlayLevel(GetParam());
    Frames(30);
    const TileLayer* light = tiles_->GetLightLayer();
    ASSERT_NE(nullptr, light);
    const TileLayer* walls =
        tiles_->GetCollisionLayers().empty() ? nullptr : tiles_->GetCollisionLayers().front();
    ASSERT_NE(nullptr, walls);
    TileLayer cast = *light;
    TileLayer marched = *light;
    TileLayer allCast = *light;
    TileLayer allMarched = *light;
    LightRaycaster::Reset(allCast, tiles_->GetAmbient());
    LightRaycaster::Reset(allMarched, tiles_->GetAmbient());
    LightRaycaster caster;
    size_t emitters = 0;
    for (const LightEmitter* emitter : tiles_->GetLightEmitters())
    {
        const Transform* transform = emitter->GetParent() ? TransformOf(emitter->GetParent()) : nullptr;
        if (transform == nullptr)
        {
            continue;
        }
        const LightCast one = emitter->CastFrom(transform->GetPosition());
        LightRaycaster::Reset(cast, tiles_->GetAmbient());
        LightRaycaster::Reset(marched, tiles_->GetAmbient());
        for (TileLayer* layer : {&cast, &allCast})
        {
            caster.Cast(*layer, walls, one, tiles_->GetAmbient(), tiles_->GetRaycastDelta(),
                        tiles_->GetRaycastStep());
        }
        for (TileLayer* layer : {&marched, &allMarched})
        {
            LightMarch::Cast(*layer, walls, one, tiles_->GetAmbient(), tiles_->GetRaycastDelta(),
                             tiles_->GetRaycastStep());
        }
        ASSERT_EQ(marched.tiles, cast.tiles)
            << emitter->GetParent()->GetName() << " at " << one.position.x << ", " << one.position.y;
        ++emitters;
    }
    EXPECT_GT(emitters, 0u);
    EXPECT_EQ(allMarched.tiles, allCast.tiles);
}

} // namespace LevelDataTest

} // namespace Morv
