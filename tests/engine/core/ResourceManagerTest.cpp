/*
 * Checks how the resource tree is walked, how files are handed to loaders by name, and how loaded
 * things are stored, found and released. Each test writes its own small "res" folder into a
 * temporary working directory, calls Initialize, and then asks for the results by leaf name. Files
 * are visited in sorted order in two walks, with the resolve steps in between, so the order of
 * files decides which duplicate wins. The last part covers plain file reading and the per-user
 * data folder, which depends on environment variables.
 */
#include "engine/core/ResourceManager.h"
#include "engine/core/Brain.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/ResFileIterator.h"
#include "engine/core/XmlConfig.h"

#include "tests/engine/core/ResTreeFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Tamrik;

namespace
{

class ResourceManagerTest : public ResTreeTest::InTempDir
{
protected:
    // Collects the paths in walk order and checks at each step that folder plus name gives the
    // path, so the folder part must end in a slash.
    std::vector<std::string> WalkAll(const std::string& root = "res")
    {
        std::vector<std::string> paths;
        for (ResFileIterator it(root); !it.IsDone(); it.Next())
        {
            EXPECT_EQ(it.GetFolder() + it.GetName(), it.GetPath());
            paths.push_back(it.GetPath());
        }
        return paths;
    }

    // Tells three outcomes apart: "(none)" when the configuration is unknown, "(absent)" when the
    // read leaves the value untouched, and otherwise the text itself.
    std::string ConfigText(ResourceManager& resources, const char* config, const char* key)
    {
        XmlConfig* found = resources.GetConfig(config);
        if (!found)
        {
            return "(none)";
        }
        std::string value = "(absent)";
        ReadStringElement(*found, key, value);
        return value;
    }
};

struct Counted
{
    // Counts destructions in an int that must outlive the object, which lets a test see exactly
    // when the manager deletes something.
    explicit Counted(int* deaths) : deaths_(deaths) {}
    ~Counted() { ++*deaths_; }
    int* deaths_;
};

} // namespace

TEST_F(ResourceManagerTest, WalkIsSortedByByteAndSkipsDotEntries)
{
    Write("res/m.cfg", "");
    Write("res/a.cfg", "");
    Write("res/B.cfg", "");
    Write("res/a/inner.cfg", "");
    Write("res/a/.hidden/secret.cfg", "");
    Write("res/.git/config.cfg", "");
    Write("res/.dot.cfg", "");
    Write("res/z/deep/x.cfg", "");
    Write("res/z/empty/.keep", "");
    // The first byte, 0xC3, is above every ASCII letter, so this name sorts last. Compared as
    // signed chars it would be negative and come first.
    Write("res/\xc3\xa9t\xc3\xa9.cfg", "");

    // Upper case before lower, a folder where its name sorts, bytes above 0x7F last.
    const std::vector<std::string> expected = {
        "res/B.cfg", "res/a/inner.cfg",  "res/a.cfg",
        "res/m.cfg", "res/z/deep/x.cfg", "res/\xc3\xa9t\xc3\xa9.cfg",
    };
    EXPECT_EQ(WalkAll(), expected);
    // A trailing slash on the root must not show up as a double slash in the paths.
    EXPECT_EQ(WalkAll("res/"), expected);
}

TEST_F(ResourceManagerTest, WalkSurvivesLinkLoopsAndMissingRoots)
{
    Write("res/a/one.cfg", "");
    Write("res/b.cfg", "");
    // The target is relative to res/a, so the link leads back to res; following it again and again
    // would never end. The expected list has one.cfg just once.
    ASSERT_EQ(symlink("..", "res/a/up"), 0);        // back to res
    ASSERT_EQ(symlink("nowhere", "res/broken"), 0); // dangling
    EXPECT_EQ(WalkAll(), (std::vector<std::string>{"res/a/one.cfg", "res/b.cfg"}));

    EXPECT_TRUE(WalkAll("missing").empty());
    EXPECT_TRUE(WalkAll("res/b.cfg").empty()); // a file is no folder to walk
    EXPECT_TRUE(WalkAll("").empty());
}

