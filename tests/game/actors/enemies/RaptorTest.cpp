/*
 * Runs tall grass patches and the raptors they release in a ten-cell level, checking both sides of
 * the exchange: sighting, delayed release, wait, and return of a raptor to its patch. A test
 * builds the level, makes grass and a player, and moves time on with Think; contacts are not
 * simulated but handed straight to the OnCollision handlers through Touch. Results are read from
 * the controllers' fields, the sprite and the raptors found in the world. Destroyed objects are
 * gone only after Flush, so tests keep keys, not pointers, across it.
 */
#include "tests/game/actors/enemies/EnemyTestSupport.h"
#include "tests/game/actors/enemies/GuardBotWorld.h"

#include "engine/core/PropertiesComponent.h"
#include "engine/world/actions/MoveAction.h"
#include "engine/world/base/ZDepth.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/render/Sprite.h"
#include "game/actors/enemies/RaptorAiAction.h"
#include "game/actors/enemies/RaptorController.h"
#include "game/actors/enemies/TallGrassAiAction.h"
#include "game/actors/enemies/TallGrassController.h"

#include <map>
#include <memory>

using namespace Tamrik;
using Morv::RaptorController;
using Morv::TallGrassController;

namespace
{

// RunSpeed 40 is the source of the plus or minus 40 expected of velocityX below, and of the 20
// units walked in half a second.
const char* const kRaptorPrototype = "<GameObject>\n"
                                     "  <Name>raptor</Name>\n"
                                     "  <Transform />\n"
                                     "  <ZDepth><Value>0</Value></ZDepth>\n"
                                     "  <RigidBody />\n"
                                     "  <TileCollider />\n"
                                     "  <Brain />\n"
                                     "  <RaptorController><RunSpeed>40</RunSpeed></RaptorController>\n"
                                     "</GameObject>\n";

typedef std::map<std::string, std::string> Properties;

// A row of ten free cells, 16 units each, from x = -80 to 80 around y = 0; the grass sits
// in the cell centred on x = 8.
class RaptorTest : public EnemyTest::EnemyWorldTest
{
protected:
    static constexpr float kGrassX = 8.0f;

    // The grid is loaded as 10 by 1, so a caller's own list must hold ten cells, leftmost first:
    // cell i begins at x = -80 + 16 * i.
    void StartLevel(const std::vector<int>& cells = std::vector<int>(10, 0))
    {
        // Written before Start, so the prototype is already in the res tree when the world comes
        // up. Tests about a missing or different prototype call Start and LoadCollision themselves
        // instead of this method.
        Write("res/prototypes/raptor.gobj", kRaptorPrototype);
        Start();
        LoadCollision(10, 1, cells);
    }

    // Releases come at once and the wait after one lasts two seconds, unless overridden.
    GameObject* MakeGrass(float x, Properties properties = {}, bool withBrain = true)
    {
        // A range of 1 adds nothing to its minimum, which makes the timings exact: with a minimum
        // wait of 2, the next release is absent after 1.9 seconds and present after 2.1.
        Properties settings = {{"raycast-range", "64"},
                               {"raptor-spawn-delay-range", "1"},
                               {"minimum-raptor-spawn-delay", "0"},
                               {"wait-time-range", "1"},
                               {"minimum-wait-time", "2"}};
        for (const auto& entry : properties)
        {
            // Overwrites a default of the same name and adds a key that has none, such as
            // num-raptors, so a test names just what it changes.
            settings[entry.first] = entry.second;
        }
        PropertiesComponent* cell = new PropertiesComponent();
        for (const auto& entry : settings)
        {
            cell->AddProperty(entry.first, entry.second);
        }
        ZDepth* depth = new ZDepth();
        // A released raptor takes its depth from this value: 2.0 here gives the 1.9 checked on the
        // raptor, slightly off the grass.
        depth->Value = 2.0f;
        std::vector<IComponent*> parts = {cell, depth, new Sprite(), new TileCollider(),
                                          new TallGrassController()};
        // Without a Brain the controller has no watch, so GetWatch returns null and Release can
        // only be reached by a direct call.
        if (withBrain)
        {
            parts.push_back(new Brain());
        }
        return Make("tallgrass", x, 0.0f, parts);
    }

    GameObject* MakePlayer(float x)
    {
        return Make("player", x, 0.0f,
                    {new TileCollider(), new EnemyTest::CallRecorder(), new GuardBotTest::StandInPlayer()});
    }

