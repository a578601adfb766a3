/*
 * Checks how the per-user data folder is picked from XDG_DATA_HOME and HOME, how path pieces are
 * joined, and how folder trees are made on disk. The fixture's SavedEnv members record both
 * variables before a test body runs and put them back when the fixture is destroyed, so a test may
 * change them freely. SetUp also makes a fresh folder under /tmp that TearDown deletes, and the
 * two tests that create folders work inside it.
 */
#include "engine/platform/AppData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Tamrik
{
namespace Platform
{

namespace
{

// Keeps one environment variable and puts it back afterwards.
class SavedEnv
{
public:
    // The pointer is kept, not the text, so name must outlive this object; the string literals the
    // fixture passes do.
    explicit SavedEnv(const char* name) : name_(name)
    {
        const char* value = std::getenv(name);
        // An unset variable gives null while an empty one gives "". Keeping the two apart lets the
        // destructor unset the first instead of leaving it set to nothing.
        had_ = value != nullptr;
        if (had_)
        {
            // Copied because a later setenv may change or free the text getenv points to.
            value_ = value;
        }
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

private:
    const char* name_;
    bool had_;
    std::string value_;
};

// Null removes the variable and "" sets it to empty; the case table below needs both states.
void SetOrUnset(const char* name, const char* value)
{
    if (value)
    {
        setenv(name, value, 1);
    }
    else
    {
        unsetenv(name);
    }
}

class AppDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array rather
        // than a pointer to a literal.
        char pattern[] = "/tmp/brellomar-appdata-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        temp_ = pattern;
    }
    void TearDown() override
    {
        std::string command = "rm -rf '" + temp_ + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    SavedEnv xdg_{"XDG_DATA_HOME"};
    SavedEnv home_{"HOME"};
    std::string temp_;
};

// Gives 0 for a missing path or for something that is no folder, so comparing the result with 0700
// also proves that the folder exists.
mode_t ModeOf(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    {
        return 0;
    }
    // 07777 keeps the set-id and sticky bits too, so a stray one would make the comparison with
    // 0700 fail.
    return info.st_mode & 07777;
}

} // namespace

TEST_F(AppDataTest, FolderFollowsXdgThenHome)
{
    struct Case
    {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // A relative, empty or root-only value counts as not set: "relative/xdg" falls through to
    // HOME, and with no usable HOME either the answer is "".
    const Case cases[] = {
        {"/data/xdg", "/home/u", "/data/xdg"},
        {"/data/xdg/", "/home/u", "/data/xdg"},
        {nullptr, "/home/u", "/home/u/.local/share"},
        {"", "/home/u", "/home/u/.local/share"},
        {"relative/xdg", "/home/u", "/home/u/.local/share"},
        {nullptr, "/home/u/", "/home/u/.local/share"},
        {"/data/xdg", nullptr, "/data/xdg"},
        {nullptr, nullptr, ""},
        {"relative/xdg", nullptr, ""},
        {nullptr, "relative/home", ""},
        {nullptr, "", ""},
        {"/", nullptr, ""},
        {"//", "/", ""},
    };
    for (const Case& c : cases)
    {
        SetOrUnset("XDG_DATA_HOME", c.xdg);
        SetOrUnset("HOME", c.home);
        EXPECT_EQ(GetLocalAppDataFolder(), c.expected)
            << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
    }
}

TEST_F(AppDataTest, JoinPathUsesOneSlash)
{
    EXPECT_EQ(JoinPath("/a", "b"), "/a/b");
    EXPECT_EQ(JoinPath("/a/", "b"), "/a/b");
    EXPECT_EQ(JoinPath("/a", "/b"), "/a/b");
    EXPECT_EQ(JoinPath("/a/", "/b"), "/a/b");
    EXPECT_EQ(JoinPath("", "b"), "b");
    EXPECT_EQ(JoinPath("/a", ""), "/a");
}

TEST_F(AppDataTest, CreatesFoldersWithParentsPrivately)
{
    // The doubled slash and the trailing one must not produce extra or nameless folders: three
    // levels are expected from this path.
    const std::string deep = temp_ + "/one/two//three/";
    EXPECT_TRUE(CreateDirectoryTree(deep));
    EXPECT_EQ(ModeOf(temp_ + "/one"), 0700u);
    EXPECT_EQ(ModeOf(temp_ + "/one/two"), 0700u);
    EXPECT_EQ(ModeOf(temp_ + "/one/two/three"), 0700u);
    // Already there is fine, and leaves the folder alone.
    EXPECT_TRUE(CreateDirectoryTree(temp_ + "/one/two/three"));
}

TEST_F(AppDataTest, RefusesEmptyRootAndFilesInTheWay)
{
    EXPECT_FALSE(CreateDirectoryTree(""));
    EXPECT_FALSE(CreateDirectoryTree("/"));
    EXPECT_FALSE(CreateDirectoryTree("///"));

    // A plain file blocks the tree both as its last part and as a parent further up.
    const std::string file = temp_ + "/plain";
    std::ofstream(file.c_str()) << "x";
    EXPECT_FALSE(CreateDirectoryTree(file));
    EXPECT_FALSE(CreateDirectoryTree(file + "/below"));
}

} // namespace Platform
} // namespace Tamrik
