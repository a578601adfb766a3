/*
 * Checks the reading of dialogue scripts from XML, the sending of their end event, and the
 * registry that holds them by file name. A script is a run of scenes, each giving a line with
 * image, alignment and text, followed by an optional at-end event name. Asking for a line outside
 * the script returns null and sends that event through the running EngineCore, if there is one.
 * The later tests follow the path from the resource walk through the registered loader into the
 * shared registry, down to its deletion at exit.
 */
#include "game/flow/Monologue.h"
#include "engine/core/EngineCore.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/XmlFile.h"
#include "engine/core/XmlWriter.h"
#include "game/flow/MonologueLoader.h"
#include "game/flow/MonologueRegistry.h"
#include "tests/engine/core/EventRecorder.h"
#include "tests/engine/core/ResTreeFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace Morv;
using Tamrik::EngineCore;
using Tamrik::EventRecorder;

namespace
{

// Without the environment variable the path starts at the current directory. A file that cannot be
// opened gives an empty string and no error, which is why the caller checks for emptiness before
// going on.
std::string ReadFixture(const std::string& name)
{
    const char* root = std::getenv("BRELLOMAR_SOURCE_DIR");
    std::string path = std::string(root ? root : ".") + "/tests/game/flow/fixtures/" + name;
    std::ifstream in(path.c_str(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Builds one scene without an alignment, which therefore reads as 0. The strings go in unescaped,
// so callers must not pass markup characters.
std::string Scene(const std::string& image, const std::string& text)
{
    return "<scene><portrait><image>" + image + "</image></portrait><text>" + text + "</text></scene>";
}

class MonologueTest : public ResTreeTest::InTempDir
{
};

} // namespace

TEST_F(MonologueTest, FixtureScriptHasItsLinesPortraitsAndEndEvent)
{
    std::string fixture = ReadFixture("intro.mlg");
    ASSERT_FALSE(fixture.empty());
    Write("res/dialogue/intro.mlg", fixture);

    // The script is asked for by its file name alone, although it lies in res/dialogue.
    Monologue script("intro.mlg");
    ASSERT_EQ(script.GetLineCount(), 3);
    const std::vector<MonologueLine>& lines = script.GetLines();
    EXPECT_EQ(lines[0].image, "guard_face");
    EXPECT_EQ(lines[0].alignment, 1);
    EXPECT_EQ(lines[0].text, "Who goes there?");
    // "none" stays as written: the dialogue scene takes it for no portrait.
    EXPECT_EQ(lines[1].image, "none");
    EXPECT_EQ(lines[1].alignment, 2); // the word is read ignoring case
    EXPECT_EQ(lines[1].text, "Nobody. Just the wind.");
    EXPECT_EQ(lines[2].image, "hero_face");
    EXPECT_EQ(lines[2].alignment, 0); // no alignment reads as left
    EXPECT_EQ(lines[2].text, "");
    EXPECT_EQ(script.GetAtEnd(), "OnMlgLevelWin");
}

TEST_F(MonologueTest, ScenesRunOverSiblingsUpToTheFirstWithoutPortrait)
{
    struct Case
    {
        std::string body;
        std::vector<std::string> texts;
    };
    // The first element named scene starts the run, and from there the portrait decides, not the
    // name. So intro is skipped in the first case while line is taken, and in the last case a line
    // element with a portrait gives nothing because no scene ever starts the run.
    const Case cases[] = {
        // Siblings count whatever their names, once the first "scene" is found.
        {"<intro>skipped</intro>"
         "<scene><portrait/><text>a</text></scene>"
         "<line><portrait/><text>b</text></line>",
         {"a", "b"}},
        // The second lacks a portrait: nothing after it is read.
        {"<scene><portrait/><text>a</text></scene><scene><text>b</text></scene>" + Scene("x", "c"), {"a"}},
        // The at-end element is a sibling without a portrait, so it ends the scenes too.
        {"<scene><portrait/><text>a</text></scene><at-end>OnX</at-end>" + Scene("x", "z"), {"a"}},
        {"<line><portrait/><text>not a scene</text></line>", {}},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        // The trace is set before index is raised, so the number in a failure message is also the
        // number in the file name.
        SCOPED_TRACE(index);
        const std::string name = "case" + std::to_string(index++) + ".mlg";
        Write("res/" + name, "<root>" + c.body + "</root>");
        Monologue script(name);
        std::vector<std::string> texts;
        for (const MonologueLine& line : script.GetLines())
        {
            texts.push_back(line.text);
        }
        EXPECT_EQ(texts, c.texts);
    }
}

TEST_F(MonologueTest, BadOrTruncatedFilesGiveEmptyScripts)
{
    struct Case
    {
        const char* name;
        const char* content; // null: no such file
        const char* atEnd;
    };
    // A file must parse as a whole before anything in it counts: in unclosed.mlg the scene and the
    // at-end element are both complete, yet the missing </root> loses them. A well-formed file
    // without usable scenes still keeps its end event, as noscenes.mlg shows.
    const Case cases[] = {
        {"missing.mlg", nullptr, ""},
        {"empty.mlg", "", ""},
        {"garbage.mlg", "this is not xml at all", ""},
        {"truncated.mlg", "<root><scene><portrait><image>a</image></portrait><text>half", ""},
        {"unclosed.mlg", "<root><scene><portrait/><text>a</text></scene><at-end>OnX</at-end>", ""},
        {"noscenes.mlg", "<root><at-end>OnMlgLevelWin</at-end></root>", "OnMlgLevelWin"},
        {"emptyatend.mlg", "<root><scene><text>no portrait</text></scene><at-end/></root>", ""},
        {"emptyparts.mlg", "<root><scene><portrait><image/><alignment/></portrait><text/></scene></root>",
         ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.content)
        {
            Write(std::string("res/") + c.name, c.content);
        }
        Monologue script(c.name);
        EXPECT_EQ(script.GetAtEnd(), c.atEnd);
        // This is the one case that yields a line. Its portrait element is there, though empty, so
        // the scene counts and its parts read as empty strings and alignment 0.
        if (std::string(c.name) == "emptyparts.mlg")
        {
            ASSERT_EQ(script.GetLineCount(), 1);
            EXPECT_EQ(script.GetLines()[0].image, "");
            EXPECT_EQ(script.GetLines()[0].alignment, 0);
            EXPECT_EQ(script.GetLines()[0].text, "");
        }
        else
        {
            EXPECT_EQ(script.GetLineCount(), 0);
            EXPECT_EQ(script.GetLine(0), nullptr);
        }
    }
}

TEST_F(MonologueTest, ParseIgnoresWritersAndNoSerializer)
{
    Write("res/one.mlg", "<root>" + Scene("a", "first") + "<at-end>OnEnd</at-end></root>");
    Monologue script("one.mlg");
    ASSERT_EQ(script.GetLineCount(), 1);

    // Neither a null serializer nor one that writes may clear what was loaded, so the line and the
    // end event must still be there afterwards.
    script.Parse(nullptr);
    {
        Tamrik::XmlFile out(true, temp_ + "/written.xml");
        script.Parse(out.CreateWriter("root"));
    }
    EXPECT_EQ(script.GetLineCount(), 1);
    EXPECT_EQ(script.GetAtEnd(), "OnEnd");

    // Loading again replaces the script rather than adding to it.
    script.Load("one.mlg");
    EXPECT_EQ(script.GetLineCount(), 1);
}

TEST_F(MonologueTest, ReadingPastTheEndSendsTheEndEventEachTime)
{
    Write("res/two.mlg",
          "<root>" + Scene("a", "first") + Scene("none", "second") + "<at-end>OnMlgLevelWin</at-end></root>");
    Write("res/quiet.mlg", "<root>" + Scene("a", "only") + "</root>");
    Write("res/unknown.mlg", "<root><at-end>OnNobodyListens</at-end></root>");
    // The scripts are loaded before any EngineCore exists, so loading must not depend on one.
    Monologue script("two.mlg");
    Monologue quiet("quiet.mlg");
    Monologue unknown("unknown.mlg");

    // Without a core there is no table to send on: nothing happens.
    EXPECT_EQ(script.GetLine(2), nullptr);

    // GetLine is not handed the core, so the scripts made earlier have to find it for themselves
    // at the time of the call. The recorder is declared after the core and is therefore destroyed
    // first, while the event table still exists.
    EngineCore core;
    EventRecorder recorder(core.GetEvents(), {"OnMlgLevelWin", "OnNobodyListens"});
    ASSERT_NE(script.GetLine(0), nullptr);
    EXPECT_EQ(script.GetLine(0)->text, "first");
    ASSERT_NE(script.GetLine(1), nullptr);
    EXPECT_EQ(script.GetLine(1)->text, "second");
    // Lines inside the script send nothing. Take also empties the recorder, so each later check
    // sees just the events since the last one.
    EXPECT_TRUE(recorder.Take().empty());

    EXPECT_EQ(script.GetLine(2), nullptr);
    EXPECT_EQ(script.GetLine(2), nullptr);
    EXPECT_EQ(script.GetLine(1000), nullptr);
    EXPECT_EQ(recorder.Take(),
              (std::vector<std::string>{"OnMlgLevelWin()", "OnMlgLevelWin()", "OnMlgLevelWin()"}));

    // This script has no at-end element, so running past its end sends nothing. A negative index
    // also returns null.
    EXPECT_EQ(quiet.GetLine(1), nullptr);
    EXPECT_EQ(quiet.GetLine(-1), nullptr);
    EXPECT_TRUE(recorder.Take().empty());

    // A script with no scenes ends at once; an event nobody handles is harmless.
    EXPECT_EQ(unknown.GetLine(0), nullptr);
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"OnNobodyListens()"}));
    // With its one listener gone the event is still sent, and the call must simply return null.
    core.GetEvents().Unsubscribe("OnNobodyListens", &recorder);
    EXPECT_EQ(unknown.GetLine(0), nullptr);
}

