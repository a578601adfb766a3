/*
 * Runs the options save and the progress save in a folder strewn with leftovers and look-alike
 * names, on a normal disk and on a nearly full one, and checks what is left. Each round wipes and
 * rebuilds the game folder, plants the old file and its neighbours, runs one save, then compares
 * the sorted listing and the contents with what should remain.
 */
#include "game/flow/AtomicFile.h"
#include "game/flow/LevelInfoProvider.h"
#include "game/flow/Options.h"

#include "tests/game/flow/FlowTestDir.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace
{

class AtomicFileTest : public FlowTest::InTempDir
{
protected:
    // readdir promises no order, so the names are sorted here and the expected list is sorted too
    // before they are compared.
    std::vector<std::string> SortedEntries(const std::string& folder) const
    {
        std::vector<std::string> names = Entries(folder);
        std::sort(names.begin(), names.end());
        return names;
    }

    // The provider is given the addresses of these two, so they live in the fixture and outlast
    // the provider made inside the save callback.
    std::vector<std::string> levels_{"a.lvl"};
    unsigned int current_ = 0;
};

// Files that an interrupted write leaves behind go with the next write of the same file;
// nothing else in the folder is touched, and a write that fails still keeps the old file.
TEST_F(AtomicFileTest, LeftoverTemporariesOfTheFileGoBeforeTheNextWrite)
{
    Write("res/levels/a.lvl", "BEGIN level-name A END");
    struct Case
    {
        const char* leaf;
        const char* otherLeaf;
        std::function<bool()> save;
    };
    const std::vector<Case> cases{
        {"morv.opt", "morv.sav", [] { return Morv::SaveOptions(Morv::Options()); }},
        {"morv.sav", "morv.opt",
         [this]
         {
             Morv::LevelInfoProvider provider;
             provider.AttachLevelList(&levels_, &current_);
             provider.Load("a.lvl");
             return provider.RecordResult("a.lvl", 1, 0, false, true);
         }},
    };
    for (bool diskFull : {false, true})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.leaf) + (diskFull ? " on a full disk" : ""));
            // Emptied depth first, so a folder's entries go before the folder itself, and without
            // following the link to the victim file that the previous round left.
            const std::string folder = GameFolder();
            ::nftw(folder.c_str(), ResTreeTest::RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
            ResTreeTest::MakeFolders(folder);
            const std::string leaf = c.leaf;
            const std::string other = c.otherLeaf;
            Write(folder + "/" + leaf, "<old/>");
            // Both suffixes are six letters or digits. These files are absent from the expected
            // list below, so they must go even when the save itself fails.
            for (const std::string& leftover : {leaf + ".tmp-abc123", leaf + ".tmp-ZZ9zz9"})
            {
                Write(folder + "/" + leftover, std::string(4096, 'x'));
            }
            // Near misses of the leftover pattern: another ending, five or seven characters
            // instead of six, a character that is no letter or digit, the other file's leftover,
            // and a longer name in front.
            const std::vector<std::string> kept{leaf + ".old",         leaf + ".tmp-abc12",
                                                leaf + ".tmp-abc1234", leaf + ".tmp-ab!123",
                                                other + ".tmp-abc123", "x" + leaf + ".tmp-abc123"};
            for (const std::string& name : kept)
            {
                Write(folder + "/" + name, "keep");
            }
            // A folder and a symbolic link whose names do fit the pattern, with six characters
            // each. Both stay: only plain files are cleared.
            ResTreeTest::MakeFolders(folder + "/" + leaf + ".tmp-dir123");
            Write(temp_ + "/victim", "keep");
            ASSERT_EQ(::symlink((temp_ + "/victim").c_str(), (folder + "/" + leaf + ".tmp-lnk123").c_str()), 0);

            bool written = false;
            {
                // Held by pointer so that the limit can be left out, and ends with this block,
                // before the next round writes its 4096-byte leftovers.
                std::unique_ptr<FlowTest::DiskNearlyFull> full;
                if (diskFull)
                {
                    full = std::make_unique<FlowTest::DiskNearlyFull>();
                }
                written = c.save();
            }
            EXPECT_EQ(written, !diskFull);
            std::vector<std::string> expected = kept;
            expected.push_back(leaf);
            // A save about to be replaced is kept beside it first, when it reads (and this one
            // is small enough to be kept even on the nearly full disk).
            const bool keepsPrevious = leaf == "morv.sav";
            if (keepsPrevious)
            {
                // The old text is 6 bytes and the limit is 8, so this copy succeeds where the new
                // save does not.
                expected.push_back(leaf + ".bak");
            }
            expected.push_back(leaf + ".tmp-dir123");
            expected.push_back(leaf + ".tmp-lnk123");
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(SortedEntries(folder), expected);
            const std::string now = Read(folder + "/" + leaf);
            if (diskFull)
            {
                EXPECT_EQ(now, "<old/>");
            }
            else
            {
                // The old text has no XML declaration, so finding one proves that the file was
                // replaced.
                EXPECT_NE(now.find("<?xml"), std::string::npos);
            }
            if (keepsPrevious)
            {
                EXPECT_EQ(Read(folder + "/" + leaf + ".bak"), "<old/>");
            }
            for (const std::string& name : kept)
            {
                EXPECT_EQ(Read(folder + "/" + name), "keep") << name;
            }
            // The link must not be followed: its target outside the game folder keeps its text.
            EXPECT_EQ(Read(temp_ + "/victim"), "keep");
        }
    }
}

} // namespace
