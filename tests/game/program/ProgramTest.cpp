// The program's systems as the shared builder makes them for the entry and the tests:
// the fixed order, the options hand-off and the registrations. Nothing is initialised,
// so no window opens.
#include "game/program/Program.h"

#include "engine/core/EngineCore.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/ISystem.h"
#include "engine/core/Input.h"
#include "engine/core/LogicSystem.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Window.h"
#include "engine/core/XmlConfig.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/WorldComponents.h"
#include "engine/world/audio/SoundSystem.h"
#include "engine/world/physics/Physics.h"
#include "engine/world/physics/TileCollision.h"
#include "engine/world/render/DebugDraw.h"
#include "engine/world/render/Graphics.h"
#include "engine/world/render/ParticleSystem.h"
#include "engine/world/tiles/TileSystem.h"
#include "game/actors/GameComponents.h"
#include "game/flow/GameSystem.h"
#include "tests/game/flow/FlowTestDir.h"
#include "tests/support/ComponentRegistration.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace Morv
{
namespace
{

using namespace Tamrik;

// Build() replaces systems_ without freeing what it held, so a test that builds more than once
// must delete the old core first. TearDown deletes the last one.
class Program : public FlowTest::InTempDir
{
protected:
    void SetUp() override
    {
        FlowTest::InTempDir::SetUp();
        BuildProgramTables();
    }

    void TearDown() override
    {
        delete systems_.core;
        // The builder fills the global options record, so it is put back to its defaults for
        // whichever test runs next.
        GetOptions() = Options();
        FlowTest::InTempDir::TearDown();
    }

    void Build(ProgramSetup setup = ProgramSetup()) { systems_ = BuildProgram(std::move(setup)); }

    ProgramSystems systems_;
};

// Checks each system three ways: its place in the core's list, its type tag, and the lookup by
// that tag, which must lead to the same object as the named member.
TEST_F(Program, HoldsTheFourteenSystemsInTheEntrysOrder)
{
    Build();
    struct Expected
    {
        const char* type;
        ISystem* system;
    };
    const ProgramSystems& s = systems_;
    const Expected expected[] = {
        {"gmgr", s.objects}, {"phyx", s.physics},   {"tile", s.tileCollision}, {"wndw", s.window},
        {"gfx ", s.graphics}, {"SndS", s.sound},    {"RscM", s.resources},     {"ptcl", s.particles},
        {"dbgd", s.debugDraw}, {"inpt", s.input},   {"LgcS", s.logic},         {"UiSy", s.ui},
        {"TSys", s.tiles},   {"game", s.game},
    };
    const std::vector<ISystem*>& systems = s.core->GetSystems();
    // Fatal because the loop runs over the core's list but indexes the expected array: a fifteenth
    // system would read past its end.
    ASSERT_EQ(14u, systems.size());
    for (size_t i = 0; i < systems.size(); ++i)
    {
        const Expected& e = expected[i];
        SCOPED_TRACE(e.type);
        // Packs the four letters with the first in the highest byte, so "gmgr" gives 0x676D6772.
        // The space in "gfx " counts as its fourth letter. Going through uint8_t first keeps a
        // negative char from spreading ones into the higher bytes.
        const TypeId type = (TypeId(uint8_t(e.type[0])) << 24) | (TypeId(uint8_t(e.type[1])) << 16) |
                            (TypeId(uint8_t(e.type[2])) << 8) | TypeId(uint8_t(e.type[3]));
        // Without this, a null member and a null list entry would compare equal below.
        ASSERT_NE(nullptr, e.system);
        EXPECT_EQ(e.system, systems[i]);
        EXPECT_EQ(type, systems[i]->GetTypeId());
        EXPECT_EQ(e.system, s.core->GetSystem(type));
    }
}

TEST_F(Program, RegistersTheEnginesAndTheGamesComponentsAndTheDialogueLoader)
{
    Build();
    // The engine's and the game's types, each under the name its library lists, and nothing else.
    EXPECT_EQ(TestSupport::ComponentRegistrationFaults(
                  *systems_.objects, {&CoreComponentTypes(), &WorldComponentTypes(), &GameComponentTypes()}),
              std::vector<std::string>());
    // These names are spelled out independently of the lists above, so a type lost from both a
    // list and the registry would still be noticed.
    for (const char* name : {"Transform", "Sprite", "Brain", "TileCollider", "CharacterController", "GuardController",
                             "CheckpointComponent", "SwitchSinkComponent", "StatueController"})
    {
        EXPECT_NE(nullptr, systems_.objects->GetCreators().Find(name)) << name;
    }
    // An extension keeps the loader it was first given.
    EXPECT_FALSE(systems_.resources->RegisterLoader(".mlg", [](const std::string&, const std::string&) {}));
}

TEST_F(Program, HandsTheOptionsToTheWindowAndTheSound)
{
    // The file member counts only when fileWritten is set, and the options member only when given
    // is set.
    struct Case
    {
        const char* what;
        bool fileWritten;
        Options file;
        bool given;
        Options options;
        Options expected;
    };
    // Values run width, height, full screen, mute. In the last case the file asks for 1024 x 768
    // muted, yet the given options win as a whole: nothing from the file is mixed in.
    const Case cases[] = {
        {"no options file: full screen at the desktop's size, sound on", false, {}, false, {}, {0, 0, true, false}},
        {"the options file", true, {1024, 768, false, true}, false, {}, {1024, 768, false, true}},
        {"options given in place of the file", true, {1024, 768, false, true}, true, {0, 0, false, false},
         {0, 0, false, false}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ::unlink(GameFile("morv.opt").c_str());
        // The unlink above removes what an earlier case saved, so a case without a file really
        // starts without one.
        if (c.fileWritten)
        {
            ASSERT_TRUE(SaveOptions(c.file));
        }
        // A size of 7 by 7 appears in no expected result, so a build that left the record
        // untouched would fail the checks on it.
        GetOptions() = Options{7, 7, false, false};
        ProgramSetup setup;
        if (c.given)
        {
            setup.options = c.options;
        }
        // Kept after the last fatal assertion of the pass: if saving the file fails, the test
        // returns with the core still alive and TearDown deletes it once.
        delete systems_.core;
        Build(std::move(setup));

        EXPECT_EQ(c.expected.width, systems_.window->GetRequestedWidth());
        EXPECT_EQ(c.expected.height, systems_.window->GetRequestedHeight());
        EXPECT_EQ(c.expected.fullscreen, systems_.window->IsFullScreen());
        EXPECT_EQ(c.expected.mute, systems_.sound->musicMuted);
        // The options scene edits the program's one record: it holds the same.
        EXPECT_EQ(c.expected.width, GetOptions().width);
        EXPECT_EQ(c.expected.fullscreen, GetOptions().fullscreen);
        EXPECT_EQ(c.expected.mute, GetOptions().mute);
    }
}

// The missing folder is tried first, while the process is still in its starting folder. The second
// build moves it, after which "stayed where it was" would mean something else.
TEST_F(Program, StartsInTheResRootItIsGiven)
{
    char here[4096];
    // The expected paths are built from getcwd, as are the ones compared with them, so both have
    // the same absolute form.
    ASSERT_NE(nullptr, ::getcwd(here, sizeof here));
    // The root handed over later is "tree", the parent of "res", not "res" itself.
    ResTreeTest::MakeFolders(std::string(here) + "/tree/res");

    ProgramSetup missing;
    missing.resRoot = std::string(here) + "/no-such-folder";
    Build(std::move(missing));
    char now[4096];
    ASSERT_NE(nullptr, ::getcwd(now, sizeof now));
    EXPECT_EQ(std::string(here), now) << "a folder that is not there leaves the process where it was";

    delete systems_.core;
    ProgramSetup tree;
    tree.resRoot = std::string(here) + "/tree";
    Build(std::move(tree));
    ASSERT_NE(nullptr, ::getcwd(now, sizeof now));
    EXPECT_EQ(std::string(here) + "/tree", now);
}

// What the UI falls back on when "UiSystem.cfg" cannot start it is what the shipped file
// says, key for key.
TEST(ProgramSettings, TheUiFallsBackOnWhatItsShippedConfigurationSays)
{
    // The variable must name the source folder, because the comparison needs the shipped file and
    // not a copy written by the test.
    const char* root = std::getenv("BRELLOMAR_SOURCE_DIR");
    ASSERT_NE(nullptr, root) << "run through ctest, which names the source folder";
    XmlConfig config;
    ASSERT_TRUE(config.Open(std::string(root) + "/res/config/UiSystem.cfg"));
    const UiSettings shipped = ShippedUiSettings();
    // Starts from a marker no setting would use: if the read leaves the value alone, an absent key
    // shows up as a mismatch instead of passing for an empty string.
    auto text = [&](const char* key)
    {
        std::string value = "(missing)";
        ReadStringElement(config, key, value);
        return value;
    };
    // False is a legitimate setting, so the result of the read is checked as well; otherwise an
    // absent key would look like one set to false. The check is non-fatal because a lambda that
    // returns a value cannot hold a fatal one.
    auto flag = [&](const char* key)
    {
        bool value = false;
        EXPECT_TRUE(ReadBoolElement(config, key, value)) << key;
        return value;
    };
    EXPECT_EQ(text("initial-scene"), shipped.initialScene);
    EXPECT_EQ(text("mouse-cursor"), shipped.mouseCursor);
    EXPECT_EQ(flag("visible"), shipped.visible);
    EXPECT_EQ(flag("mouse-visible"), shipped.mouseVisible);
    EXPECT_EQ(flag("mouse-linked-to-ui"), shipped.mouseLinkedToUi);
    EXPECT_EQ(flag("enable-hotkey"), shipped.enableHotKey);
    EXPECT_EQ(text("ui-sound-0"), shipped.sounds[0]);
    EXPECT_EQ(text("ui-sound-1"), shipped.sounds[1]);
}

} // namespace
} // namespace Morv