TEST_F(ResourceManagerTest, FileNameRulesPickOneLoaderInPassOrder)
{
    const char* names[] = {"Window.cfg", "a.png.bak",    "big.fnt",     "both.mlg.xx", "hero.anim",
                           "hero.png",   "lit.frag",     "lit.vert",    "main.skn",    "map.ts",
                           "menu.scn",   "noext.ts.txt", "odd.png.cfg", "readme.txt",  "sounds.sndman",
                           "talk.mlg",   "thing.gobj",   "x.tsv"};
    for (const char* name : names)
    {
        // The same well-formed text goes into every file, so it can be read as a configuration, a
        // shader source or an object, depending on the name alone.
        Write(std::string("res/") + name, "<Root><v>text of " + std::string(name) + "</v></Root>");
    }

    // Tests that expect a prototype create the object manager first. Being declared before the
    // resource manager, it is also destroyed after it.
    GameObjectManager objects;
    ResourceManager resources;
    std::vector<std::string> log;
    std::vector<std::string> paths;
    for (const char* extension : {".png", ".ts", ".anim", ".sndman", ".scn", ".skn", ".fnt", ".mlg", ".xx"})
    {
        // Captured by value, since this string ends with the loop pass while the loader runs
        // later.
        const std::string ext = extension;
        EXPECT_TRUE(
            resources.RegisterLoader(ext,
                                     [&log, &paths, ext](const std::string& path, const std::string& leaf)
                                     {
                                         log.push_back(ext + " " + leaf);
                                         paths.push_back(path);
                                     }));
    }
    resources.AddResolveStep([&log] { log.push_back("resolve"); });
    resources.Initialize(nullptr);

    // Within a walk the files come in byte order, not in the order the loaders were registered. An
    // extension may stand in the middle of a name, as in a.png.bak, but ".ts" must end it:
    // noext.ts.txt and x.tsv reach no loader.
    const std::vector<std::string> expected = {
        // first walk
        ".png a.png.bak",
        ".anim hero.anim",
        ".png hero.png",
        ".ts map.ts",
        ".png odd.png.cfg",
        ".sndman sounds.sndman",
        "resolve",
        // second walk; both extensions of both.mlg.xx, in extension order
        ".fnt big.fnt",
        ".mlg both.mlg.xx",
        ".xx both.mlg.xx",
        ".skn main.skn",
        ".scn menu.scn",
        ".mlg talk.mlg",
    };
    EXPECT_EQ(log, expected);
    ASSERT_FALSE(paths.empty());
    // The first argument is the path with the root in front; the second, logged above, is the leaf
    // name only.
    EXPECT_EQ(paths[0], "res/a.png.bak");

    EXPECT_EQ(ConfigText(resources, "Window.cfg", "v"), "text of Window.cfg");
    EXPECT_EQ(resources.GetConfig("odd.png.cfg"), nullptr); // ".png" comes first
    ASSERT_NE(resources.GetFragmentSource("lit.frag"), nullptr);
    // A shader source is kept as the raw file text, tags included.
    EXPECT_EQ(*resources.GetFragmentSource("lit.frag"), "<Root><v>text of lit.frag</v></Root>");
    ASSERT_NE(resources.GetVertexSource("lit.vert"), nullptr);
    // Fragment and vertex sources are looked up separately, so one does not answer for the other.
    EXPECT_EQ(resources.GetVertexSource("lit.frag"), nullptr);
    EXPECT_NE(resources.GetPrototype("thing.gobj"), nullptr);
    EXPECT_EQ(resources.GetPrototype("x.tsv"), nullptr);
}

TEST_F(ResourceManagerTest, LoadersByExtensionKeepTheFirst)
{
    ResourceManager resources;
    int first = 0;
    int second = 0;
    EXPECT_TRUE(
        resources.RegisterLoader(".mlg", [&first](const std::string&, const std::string&) { ++first; }));
    // The refused loader is dropped, not queued behind the first: its counter is still 0 after the
    // load.
    EXPECT_FALSE(
        resources.RegisterLoader(".mlg", [&second](const std::string&, const std::string&) { ++second; }));
    // The core's own loaders are taken already; empty extensions and empty loaders never.
    EXPECT_FALSE(resources.RegisterLoader(".cfg", [](const std::string&, const std::string&) {}));
    EXPECT_FALSE(resources.RegisterLoader(".gobj", [](const std::string&, const std::string&) {}));
    EXPECT_FALSE(resources.RegisterLoader("", [](const std::string&, const std::string&) {}));
    EXPECT_FALSE(resources.RegisterLoader(".none", ResourceManager::Loader()));

    Write("res/intro.mlg", "");
    resources.Initialize(nullptr);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);

    // Loaders outlive an unload, so a second load finds the files again.
    resources.UnloadAll();
    resources.Initialize(nullptr);
    EXPECT_EQ(first, 2);
}

TEST_F(ResourceManagerTest, LaterDuplicateLeafNameWinsFindFileTakesTheFirst)
{
    Write("res/a/door.cfg", "<c><v>from a</v></c>");
    Write("res/b/door.cfg", "<c><v>from b</v></c>");
    Write("res/a/crate.gobj", "<Object><Name>first</Name></Object>");
    Write("res/b/crate.gobj", "<Object><Name>second</Name></Object>");

    GameObjectManager objects;
    ResourceManager resources;
    resources.Initialize(nullptr);
    // Both files share one leaf name. The walk reaches res/a before res/b, so the later one
    // replaces the earlier, whereas FindFile stops at its first match.
    EXPECT_EQ(ConfigText(resources, "door.cfg", "v"), "from b");
    ASSERT_NE(resources.GetPrototype("crate.gobj"), nullptr);
    EXPECT_EQ(resources.GetPrototype("crate.gobj")->GetName(), "second");

    EXPECT_EQ(FindFile("door.cfg"), "res/a/door.cfg");
    EXPECT_EQ(FindFile("crate.gobj"), "res/a/crate.gobj");
    EXPECT_EQ(FindFile("Door.cfg"), ""); // exact, case and all
    EXPECT_EQ(FindFile("missing.cfg"), "");
}

