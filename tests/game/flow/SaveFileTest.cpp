/*
 * Checks how won results reach morv.sav and come back at the next start. RecordResult merges a win
 * into the level's record in memory and then writes the whole save, keeping the replaced one as
 * morv.sav.bak. Most tests record with one provider and read with a fresh one, so the result can
 * have travelled through the file alone. The rest cover damaged files, counts out of range, failed
 * writes and level ids that XML cannot use as element names.
 */
#include "game/flow/LevelInfoProvider.h"

#include "tests/game/flow/FlowTestDir.h"

#include <algorithm>

namespace
{

// Holds the level list and the current level that the providers are attached to. Providers get
// pointers to both, so they must not outlive the fixture.
class SaveFileTest : public FlowTest::InTempDir
{
protected:
    void SetUp() override
    {
        // The base class has to run first, as it sets up the temporary folder that the level files
        // below are written to.
        FlowTest::InTempDir::SetUp();
        // The list order differs from byte order on purpose, so a save written in list order can
        // be told from a sorted one.
        list_ = {"level-2.lvl", "level-10.lvl", "bonus.lvl"};
        for (const std::string& id : list_)
        {
            // The totals of 9 matter: counts read from a save are cut to them, so results used
            // with these levels stay at 9 or below.
            Write("res/levels/" + id, "BEGIN level-name " + id + " coin-count 9 arti-fact-count 9 END");
        }
    }

    std::string SavePath() const { return GameFile("morv.sav"); }

    // A provider as the game system makes it at start-up.
    std::unique_ptr<Morv::LevelInfoProvider> StartUp()
    {
        // Each call stands for a new start of the game: the provider begins with no records and
        // takes earlier results from the save on disk. The list is attached first, then the levels
        // are loaded in list order.
        std::unique_ptr<Morv::LevelInfoProvider> provider(new Morv::LevelInfoProvider());
        provider->AttachLevelList(&list_, &current_);
        for (const std::string& id : list_)
        {
            provider->Load(id);
        }
        return provider;
    }

    std::vector<std::string> list_;
    unsigned int current_ = 0;
};

// The null check leaves this helper and not the test that called it, so the lines here never read
// through a null record while the caller carries on.
void ExpectResults(const Morv::ILevelInfo* info, int coins, int artifacts, bool perfect, bool complete)
{
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetCoins(), coins);
    EXPECT_EQ(info->GetArtifacts(), artifacts);
    EXPECT_EQ(info->IsPerfect(), perfect);
    EXPECT_EQ(info->IsComplete(), complete);
}