    // Searches the world afresh at each call, so it also counts raptors a test placed itself. The
    // pointers hold only until a Flush removes the object; take GetId first if the raptor must be
    // checked later.
    std::vector<GameObject*> Raptors() const
    {
        std::vector<GSlotMapKey> keys;
        objects_->FindObjectsWithComponent(RaptorController::kTypeId, keys);
        std::vector<GameObject*> found;
        for (const GSlotMapKey& key : keys)
        {
            found.push_back(objects_->GetObject(key));
        }
        return found;
    }

    // A raptor made from the prototype, as a release makes it.
    GameObject* MakeRaptor(float x, int facing = 1)
    {
        GameObject* raptor = objects_->CreateObject("raptor.gobj", true);
        EXPECT_NE(raptor, nullptr);
        Place(raptor, x, 0.0f);
        // Facing is written straight to the field, so ApplyAnimation has to come after it to work
        // from the new value.
        Get<RaptorController>(raptor)->facing = facing;
        Get<RaptorController>(raptor)->ApplyAnimation();
        return raptor;
    }

    // The handler receives a bare address, so the manifold must live until Invoke returns. A
    // temporary passed in by the caller does, since it lasts to the end of the whole call
    // expression.
    static void Touch(GameObject* receiver, const Manifold& manifold)
    {
        receiver->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(&manifold))});
    }

    void Continue() { core_->InvokeOnSystems("OnLevelContinued", EmptyArgs()); }
};

// Follows one release from sighting to empty patch. No num-raptors is given, so this also fixes
// the default count at one.
TEST_F(RaptorTest, GrassReleasesOneLeapingRaptorTowardThePlayer)
{
    StartLevel();
    GameObject* grass = MakeGrass(kGrassX, {{"minimum-raptor-spawn-delay", "0.5"}});
    // The player is 48 units to the left of the grass, inside the look range of 64.
    MakePlayer(-40.0f);
    TallGrassController* controller = Get<TallGrassController>(grass);
    ASSERT_NE(controller->GetWatch(), nullptr);
    EXPECT_FALSE(Get<Sprite>(grass)->animationPaused);

    // Seeing the player only starts the delay of 0.5 seconds; the raptor appears in the next
    // Think, once that delay has run out.
    Think(grass, 0.1f);
    EXPECT_TRUE(controller->GetWatch()->spawnPending);
    EXPECT_TRUE(Raptors().empty());
    Think(grass, 0.5f);
    std::vector<GameObject*> raptors = Raptors();
    ASSERT_EQ(raptors.size(), 1u);
    GameObject* raptor = raptors[0];
    RaptorController* run = Get<RaptorController>(raptor);

    // The left look found the player, so the raptor faces -1, and its speed is -1 * 40. It starts
    // in the air at the grass's own position.
    EXPECT_EQ(run->facing, -1);
    EXPECT_FALSE(run->grounded);
    EXPECT_FLOAT_EQ(PositionOf(raptor).x, kGrassX);
    EXPECT_FLOAT_EQ(PositionOf(raptor).y, 0.0f);
    EXPECT_FLOAT_EQ(Get<ZDepth>(raptor)->Value, 1.9f);
    // Y grows downward, so -150 is a jump upward and the gravity of 500 pulls it back down.
    EXPECT_FLOAT_EQ(Get<RigidBody>(raptor)->GetVelocity().y, -150.0f);
    EXPECT_FLOAT_EQ(Get<RigidBody>(raptor)->GetGravity().y, 500.0f);
    ASSERT_NE(run->move, nullptr);
    EXPECT_FLOAT_EQ(run->move->velocityX, -40.0f);
    // The raptor remembers its patch by key; ContinueSendsReleasedRaptorsHome relies on this link
    // to tell released raptors from placed ones.
    EXPECT_EQ(run->spawner, grass->GetId());

    // The patch is empty now: still, and it releases no more.
    EXPECT_EQ(controller->NumRaptors, 0);
    EXPECT_TRUE(Get<Sprite>(grass)->animationPaused);
    EXPECT_FALSE(controller->GetWatch()->spawnPending);
    EXPECT_EQ(controller->GetWatch()->lastRaptor, raptor->GetId());
    // Five seconds is well past the wait of two with the player still in view, so it is the empty
    // count that holds back a second raptor.
    Think(grass, 5.0f);
    EXPECT_EQ(Raptors().size(), 1u);
}

