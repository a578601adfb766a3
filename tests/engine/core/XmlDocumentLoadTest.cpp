#include "engine/core/XmlDocumentLoad.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

class XmlLoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "xmlload-XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = dir_ + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::string dir_;
};

// Text that ends inside a multi-byte character, where TinyXML reads on past the last byte.
const std::vector<std::string> kCutCharacters{
    std::string("<?xml ?><a>\xcb", 12),
    "<?xml ?><a>\xe2\x82",
    "<a>\xf0",
    "<a b='\xf4\x8f",
    "<a><!-- \xe2",
    "<\xcb",
    "<a>&#x\xf0",
};

// Bytes placed right before a page the process may not touch: a single read past the
// end of the caller's text is a crash.
class GuardedText
{
public:
    explicit GuardedText(const std::string& text)
    {
        page_ = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        base_ = static_cast<char*>(::mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        if (base_ == MAP_FAILED)
        {
            base_ = nullptr;
            return;
        }
        ::mprotect(base_ + page_, page_, PROT_NONE);
        data_ = base_ + page_ - text.size();
        std::memcpy(data_, text.data(), text.size());
    }
    ~GuardedText()
    {
        if (base_ != nullptr)
        {
            ::munmap(base_, 2 * page_);
        }
    }
    GuardedText(const GuardedText&) = delete;
    GuardedText& operator=(const GuardedText&) = delete;

    const char* data() const { return data_; }

private:
    std::size_t page_ = 0;
    char* base_ = nullptr;
    char* data_ = nullptr;
};

TEST_F(XmlLoadTest, TextCutInsideACharacterIsReadOnlyWithinItsBytes)
{
    for (const std::string& text : kCutCharacters)
    {
        SCOPED_TRACE(::testing::PrintToString(text));
        GuardedText guarded(text);
        ASSERT_NE(guarded.data(), nullptr);
        TiXmlDocument fromBuffer;
        Tamrik::ParseXmlDocument(fromBuffer, guarded.data(), text.size());

        TiXmlDocument fromFile;
        const bool loaded = Tamrik::LoadXmlDocument(fromFile, Write("cut.xml", text));
        // Both ways read the same bytes, so they agree on the outcome.
        EXPECT_EQ(loaded, !fromBuffer.Error());
        EXPECT_EQ(fromFile.RootElement() != nullptr, fromBuffer.RootElement() != nullptr);
    }
}

std::string Printed(const TiXmlDocument& document)
{
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.Str();
}

TEST_F(XmlLoadTest, FilesLoadAsTinyXmlsOwnLoadingReadsThem)
{
    // Every XML file the game ships, and line ends of every kind.
    std::vector<std::string> paths;
    const char* root = std::getenv("BRELLOMAR_SOURCE_DIR");
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::filesystem::path(root ? root : ".") / "res"))
    {
        const std::string extension = entry.path().extension().string();
        for (const char* xml : {".cfg", ".gobj", ".scn", ".skn", ".fnt", ".sndman", ".mlg"})
        {
            if (extension == xml)
            {
                paths.push_back(entry.path().string());
            }
        }
    }
    std::sort(paths.begin(), paths.end());
    ASSERT_GT(paths.size(), 20u);
    paths.push_back(Write("lines.cfg", "<?xml version=\"1.0\" ?>\r\n<c>\r\n<t>one\r\ntwo\rthree\nfour</t>\r<u>\r</u></c>\r"));
    for (const std::string& path : paths)
    {
        SCOPED_TRACE(path);
        TiXmlDocument ours;
        TiXmlDocument theirs;
        ASSERT_TRUE(theirs.LoadFile(path));
        ASSERT_TRUE(Tamrik::LoadXmlDocument(ours, path));
        EXPECT_EQ(Printed(ours), Printed(theirs));
        EXPECT_EQ(ours.ValueStr(), path);
    }
}

TEST_F(XmlLoadTest, FailuresLeaveNothingBehindAndBuffersNeedNoTerminator)
{
    TiXmlDocument document;
    const std::string good = Write("good.cfg", "<c><t>one</t></c>");
    EXPECT_FALSE(Tamrik::LoadXmlDocument(document, Write("bad.cfg", "<c><t>one</c>")));
    EXPECT_EQ(document.RootElement(), nullptr);
    EXPECT_FALSE(Tamrik::LoadXmlDocument(document, Write("empty.cfg", "")));
    ASSERT_TRUE(Tamrik::LoadXmlDocument(document, good));
    EXPECT_FALSE(document.Error());
    EXPECT_FALSE(Tamrik::LoadXmlDocument(document, dir_ + "/missing.cfg"));
    EXPECT_EQ(document.RootElement(), nullptr); // not the document loaded before

    // Text in a buffer stops at its size.
    const std::string text = "<c><t>x</t></c><trailing>";
    ASSERT_TRUE(Tamrik::ParseXmlDocument(document, text.data(), 15));
    EXPECT_STREQ(document.RootElement()->FirstChildElement("t")->GetText(), "x");
    EXPECT_FALSE(Tamrik::ParseXmlDocument(document, text.data(), text.size()));
    EXPECT_FALSE(Tamrik::ParseXmlDocument(document, nullptr, 0));
}