TEST_F(ResourceManagerTest, MissingResFolderIsCreatedEmpty)
{
    ResourceManager resources;
    resources.Initialize(nullptr);
    struct stat info;
    ASSERT_EQ(stat("res", &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(resources.GetConfig("EngineCore.cfg"), nullptr);
    EXPECT_EQ(FindFile("EngineCore.cfg"), "");
}

TEST_F(ResourceManagerTest, PrototypesComeWithClearFlagsAndBrokenFilesStayOut)
{
    // Unknown is no component the loader can make. It is skipped and the rest of the object is
    // kept, which is why just one component is expected.
    Write("res/guard.gobj", "<Object><Name>guard</Name><Brain/><Unknown><x>1</x></Unknown></Object>");
    // The closing tag is missing. A prototype that does not parse is not stored at all, unlike the
    // configuration below.
    Write("res/broken.gobj", "<Object><Name>broken</Name>");
    Write("res/empty.gobj", "");
    Write("res/broken.cfg", "<c><v>1</v>");

    GameObjectManager objects;
    ResourceManager resources;
    resources.Initialize(nullptr);

    GameObject* guard = resources.GetPrototype("guard.gobj");
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->GetName(), "guard");
    ASSERT_EQ(guard->GetComponents().size(), 1u);
    IComponent* brain = guard->GetComponent(Brain::kTypeId);
    ASSERT_NE(brain, nullptr);
    EXPECT_FALSE(brain->IsSerialized());

    EXPECT_EQ(resources.GetPrototype("broken.gobj"), nullptr);
    EXPECT_EQ(resources.GetPrototype("empty.gobj"), nullptr);
    // A configuration that fails to parse is kept, with every key absent.
    ASSERT_NE(resources.GetConfig("broken.cfg"), nullptr);
    EXPECT_EQ(resources.GetConfig("broken.cfg")->GetRoot(), nullptr);
    EXPECT_EQ(ResourceManager::GetInstance(), &resources);
}

TEST_F(ResourceManagerTest, StoredResourcesAreOwnedTypedAndReplaced)
{
    // Declared outside the block, so it can still be read after the manager's destructor has run.
    int deaths = 0;
    {
        ResourceManager resources;
        Counted* first = new Counted(&deaths);
        // From here on the manager owns the pointer and deletes it when it is replaced or
        // unloaded.
        resources.StoreResource("texture", "door.png", first);
        EXPECT_EQ(resources.FindResource<Counted>("texture", "door.png"), first);
        // The C++ type is part of the lookup: asking for the wrong one gives null and not a
        // wrongly cast pointer.
        EXPECT_EQ(resources.FindResource<int>("texture", "door.png"), nullptr);
        EXPECT_EQ(resources.FindResource<Counted>("tileset", "door.png"), nullptr);
        EXPECT_EQ(resources.FindResource<Counted>("texture", "crate.png"), nullptr);

        // Replacing a resource with itself must not delete it, or the stored pointer would dangle.
        resources.StoreResource("texture", "door.png", first); // the same one again
        EXPECT_EQ(deaths, 0);
        Counted* second = new Counted(&deaths);
        resources.StoreResource("texture", "door.png", second);
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(resources.FindResource<Counted>("texture", "door.png"), second);

        resources.StoreResource("texture", "a.png", new Counted(&deaths));
        // Same kind but another type, so the loop over Counted has to pass it by. The names come
        // out sorted, not in the order of storing.
        resources.StoreResource("texture", "number", new int(3));
        std::vector<std::string> names;
        resources.ForEachResource<Counted>("texture", [&names](const std::string& name, Counted&)
                                           { names.push_back(name); });
        EXPECT_EQ(names, (std::vector<std::string>{"a.png", "door.png"}));

        resources.UnloadAll();
        // One from the replacement, plus "second" and "a.png"; the int is not counted.
        EXPECT_EQ(deaths, 3);
        EXPECT_EQ(resources.FindResource<Counted>("texture", "a.png"), nullptr);
        // Storing still works after an unload, and this last one is left for the destructor.
        resources.StoreResource("texture", "late.png", new Counted(&deaths));
    }
    EXPECT_EQ(deaths, 4); // the destructor unloads too
    EXPECT_EQ(ResourceManager::GetInstance(), nullptr);
}

TEST_F(ResourceManagerTest, ReadTextFileReadsEverythingOrFails)
{
    // The explicit length keeps the embedded NUL, where a plain literal would end after 15
    // characters. The 23rd byte is the literal's own closing NUL, so the text ends in one as well.
    const std::string binary("line one\r\nzero \0 byte\n", 23);
    Write("file.txt", binary);
    std::string text = "old";
    EXPECT_TRUE(ReadTextFile("file.txt", text));
    EXPECT_EQ(text, binary);

    Write("empty.txt", "");
    EXPECT_TRUE(ReadTextFile("empty.txt", text));
    EXPECT_EQ(text, "");

    text = "kept";
    // On failure the output keeps its old text, while reading an empty file succeeds and clears
    // it.
    EXPECT_FALSE(ReadTextFile("missing.txt", text));
    EXPECT_FALSE(ReadTextFile(".", text)); // a folder
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(GetResourceRoot(), "res");
}

namespace
{

// Keeps an environment variable's state and puts it back when the scope ends, even if a check
// returns early, so later tests in the same process see the old value.
class SavedEnv
{
public:
    explicit SavedEnv(const char* name) : name_(name)
    {
        const char* value = std::getenv(name);
        had_ = value != nullptr;
        // Copied into a string, because a later setenv or unsetenv may invalidate the pointer that
        // getenv returned.
        value_ = had_ ? value : "";
    }
    ~SavedEnv()
    {
        if (had_)
        {
            setenv(name_, value_.c_str(), 1);
        }
        else
        {
            unsetenv(name_);
        }
    }
    // Null removes the variable, which is not the same as setting it to an empty text.
    void Set(const char* value)
    {
        if (value)
        {
            setenv(name_, value, 1);
        }
        else
        {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
    const char* name_;
    // Tells a variable that was unset from one that was set but empty, so that each is restored as
    // it was.
    bool had_;
    std::string value_;
};

// Follows links, and answers false for a missing path as well as for a file. The mode is written
// only on success and holds just the permission bits.
bool IsFolder(const std::string& path, mode_t* mode = nullptr)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    {
        return false;
    }
    if (mode)
    {
        *mode = info.st_mode & 07777;
    }
    return true;
}

} // namespace

TEST_F(ResourceManagerTest, AppDataPathsFollowTheDataHome)
{
    SavedEnv xdg("XDG_DATA_HOME");
    SavedEnv home("HOME");
    // Neither folder exists yet, so creating the application's directory has to make the parents
    // too.
    const std::string data = temp_ + "/data";
    const std::string house = temp_ + "/house";

    struct Case
    {
        const char* label;
        std::string xdg;
        bool xdgSet;
        std::string home;
        bool homeSet;
        // The expected data home; empty means that there is none. An XDG_DATA_HOME that is not
        // absolute is ignored in favour of .local/share under HOME.
        std::string base;
    };
    const Case cases[] = {
        {"absolute XDG", data, true, house, true, data},
        {"relative XDG", "rel/data", true, house, true, house + "/.local/share"},
        {"XDG unset", "", false, house, true, house + "/.local/share"},
        {"XDG unset, HOME unset", "", false, "", false, ""},
        {"relative XDG, HOME unset", "rel/data", true, "", false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        xdg.Set(c.xdgSet ? c.xdg.c_str() : nullptr);
        home.Set(c.homeSet ? c.home.c_str() : nullptr);
        EXPECT_EQ(GetAppDataPath(), c.base);
        if (c.base.empty())
        {
            // With no data home the results must be empty rather than "/Morv", which would name a
            // folder at the file system's root.
            EXPECT_EQ(GetAppDataSubPath("Morv"), "");
            EXPECT_EQ(GetAppDataFilePath("Morv", "x.opt"), "");
            EXPECT_FALSE(CreateAppDataDirectory("Morv"));
        }
        else
        {
            EXPECT_EQ(GetAppDataSubPath("Morv"), c.base + "/Morv");
            EXPECT_EQ(GetAppDataFilePath("Morv", "x.opt"), c.base + "/Morv/x.opt");
            EXPECT_TRUE(CreateAppDataDirectory("Morv"));
            // An existing directory counts as success. The second and third cases share one base,
            // so there even the first call finds it made.
            EXPECT_TRUE(CreateAppDataDirectory("Morv")); // already there
            mode_t mode = 0;
            EXPECT_TRUE(IsFolder(c.base + "/Morv", &mode));
            // Access is for the owner alone, with nothing granted to group or others.
            EXPECT_EQ(mode, 0700u);
        }
    }
    // Nothing landed at the root, in the working folder or under a relative name.
    EXPECT_FALSE(IsFolder("/Morv"));
    EXPECT_FALSE(IsFolder("Morv"));
    EXPECT_FALSE(IsFolder("rel"));
}
