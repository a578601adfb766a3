/*
 * Checks the search for the folder that holds a res directory, and the change of working directory
 * that follows from it. Each test starts inside an empty "start" folder below a scratch root,
 * because the working directory is itself the first place searched. FindDataFolder answers "" both
 * when the working directory already holds res and when no candidate does, while
 * ChangeToDataFolder tells these two apart by its return value.
 */
#include "engine/platform/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace Tamrik
{
namespace Platform
{

namespace
{

namespace fs = std::filesystem;

// A scratch folder, entered at "start" (a folder without res), left afterwards.
class DataFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Read before the working directory changes, since TearDown has to return to this place.
        previous_ = fs::current_path();
        char pattern[] = "/tmp/datafolderXXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        root_ = fs::path(pattern).string();
        fs::create_directories(root_ + "/start");
        fs::current_path(root_ + "/start");
    }
    void TearDown() override
    {
        // Leaving comes before deleting: otherwise the process would stand in a removed folder,
        // and the next SetUp would fail when it asks for the current path.
        fs::current_path(previous_);
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    void MakeRes(const std::string& folder) { fs::create_directories(root_ + "/" + folder + "/res"); }

    fs::path previous_;
    std::string root_;
};

} // namespace

TEST_F(DataFolderTest, TheFirstFolderThatHoldsResWins)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> resIn; // folders under the scratch root given a res/
        const char* executable;         // under the scratch root
        const char* installed;          // under the scratch root; "" for none
        const char* expected;           // under the scratch root; "" to stay
    };
    // The rows remove candidates from the front one at a time: the working directory, then for
    // p/bin/brellomar the sibling p/share/brellomar, then the parent of the executable's folder or
    // that folder itself, and last the installed folder.
    const Case cases[] = {
        {"the working directory first",
         {"start", "p/share/brellomar", "inst"},
         "p/bin/brellomar",
         "inst",
         ""},
        {"an installation moved elsewhere",
         {"p/share/brellomar", "inst"},
         "p/bin/brellomar",
         "inst",
         "p/share/brellomar"},
        {"a build tree", {"repo"}, "repo/build/brellomar", "inst", "repo"},
        {"an unpacked folder", {"game", "inst"}, "game/brellomar", "inst", "game"},
        {"the installed data folder", {"inst"}, "p/bin/brellomar", "inst", "inst"},
        {"nothing anywhere", {}, "p/bin/brellomar", "inst", ""},
        {"no executable path", {"inst"}, "", "inst", "inst"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The rows share one test body, so the fixture is cycled by hand; without this, a res made
        // for one row would still be found in the next. The calls stay balanced with the
        // framework's own SetUp before the body and TearDown after it.
        TearDown();
        SetUp();
        for (const std::string& folder : c.resIn)
        {
            MakeRes(folder);
        }
        // An empty entry is passed on as "". Joined to the root it would name the scratch folder
        // itself.
        const std::string executable = c.executable[0] ? root_ + "/" + c.executable : "";
        const std::string installed = c.installed[0] ? root_ + "/" + c.installed : "";
        const std::string expected = c.expected[0] ? root_ + "/" + c.expected : "";
        EXPECT_EQ(expected, FindDataFolder(executable, installed));
    }
}

TEST_F(DataFolderTest, AFileNamedResIsNoTree)
{
    fs::create_directories(root_ + "/inst");
    // Both the first and the last candidate hold a plain file called res, so a check for mere
    // existence would wrongly accept either one.
    std::ofstream(root_ + "/start/res") << "not a folder";
    std::ofstream(root_ + "/inst/res") << "not a folder";
    EXPECT_EQ("", FindDataFolder(root_ + "/p/bin/brellomar", root_ + "/inst"));
}

TEST_F(DataFolderTest, ChangesToTheFolderFound)
{
    MakeRes("inst");
    // The test program's own neighbours hold no res tree.
    ASSERT_EQ("", FindDataFolder(GetExecutablePath(), ""));
    // The search has just found nothing around the test program, so only the installed folder
    // given here can supply the res tree.
    EXPECT_TRUE(ChangeToDataFolder(root_ + "/inst"));
    EXPECT_EQ(fs::path(root_ + "/inst"), fs::current_path());
    // Now the working directory holds it: it stays.
    EXPECT_TRUE(ChangeToDataFolder(root_ + "/elsewhere"));
    EXPECT_EQ(fs::path(root_ + "/inst"), fs::current_path());

    fs::current_path(root_ + "/start");
    // A failed search must leave the working directory where it was.
    EXPECT_FALSE(ChangeToDataFolder(root_ + "/missing"));
    EXPECT_EQ(fs::path(root_ + "/start"), fs::current_path());
}

} // namespace Platform
} // namespace Tamrik