TEST_F(RaptorTest, GrassWaitsBetweenReleases)
{
    StartLevel();
    // Three raptors leave the count out of play, so only the wait limits the second release.
    GameObject* grass = MakeGrass(kGrassX, {{"num-raptors", "3"}});
    MakePlayer(56.0f);
    Think(grass, 0.05f);
    ASSERT_EQ(Raptors().size(), 1u);
    EXPECT_EQ(Get<RaptorController>(Raptors()[0])->facing, 1);
    // 1.9 seconds fall short of the wait of 2; the 0.2 that follow bring the total to 2.1, and the
    // second raptor comes out. Two of three are then gone, leaving 1.
    Think(grass, 1.9f);
    EXPECT_EQ(Raptors().size(), 1u);
    Think(grass, 0.2f);
    EXPECT_EQ(Raptors().size(), 2u);
    EXPECT_EQ(Get<TallGrassController>(grass)->NumRaptors, 1);
}

// A side whose check is off never finds the player, and the raptor faces the side whose look made
// the find, not the side on which the player's centre lies.
TEST_F(RaptorTest, DirectionFollowsThePlayerAndTheEnabledSides)
{
    struct Case
    {
        float playerX;
        const char* left;
        const char* right;
        const char* range;
        int facing; // 0: nothing released
    };
    const Case cases[] = {
        {-40.0f, "true", "true", "64", -1},         {56.0f, "true", "true", "64", 1},
        {-40.0f, "false", "true", "64", 0},         {56.0f, "true", "false", "64", 0},
        {kGrassX - 4.0f, "false", "true", "64", 1}, // found by the right look, standing left
        {-40.0f, "false", "false", "64", 0},        {-72.0f, "true", "true", "16", 0}, // out of range
    };
    StartLevel();
    for (const Case& c : cases)
    {
        GameObject* grass = MakeGrass(
            kGrassX, {{"left-check", c.left}, {"right-check", c.right}, {"raycast-range", c.range}});
        GameObject* player = MakePlayer(c.playerX);
        Think(grass, 0.1f);
        std::vector<GameObject*> raptors = Raptors();
        if (c.facing == 0)
        {
            EXPECT_TRUE(raptors.empty()) << c.playerX << ' ' << c.left << c.right;
        }
        else
        {
            ASSERT_EQ(raptors.size(), 1u) << c.playerX << ' ' << c.left << c.right;
            EXPECT_EQ(Get<RaptorController>(raptors[0])->facing, c.facing) << c.playerX;
        }
        // Everything is destroyed and flushed before the next row; a leftover raptor would be
        // counted by Raptors, and a second player could be seen by the next patch.
        for (GameObject* raptor : raptors)
        {
            objects_->DestroyObject(raptor);
        }
        objects_->DestroyObject(grass);
        objects_->DestroyObject(player);
        Flush();
    }
}

TEST_F(RaptorTest, SolidCellBetweenHidesThePlayer)
{
    std::vector<int> cells(10, 0);
    // Cell 3 begins at -80 + 3 * 16 = -32, which puts the wall between the player at -56 and the
    // grass at 8.
    cells[3] = 1; // x from -32 to -16
    StartLevel(cells);
    GameObject* grass = MakeGrass(kGrassX);
    GameObject* player = MakePlayer(-56.0f);
    Think(grass, 1.0f);
    EXPECT_TRUE(Raptors().empty());

    // On the near side of the wall it is seen.
    Place(player, -8.0f, 0.0f);
    // The player is now in cell 4, from -16 to 0, with no solid cell before the grass. The delay
    // is zero, so a tenth of a second covers both sighting and release.
    Think(grass, 0.1f);
    EXPECT_EQ(Raptors().size(), 1u);
}

