/*
 * Checks how the BEGIN ... END header of a level file becomes a LevelInfo record, and how
 * LevelInfoProvider keeps the records it has read. The tests write small level files below
 * res/levels in a temporary folder and ask for them by file name alone. The level list handed to
 * the parser does not decide what is read; it supplies the previous and next level. The provider
 * tests go through the same parsing but ask twice, to show that a good record and a failure are
 * both remembered.
 */
#include "engine/core/ResourceManager.h"
#include "game/flow/LevelInfo.h"
#include "game/flow/LevelInfoProvider.h"

#include "tests/game/flow/FlowTestDir.h"

namespace
{

// Level writes a file where the lookup by id finds it. list_ starts empty, so a test that does not
// fill it gets records without neighbours.
class LevelHeaderTest : public FlowTest::InTempDir
{
protected:
    void Level(const std::string& id, const std::string& text) { Write("res/levels/" + id, text); }
    std::vector<std::string> list_;
};

TEST_F(LevelHeaderTest, ReadsTheGamesKeysAndSkipsOthers)
{
    // background-music is no key of the record and has to be passed over together with its value.
    // The second BEGIN block stands after END, so its level-name must not replace The Crypt.
    Level("level-1.lvl", "BEGIN\n"
                         "  level-name [[ The Crypt ]]\n"
                         "  background-music crypt.xm\n"
                         "  level-summary [[ One Two\\nThree Four ]]\n"
                         "  coin-count 12\n"
                         "  arti-fact-count 3\n"
                         "  is-boss True\n"
                         "  no-alarm true\n"
                         "END\n"
                         "BEGIN level-name Later END\n"
                         "Graphics bg tiles.ts 0 0 0 0 1 1 5\n");
    std::unique_ptr<Morv::LevelInfo> info = Morv::ParseLevelHeader("level-1.lvl", list_);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->id, "level-1.lvl");
    EXPECT_EQ(info->GetName(), "The Crypt");
    // The file holds a backslash and the letter n, as the literal above escapes the backslash; the
    // parser turns the pair into a real line break.
    EXPECT_EQ(info->GetSummary(), "One Two\nThree Four");
    EXPECT_EQ(info->GetCoinCount(), 12);
    EXPECT_EQ(info->GetArtifactCount(), 3);
    EXPECT_TRUE(info->IsBoss());
    EXPECT_TRUE(info->IsNoAlarm());
    // Nothing won yet.
    EXPECT_EQ(info->GetCoins(), 0);
    EXPECT_EQ(info->GetArtifacts(), 0);
    EXPECT_FALSE(info->IsComplete());
    EXPECT_FALSE(info->IsPerfect());
}

TEST_F(LevelHeaderTest, ValueReadingTable)
{
    struct Case
    {
        const char* header;
        int coins, artifacts;
        bool boss, noAlarm;
    };
    // Numbers take their leading digits: 7abc gives 7, x gives 0 and 0012 is decimal 12, not
    // octal. A negative count becomes 0 and one too large stops at 2147483647. Of the words tried
    // for a flag, true and True switch it on, also inside [[ ]], while TRUE, yes and 1 leave it
    // off.
    const Case cases[] = {
        {"coin-count 7abc arti-fact-count x", 7, 0, false, false},
        {"coin-count -4 arti-fact-count 0012", 0, 12, false, false},
        {"coin-count 99999999999999999999", 2147483647, 0, false, false},
        {"is-boss TRUE no-alarm yes", 0, 0, false, false},
        {"is-boss true no-alarm True", 0, 0, true, true},
        {"is-boss 1 no-alarm [[ true ]]", 0, 0, false, true},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.header);
        // Each case gets a file of its own, so no case can see the header of the one before.
        const std::string id = "case-" + std::to_string(n++) + ".lvl";
        Level(id, std::string("BEGIN ") + c.header + " END");
        std::unique_ptr<Morv::LevelInfo> info = Morv::ParseLevelHeader(id, list_);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->GetCoinCount(), c.coins);
        EXPECT_EQ(info->GetArtifactCount(), c.artifacts);
        EXPECT_EQ(info->IsBoss(), c.boss);
        EXPECT_EQ(info->IsNoAlarm(), c.noAlarm);
    }
}

TEST_F(LevelHeaderTest, MissingOrHeaderlessFilesGiveNoRecord)
{
    Level("layers-first.lvl", "Graphics bg tiles.ts 0 0 0 0 1 1 5\nBEGIN level-name X END\n");
    Level("empty.lvl", "");
    Write("res/levels/folder.lvl/inside.txt", "x");
    EXPECT_FALSE(Morv::ParseLevelHeader("missing.lvl", list_));
    EXPECT_FALSE(Morv::ParseLevelHeader("layers-first.lvl", list_));
    EXPECT_FALSE(Morv::ParseLevelHeader("empty.lvl", list_));
    EXPECT_FALSE(Morv::ParseLevelHeader("", list_));
    // The path given here is a folder, which must count as unreadable and not as an empty header.
    EXPECT_FALSE(Morv::ParseLevelHeaderFile("x", temp_ + "/res/levels", list_));
}