// The order in which a folder lists its files is not fixed, so names are sorted before two or more
// are compared.
std::vector<std::string> Sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(SaveFileTest, MergeRules)
{
    struct Result
    {
        int coins, artifacts;
        bool perfect, complete;
    };
    struct Case
    {
        const char* what;
        Result stored, won, expected;
    };
    // Coins and arti-facts keep the best: 5 and 2 survive a later 3 and 1, but rise to 7 and 4.
    // Perfect is never lost once gained. Complete is different, as it takes the value of the
    // latest call, so the last row goes from true back to false while perfect stays.
    const Case cases[] = {
        {"fewer coins keep the best", {5, 2, false, true}, {3, 1, false, true}, {5, 2, false, true}},
        {"more coins raise the best", {5, 2, false, true}, {7, 4, false, true}, {7, 4, false, true}},
        {"perfect stays perfect", {5, 2, true, true}, {1, 0, false, true}, {5, 2, true, true}},
        {"perfect is gained", {0, 0, false, false}, {2, 0, true, true}, {2, 0, true, true}},
        {"complete follows the call", {4, 1, true, true}, {4, 1, false, false}, {4, 1, true, false}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ::remove(SavePath().c_str());
        {
            // The block destroys this provider before the next one starts, so the stored result
            // can reach the second one through the file alone.
            std::unique_ptr<Morv::LevelInfoProvider> provider = StartUp();
            ASSERT_TRUE(provider->RecordResult("level-2.lvl", c.stored.coins, c.stored.artifacts,
                                               c.stored.perfect, c.stored.complete));
        }
        std::unique_ptr<Morv::LevelInfoProvider> provider = StartUp();
        // The pointer is fetched once and checked again after RecordResult, so the record must be
        // updated in place and not replaced by a new one.
        const Morv::ILevelInfo* info = provider->GetLevelInfo("level-2.lvl");
        ExpectResults(info, c.stored.coins, c.stored.artifacts, c.stored.perfect, c.stored.complete);
        ASSERT_TRUE(provider->RecordResult("level-2.lvl", c.won.coins, c.won.artifacts, c.won.perfect,
                                           c.won.complete));
        ExpectResults(info, c.expected.coins, c.expected.artifacts, c.expected.perfect, c.expected.complete);
        // And the same after reading the file back.
        ExpectResults(StartUp()->GetLevelInfo("level-2.lvl"), c.expected.coins, c.expected.artifacts,
                      c.expected.perfect, c.expected.complete);
    }
}

TEST_F(SaveFileTest, FileListsEveryRecordInByteOrder)
{
    // nohead.lvl has a file but no header, and gone.lvl has no file. Neither gets a record, so
    // neither may appear in the save, though both are in the list.
    Write("res/broken/nohead.lvl", "Graphics x");
    list_.push_back("nohead.lvl");
    list_.push_back("gone.lvl");
    current_ = 1;
    std::unique_ptr<Morv::LevelInfoProvider> provider = StartUp();
    ASSERT_TRUE(provider->RecordResult("level-10.lvl", 3, 1, true, true));
    EXPECT_TRUE(provider->RecordResult("gone.lvl", 1, 1, true, true)); // no record: not in the file

    const std::string text = Read(SavePath());
    EXPECT_NE(text.find("<?xml version=\"1.0\""), std::string::npos);
    EXPECT_NE(text.find("<Save>"), std::string::npos) << text;
    EXPECT_NE(text.find("<CurrentLevel>1</CurrentLevel>"), std::string::npos) << text;
    // Byte order compares character by character, so level-10 comes before level-2 because 1 is
    // less than 2.
    const size_t bonus = text.find("<bonus.lvl>");
    const size_t ten = text.find("<level-10.lvl>");
    const size_t two = text.find("<level-2.lvl>");
    ASSERT_NE(bonus, std::string::npos) << text;
    ASSERT_NE(ten, std::string::npos) << text;
    ASSERT_NE(two, std::string::npos) << text;
    EXPECT_LT(bonus, ten);
    EXPECT_LT(ten, two);
    EXPECT_EQ(text.find("nohead"), std::string::npos);
    EXPECT_EQ(text.find("gone"), std::string::npos);

    // level-2.lvl follows directly, so this cut holds the entry of level-10.lvl alone and a value
    // from another level cannot satisfy the checks.
    const std::string won = text.substr(ten, two - ten);
    EXPECT_NE(won.find("<Coins>3</Coins>"), std::string::npos) << won;
    EXPECT_NE(won.find("<Artifacts>1</Artifacts>"), std::string::npos) << won;
    EXPECT_NE(won.find("<Perfect>True</Perfect>"), std::string::npos) << won;
    EXPECT_NE(won.find("<Complete>True</Complete>"), std::string::npos) << won;
    // level-2.lvl is last and was never won, yet it is written out with zeros and False.
    const std::string never = text.substr(two);
    EXPECT_NE(never.find("<Coins>0</Coins>"), std::string::npos) << never;
    EXPECT_NE(never.find("<Perfect>False</Perfect>"), std::string::npos) << never;
    EXPECT_NE(never.find("<Complete>False</Complete>"), std::string::npos) << never;
    // The second write kept the first one's save beside it.
    EXPECT_EQ(Sorted(Entries(GameFolder())), (std::vector<std::string>{"morv.sav", "morv.sav.bak"}));
}

TEST_F(SaveFileTest, ReadingTakesWhatIsPresent)
{
    // The root may have any name and unknown elements such as Extra are passed over. For Perfect
    // the word Fat reads as true, as 1 does for Complete. Whatever an entry leaves out stays at
    // zero or false, so level-2.lvl has 4 coins and no arti-facts.
    Write(SavePath(), "<?xml version=\"1.0\" ?>\n"
                      "<AnyRoot><CurrentLevel>2</CurrentLevel><Extra>x</Extra>\n"
                      "<level-2.lvl><Coins>4</Coins><Perfect>Fat</Perfect></level-2.lvl>\n"
                      "<level-10.lvl><Artifacts>2</Artifacts><Complete>1</Complete></level-10.lvl>\n"
                      "</AnyRoot>");
    std::unique_ptr<Morv::LevelInfoProvider> provider = StartUp();
    ExpectResults(provider->GetLevelInfo("level-2.lvl"), 4, 0, true, false);
    ExpectResults(provider->GetLevelInfo("level-10.lvl"), 0, 2, false, true);
    ExpectResults(provider->GetLevelInfo("bonus.lvl"), 0, 0, false, false);
}

TEST_F(SaveFileTest, BrokenSaveLoadsAsNothingWonAndIsLeftAlone)
{
    const char* bodies[] = {
        "",
        "\xff\xfe\x00garbage",
        "<?xml version=\"1.0\" ?>\n<Save><level-2.lvl><Coins>4</Coins><Perf",
        "<Save><level-2.lvl><Coins>4</Coins></level-2.lvl>",
    };
    // The test writes these files directly, so there is no morv.sav.bak to fall back on and every
    // level must come out as never won. The 4 coins that stand complete in the last two bodies
    // must not be taken from a file that does not parse.
    for (const char* body : bodies)
    {
        SCOPED_TRACE(body);
        Write(SavePath(), body);
        std::unique_ptr<Morv::LevelInfoProvider> provider = StartUp();
        for (const std::string& id : list_)
        {
            ExpectResults(provider->GetLevelInfo(id), 0, 0, false, false);
        }
        EXPECT_EQ(Read(SavePath()), body);
    }
    // The next win writes a whole new file.
    std::unique_ptr<Morv::LevelInfoProvider> provider = StartUp();
    ASSERT_TRUE(provider->RecordResult("bonus.lvl", 2, 0, false, true));
    // The temporary provider lives until the end of the whole expression, so the record pointer
    // stays valid while the helper runs. Storing the pointer in a variable first would leave it
    // dangling.
    ExpectResults(StartUp()->GetLevelInfo("bonus.lvl"), 2, 0, false, true);
}

// One damaged save loses no more than the last win: the save each write replaces is kept
// beside it and read in its place when the main one is there but does not read.
TEST_F(SaveFileTest, ADamagedSaveFallsBackToTheOneBeforeIt)
{
    {
        std::unique_ptr<Morv::LevelInfoProvider> provider = StartUp();
        ASSERT_TRUE(provider->RecordResult("level-2.lvl", 3, 1, false, true));
        EXPECT_EQ(Entries(GameFolder()), std::vector<std::string>{"morv.sav"}); // nothing to keep yet
        // This second write turns the first save into the kept one. From here morv.sav.bak knows
        // the level-2.lvl win alone, and the bonus.lvl win is in the main file alone.
        ASSERT_TRUE(provider->RecordResult("bonus.lvl", 5, 2, true, true));
    }
    const std::string whole = Read(SavePath());
    EXPECT_EQ(Sorted(Entries(GameFolder())), (std::vector<std::string>{"morv.sav", "morv.sav.bak"}));

    struct Damage
    {
        const char* what;
        std::string body;
    };
    // The damage ranges from two missing bytes to nothing left at all. Each time the main file
    // must be given up as a whole, with no mixing of its readable part with the kept save.
    const Damage damages[] = {
        {"two bytes cut from the end", whole.substr(0, whole.size() - 2)},
        {"cut in half", whole.substr(0, whole.size() / 2)},
        {"emptied", ""},
        {"overwritten", "\x01\x02garbage"},
    };
    for (const Damage& damage : damages)
    {
        SCOPED_TRACE(damage.what);
        Write(SavePath(), damage.body);
        std::unique_ptr<Morv::LevelInfoProvider> provider = StartUp();
        // What comes back is the state after the first win: level-2.lvl has its 3 coins, while
        // bonus.lvl, the last win, is lost.
        ExpectResults(provider->GetLevelInfo("level-2.lvl"), 3, 1, false, true);
        ExpectResults(provider->GetLevelInfo("bonus.lvl"), 0, 0, false, false);
    }

    // The next win writes a whole save from what was kept, and the damaged one is not kept.
    const std::string kept = Read(GameFile("morv.sav.bak"));
    {
        std::unique_ptr<Morv::LevelInfoProvider> provider = StartUp();
        ASSERT_TRUE(provider->RecordResult("level-10.lvl", 1, 0, false, true));
    }
    // At this point morv.sav is still the overwritten one from the loop. Moving it into the place
    // of the kept save would destroy the last readable copy, so morv.sav.bak must be unchanged
    // after the write.
    EXPECT_EQ(Read(GameFile("morv.sav.bak")), kept);
    std::unique_ptr<Morv::LevelInfoProvider> provider = StartUp();
    ExpectResults(provider->GetLevelInfo("level-2.lvl"), 3, 1, false, true);
    ExpectResults(provider->GetLevelInfo("level-10.lvl"), 1, 0, false, true);

    // A save that was removed is no progress: the kept one does not bring it back.
    ::remove(SavePath().c_str());
    ExpectResults(StartUp()->GetLevelInfo("level-2.lvl"), 0, 0, false, false);
}

// Counts come back within the level's totals (9 coins and 2 arti-facts here), whatever the
// file says.
TEST_F(SaveFileTest, CountsAreCutToTheLevelsTotals)
{
    // Replaces the header from SetUp so that the two totals differ; with 9 for both, a mix-up of
    // the limits would go unseen.
    Write("res/levels/level-2.lvl", "BEGIN level-name Two coin-count 9 arti-fact-count 2 END");
    struct Case
    {
        const char* coins;
        const char* artifacts;
        int expectedCoins, expectedArtifacts;
    };
    // A count that does not fit an int must still end at the total of 9 and not wrap round to
    // something small or negative. One above the total is cut, so 10 and 3 give 9 and 2. Negative
    // counts become 0, down to the smallest 32-bit value, and counts at or below the totals are
    // kept.
    const Case cases[] = {
        {"99999999999", "5", 9, 2},
        {"10", "3", 9, 2},
        {"-4", "-2147483648", 0, 0},
        {"9", "2", 9, 2},
        {"4", "1", 4, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.coins) + " " + c.artifacts);
        Write(SavePath(), std::string("<Save><level-2.lvl><Coins>") + c.coins + "</Coins><Artifacts>" + c.artifacts +
                              "</Artifacts></level-2.lvl></Save>");
        ExpectResults(StartUp()->GetLevelInfo("level-2.lvl"), c.expectedCoins, c.expectedArtifacts, false, false);
    }
}

