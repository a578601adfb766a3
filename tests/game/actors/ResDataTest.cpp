// The shipped res tree holds every name asked of it: the fixed names of the engine's and
// the game's code (recorded by their constants, all linked into this program) and every
// name the data files give each other. The check itself is tried on a small tree with
// planted faults.
#include "engine/core/AssetNames.h"
#include "tests/engine/core/ResTreeFixture.h"
#include "tests/game/actors/ResDataCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using Tamrik::AssetKind;
using Tamrik::RequiredAsset;

// The root of the source tree comes from the environment, or is the working directory when the
// variable is unset. The null test has to come first, because a std::string must not be built from
// a null pointer. A variable set to empty text counts as set and is returned as it is.
std::string SourceRoot()
{
    const char* source = std::getenv("BRELLOMAR_SOURCE_DIR");
    return source != nullptr ? source : ".";
}

// Puts a line break and two spaces before each problem, so {"a", "b"} prints as an indented list
// below the message it is streamed after, and an empty list gives empty text.
std::string Join(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
    {
        text += "\n  " + line;
    }
    return text;
}

// Runs on the real tree with the record of this very program, so a constant takes part only if the
// code holding it is linked in. A failure prints every problem, not just the first.
TEST(ResData, TheShippedTreeHoldsEveryNameAskedOfIt)
{
    const std::vector<std::string> problems = ResData::CheckResTree(SourceRoot(), Tamrik::RequiredAssets());
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

TEST(ResData, TheCodeRecordsEveryResNameItUses)
{
    const std::vector<RequiredAsset>& required = Tamrik::RequiredAssets();
    // The record is filled by the constants of the linked code, before main.
    EXPECT_GT(required.size(), 80u);
    // Just these two folders are scanned, so the res names that tests write as plain literals need
    // no record.
    const std::vector<std::string> problems =
        ResData::CheckSources(SourceRoot(), {"engine", "game"}, required);
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

// Writes and checks with paths relative to the working directory: Check passes "." as the root,
// and the cases remove files by the same relative paths that Write takes. A case calls
// WriteSoundTree first, changes one file, then calls Check.
class ResDataCheckOnATree : public ResTreeTest::InTempDir
{
protected:
    // A tree where everything named exists; the cases below break it one way each.
    void WriteSoundTree()
    {
        // A sound is known by its Name, not by its file: the level below plays step.xm, which this
        // list maps to step.wav. No file called step.xm has to exist.
        Write("res/sound/sounds.sndman", "<Sounds>"
                                         "<Sound><Name>step.xm</Name><FileName>step.wav</FileName></Sound>"
                                         "<Sound><Name>bark</Name><FileName>bark.wav</FileName></Sound>"
                                         "</Sounds>");
        // The contents are placeholders. For sounds and pictures it is enough here that the file
        // exists.
        Write("res/sound/step.wav", "RIFF");
        Write("res/sound/bark.wav", "RIFF");
        Write("res/images/dog.png", "png");
        // Names its texture first, and gives tile 3 an animation. That animation names this tile
        // set in turn, so the two files refer to each other and both names must resolve.
        Write("res/tilesets/dog.ts", "dog.png 16 16 3 dog-run.anim");
        Write("res/anims/dog-run.anim", "dog.ts 1 0 100");
        // Holds both kinds of reference: Animation names a file, while bark-sound names an entry
        // of the sound list. The 0 in Vertex_File must not be taken for the name of a missing
        // file.
        Write("res/prototypes/dog.gobj", "<GameObject><Sprite><Animation>dog-run.anim</Animation>"
                                         "<Vertex_File>0</Vertex_File></Sprite>"
                                         "<Dog><bark-sound>bark</bark-sound></Dog></GameObject>");
        Write("res/scripts/palettes/PrototypePalette.pal",
              "<Palette><PTypes><pair><key>1</key><value>dog.gobj</value></pair></PTypes></Palette>");
        Write("res/ui/menu.scn", "<scene><skin>menu.skn</skin><elements><element><type>UiImage</type>"
                                 "<image>dog.png</image></element></elements></scene>");
        Write("res/ui/menu.skn", "<skin><image>dog.png</image></skin>");
        // An image of "none" stands for no picture and must pass, while a case below shows that
        // "cat", which also has no extension, is reported.
        Write("res/scripts/talk.mlg", "<dialogue><scene><portrait><image>dog.png</image></portrait>"
                                      "<text>Woof. See dog.png</text></scene>"
                                      "<scene><portrait><image>none</image></portrait></scene></dialogue>");
        // The text in double brackets is free text. No x.anim exists in this tree, so a check that
        // read names inside the brackets would report a problem in the whole tree.
        Write("res/scripts/levels/hall.map",
              "BEGIN\nlevel-name [[ The hall.map ]]\nbackground-music step.xm\nEND\n"
              "Graphics ground dog.ts\n0 0 0 1\n1 1\n 1\n"
              "BEGIN\n0 0 mlg-activator-script talk.mlg\n0 0 note [[ x.anim ]]\nEND\n");
        // Tries the scanner's exceptions: comment.anim and Play("x") stand inside comments, and
        // "not a name" does not look like a res name. dog.gobj is accepted because Check lists it
        // as recorded.
        Write("engine/Code.cpp", "const char* const kDog = RequireFile(\"dog.gobj\");\n"
                                 "// \"comment.anim\" is only a comment\n"
                                 "const char* k = \"not a name\"; /* Play(\"x\") */\n");
    }

    std::vector<std::string> Check()
    {
        // One entry of each kind: a file asked for by its leaf name, a sound asked for by its list
        // name, and a path from the root. The third field is the place that messages quote, as in
        // "the code (Code.cpp) plays bark".
        const std::vector<RequiredAsset> required = {{AssetKind::File, "dog.gobj", "Code.cpp"},
                                                     {AssetKind::Sound, "bark", "Code.cpp"},
                                                     {AssetKind::Path, "res/ui/menu.scn", "Code.cpp"}};
        std::vector<std::string> problems = ResData::CheckResTree(".", required);
        const std::vector<std::string> code = ResData::CheckSources(".", {"engine"}, required);
        // Both checks end in one list, so a single table of cases can serve the tree and the
        // sources.
        problems.insert(problems.end(), code.begin(), code.end());
        return problems;
    }
};

// The baseline for the cases below: since the unbroken tree gives no problem at all, whatever they
// find comes from the one file they change.
TEST_F(ResDataCheckOnATree, AWholeTreeHasNoProblems)
{
    WriteSoundTree();
    const std::vector<std::string> problems = Check();
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

// Only the presence of the expected problem is tested, not that it is alone. Removing dog.png, for
// example, leaves the tile set, the scene, the skin and the dialogue all without their picture.
TEST_F(ResDataCheckOnATree, FindsEachKindOfGap)
{
    struct Case
    {
        const char* what;
        const char* path;
        const char* text; // replaces the file; empty removes it
        // A part of one problem line, compared as a substring.
        const char* expected;
    };
    // The two source cases also fix the line number: GetAnimation stands after one line break,
    // hence Code.cpp:2. The last one has a space between Play and its bracket, which must not hide
    // the call.
    const Case cases[] = {
        {"a picture of a tile set", "res/images/dog.png", "", "dog.ts (texture) asks for dog.png"},
        {"an animation of a prototype", "res/prototypes/dog.gobj",
         "<GameObject><Sprite><Animation>dog-sit.anim</Animation></Sprite></GameObject>",
         "dog.gobj (Animation) asks for dog-sit.anim"},
        {"a sound field of a prototype", "res/prototypes/dog.gobj",
         "<GameObject><Dog><bark-sound>howl</bark-sound></Dog></GameObject>",
         "dog.gobj (bark-sound) plays howl"},
        {"a prototype of the palette", "res/scripts/palettes/PrototypePalette.pal",
         "<Palette><PTypes><pair><key>1</key><value>cat.gobj</value></pair></PTypes></Palette>",
         "PrototypePalette.pal (value) asks for cat.gobj"},
        {"a tile set of an animation", "res/anims/dog-run.anim", "cat.ts 1 0 100",
         "dog-run.anim (tile set) asks for cat.ts"},
        {"an animation of a tile set", "res/tilesets/dog.ts", "dog.png 16 16 3 dog-wag.anim",
         "dog.ts (tile 3) asks for dog-wag.anim"},
        {"a skin of a scene", "res/ui/menu.skn", "", "menu.scn (skin) asks for menu.skn"},
        {"a portrait of a dialogue", "res/scripts/talk.mlg",
         "<dialogue><scene><portrait><image>cat</image></portrait></scene></dialogue>",
         "talk.mlg (image) asks for cat"},
        {"the music of a level", "res/scripts/levels/hall.map", "BEGIN\nbackground-music march.xm\nEND\n",
         "hall.map (background-music) plays march.xm"},
        {"a script of a level's cell", "res/scripts/levels/hall.map",
         "BEGIN\nEND\nBEGIN\n3 4 mlg-activator-script intro.mlg\nEND\n",
         "hall.map (mlg-activator-script) asks for intro.mlg"},
        {"a tile set of a level's layer", "res/scripts/levels/hall.map",
         "Graphics ground cat.ts\n0 0 0 1\n1 1\n 1\n", "hall.map asks for cat.ts"},
        {"the file of a sound list entry", "res/sound/bark.wav", "",
         "the file of sound bark is not res/sound/bark.wav"},
        {"a sound the code plays", "res/sound/sounds.sndman",
         "<Sounds><Sound><Name>step.xm</Name><FileName>step.wav</FileName></Sound></Sounds>",
         "the code (Code.cpp) plays bark"},
        {"a prototype the code makes", "res/prototypes/dog.gobj", "",
         "the code (Code.cpp) asks for dog.gobj"},
        {"a fixed path the code reads", "res/ui/menu.scn", "", "the code (Code.cpp) reads res/ui/menu.scn"},
        {"one leaf name twice", "res/more/dog.png", "png",
         "two files named dog.png: res/images/dog.png res/more/dog.png"},
        {"a name the code does not record", "engine/Code.cpp",
         "Load(\"x\");\nGetAnimation(\"cat-run.anim\");\n",
         "engine/Code.cpp:2: \"cat-run.anim\" is not recorded"},
        {"a sound played by a literal", "engine/Code.cpp", "voice->Play (\"bark\", false);\n",
         "engine/Code.cpp:1: a sound is played by a literal name"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Restores whatever the previous case removed or replaced, so faults do not add up.
        WriteSoundTree();
        if (c.text[0] == '\0')
        {
            std::remove(c.path);
        }
        else
        {
            Write(c.path, c.text);
        }
        const std::vector<std::string> problems = Check();
        const bool found = std::any_of(problems.begin(), problems.end(),
                                       [&](const std::string& problem)
                                       { return problem.find(c.expected) != std::string::npos; });
        EXPECT_TRUE(found) << "expected: " << c.expected << "\nfound:" << Join(problems);
        // WriteSoundTree overwrites its own files but deletes nothing, so the extra dog.png would
        // stay and be reported as a duplicate in every later case. Where the folder does not
        // exist, this does nothing.
        std::filesystem::remove_all("res/more");
    }
}

} // namespace