// A level the game cannot list is named once on stderr with the reason; the provider reads a
// failed header once, so asking again says nothing more.
TEST_F(LevelHeaderTest, ALevelWithoutARecordIsNamedOnceWithTheReason)
{
    Level("layers-first.lvl", "Graphics bg tiles.ts 0 0 0 0 1 1 5\nBEGIN level-name X END\n");
    Level("good.lvl", "BEGIN level-name Good END");
    // One file without a leading header, one id without a file and one good level, so that both
    // reasons appear and the good level is seen to add no message.
    list_ = {"layers-first.lvl", "nowhere.lvl", "good.lvl"};
    Morv::LevelInfoProvider provider;
    provider.AttachLevelList(&list_, nullptr);
    testing::internal::CaptureStderr();
    // The second round repeats every request; if failures were not remembered, each message would
    // appear twice in the text compared below.
    for (int round = 0; round < 2; ++round)
    {
        for (const std::string& id : list_)
        {
            provider.Load(id);
        }
    }
    // The whole output is compared, so order counts too: the messages follow list_. A file that
    // was found is named by its path, one that was not by its bare id.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "brellomar: " + Tamrik::FindFile("layers-first.lvl") +
                  ": level header not read: the file does not begin with BEGIN\n"
                  "brellomar: nowhere.lvl: level in the level list but not under res\n");
    EXPECT_EQ(provider.GetLevelInfo("layers-first.lvl"), nullptr);
    EXPECT_NE(provider.GetLevelInfo("good.lvl"), nullptr);
}

TEST_F(LevelHeaderTest, TruncatedHeadersStopAtTheEndWithWhatWasRead)
{
    struct Case
    {
        const char* text;
        const char* name;
        int coins;
    };
    // A header without END still gives a record. A key with no value left reads as 0, and a [[
    // that is never closed yields an empty name, while the count read before it is kept.
    const Case cases[] = {
        {"BEGIN level-name Tomb coin-count 4", "Tomb", 4},
        {"BEGIN level-name Tomb coin-count", "Tomb", 0},
        {"BEGIN coin-count 2 level-name [[ Never closed", "", 2},
        {"BEGIN", "", 0},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const std::string id = "cut-" + std::to_string(n++) + ".lvl";
        Level(id, c.text);
        std::unique_ptr<Morv::LevelInfo> info = Morv::ParseLevelHeader(id, list_);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->GetName(), c.name);
        EXPECT_EQ(info->GetCoinCount(), c.coins);
    }
}

TEST_F(LevelHeaderTest, NeighboursComeFromTheLevelList)
{
    for (const char* id : {"a.lvl", "b.lvl", "c.lvl", "solo.lvl"})
    {
        Level(id, "BEGIN END");
    }
    // a.lvl stands at positions 0 and 3, b.lvl at 1 and 4. Taking the last position, a.lvl lies
    // between c.lvl at 2 and b.lvl at 4; its first position would give no previous level at all.
    list_ = {"a.lvl", "b.lvl", "c.lvl", "a.lvl", "b.lvl"};
    struct Case
    {
        const char* id;
        const char* previous;
        const char* next;
    };
    const Case cases[] = {
        {"a.lvl", "c.lvl", "b.lvl"}, // listed twice: its last position holds
        {"b.lvl", "a.lvl", ""},      // last of the list
        {"c.lvl", "b.lvl", "a.lvl"},
        {"solo.lvl", "", ""}, // not listed at all
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        std::unique_ptr<Morv::LevelInfo> info = Morv::ParseLevelHeader(c.id, list_);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->GetPreviousLevel(), c.previous);
        EXPECT_EQ(info->GetNextLevel(), c.next);
    }
    // The first entry has nothing before it, and the list does not wrap round to b.lvl.
    list_ = {"a.lvl", "b.lvl"};
    EXPECT_EQ(Morv::ParseLevelHeader("a.lvl", list_)->GetPreviousLevel(), "");
}

TEST_F(LevelHeaderTest, ProviderReadsEachHeaderOnceAndRemembersFailures)
{
    Level("one.lvl", "BEGIN level-name One END");
    Morv::LevelInfoProvider provider;
    const Morv::ILevelInfo* one = provider.GetLevelInfo("one.lvl");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->GetName(), "One");
    EXPECT_EQ(provider.GetLevelInfo("none.lvl"), nullptr);

    // Both files change after the first request. The same pointer with the old name shows that the
    // header was not read again, and none.lvl stays without a record although its file now exists.
    Level("one.lvl", "BEGIN level-name Changed END");
    Level("none.lvl", "BEGIN level-name Late END");
    EXPECT_EQ(provider.GetLevelInfo("one.lvl"), one);
    EXPECT_EQ(one->GetName(), "One");
    EXPECT_EQ(provider.GetLevelInfo("none.lvl"), nullptr);
}

} // namespace