// Covers what the grass takes back: a raptor that is near enough and is not the last one released
// during the current wait. Each one taken in adds one to the count.
TEST_F(RaptorTest, RaptorsComeHomeExceptTheOneJustReleased)
{
    StartLevel();
    GameObject* grass = MakeGrass(kGrassX, {{"num-raptors", "1"}});
    MakePlayer(-40.0f);
    TallGrassController* controller = Get<TallGrassController>(grass);
    Think(grass, 0.05f);
    ASSERT_EQ(Raptors().size(), 1u);
    GameObject* fresh = Raptors()[0];
    // Taken while the raptor is alive, since the pointer cannot be used to ask about it after a
    // Flush that may destroy it.
    const GSlotMapKey freshKey = fresh->GetId();

    // Protected while the grass waits.
    Touch(grass, ObjectContact(grass, fresh));
    Flush();
    EXPECT_TRUE(IsLive(freshKey));
    EXPECT_EQ(controller->NumRaptors, 0);

    // Another raptor near the grass goes in, once, however often it touches; a far one stays.
    GameObject* other = MakeRaptor(kGrassX + 19.0f);
    GameObject* far = MakeRaptor(kGrassX + 21.0f);
    const GSlotMapKey otherKey = other->GetId();
    const GSlotMapKey farKey = far->GetId();
    Touch(grass, ObjectContact(grass, far));
    Touch(grass, ObjectContact(grass, other));
    // The raptor is still in the world until Flush, so a second contact in the same frame can
    // arrive; it must not raise the count from 1 to 2.
    Touch(grass, ObjectContact(grass, other));
    Flush();
    EXPECT_FALSE(IsLive(otherKey));
    EXPECT_TRUE(IsLive(farKey));
    EXPECT_EQ(controller->NumRaptors, 1);
    // The count went from 0 to 1, so the patch is no longer empty and its animation runs again.
    EXPECT_FALSE(Get<Sprite>(grass)->animationPaused);

    // Once the grass searches again the released raptor is fair game too.
    Think(grass, 2.1f);
    GameObject* back = objects_->GetObject(freshKey);
    ASSERT_NE(back, nullptr);
    // The raptor has to be put back by hand, because the grass checks how near it is when the
    // contact comes.
    Place(back, kGrassX, 0.0f);
    Touch(grass, ObjectContact(grass, back));
    Flush();
    EXPECT_FALSE(IsLive(freshKey));

    // Non-raptors, tile contacts and no contact are ignored.
    const int count = controller->NumRaptors;
    GameObject* guard = MakeActor("guard", kGrassX, 0.0f);
    Touch(grass, ObjectContact(grass, guard));
    Touch(grass, TileContact(grass, 1, Vector3(0.0f, -1.0f)));
    grass->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(nullptr))});
    EXPECT_EQ(controller->NumRaptors, count);
}

// Takes one raptor through its contacts in order: catching, turning at a wall, landing, walking,
// and stopping when the player is caught. Later steps build on earlier ones; the landing, for
// instance, expects the speed of -40 left by the turn.
TEST_F(RaptorTest, RaptorCatchesTurnsAndLands)
{
    StartLevel();
    GameObject* raptor = MakeRaptor(0.0f, 1);
    RaptorController* run = Get<RaptorController>(raptor);
    RigidBody* body = Get<RigidBody>(raptor);
    GameObject* player = MakePlayer(10.0f);
    GameObject* guard = MakeActor("guard", -10.0f, 0.0f);

    Touch(raptor, ObjectContact(raptor, player));
    Touch(raptor, ObjectContact(raptor, guard));
    EXPECT_EQ(Catches(player), 1);
    EXPECT_EQ(Catches(guard), 0);

    // A wall turns it even in mid-leap; other tile values do not.
    Touch(raptor, TileContact(raptor, 2, Vector3(-1.0f, 0.0f)));
    Think(raptor, 1.0f / 60.0f);
    EXPECT_EQ(run->facing, 1);
    // Nor does a contact that does not hold: the edge between two solid floor tiles,
    // met when a fast landing sinks the box into both.
    Manifold inner = TileContact(raptor, 1, Vector3(-1.0f, 0.0f));
    // Tile value and normal equal those of the contact that does turn the raptor below, so only
    // the colliding flag makes the difference.
    inner.colliding = false;
    Touch(raptor, inner);
    Think(raptor, 1.0f / 60.0f);
    EXPECT_EQ(run->facing, 1);
    // Tile value 1 with a sideways normal turns the raptor from 1 to -1. The result is read after
    // a Think, which carries the new facing into the move's speed.
    Touch(raptor, TileContact(raptor, 1, Vector3(-1.0f, 0.0f)));
    Think(raptor, 1.0f / 60.0f);
    EXPECT_EQ(run->facing, -1);
    EXPECT_FLOAT_EQ(run->move->velocityX, -40.0f);
    EXPECT_FALSE(run->grounded);
    // One contact gives one turn: another frame without a new contact must not flip the raptor
    // back.
    Think(raptor, 1.0f / 60.0f);
    EXPECT_EQ(run->facing, -1);

    // Falling onto a floor lands it; it then walks without gravity.
    body->SetVelocity(Vector3(0.0f, 30.0f));
    const float y = PositionOf(raptor).y;
    Touch(raptor, TileContact(raptor, 1, Vector3(0.0f, -1.0f)));
    EXPECT_TRUE(run->grounded);
    EXPECT_FLOAT_EQ(body->GetGravity().y, 0.0f);
    EXPECT_FLOAT_EQ(body->GetVelocity().y, 0.0f);
    // Landing also lifts the raptor by 0.05, so its position is compared with the height before
    // the contact.
    EXPECT_NEAR(PositionOf(raptor).y, y - 0.05f, 1e-4f);
    EXPECT_FLOAT_EQ(run->move->velocityX, -40.0f);
    const float x = PositionOf(raptor).x;
    Think(raptor, 0.5f);
    // Half a second at 40 units a second to the left gives 20 units; the tolerance of 0.5 leaves
    // room for the stepping of time.
    EXPECT_NEAR(PositionOf(raptor).x, x - 20.0f, 0.5f);

    core_->GetEvents().Send("OnPlayerCaught");
    // Motion is put back by hand after the first event, so the zeros below can only come from the
    // second one: a repeated event still has to stop the raptor.
    body->SetGravity(Vector3(0.0f, 500.0f));
    body->SetVelocity(Vector3(5.0f, 5.0f));
    core_->GetEvents().Send("OnPlayerCaught");
    EXPECT_FLOAT_EQ(body->GetVelocity().x, 0.0f);
    EXPECT_FLOAT_EQ(body->GetGravity().y, 0.0f);
}

