/*
 * Checks that the options record is saved to and loaded from morv.opt in the game's data folder.
 * Loading first puts the record back to its defaults, which are size 0 by 0, full screen and sound
 * on, and then takes what a well-formed file holds. A missing or broken file therefore gives plain
 * defaults, and loading leaves the file as it was. Saving replaces the file as a whole, so a
 * failed write must leave the earlier one readable.
 */
#include "game/flow/Options.h"

#include "tests/game/flow/FlowTestDir.h"

using Morv::Options;

namespace
{

class OptionsTest : public FlowTest::InTempDir
{
protected:
    std::string OptionsPath() const { return GameFile("morv.opt"); }
    void WriteOptions(const std::string& body) { Write(OptionsPath(), body); }
};

void ExpectOptions(const Options& o, int width, int height, bool fullscreen, bool mute)
{
    EXPECT_EQ(o.width, width);
    EXPECT_EQ(o.height, height);
    EXPECT_EQ(o.fullscreen, fullscreen);
    EXPECT_EQ(o.mute, mute);
}

TEST_F(OptionsTest, NoFileGivesFullScreenAtNativeSizeUnmutedAndCreatesTheFolder)
{
    // Each field is set to something other than its default, so the check fails if loading leaves
    // a single one untouched.
    Options options;
    options.width = 640;
    options.height = 480;
    options.fullscreen = false;
    options.mute = true;
    Morv::LoadOptions(options);
    ExpectOptions(options, 0, 0, true, false);
    EXPECT_TRUE(Exists(GameFolder()));
    EXPECT_FALSE(Exists(OptionsPath())); // loading never writes
}

TEST_F(OptionsTest, SavedDefaultsAreWrittenInOrder)
{
    ASSERT_TRUE(Morv::SaveOptions(Options()));
    const std::string text = Read(OptionsPath());
    EXPECT_NE(text.find("<?xml version=\"1.0\""), std::string::npos) << text;
    const size_t w = text.find("<width>0</width>");
    const size_t h = text.find("<height>0</height>");
    const size_t f = text.find("<fullscreen>True</fullscreen>");
    const size_t m = text.find("<mute>False</mute>");
    ASSERT_NE(w, std::string::npos) << text;
    ASSERT_NE(h, std::string::npos) << text;
    ASSERT_NE(f, std::string::npos) << text;
    ASSERT_NE(m, std::string::npos) << text;
    EXPECT_LT(w, h);
    EXPECT_LT(h, f);
    EXPECT_LT(f, m);
    // find gives npos, the largest size_t, when the tag is missing, so this fails for a missing
    // <options> as well as for one placed after the width.
    EXPECT_EQ(text.find("<options>") < w, true);
}

TEST_F(OptionsTest, RoundTripAndReplace)
{
    Options first;
    first.width = 1024;
    first.height = 768;
    first.fullscreen = false;
    first.mute = true;
    ASSERT_TRUE(Morv::SaveOptions(first));
    Options read;
    Morv::LoadOptions(read);
    ExpectOptions(read, 1024, 768, false, true);

    // fullscreen and mute stay at their defaults here, the opposite of what the first save stored,
    // so values left over from the first file would show.
    Options second;
    second.width = 800;
    second.height = 600;
    ASSERT_TRUE(Morv::SaveOptions(second));
    Morv::LoadOptions(read);
    ExpectOptions(read, 800, 600, true, false);
    // Nothing but the file itself is left in the folder (no temporary files).
    EXPECT_EQ(Entries(GameFolder()), std::vector<std::string>{"morv.opt"});
}

TEST_F(OptionsTest, PartialFilesKeepTheRecordsValues)
{
    struct Case
    {
        const char* body;
        int width, height;
        bool fullscreen, mute;
    };
    // The root's name does not matter, and elements that are missing keep the defaults. A value
    // that is present but not understood is not skipped: yes turns full screen off although its
    // default is on, while 1 reads as true. A width of abc gives 0.
    const Case cases[] = {
        {"<options><mute>True</mute></options>", 0, 0, true, true},
        {"<options><fullscreen>yes</fullscreen></options>", 0, 0, false, false},
        {"<options><fullscreen>1</fullscreen><mute>0</mute></options>", 0, 0, true, false},
        {"<whatever><width>320</width><height>200</height></whatever>", 320, 200, true, false},
        {"<options><width>abc</width><mute></mute></options>", 0, 0, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.body);
        WriteOptions(std::string("<?xml version=\"1.0\" ?>\n") + c.body);
        Options options;
        Morv::LoadOptions(options);
        ExpectOptions(options, c.width, c.height, c.fullscreen, c.mute);
    }
}

TEST_F(OptionsTest, BrokenFilesGiveDefaultsAndAreLeftAlone)
{
    // An empty file, plain bytes, a file cut inside an element and one whose root is never closed.
    // The last two hold a complete width of 800, which must not reach the record.
    const char* bodies[] = {
        "",
        "\x01\x02garbage \xff\xfe",
        "<?xml version=\"1.0\" ?>\n<options><width>800</width><height>6",
        "<options><width>800</width><mute>True</mute>",
    };
    for (const char* body : bodies)
    {
        SCOPED_TRACE(body);
        WriteOptions(body);
        Options options;
        // Values that are not defaults, to show that a broken file resets the record and does not
        // just leave it alone.
        options.width = 7;
        options.mute = true;
        Morv::LoadOptions(options);
        ExpectOptions(options, 0, 0, true, false);
        EXPECT_EQ(Read(OptionsPath()), body);
    }
}

TEST_F(OptionsTest, FailedWriteLeavesTheOldFileWhole)
{
    Options first;
    first.width = 1280;
    first.height = 720;
    ASSERT_TRUE(Morv::SaveOptions(first));
    const std::string before = Read(OptionsPath());

    Options second;
    second.mute = true;
    // Starts as true so that the check below passes only if SaveOptions itself reports the
    // failure.
    bool written = true;
    {
        // The shortage lasts as long as this object lives. The inner block ends it before the
        // checks, which need the disk to work normally again.
        FlowTest::DiskNearlyFull full;
        written = Morv::SaveOptions(second);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(Read(OptionsPath()), before);
    EXPECT_EQ(Entries(GameFolder()), std::vector<std::string>{"morv.opt"});
    Options read;
    Morv::LoadOptions(read);
    ExpectOptions(read, 1280, 720, true, false);
}

TEST_F(OptionsTest, NoAppDataFolderWritesNothing)
{
    ::unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // The value is copied before HOME is removed, as the pointer from getenv need not stay valid
    // after the environment changes. It is put back at the end because the environment belongs to
    // the whole process.
    const std::string savedHome = home ? home : "";
    ::unsetenv("HOME");
    EXPECT_FALSE(Morv::SaveOptions(Options()));
    Options options;
    options.mute = true;
    Morv::LoadOptions(options);
    ExpectOptions(options, 0, 0, true, false);
    if (home)
    {
        ::setenv("HOME", savedHome.c_str(), 1);
    }
}

// The record is shared by the whole process, so the defaults seen here also depend on no earlier
// test in the same run having changed it.
TEST(OptionsRecord, MadeOnceWithDefaults)
{
    Options& options = Morv::GetOptions();
    EXPECT_EQ(&options, &Morv::GetOptions());
    ExpectOptions(options, 0, 0, true, false);
}

} // namespace
