// The invariants every run checks, each broken by hand in the first level: the run names
// what broke, and a game put right again passes.
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/KeyCode.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiEventHandlerBase.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/render/Sprite.h"
#include "engine/world/tiles/TileLayer.h"
#include "engine/world/tiles/TileSystem.h"
#include "game/flow/GameSystem.h"
#include "game/flow/scenes/ShHud.h"
#include "tests/replay/InFirstLevel.h"
#include "tests/replay/ReplayGame.h"
#include "tests/support/Display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace Replay
{
namespace
{

using namespace Tamrik;

const KeyCode kEscape = kKeyEscape;

// Each test starts in a level where no invariant is broken, breaks something by hand and reads the
// run's verdict through Violation().
class InvariantsTest : public InFirstLevel
{
protected:
    // A level that already breaks an invariant stops the test here, so a later failure can be put
    // down to what the test did.
    void SetUpInLevel() override { ASSERT_EQ("", game_.Violation()); }

    // The centre of a solid cell walled in by solid cells on every side.
    Vector3 DeepInAWall()
    {
        // Rows and columns start at 1 and stop one short of the last, so the neighbours looked up
        // below lie within the layer. A missing layer skips the loops and ends in the failure.
        const TileLayer* collision = TileSystem::FindLayerByName("collision");
        for (int row = 1; collision != nullptr && row + 1 < collision->height; ++row)
        {
            for (int column = 1; column + 1 < collision->width; ++column)
            {
                if (collision->GetTile(column, row) == 1 && collision->GetTile(column - 1, row) == 1 &&
                    collision->GetTile(column + 1, row) == 1 && collision->GetTile(column, row - 1) == 1 &&
                    collision->GetTile(column, row + 1) == 1)
                {
                    // Half of a 16 unit cell is added each way: a corner at (32, 48) gives (40,
                    // 56).
                    const Vector3 corner = collision->TileToWorld(column, row);
                    return Vector3(corner.x + 8.0f, corner.y + 8.0f, corner.z, 1.0f);
                }
            }
        }
        // ADD_FAILURE marks the test as failed but does not return, so the function still has to
        // hand back some vector.
        ADD_FAILURE() << "no walled-in solid cell";
        return Vector3();
    }

    // Looks through the handlers of the top scene and gives the first that is a ShHud; null when
    // there is no scene or the scene on top has none.
    ShHud* Hud()
    {
        UiElement* top = game_.Systems().ui->GetTopScene();
        // The empty vector keeps the loop valid without a top scene; the list is a temporary that
        // lives until the loop ends.
        for (UiEventHandlerBase* handler : top != nullptr ? top->GetHandlers() : std::vector<UiEventHandlerBase*>())
        {
            if (ShHud* hud = dynamic_cast<ShHud*>(handler))
            {
                return hud;
            }
        }
        return nullptr;
    }
};

TEST_F(InvariantsTest, EachBrokenByHandFailsTheRunWithWhatBroke)
{
    // The positions are copied now, before a case moves anything, since the mends below put them
    // back.
    Transform* player = First("player")->GetComponent<Transform>(Transform::kTypeId);
    const Vector3 start = player->GetPosition();
    Transform* coin = First("coin")->GetComponent<Transform>(Transform::kTypeId);
    const Vector3 coinAt = coin->GetPosition();
    Sprite* sprite = First("player")->GetComponent<Sprite>(Sprite::kTypeId);
    TileCollider* ghost = First("player")->GetComponent<TileCollider>(TileCollider::kTypeId);
    Morv::LevelState& state = game_.Systems().game->GetLevelState();
    EventTable& events = game_.Systems().core->GetEvents();
    const Vector3 wall = DeepInAWall();

    // One way to break the game, the way to undo it, and a piece of the text the violation must
    // contain.
    struct Case
    {
        const char* name;
        std::function<void()> breakIt;
        std::function<void()> mend;
        const char* failure;
    };
    // The lambdas capture the locals above by reference, so the table must be used within this
    // scope.
    const Case cases[] = {
        // A ghost to the tiles, so they do not push him out first.
        {"the player in a wall",
         [&]
         {
             ghost->StaticGhost = true;
             player->SetPosition(wall);
         },
         [&]
         {
             // Both are put back before another frame runs, so the tiles do not meet him while he
             // is still in the wall.
             ghost->StaticGhost = false;
             player->SetPosition(start);
         },
         "the player is inside a solid tile"},
        {"the player off the map", [&] { player->SetPosition(Vector3(-1.0e5f, start.y, start.z, 1.0f)); },
         [&] { player->SetPosition(start); }, "the player is outside the map"},
        {"a coin in a wall", [&] { coin->SetPosition(wall); }, [&] { coin->SetPosition(coinAt); },
         "the coin is inside a solid tile"},
        {"more coins than the level holds", [&] { state.coins = state.coinTotal + 1; }, [&] { state.coins = 0; },
         "a counter exceeds the level's total"},
        {"the player not drawn", [&] { sprite->Visible = false; }, [&] { sprite->Visible = true; },
         "the player is in play but not drawn"},
        {"the world paused under the HUD", [&] { events.SendWithArgs("OnPause", ArgList{Variant(true)}); },
         [&] { events.SendWithArgs("OnPause", ArgList{Variant(false)}); }, "the HUD is on top of a paused world"},
        {"Escape lost in play",
         [&]
         {
             // ASSERT_NE returns from this lambda alone, not from the test, and needs it to return
             // void.
             ASSERT_NE(nullptr, Hud());
             Hud()->Invoke("OnPlayerCaught"); // the HUD alone believes the player caught
             game_.Key(kEscape, true);
         },
         [&]
         {
             game_.Key(kEscape, false);
             Hud()->Invoke("OnLevelContinued");
         },
         "Escape in play did not bring the pause menu up"},
        // Last: nothing brings the stack back.
        {"no scene", [&] { game_.Systems().ui->ClearScenes(); }, [] {}, "no scene is on the stack"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.breakIt();
        game_.Frame();
        // A search and not a comparison, because the violation also carries the frame number.
        EXPECT_NE(std::string::npos, game_.Violation().find(c.failure)) << game_.Violation();
        // The colon closes the number: "frame 12:" is not found in "frame 120:".
        EXPECT_NE(std::string::npos, game_.Violation().find("frame " + std::to_string(game_.FrameNumber()) + ":"))
            << game_.Violation();
        // The mend comes before the clearing, and the clearing before the two frames, so what
        // Violation() holds afterwards was raised by the mended game.
        c.mend();
        game_.ClearViolation();
        game_.Frame();
        game_.Frame();
        // The names are compared as strings, since == on two char pointers compares addresses.
        // This case has an empty mend, so its game stays broken.
        if (std::string(c.name) != "no scene")
        {
            EXPECT_EQ("", game_.Violation());
            // Cleared again so that a mend that did not work is not also counted against the next
            // case.
            game_.ClearViolation();
        }
    }
}

// Caught in the frame Escape comes (tile collision meets the catcher before input reads
// the key), the player is in the caught sequence, and the HUD rightly takes no pause key.
TEST_F(InvariantsTest, EscapeInTheFrameOfACatchNeedNotPause)
{
    // The event stands in for a real catch; it and the key both come before the single frame that
    // has to deal with them.
    game_.Systems().core->GetEvents().Send("OnPlayerCaught");
    game_.Key(kEscape, true);
    game_.Frame();
    // Without the catch the two checks below would prove nothing, so the test stops here.
    ASSERT_TRUE(game_.View().caught) << game_.View().Describe();
    EXPECT_EQ("hud", game_.View().TopScene());
    EXPECT_EQ("", game_.Violation());
    game_.Key(kEscape, false);
    game_.Frame();
}

} // namespace
} // namespace Replay