// A continue destroys the raptors a patch released, credits them to it and restarts its animation,
// while placed raptors stay. A raptor already swallowed in the same frame must not be credited
// twice.
TEST_F(RaptorTest, ContinueSendsReleasedRaptorsHome)
{
    StartLevel();
    GameObject* grass = MakeGrass(kGrassX, {{"num-raptors", "1"}});
    MakePlayer(-40.0f);
    TallGrassController* controller = Get<TallGrassController>(grass);
    Think(grass, 0.05f);
    ASSERT_EQ(Raptors().size(), 1u);
    const GSlotMapKey released = Raptors()[0]->GetId();
    GameObject* placed = MakeRaptor(-60.0f);
    const GSlotMapKey placedKey = placed->GetId();
    EXPECT_TRUE(Get<Sprite>(grass)->animationPaused);
    // Any frame but the first will do: the later check for frame 0 shows that the animation was
    // started over, not just resumed.
    Get<Sprite>(grass)->SetFrame(2);

    // Swallowed (once no longer protected) and returned in one frame still counts once.
    Think(grass, 2.1f);
    GameObject* home = objects_->GetObject(released);
    ASSERT_NE(home, nullptr);
    Place(home, kGrassX + 10.0f, 0.0f);
    // This raptor is now both swallowed and due to return at the continue. With one swallow and
    // two continues before the Flush, the count must still go from 0 to 1, not to 2 or 3.
    Touch(grass, ObjectContact(grass, home));
    Touch(grass, ObjectContact(grass, placed));
    Continue();
    Continue();
    Flush();
    EXPECT_FALSE(IsLive(released));
    EXPECT_TRUE(IsLive(placedKey)); // far away and never released: it stays
    EXPECT_EQ(controller->NumRaptors, 1);
    EXPECT_FALSE(Get<Sprite>(grass)->animationPaused);
    EXPECT_EQ(Get<Sprite>(grass)->GetFrame(), 0);

    // Released again, it returns at the next continue and the grass rustles again.
    Think(grass, 0.05f);
    // Two are in the world: the new release and the placed one. The release comes within 0.05
    // seconds, so no old wait is left over after the continue.
    ASSERT_EQ(Raptors().size(), 2u);
    EXPECT_EQ(controller->NumRaptors, 0);
    EXPECT_TRUE(Get<Sprite>(grass)->animationPaused);
    Continue();
    Flush();
    EXPECT_EQ(Raptors().size(), 1u);
    EXPECT_EQ(controller->NumRaptors, 1);
    EXPECT_FALSE(Get<Sprite>(grass)->animationPaused);
    // Gone from the event table too.
    core_->GetEvents().Send("OnPlayerCaught");
}