TEST_F(SaveFileTest, FailedWriteLeavesTheOldSaveWhole)
{
    {
        std::unique_ptr<Morv::LevelInfoProvider> provider = StartUp();
        ASSERT_TRUE(provider->RecordResult("level-2.lvl", 6, 2, true, true));
    }
    const std::string before = Read(SavePath());
    ASSERT_GT(before.size(), 8u);
    {
        std::unique_ptr<Morv::LevelInfoProvider> provider = StartUp();
        bool written = true;
        {
            // The shortage covers the one call to RecordResult and ends with this block, so the
            // reads below work normally.
            FlowTest::DiskNearlyFull full;
            written = provider->RecordResult("level-10.lvl", 9, 9, true, true);
        }
        EXPECT_FALSE(written);
    }
    EXPECT_EQ(Read(SavePath()), before);
    // The failed write must leave neither a temporary file nor a morv.sav.bak, since no save was
    // replaced.
    EXPECT_EQ(Entries(GameFolder()), std::vector<std::string>{"morv.sav"});
    std::unique_ptr<Morv::LevelInfoProvider> provider = StartUp();
    ExpectResults(provider->GetLevelInfo("level-2.lvl"), 6, 2, true, true);
}

TEST_F(SaveFileTest, SaveFolderThatCannotBeMadeWritesNothing)
{
    // A plain file takes the place where the data folder would go, so the folder cannot be created
    // and the save has nowhere to be written.
    Write(temp_ + "/appdata", "a file where the folder should be");
    std::unique_ptr<Morv::LevelInfoProvider> provider = StartUp();
    EXPECT_FALSE(provider->RecordResult("level-2.lvl", 1, 1, true, true));
    // The win still counts in memory: the record is updated even though RecordResult reports that
    // it could not be written.
    ExpectResults(provider->GetLevelInfo("level-2.lvl"), 1, 1, true, true);
    EXPECT_EQ(Read(temp_ + "/appdata"), "a file where the folder should be");
}

TEST_F(SaveFileTest, IdsThatAreNoElementNamesDoNotSpoilTheFile)
{
    // An XML element name may not begin with a digit or contain a space or a less-than sign.
    // Written as they stand, these ids would make the whole save unreadable and cost the other
    // levels their results.
    for (const char* id : {"1-intro.lvl", "my level.lvl", "a<b.lvl"})
    {
        Write(std::string("res/odd/") + id, "BEGIN END");
        list_.push_back(id);
    }
    {
        std::unique_ptr<Morv::LevelInfoProvider> provider = StartUp();
        ASSERT_TRUE(provider->RecordResult("level-2.lvl", 5, 0, false, true));
        // The write succeeds although this level cannot be entered in it. At the next start its 5
        // coins are gone, while level-2.lvl still has its own.
        ASSERT_TRUE(provider->RecordResult("1-intro.lvl", 5, 0, false, true));
    }
    std::unique_ptr<Morv::LevelInfoProvider> provider = StartUp();
    ExpectResults(provider->GetLevelInfo("level-2.lvl"), 5, 0, false, true);
    ExpectResults(provider->GetLevelInfo("1-intro.lvl"), 0, 0, false, false);
}

} // namespace