TEST_F(MonologueTest, RegistryKeepsTheFirstScriptOfAName)
{
    Write("res/talk.mlg", "<root>" + Scene("a", "first version") + "</root>");
    MonologueRegistry registry;
    EXPECT_EQ(registry.Find("talk.mlg"), nullptr);
    EXPECT_TRUE(registry.Add("talk.mlg"));

    // The file changes on disk after it was added. Add refuses a name it already holds, and the
    // entry keeps the single line it was loaded with instead of the two that are there now.
    Write("res/talk.mlg", "<root>" + Scene("a", "second version") + Scene("b", "more") + "</root>");
    EXPECT_FALSE(registry.Add("talk.mlg"));
    const Monologue* script = registry.Find("talk.mlg");
    ASSERT_NE(script, nullptr);
    ASSERT_EQ(script->GetLineCount(), 1);
    EXPECT_EQ(script->GetLines()[0].text, "first version");

    // A name without a file is entered as an empty script.
    EXPECT_TRUE(registry.Add("absent.mlg"));
    ASSERT_NE(registry.Find("absent.mlg"), nullptr);
    EXPECT_EQ(registry.Find("absent.mlg")->GetLineCount(), 0);
    EXPECT_EQ(registry.Find("unknown.mlg"), nullptr);
    // talk.mlg and absent.mlg make two; the refused second Add and the failed Find leave no entry
    // behind.
    EXPECT_EQ(registry.GetCount(), 2);
}