TEST_F(RaptorTest, ContinueCallsOffAPendingRelease)
{
    StartLevel();
    GameObject* grass = MakeGrass(kGrassX, {{"num-raptors", "2"}, {"minimum-raptor-spawn-delay", "1"}});
    GameObject* player = MakePlayer(-40.0f);
    Think(grass, 0.1f);
    ASSERT_TRUE(Get<TallGrassController>(grass)->GetWatch()->spawnPending);
    Continue();
    // At 300 the player is 292 units from the grass, beyond the range of 64. A raptor within the
    // next 2 seconds could then only come from the delay of 1 second begun before the continue.
    Place(player, 300.0f, 0.0f); // out of sight after the continue
    Think(grass, 2.0f);
    EXPECT_TRUE(Raptors().empty());
    EXPECT_EQ(Get<TallGrassController>(grass)->NumRaptors, 2);

    // The patch watches again.
    Place(player, -40.0f, 0.0f);
    // 1.1 seconds cover a new sighting and the full delay of 1, but not the wait of 2 after it, so
    // one of the two raptors comes out.
    Think(grass, 1.1f);
    EXPECT_EQ(Raptors().size(), 1u);
}

// Feeds the controllers settings and objects they cannot fully use. Several calls have no check of
// their own after them: getting past them without a crash is the test.
TEST_F(RaptorTest, BadSettingsAndMissingPartsNeverCrash)
{
    StartLevel();
    MakePlayer(-40.0f);

    // An empty patch never releases and stays still.
    GameObject* empty = MakeGrass(kGrassX, {{"num-raptors", "0"}});
    EXPECT_TRUE(Get<Sprite>(empty)->animationPaused);
    Think(empty, 3.0f);
    EXPECT_TRUE(Raptors().empty());
    objects_->DestroyObject(empty);

    // Zero, negative and unreadable ranges are no divisors: only the minimums count.
    GameObject* odd = MakeGrass(kGrassX, {{"num-raptors", "2"},
                                          {"wait-time-range", "0"},
                                          {"raptor-spawn-delay-range", "-3"},
                                          {"minimum-wait-time", "soon"}});
    // With both ranges unusable no random part is added, and the unreadable minimum gives no
    // lasting wait, so two Thinks of 0.05 seconds release both raptors.
    Think(odd, 0.05f);
    EXPECT_EQ(Raptors().size(), 1u);
    Think(odd, 0.05f);
    EXPECT_EQ(Raptors().size(), 2u);
    objects_->DestroyObject(odd);
    Flush();

    // Grass without a brain, collider or sprite; raptors without a body or brain.
    GameObject* bare = Make("tallgrass", 0.0f, 0.0f, {new TallGrassController()});
    EXPECT_EQ(Get<TallGrassController>(bare)->GetWatch(), nullptr);
    // An empty key and the key of an object that is no raptor: the handler must cope with both,
    // although a normal release passes a raptor's key.
    bare->Invoke("OnObjectSpawned", ArgList{Variant(GSlotMapKey())});
    bare->Invoke("OnObjectSpawned", ArgList{Variant(bare->GetId())});
    bare->Invoke("OnRaptorReturned");
    bare->Invoke("OnLevelContinued");
    Get<TallGrassController>(bare)->Release(-1);
    GameObject* noBrain = MakeGrass(kGrassX, {}, false);
    EXPECT_EQ(Get<TallGrassController>(noBrain)->GetWatch(), nullptr);
    // Called directly, because without a brain there is no watch that would ever come to it.
    Get<TallGrassController>(noBrain)->Release(1);
    noBrain->Invoke("OnLevelContinued");

    GameObject* lone = Make("raptor", 0.0f, 0.0f, {new RaptorController()});
    // This normal has both a sideways and an upward part, so one contact reaches the wall and the
    // floor handling with no body or brain to act on.
    Touch(lone, TileContact(lone, 1, Vector3(-1.0f, -1.0f)));
    lone->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(nullptr))});
    lone->Invoke("OnNotGrounded");
    core_->GetEvents().Send("OnPlayerCaught");
    Continue();
    Flush();
    // No patch released this raptor, so the continue must leave it alone.
    EXPECT_TRUE(IsLive(lone->GetId()));
}