// Every XML file the game reads comes through here (configurations, scenes, skins, fonts,
// prototypes, sound lists, dialogue, the level list, options and save): one that is there but
// refused is named once on stderr with the reason; a missing one (often optional) says
// nothing, and text parsed from memory has no name to give.
TEST_F(XmlLoadTest, ARefusedFileIsNamedOnceWithTheReason)
{
    TiXmlDocument document;
    const std::string bad = Write("bad.scn", "<s>\n<a>one</s>");
    const std::string empty = Write("empty.gobj", "");
    std::string nested;
    for (int i = 0; i < 300; ++i)
    {
        nested += "<e>";
    }
    const std::string deep = Write("deep.skn", nested);
    std::filesystem::create_directory(dir_ + "/folder.cfg");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Tamrik::LoadXmlDocument(document, bad));
    EXPECT_FALSE(Tamrik::LoadXmlDocument(document, bad));
    EXPECT_FALSE(Tamrik::LoadXmlDocument(document, empty));
    EXPECT_FALSE(Tamrik::LoadXmlDocument(document, deep));
    EXPECT_FALSE(Tamrik::LoadXmlDocument(document, dir_ + "/folder.cfg"));
    EXPECT_FALSE(Tamrik::LoadXmlDocument(document, dir_ + "/missing.cfg"));
    EXPECT_FALSE(Tamrik::ParseXmlDocument(document, "<a>", 3));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "brellomar: " + bad + ": not well-formed XML (Error reading end tag., line 2)\n" +
                       "brellomar: " + empty + ": empty file\n" +
                       "brellomar: " + deep + ": elements nested deeper than 256\n" + "brellomar: " + dir_ +
                       "/folder.cfg: not a regular file\n");
}

// TinyXML stops without a word at a byte outside every element and keeps what came before:
// one stray byte after the declaration left a document without elements that loaded "well",
// and a list read from it was silently empty. Such text is refused with its line, as is a
// document without any element; blanks and NUL padding after the last element are no text.
TEST_F(XmlLoadTest, TextOutsideTheElementsIsRefusedWithItsLine)
{
    struct Case
    {
        const char* what;
        std::string text;
        const char* reason; // empty: it loads
    };
    const std::string declaration = "<?xml version=\"1.0\" ?>";
    const std::vector<Case> cases{
        {"a stray letter after the declaration", declaration + "x\n<r><a>1</a></r>\n",
         "not well-formed XML (text outside the root element, line 1)"},
        {"a stray quote before a comment", declaration + "\n\"<!-- c -->\n<r/>",
         "not well-formed XML (text outside the root element, line 2)"},
        {"a stray byte after the root", declaration + "\n<r><a>1</a></r>\n\n#",
         "not well-formed XML (text outside the root element, line 4)"},
        {"a declaration and a comment only", declaration + "\n<!-- nothing -->\n", "no root element"},
        {"blanks and NUL padding after the root", declaration + "\n<r/>\n\t  " + std::string(5, '\0'), ""},
        {"a stray byte inside an element is its text", declaration + "<r>x<a>1</a></r>", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TiXmlDocument document;
        std::string reason;
        const bool parses = Tamrik::ParseXmlDocument(document, c.text.data(), c.text.size(), &reason);
        EXPECT_EQ(std::string(c.reason).empty(), parses);
        EXPECT_EQ(parses, document.RootElement() != nullptr);
        if (!parses)
        {
            EXPECT_EQ(c.reason, reason);
        }
    }
}

TEST_F(XmlLoadTest, FilesBeyondTheSizeCapAreNotRead)
{
    const std::string path = Write("huge.cfg", "<c/>");
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(Tamrik::MaxXmlFileBytes) + 1), 0); // sparse
    TiXmlDocument document;
    EXPECT_FALSE(Tamrik::LoadXmlDocument(document, path));
    std::string big(Tamrik::MaxXmlFileBytes + 1, ' ');
    EXPECT_FALSE(Tamrik::ParseXmlDocument(document, big.data(), big.size()));
    ASSERT_EQ(::truncate(path.c_str(), 4), 0);
    EXPECT_TRUE(Tamrik::LoadXmlDocument(document, path));
}

std::string Nested(int depth, const std::string& inner = "")
{
    std::string text;
    for (int i = 0; i < depth; ++i)
    {
        text += "<e>";
    }
    text += inner;
    for (int i = 0; i < depth; ++i)
    {
        text += "</e>";
    }
    return text;
}

// TinyXML parses nested elements by recursion: a file of deep nesting (well inside the
// size cap) overflowed the stack in every XML loader. Only the depth counts; siblings,
// self-closed elements and markup inside comments, CDATA and quotes do not nest.
TEST_F(XmlLoadTest, DocumentsNestedTooDeeplyAreRefusedOthersParse)
{
    struct Case
    {
        const char* what;
        std::string text;
        bool parses;
    };
    std::string siblings = "<r>";
    for (int i = 0; i < 20000; ++i)
    {
        siblings += "<s a='1'/><t>x</t>";
    }
    siblings += "</r>";
    const int max = Tamrik::MaxXmlDepth;
    const std::vector<Case> cases{
        {"at the limit", Nested(max), true},
        {"one deeper", Nested(max + 1), false},
        {"deep enough to overflow the stack", Nested(400000), false},
        {"many siblings", siblings, true},
        {"self-closed children at the limit", Nested(max - 1, "<a/><b x='/'/><c />"), true},
        {"markup in comments, CDATA and quotes",
         Nested(max - 1, "<!-- <x><x><x> --><![CDATA[<y><y>]]><q v='<z>' w=\"<z>\">t</q>"), true},
        {"an open tag that never ends", Nested(3) + "<e", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TiXmlDocument document;
        EXPECT_EQ(c.parses, Tamrik::ParseXmlDocument(document, c.text.data(), c.text.size()));
        EXPECT_EQ(c.parses, document.RootElement() != nullptr);
        EXPECT_EQ(c.parses, Tamrik::LoadXmlDocument(document, Write("nested.xml", c.text)));
    }
}

} // namespace
