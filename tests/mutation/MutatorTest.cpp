#include "tests/mutation/Mutator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace Mutation
{

namespace
{

std::string Damaged(const std::string& text, uint64_t seed, bool binary, std::string& what)
{
    Random random(seed);
    return DamageText(text, binary, random, what);
}

} // namespace

// A seed names one damage, the same on every machine and every run, so a failing seed
// can be run again; and the seeds reach every kind of damage.
TEST(MutatorTest, ASeedGivesTheSameDamageAndSeedsReachEveryKind)
{
    const std::string text =
        "<scene>\n  <width>88</width>\n  <height>-70</height>\n  <e><f>2.5</f></e><v>True</v>\n</scene>\n";
    std::set<std::string> kinds;
    for (uint64_t seed = 0; seed < 200; ++seed)
    {
        std::string what;
        std::string again;
        const std::string damaged = Damaged(text, seed, false, what);
        EXPECT_EQ(damaged, Damaged(text, seed, false, again)) << seed;
        EXPECT_EQ(what, again);
        EXPECT_NE(text, damaged) << what;
        kinds.insert(what.substr(0, what.find(' ')));
    }
    EXPECT_EQ((std::set<std::string>{"byte", "cut", "element", "number", "word"}), kinds);

    Random a(7);
    Random b(7);
    Random c(8);
    const uint64_t first = a.Next();
    EXPECT_EQ(first, b.Next());
    EXPECT_NE(first, c.Next());
}

namespace
{

// Whether damaged is text with one piece removed that isWhole accepts.
template <class Whole> bool OnePieceRemoved(const std::string& text, const std::string& damaged, Whole isWhole)
{
    if (damaged.size() >= text.size())
    {
        return false;
    }
    const size_t length = text.size() - damaged.size();
    for (size_t at = 0; at + length <= text.size(); ++at)
    {
        if (text.compare(0, at, damaged, 0, at) == 0 && text.compare(at + length, std::string::npos, damaged, at) == 0 &&
            isWhole(text.substr(at, length), at))
        {
            return true;
        }
    }
    return false;
}

} // namespace

// Each damage is of its kind and whole: a cut keeps the start, a dropped element goes
// from its start tag through its end tag, a dropped line goes with its newline, a number
// or a yes-or-no word is replaced whole, and a stray byte is one byte more, after a tag
// (outside XML at a line's start); pictures and sounds are only cut.
TEST(MutatorTest, EachDamageIsWholeAndOfItsKind)
{
    struct Case
    {
        const char* text;
        bool binary;
    };
    const Case cases[] = {
        {"<a><b>12</b><b>3.25</b><c/><d>false</d></a>", false},
        {"BEGIN\nlevel-name x\nEND\n90 14\n 1 2 3\n", false},
        {"\x89PNG\r\n\x1a\nbinary 1234", true},
    };
    for (const Case& c : cases)
    {
        const std::string text = c.text;
        for (uint64_t seed = 0; seed < 100; ++seed)
        {
            std::string what;
            const std::string damaged = Damaged(text, seed, c.binary, what);
            SCOPED_TRACE(text + ": " + what);
            if (what.find("cut to ") == 0)
            {
                EXPECT_LT(damaged.size(), text.size());
                EXPECT_EQ(text.substr(0, damaged.size()), damaged);
                continue;
            }
            EXPECT_FALSE(c.binary);
            if (what.find("element") == 0)
            {
                EXPECT_TRUE(OnePieceRemoved(text, damaged,
                                            [](const std::string& piece, size_t)
                                            {
                                                const std::string name = piece.substr(1, 1);
                                                return piece.back() == '>' &&
                                                       (piece == "<" + name + "/>" ||
                                                        piece.compare(piece.size() - 4, 4, "</" + name + ">") == 0);
                                            }));
            }
            else if (what.find("line") == 0)
            {
                EXPECT_TRUE(OnePieceRemoved(text, damaged,
                                            [&](const std::string& piece, size_t at)
                                            { return piece.back() == '\n' && (at == 0 || text[at - 1] == '\n'); }));
            }
            else if (what.find("byte ") == 0)
            {
                const size_t at = std::stoul(what.substr(what.find(" at byte ") + 9));
                ASSERT_EQ(text.size() + 1, damaged.size());
                EXPECT_EQ(text, damaged.substr(0, at) + damaged.substr(at + 1));
                const bool xml = text[0] == '<';
                EXPECT_TRUE(xml ? at > 0 && text[at - 1] == '>' : at == 0 || text[at - 1] == '\n') << at;
            }
            else if (what.find("word ") == 0)
            {
                const size_t at = std::stoul(what.substr(what.find(" at byte ") + 9));
                EXPECT_EQ(text.substr(0, at), damaged.substr(0, at));
                EXPECT_EQ("false</d></a>", text.substr(at));
                EXPECT_EQ("</d></a>", damaged.substr(damaged.size() - 8));
            }
            else
            {
                ASSERT_EQ(0u, what.find("number ")) << what;
                const size_t at = what.find(" at byte ") + 9;
                const size_t byte = std::stoul(what.substr(at));
                const std::string value = what.substr(what.rfind(' ') + 1);
                EXPECT_EQ(text.substr(0, byte), damaged.substr(0, byte));
                EXPECT_EQ(value, damaged.substr(byte, value.size()));
            }
        }
    }
}

TEST(MutatorTest, DamagesOneFileOfATreeChosenBySeed)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / "brellomar-mutator-test";
    fs::remove_all(root);
    fs::create_directories(root / "ui");
    std::ofstream(root / "ui" / "a.scn") << "<scene><width>10</width></scene>";
    std::ofstream(root / "b.cfg") << "<B><x>1</x></B>";
    std::ofstream(root / "README.md") << "not data";
    EXPECT_EQ((std::vector<std::string>{"b.cfg", "ui/a.scn"}), ListFiles(root.string()));

    std::set<std::string> files;
    for (uint64_t seed = 1; seed <= 20; ++seed)
    {
        const fs::path copy = root / ("copy-" + std::to_string(seed));
        fs::create_directories(copy / "ui");
        fs::copy(root / "ui" / "a.scn", copy / "ui" / "a.scn");
        fs::copy(root / "b.cfg", copy / "b.cfg");
        Damage damage;
        ASSERT_TRUE(DamageTree(copy.string(), seed, damage));
        files.insert(damage.file);
        std::ifstream a(copy / "ui" / "a.scn");
        std::ifstream b(copy / "b.cfg");
        const std::string aText((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
        const std::string bText((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
        // exactly the file named was changed
        EXPECT_EQ(damage.file == "ui/a.scn", aText != "<scene><width>10</width></scene>") << damage.what;
        EXPECT_EQ(damage.file == "b.cfg", bText != "<B><x>1</x></B>") << damage.what;
    }
    EXPECT_EQ(2u, files.size()); // in turn: every file is reached

    // A named file is the one damaged by every seed, and its name goes into the draw: the
    // same seed damages another file of the same text another way.
    const fs::path copy = root / "named";
    fs::create_directories(copy / "ui");
    std::set<std::string> ways;
    for (uint64_t seed = 1; seed <= 20; ++seed)
    {
        for (const char* name : {"ui/a.scn", "ui/b.scn"})
        {
            std::ofstream(copy / name) << "<scene><width>10</width><e>x</e><v>true</v></scene>";
        }
        Damage a;
        Damage b;
        ASSERT_TRUE(DamageFile(copy.string(), "ui/a.scn", seed, a));
        ASSERT_TRUE(DamageFile(copy.string(), "ui/b.scn", seed, b));
        EXPECT_EQ("ui/a.scn", a.file);
        ways.insert(a.what == b.what ? "same" : "other");
    }
    EXPECT_EQ(1u, ways.count("other"));

    // Seeds 1 to 7 meet every kind once, and a word damage takes the file's first yes or no.
    const std::string text = "<scene><width>10</width><e>x</e><v>true</v><w>false</w></scene>";
    std::set<std::string> kinds;
    for (uint64_t seed = 1; seed <= 7; ++seed)
    {
        std::ofstream(copy / "ui" / "a.scn") << text;
        Damage a;
        ASSERT_TRUE(DamageFile(copy.string(), "ui/a.scn", seed, a));
        kinds.insert(a.what.substr(0, a.what.find(' ')));
        if (a.what.find("word ") == 0)
        {
            EXPECT_EQ(0u, a.what.find("word true at byte " + std::to_string(text.find("true")))) << a.what;
        }
    }
    EXPECT_EQ((std::set<std::string>{"byte", "cut", "element", "number", "word"}), kinds);
    Damage missing;
    EXPECT_FALSE(DamageFile(copy.string(), "ui/none.scn", 1, missing));
    EXPECT_NE(std::string::npos, missing.what.find("no file")) << missing.what;
    fs::remove_all(root);
}

} // namespace Mutation