// A release that cannot create its raptor must not use one up: the default count of 1 is unchanged
// afterwards. StartLevel is avoided because it would write the prototype.
TEST_F(RaptorTest, MissingPrototypeMakesNoRaptor)
{
    Start();
    LoadCollision(10, 1, std::vector<int>(10, 0));
    GameObject* grass = MakeGrass(kGrassX);
    MakePlayer(-40.0f);
    Think(grass, 1.0f);
    EXPECT_TRUE(Raptors().empty());
    EXPECT_EQ(Get<TallGrassController>(grass)->NumRaptors, 1);
}

// A failed release must clear spawnPending, or the patch would stay stuck on it. Here the patch
// pays nothing for the failure but the usual wait, then looks for the player again.
TEST_F(RaptorTest, ReleaseThatMakesNoRaptorLetsThePatchWatchAgain)
{
    struct Case
    {
        const char* label;
        const char* prototype; // null: none in the res tree
    };
    const Case cases[] = {
        {"no prototype", nullptr},
        {"a prototype without a raptor", "<GameObject><Name>raptor</Name><Transform /></GameObject>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        if (c.prototype)
        {
            Write("res/prototypes/raptor.gobj", c.prototype);
        }
        Start();
        LoadCollision(10, 1, std::vector<int>(10, 0));
        GameObject* grass = MakeGrass(kGrassX, {{"minimum-raptor-spawn-delay", "0.5"}});
        MakePlayer(-40.0f);
        TallGrassController* controller = Get<TallGrassController>(grass);
        Think(grass, 0.1f);
        ASSERT_TRUE(controller->GetWatch()->spawnPending);
        Think(grass, 0.5f); // the release comes to nothing
        EXPECT_FALSE(controller->GetWatch()->spawnPending);
        EXPECT_EQ(controller->NumRaptors, 1);
        EXPECT_TRUE(Raptors().empty());
        // It waits as after a release (two seconds), then tries again.
        Think(grass, 1.8f);
        EXPECT_FALSE(controller->GetWatch()->spawnPending);
        // 1.8 + 0.3 = 2.1 seconds, past the wait of 2. The player is seen again, and the new delay
        // of 0.5 has not run out, so the release is still pending.
        Think(grass, 0.3f);
        EXPECT_TRUE(controller->GetWatch()->spawnPending);
        // Gives each row a new world and res tree. The order leaves the fixture set up when the
        // loop ends, which matches the TearDown that GoogleTest runs after the body.
        TearDown();
        SetUp();
    }
}

// A clone is a fresh start with the same settings: what belongs to one running object, such as the
// watch, the move and the patch it came from, is left empty.
TEST_F(RaptorTest, ClonesCopyTheSettingsOnly)
{
    TallGrassController grass;
    grass.NumRaptors = 4;
    grass.MinWaitTime = 0.5f;
    grass.WaitTimeRange = 7;
    grass.MinimumRaptorSpawnDelay = 1.5f;
    grass.RaptorSpawnDelayRange = 5;
    grass.RaycastRange = 99.0f;
    // Clone returns a raw pointer through a base type, and the caller owns the copy, hence the
    // cast and the unique_ptr.
    std::unique_ptr<TallGrassController> grassCopy(static_cast<TallGrassController*>(grass.Clone()));
    EXPECT_EQ(grassCopy->NumRaptors, 4);
    EXPECT_FLOAT_EQ(grassCopy->MinWaitTime, 0.5f);
    EXPECT_EQ(grassCopy->WaitTimeRange, 7);
    EXPECT_FLOAT_EQ(grassCopy->MinimumRaptorSpawnDelay, 1.5f);
    EXPECT_EQ(grassCopy->RaptorSpawnDelayRange, 5);
    EXPECT_FLOAT_EQ(grassCopy->RaycastRange, 99.0f);
    EXPECT_EQ(grassCopy->GetWatch(), nullptr);

    RaptorController raptor;
    raptor.facing = -1;
    raptor.RunSpeed = 70.0f;
    // Any key that is not empty will do, so that the empty spawner in the copy proves it was left
    // out.
    raptor.spawner = GSlotMapKey{3u, 4u};
    std::unique_ptr<RaptorController> raptorCopy(static_cast<RaptorController*>(raptor.Clone()));
    EXPECT_EQ(raptorCopy->facing, -1);
    EXPECT_FLOAT_EQ(raptorCopy->RunSpeed, 70.0f);
    EXPECT_TRUE(raptorCopy->spawner.IsNone());
    EXPECT_EQ(raptorCopy->move, nullptr);
}

} // namespace