TEST_F(MonologueTest, ResourceManagerHandsEveryScriptToTheRegistry)
{
    Write("res/levels/one/gate-talk.mlg",
          "<root>" + Scene("guard", "Halt!") + "<at-end>OnMlgLevelWin</at-end></root>");
    Write("res/levels/two/tomb-talk.mlg",
          "<root>" + Scene("none", "Silence.") + Scene("mummy", "Mmmh.") + "</root>");
    // Two files of one leaf name: the first in the sorted walk ("a" before "b") wins.
    Write("res/b/same-talk.mlg", "<root>" + Scene("x", "from b") + "</root>");
    // The copy in b is written first on purpose: if the order of creation decided, the text would
    // be "from b".
    Write("res/a/same-talk.mlg", "<root>" + Scene("x", "from a") + "</root>");
    Write("res/notes.txt", "not a script");

    Tamrik::ResourceManager resources;
    // The loader has to be registered before Initialize, which walks the resource tree and hands
    // it the files. A second registration is refused, so no script is offered twice.
    EXPECT_TRUE(RegisterMlgLoader(resources));
    EXPECT_FALSE(RegisterMlgLoader(resources));
    resources.Initialize(nullptr);

    // The loader fills the shared registry, and the scripts are found there by file name without
    // their folders.
    MonologueRegistry* registry = GetMonologueRegistry();
    ASSERT_NE(registry, nullptr);
    const Monologue* gate = registry->Find("gate-talk.mlg");
    const Monologue* tomb = registry->Find("tomb-talk.mlg");
    const Monologue* same = registry->Find("same-talk.mlg");
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(tomb, nullptr);
    ASSERT_NE(same, nullptr);
    ASSERT_EQ(gate->GetLineCount(), 1);
    EXPECT_EQ(gate->GetLines()[0].text, "Halt!");
    EXPECT_EQ(gate->GetAtEnd(), "OnMlgLevelWin");
    ASSERT_EQ(tomb->GetLineCount(), 2);
    EXPECT_EQ(tomb->GetLines()[1].image, "mummy");
    EXPECT_EQ(tomb->GetAtEnd(), "");
    ASSERT_EQ(same->GetLineCount(), 1);
    EXPECT_EQ(same->GetLines()[0].text, "from a");
    EXPECT_EQ(registry->Find("notes.txt"), nullptr);
    resources.Shutdown();
}

// Deleting the shared registry cannot be undone within a process, so the body runs in the child
// process of an exit test and other tests keep theirs. The exit code tells what went wrong: 1 if
// the registry was missing or differed between two calls, 2 if it came back after being deleted,
// and 0 if all held.
TEST(MonologueRegistryLifetime, DeletedRegistryAnswersNullAndStaysGone)
{
    EXPECT_EXIT(
        {
            if (!GetMonologueRegistry() || GetMonologueRegistry() != GetMonologueRegistry())
            {
                // _Exit leaves without running the exit handlers, so the queued deletion cannot
                // disturb the failure code. The good path below uses std::exit because it wants
                // those handlers to run.
                std::_Exit(1);
            }
            DeleteMonologueRegistry();
            // Late callers at exit find nothing and must not bring it back.
            LoadMonologueFile("late.mlg");
            if (GetMonologueRegistry())
            {
                std::_Exit(2);
            }
            DeleteMonologueRegistry();
            std::exit(0); // the queued exit-time deletion runs once more, harmlessly
        },
        ::testing::ExitedWithCode(0), "");
}
