/*
 * Exercises reading and writing XML through a cursor that stands on one element at a time: Enter,
 * EnterFirstChild and Next move it, Leave goes back to the parent. Text is parsed into a
 * TiXmlDocument and a reader walks it, while a writer adds elements to such a document and the
 * result is compared as printed text. XmlFile ties both to a path and saves when it is destroyed,
 * so a written file has to go out of scope before it is read back. XmlConfig looks values up by
 * key below its root. Callers set defaults first and check which ones a missing or bad value
 * leaves alone.
 */
#include "engine/core/SerializerBase.h"
#include "engine/core/Vector3.h"
#include "engine/core/XmlConfig.h"
#include "engine/core/XmlFile.h"
#include "engine/core/XmlReader.h"
#include "engine/core/XmlWriter.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace Tamrik;

namespace
{

// A fresh directory per test for every file written.
class TempDirTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "xmltest-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it gets a writable copy with its own
        // terminator; a vector built from the string's range has none until it is pushed on.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        // A failure here returns from SetUp before dir_ is assigned. The test body is then skipped
        // but TearDown still runs.
        ASSERT_NE(nullptr, mkdtemp(buffer.data()));
        dir_ = buffer.data();
    }

    void TearDown() override
    {
        // An empty dir_ means no directory was made, so there is nothing to remove.
        if (!dir_.empty())
        {
            // The overload with an error code reports trouble through it instead of throwing, so a
            // failed clean-up does not fail the test.
            std::error_code ignored;
            std::filesystem::remove_all(dir_, ignored);
        }
    }

    std::string PathOf(const std::string& leaf) const
    {
        return (std::filesystem::path(dir_) / leaf).string();
    }

    // The stream closes when the function returns, so the bytes are on file before the caller
    // opens the path. Writing the same leaf again replaces its contents, which tests that loop
    // over cases rely on.
    std::string Write(const std::string& leaf, const std::string& contents) const
    {
        std::string path = PathOf(leaf);
        std::ofstream out(path, std::ios::binary);
        out << contents;
        return path;
    }

    // A file that cannot be opened gives an empty string, so a caller sees a missing file as a
    // failed comparison of its text.
    static std::string ReadAll(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string dir_;
};

// A parsed document with a reader on its root.
struct ParsedReader
{
    // The text may be a temporary, because TinyXML builds its own tree from it. Text without a
    // root element hands the reader a null pointer.
    explicit ParsedReader(const std::string& xml)
    {
        document.Parse(xml.c_str());
        reader.reset(new XmlReader(document.RootElement()));
    }

    // Declared before the reader, so it is destroyed after it: the reader's cursor points into
    // this tree.
    TiXmlDocument document;
    std::unique_ptr<XmlReader> reader;
};

// Stream printing drops indentation and line breaks, so the expected text can be written as one
// line. An element without children prints as "<empty />", with a blank before the slash.
std::string Print(const TiXmlNode& node)
{
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    node.Accept(&printer);
    return printer.CStr();
}

struct BoolCase
{
    std::string xml; // the field element
    bool expected;
};

// The rows fit one rule: a T, t or 1 anywhere in the text means true. "10" has its 1 and "Fat" its
// t, while "False" has none of the three. Configuration keys follow another rule, see
// BooleanIsTrueOnlyForTheWordTrue.
TEST(XmlReaderTest, BooleanIsTheCharacterTestNotAWord)
{
    const std::vector<BoolCase> cases = {
        {"<V>TRUE</V>", true}, {"<V>it is a sentence</V>", true}, // a lower-case t
        {"<V>10</V>", true},   {"<V>False</V>", false},
        {"<V>Fat</V>", true},  {"<V>no</V>", false},
        {"<V>0</V>", false},   {"<V></V>", false}, // no text reads as false
        {"<V/>", false},
    };
    for (const BoolCase& c : cases)
    {
        // Starting from both values shows that the result comes from the element. An empty one
        // sets a true value to false, whereas numbers and strings keep theirs when there is no
        // text.
        for (bool start : {false, true})
        {
            ParsedReader p("<Root>" + c.xml + "</Root>");
            bool value = start;
            ASSERT_TRUE(p.reader->Enter("V"));
            EXPECT_TRUE(SerializeBool(p.reader.get(), value));
            p.reader->Leave();
            EXPECT_EQ(c.expected, value) << c.xml << " starting from " << start;
        }
    }
}

struct NumberCase
{
    std::string text;
    int expectedInt;
    float expectedFloat;
};

// Conversion stops at the first character that does not fit. For "1e3" the integer stops at the e
// and gives 1, while the float takes the exponent and gives 1000; "2.5" gives 2 and 2.5.
TEST(XmlReaderTest, NumbersConvertAsAtoiAndAtof)
{
    const std::vector<NumberCase> cases = {
        {"42", 42, 42.0f},    {"-3", -3, -3.0f}, {"2.5", 2, 2.5f},
        {"12abc", 12, 12.0f}, {"abc", 0, 0.0f}, // not a number reads as 0
        {"1e3", 1, 1000.0f},
    };
    for (const NumberCase& c : cases)
    {
        ParsedReader p("<Root><N>" + c.text + "</N></Root>");
        // 99 is no expected result, so the 0 for "abc" must have been written by the call and is
        // not a leftover.
        int i = 99;
        float f = 99.0f;
        ASSERT_TRUE(p.reader->Enter("N"));
        EXPECT_TRUE(p.reader->SerializeInt(i));
        // Reading a value does not move the cursor, so the same element can be read again as
        // another type.
        EXPECT_TRUE(p.reader->SerializeFloat(f));
        EXPECT_EQ(c.expectedInt, i) << c.text;
        EXPECT_FLOAT_EQ(c.expectedFloat, f) << c.text;
    }
}

// What is no finite float (beyond float range, NaN, an infinity) leaves the field as it
// was, as a missing one does: such a value would run through every sum it meets.
TEST(XmlReaderTest, FloatThatIsNoFiniteNumberKeepsTheField)
{
    // The largest float is about 3.4e38. 1e39 and 1e300 are ordinary doubles that would become
    // infinity when narrowed, so a check on the double alone would let them through.
    for (const char* text : {"1e300", "-1e300", "1e39", "nan", "-nan", "inf", "-Infinity"})
    {
        ParsedReader p(std::string("<Root><N>") + text + "</N></Root>");
        float f = 1.5f;
        ASSERT_TRUE(p.reader->Enter("N"));
        // True here does not mean that a value was taken: the call succeeds and f stays 1.5.
        // ReadFloatElement differs and answers false for such text.
        EXPECT_TRUE(p.reader->SerializeFloat(f));
        EXPECT_EQ(1.5f, f) << text;
    }
}

// E has no content and F holds only a child element, whose text does not count as F's own. The
// calls still answer true, since the cursor stands on an element.
TEST(XmlReaderTest, ElementWithoutTextLeavesEveryValue)
{
    ParsedReader p("<Root><E/><F><child>1</child></F></Root>");
    for (const char* name : {"E", "F"})
    {
        int i = 7;
        float f = 1.5f;
        std::string s = "keep";
        ASSERT_TRUE(p.reader->Enter(name));
        EXPECT_TRUE(p.reader->SerializeInt(i));
        EXPECT_TRUE(p.reader->SerializeFloat(f));
        EXPECT_TRUE(p.reader->SerializeString(s));
        EXPECT_TRUE(p.reader->Leave());
        EXPECT_EQ(7, i) << name;
        EXPECT_FLOAT_EQ(1.5f, f) << name;
        EXPECT_EQ("keep", s) << name;
    }
}

TEST(XmlReaderTest, EnterTakesTheFirstMatchAndAMissingNameKeepsTheCursor)
{
    ParsedReader p("<Root><a>first</a><b>x</b><a>second</a></Root>");
    XmlReader& r = *p.reader;
    // A failed Enter must not be paired with a Leave: the cursor has not moved, so Leave would
    // step out of Root.
    EXPECT_FALSE(r.Enter("missing"));
    EXPECT_FALSE(r.Enter("A")); // tags match exactly
    EXPECT_EQ("Root", r.GetName());

    std::string s;
    ASSERT_TRUE(r.Enter("a"));
    r.SerializeString(s);
    EXPECT_EQ("first", s);
    ASSERT_TRUE(r.Leave());
    EXPECT_EQ("Root", r.GetName());
}

TEST(XmlReaderTest, ListsWalkWithFirstChildNextAndLeave)
{
    ParsedReader p("<Root><List><i>1</i><!-- note --><i>2</i><j>3</j></List><After/></Root>");
    XmlReader& r = *p.reader;
    ASSERT_TRUE(r.Enter("List"));
    std::vector<std::string> seen;
    // The usual list walk: go down once, visit siblings with Next until it answers false, then go
    // up once. Leave belongs inside the if, because without a child the cursor never went down.
    if (r.EnterFirstChild())
    {
        do
        {
            std::string s;
            r.SerializeString(s);
            seen.push_back(r.GetName() + "=" + s);
        } while (r.Next());
        // After the last Next answers false the cursor is still on j, so a single Leave leads back
        // to List however many items were visited.
        EXPECT_TRUE(r.Leave());
    }
    // The walk does not filter by name: the comment node is skipped, but j is visited along with
    // the i elements.
    EXPECT_EQ((std::vector<std::string>{"i=1", "i=2", "j=3"}), seen);
    EXPECT_EQ("List", r.GetName());
    EXPECT_TRUE(r.Next());
    EXPECT_EQ("After", r.GetName());
    EXPECT_FALSE(r.EnterFirstChild());
    EXPECT_FALSE(r.Next());
    EXPECT_EQ("After", r.GetName());
}

// Every call on a serializer that stands nowhere answers false and changes nothing.
void ExpectInert(SerializerBase& s)
{
    EXPECT_FALSE(s.Enter("a"));
    EXPECT_FALSE(s.EnterFirstChild());
    EXPECT_FALSE(s.Next());
    EXPECT_FALSE(s.Leave());
    EXPECT_EQ("", s.GetName());

    int i = 7;
    float f = 1.5f;
    std::string str = "keep";
    bool b = true;
    EXPECT_FALSE(s.SerializeInt(i));
    EXPECT_FALSE(s.SerializeFloat(f));
    EXPECT_FALSE(s.SerializeString(str));
    EXPECT_FALSE(SerializeBool(&s, b));
    EXPECT_EQ(7, i);
    EXPECT_FLOAT_EQ(1.5f, f);
    EXPECT_EQ("keep", str);
    EXPECT_TRUE(b);

    // Four different values, so that a coordinate written by mistake or swapped with another would
    // show.
    Vector3 v(1, 2, 3, 4);
    SerializeVector3(&s, v);
    EXPECT_EQ(1, v.x);
    EXPECT_EQ(2, v.y);
    EXPECT_EQ(3, v.z);
    EXPECT_EQ(4, v.w);

    float colour[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    // Without a cursor the channels stay as they are. That differs from a colour element with
    // missing channels, where defaults are written over them.
    EXPECT_FALSE(ReadUiColor(&s, colour[0], colour[1], colour[2], colour[3]));
    EXPECT_FLOAT_EQ(0.1f, colour[0]);
    EXPECT_FLOAT_EQ(0.4f, colour[3]);
}

TEST(XmlReaderTest, LeavingTheRootStandsNowhere)
{
    ParsedReader p("<Root><a>1</a><r>5</r></Root>");
    // The root's parent is the document, which is a node but no element, so Leave succeeds and the
    // cursor then stands on nothing.
    ASSERT_TRUE(p.reader->Leave()); // from the root: still true
    EXPECT_FALSE(p.reader->HasCursor());
    ExpectInert(*p.reader);
}

TEST(XmlReaderTest, ReaderWithoutRootStandsNowhere)
{
    XmlReader reader(nullptr);
    ExpectInert(reader);
}

TEST(XmlReaderTest, LeaveFromADetachedElementAnswersFalse)
{
    TiXmlElement loose("Loose");
    XmlReader reader(&loose);
    // This element has no parent node at all, not even a document. Leave then fails and the cursor
    // stays put, unlike leaving a document's root.
    EXPECT_FALSE(reader.Leave());
    EXPECT_EQ("Loose", reader.GetName());
}

TEST(XmlReaderTest, Vector3WithOnlyYChangesOnlyY)
{
    ParsedReader p("<Root><V><y>7.5</y></V></Root>");
    Vector3 v(1, 2, 3, 4);
    ASSERT_TRUE(p.reader->Enter("V"));
    SerializeVector3(p.reader.get(), v);
    EXPECT_EQ("V", p.reader->GetName()); // left each coordinate it entered
    EXPECT_FLOAT_EQ(1, v.x);
    EXPECT_FLOAT_EQ(7.5f, v.y);
    EXPECT_FLOAT_EQ(3, v.z);
    EXPECT_FLOAT_EQ(4, v.w);
}

struct ColourCase
{
    std::string xml;
    float expected[4];
};

// A channel is its number divided by 255: 51 gives 0.2 and 102 gives 0.4. The elements may come in
// another order than r, g, b, a, as the second row has a before b.
TEST(XmlReaderTest, ColourChannelsAreFractionsOf255)
{
    const std::vector<ColourCase> cases = {
        {"<r>255</r><g>0</g><b>51</b><a>255</a>", {1.0f, 0.0f, 0.2f, 1.0f}},
        {"<a>0</a><b>255</b>", {0.0f, 0.0f, 1.0f, 0.0f}},
        {"", {0.0f, 0.0f, 0.0f, 1.0f}}, // left out: 0, but opaque
        {"<g>102</g>", {0.0f, 0.4f, 0.0f, 1.0f}},
    };
    for (const ColourCase& c : cases)
    {
        ParsedReader p("<Root><C>" + c.xml + "</C></Root>");
        // 0.5 is no expected channel value, so a channel that is left out must have been set to
        // its default and not merely kept.
        float rgba[4] = {0.5f, 0.5f, 0.5f, 0.5f};
        ASSERT_TRUE(p.reader->Enter("C"));
        EXPECT_TRUE(ReadUiColor(p.reader.get(), rgba[0], rgba[1], rgba[2], rgba[3]));
        EXPECT_EQ("C", p.reader->GetName());
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_FLOAT_EQ(c.expected[k], rgba[k]) << c.xml << " channel " << k;
        }
    }
}

// A writer on a fresh document's root.
struct FreshWriter
{
    FreshWriter()
    {
        // LinkEndChild hands the new element to the document, which deletes it with the rest of
        // its tree.
        document.LinkEndChild(new TiXmlElement("Root"));
        writer.reset(new XmlWriter(document.RootElement()));
    }

    // The writer changes this tree directly, so a test can print the document while the writer
    // still exists. It is declared first in order to outlive the writer.
    TiXmlDocument document;
    std::unique_ptr<XmlWriter> writer;
};

TEST(XmlWriterTest, FieldFormsAsText)
{
    FreshWriter w;
    XmlWriter& s = *w.writer;
    int negative = -3;
    float half = 0.5f;
    // Floats are written with six significant digits, so 1234567 becomes 1.23457e+06 and would be
    // read back as 1234570. Larger exact numbers do not survive a round trip as floats.
    float big = 1234567.0f;
    float tenth = 0.1f;
    float whole = 100.0f;
    bool yes = true;
    bool no = false;
    std::string text = "a < b";

    s.Enter("i");
    s.SerializeInt(negative);
    s.Leave();
    for (float* f : {&half, &big, &tenth, &whole})
    {
        // On a writer, Enter adds a new element even if one of that name exists, so the four
        // passes give four f elements. A reader's Enter would find the first of them each time.
        s.Enter("f");
        s.SerializeFloat(*f);
        s.Leave();
    }
    s.Enter("b");
    SerializeBool(&s, yes);
    s.Leave();
    s.Enter("b");
    SerializeBool(&s, no);
    s.Leave();
    s.Enter("s");
    s.SerializeString(text);
    s.Leave();
    // Entering and leaving without a value still leaves an element behind.
    s.Enter("empty");
    s.Leave();

    EXPECT_EQ("<Root><i>-3</i><f>0.5</f><f>1.23457e+06</f><f>0.1</f><f>100</f>"
              "<b>True</b><b>False</b><s>a &lt; b</s><empty /></Root>",
              Print(*w.document.RootElement()));
    EXPECT_EQ("Root", s.GetName());
}

TEST(XmlWriterTest, Vector3WritesXYZButNeverW)
{
    FreshWriter w;
    // w is 9 and appears nowhere in the output, so a vector read back keeps whatever w it had
    // before.
    Vector3 v(1.5f, -2, 0, 9);
    w.writer->Enter("V");
    SerializeVector3(w.writer.get(), v);
    w.writer->Leave();
    EXPECT_EQ("<Root><V><x>1.5</x><y>-2</y><z>0</z></V></Root>", Print(*w.document.RootElement()));
}

TEST(XmlWriterTest, ColourIsNotWritten)
{
    FreshWriter w;
    float rgba[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    ASSERT_TRUE(w.writer->Enter("C"));
    // Colours are read-only: with a writer the call answers false, leaves the channels alone and
    // adds no child elements to C.
    EXPECT_FALSE(ReadUiColor(w.writer.get(), rgba[0], rgba[1], rgba[2], rgba[3]));
    EXPECT_FLOAT_EQ(0.5f, rgba[0]);
    EXPECT_FLOAT_EQ(0.5f, rgba[3]);
    EXPECT_EQ("<Root><C /></Root>", Print(*w.document.RootElement()));
}

TEST(XmlWriterTest, LeavingTheRootStandsNowhereAndAddsNothing)
{
    FreshWriter w;
    ASSERT_TRUE(w.writer->Leave());
    ExpectInert(*w.writer);
    EXPECT_EQ("<Root />", Print(w.document));
}

class XmlFileTest : public TempDirTest
{
};

TEST_F(XmlFileTest, RoundTripThroughAFile)
{
    const std::string path = PathOf("state.xml");
    {
        // The inner block matters: the file is written when this object is destroyed, and the code
        // below reads it from disk.
        XmlFile file(true, path);
        EXPECT_TRUE(file.IsLoaded());
        // The file owns the serializer, so the caller does not delete it and must not use it after
        // the file is gone.
        SerializerBase* s = file.CreateWriter("Save");
        ASSERT_NE(nullptr, s);
        EXPECT_TRUE(s->IsWriting());
        int count = 12;
        float speed = -0.25f;
        std::string name = "level 3";
        bool perfect = true;
        Vector3 position(16, 32.5f, 1, 0);
        s->Enter("Count");
        s->SerializeInt(count);
        s->Leave();
        s->Enter("Speed");
        s->SerializeFloat(speed);
        s->Leave();
        s->Enter("Name");
        s->SerializeString(name);
        s->Leave();
        s->Enter("Perfect");
        SerializeBool(s, perfect);
        s->Leave();
        s->Enter("Position");
        SerializeVector3(s, position);
        s->Leave();
        s->Enter("Levels");
        // n is a copy of the list's item, since SerializeInt takes a variable it could also write
        // to when reading.
        for (int n : {4, 5, 6})
        {
            s->Enter("Level");
            s->SerializeInt(n);
            s->Leave();
        }
        s->Leave();
    } // saved here

    const std::string text = ReadAll(path);
    // Position 0 means the text begins with the declaration, with nothing before it.
    EXPECT_EQ(0u, text.find("<?xml version=\"1.0\" ?>")) << text;

    XmlFile file(false, path);
    ASSERT_TRUE(file.IsLoaded());
    SerializerBase* s = file.CreateReader();
    EXPECT_TRUE(s->IsReading());
    EXPECT_EQ("Save", s->GetName());
    int count = 0;
    float speed = 0;
    std::string name;
    bool perfect = false;
    // w starts at 7 although 0 was passed to the writer. It is still 7 at the end because w is
    // never stored.
    Vector3 position(0, 0, 0, 7);
    ASSERT_TRUE(s->Enter("Count"));
    s->SerializeInt(count);
    s->Leave();
    ASSERT_TRUE(s->Enter("Speed"));
    s->SerializeFloat(speed);
    s->Leave();
    ASSERT_TRUE(s->Enter("Name"));
    s->SerializeString(name);
    s->Leave();
    ASSERT_TRUE(s->Enter("Perfect"));
    SerializeBool(s, perfect);
    s->Leave();
    ASSERT_TRUE(s->Enter("Position"));
    SerializeVector3(s, position);
    s->Leave();
    std::vector<int> levels;
    ASSERT_TRUE(s->Enter("Levels"));
    if (s->EnterFirstChild())
    {
        do
        {
            int n = 0;
            s->SerializeInt(n);
            levels.push_back(n);
        } while (s->Next());
        s->Leave();
    }
    s->Leave();

    EXPECT_EQ(12, count);
    EXPECT_FLOAT_EQ(-0.25f, speed);
    EXPECT_EQ("level 3", name);
    EXPECT_TRUE(perfect);
    EXPECT_FLOAT_EQ(16, position.x);
    EXPECT_FLOAT_EQ(32.5f, position.y);
    EXPECT_FLOAT_EQ(1, position.z);
    EXPECT_FLOAT_EQ(7, position.w);
    EXPECT_EQ((std::vector<int>{4, 5, 6}), levels);
    EXPECT_EQ("Save", s->GetName());
}

// The truncated file has a complete a element before the break, yet nothing of it can be read: a
// document that fails to parse is dropped as a whole.
TEST_F(XmlFileTest, UnreadableFilesGiveReadersThatStandNowhere)
{
    const std::vector<std::string> paths = {
        PathOf("missing.xml"),
        Write("truncated.xml", "<Root><a>1</a><b>"),
        Write("empty.xml", ""),
        Write("garbage.xml", "not xml at all"),
    };
    for (const std::string& path : paths)
    {
        XmlFile file(false, path);
        EXPECT_FALSE(file.IsLoaded()) << path;
        XmlReader* reader = file.CreateReader();
        // A failed load still yields a reader, so callers need no null check; they notice the
        // failure through IsLoaded, HasCursor or the false answers.
        ASSERT_NE(nullptr, reader);
        EXPECT_FALSE(reader->HasCursor()) << path;
        ExpectInert(*reader);
    }
}

TEST_F(XmlFileTest, AFailedSaveIsSilent)
{
    // The parent folder does not exist and saving does not create it. The writer itself works as
    // usual because it only builds the tree in memory; the failure comes when the file object is
    // destroyed.
    const std::string path = PathOf("no-such-folder/out.xml");
    {
        XmlFile file(true, path);
        int v = 1;
        SerializerBase* s = file.CreateWriter("Root");
        s->Enter("v");
        s->SerializeInt(v);
        s->Leave();
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(XmlFileTest, EachSerializerIsOwnedByTheFile)
{
    const std::string path = Write("two.xml", "<Root><a>3</a></Root>");
    XmlFile file(false, path);
    SerializerBase* first = file.CreateReader();
    SerializerBase* second = file.CreateReader();
    // Each call makes a new reader, so entering an element with one does not move the other.
    ASSERT_NE(first, second);
    // Independent cursors over one document.
    ASSERT_TRUE(first->Enter("a"));
    EXPECT_EQ("a", first->GetName());
    EXPECT_EQ("Root", second->GetName());
}

class XmlConfigTest : public TempDirTest
{
protected:
    // A configuration whose root holds one element per key.
    XmlConfig& Open(const std::string& body)
    {
        // Reuses the same file name and configuration object, so a second call in a test replaces
        // the document of the first. Its result is not checked here; a body that does not parse
        // shows up in the lookups that follow.
        config_.Open(Write("test.cfg", "<Config>" + body + "</Config>"));
        return config_;
    }

    XmlConfig config_;
};

struct ConfigBoolCase
{
    std::string text;
    bool expected;
};

// The whole text is compared without regard to case. "1" and "t" are false here though
// SerializeBool takes both as true, and "trueish" shows that a matching start is not enough.
TEST_F(XmlConfigTest, BooleanIsTrueOnlyForTheWordTrue)
{
    const std::vector<ConfigBoolCase> cases = {
        {"True", true}, {"true", true}, {"TRUE", true}, {"tRuE", true},
        {"1", false},   {"yes", false}, {"t", false},   {"trueish", false},
    };
    for (const ConfigBoolCase& c : cases)
    {
        for (bool start : {false, true})
        {
            XmlConfig& config = Open("<flag>" + c.text + "</flag>");
            bool value = start;
            // The answer says that the key had text, not what it said: "yes" answers true and sets
            // the value to false.
            EXPECT_TRUE(ReadBoolElement(config, "flag", value));
            EXPECT_EQ(c.expected, value) << c.text;
        }
    }
}

// When taken is false the value column is ignored and the caller's default of 42 is expected
// instead.
struct ConfigNumberCase
{
    std::string text;
    bool taken;
    float value;
};

// Also what is no finite number: a NaN or an infinity would run through every sum and
// loop the setting sizes (a NaN light decay made the HUD's meter bar endless).
TEST_F(XmlConfigTest, FloatOutOfRangeKeepsTheDefault)
{
    // "1e-999" is too small for a double and is refused like the overflowing ones, not rounded to
    // 0. "abc" counts as taken, so a misspelt number replaces the default with 0.
    const std::vector<ConfigNumberCase> cases = {
        {"0.016", true, 0.016f}, {"-2.5", true, -2.5f},
        {"3", true, 3.0f},       {"abc", true, 0.0f}, // not a number reads as 0
        {"1e999", false, 0},     {"-1e999", false, 0},
        {"1e-999", false, 0},    {"1e39", false, 0}, // fits a double, not a float
        {"nan", false, 0},       {"-NaN", false, 0},
        {"inf", false, 0},       {"-infinity", false, 0},
        {"nan(0x1)", false, 0},
    };
    for (const ConfigNumberCase& c : cases)
    {
        XmlConfig& config = Open("<value>" + c.text + "</value>");
        float value = 42.0f;
        EXPECT_EQ(c.taken, ReadFloatElement(config, "value", value)) << c.text;
        EXPECT_FLOAT_EQ(c.taken ? c.value : 42.0f, value) << c.text;
    }
}

struct ConfigIntCase
{
    std::string text;
    bool taken;
    int value;
};

TEST_F(XmlConfigTest, IntOutOfRangeKeepsTheDefault)
{
    // Both ends of the int range are accepted and one step beyond is refused. The lowest value is
    // written as -2147483647 - 1 because 2147483648 alone does not fit an int before the minus
    // sign applies.
    const std::vector<ConfigIntCase> cases = {
        {"3", true, 3},
        {"-17", true, -17},
        {"12abc", true, 12},
        {"abc", true, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"4294967296", false, 0}, // would wrap to 0 through atoi
        {"99999999999999999999999", false, 0},
    };
    for (const ConfigIntCase& c : cases)
    {
        XmlConfig& config = Open("<value>" + c.text + "</value>");
        int value = 42;
        EXPECT_EQ(c.taken, ReadIntElement(config, "value", value)) << c.text;
        EXPECT_EQ(c.taken ? c.value : 42, value) << c.text;
    }
}

TEST_F(XmlConfigTest, StringIsTheTextAndTheFirstElementWins)
{
    XmlConfig& config = Open("<name>initial-scene.scn</name><name>second</name>");
    std::string value = "default";
    EXPECT_TRUE(ReadStringElement(config, "name", value));
    EXPECT_EQ("initial-scene.scn", value);
}

TEST_F(XmlConfigTest, AbsentKeysKeepEveryDefault)
{
    // Missing element, element without text, element holding only elements, other case.
    XmlConfig& config = Open("<empty/><nested><x>1</x></nested><Key>5</Key>");
    for (const char* key : {"missing", "empty", "nested", "key"})
    {
        float f = 1.5f;
        int i = 7;
        bool b = true;
        std::string s = "keep";
        EXPECT_FALSE(ReadFloatElement(config, key, f)) << key;
        EXPECT_FALSE(ReadIntElement(config, key, i)) << key;
        // An element without text keeps a true value here, where SerializeBool would set it to
        // false.
        EXPECT_FALSE(ReadBoolElement(config, key, b)) << key;
        EXPECT_FALSE(ReadStringElement(config, key, s)) << key;
        EXPECT_FLOAT_EQ(1.5f, f);
        EXPECT_EQ(7, i);
        EXPECT_TRUE(b);
        EXPECT_EQ("keep", s);
    }
}

TEST_F(XmlConfigTest, UnloadedConfigurationsHaveNoKeys)
{
    // The truncated file does contain a complete value of 3, but a failed Open leaves no root to
    // look it up in.
    const std::vector<std::string> paths = {
        PathOf("missing.cfg"),
        Write("truncated.cfg", "<Config><value>3</value><other>"),
        Write("empty.cfg", ""),
    };
    for (const std::string& path : paths)
    {
        XmlConfig config;
        EXPECT_FALSE(config.Open(path)) << path;
        EXPECT_EQ(nullptr, config.GetRoot()) << path;
        int value = 42;
        EXPECT_FALSE(ReadIntElement(config, "value", value)) << path;
        EXPECT_EQ(42, value);
    }

    // A configuration that was never opened behaves like one that failed to open, and a null key
    // is answered with false as well.
    XmlConfig never;
    int value = 42;
    EXPECT_FALSE(ReadIntElement(never, "value", value));
    EXPECT_FALSE(ReadIntElement(never, nullptr, value));
}

TEST_F(XmlConfigTest, CloseDropsTheRootAndOpenReplacesIt)
{
    XmlConfig& config = Open("<value>3</value>");
    ASSERT_NE(nullptr, config.GetRoot());
    config.Close();
    EXPECT_EQ(nullptr, config.GetRoot());
    int value = 42;
    EXPECT_FALSE(ReadIntElement(config, "value", value));

    ASSERT_TRUE(config.Open(Write("other.cfg", "<Other><value>8</value></Other>")));
    EXPECT_TRUE(ReadIntElement(config, "value", value));
    EXPECT_EQ(8, value);
    // A failed Open does not fall back to the document loaded before: the root is gone, and later
    // lookups keep their defaults.
    EXPECT_FALSE(config.Open(PathOf("missing.cfg")));
    EXPECT_EQ(nullptr, config.GetRoot());
}

} // namespace

TEST(XmlDocumentLoadTest, FoldersAndMissingPathsFailToLoad)
{
    // An array rather than a pointer to a literal, because mkdtemp writes the final name into it.
    char pattern[] = "/tmp/brellomar-xmldir-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::string dir = pattern;

    // On Linux a folder can be opened for reading like a file and fails only when it is read, so a
    // successful open alone does not prove that there is a document.
    Tamrik::XmlFile onFolder(false, dir);
    EXPECT_FALSE(onFolder.IsLoaded());
    Tamrik::XmlConfig config;
    EXPECT_FALSE(config.Open(dir));
    EXPECT_FALSE(config.Open(dir + "/missing.cfg"));
    EXPECT_FALSE(config.Open(""));
    // rmdir removes only empty directories, which is enough because nothing is written into this
    // one.
    rmdir(dir.c_str());
}

// SerializeField does the Enter, the read and the Leave in one call and picks the conversion by
// the variable's type. Since it gives no answer, a default set beforehand is how a caller sees
// that a field was missing.
TEST(SerializeFieldTest, ReadsPresentFieldsKeepsMissingOnesAndIgnoresNull)
{
    ParsedReader p("<c><I>7</I><F>0.5</F><S>text</S><B>True</B><V><y>3</y></V></c>");
    int i = 1;
    float f = 1.0f, missing = 9.0f;
    std::string s;
    bool b = false;
    // The element has only y, so x must stay 1 while y becomes 3.
    Tamrik::Vector3 v(1, 1, 1, 0);
    Tamrik::SerializeField(p.reader.get(), "I", i);
    Tamrik::SerializeField(p.reader.get(), "F", f);
    Tamrik::SerializeField(p.reader.get(), "S", s);
    Tamrik::SerializeField(p.reader.get(), "B", b);
    Tamrik::SerializeField(p.reader.get(), "V", v);
    Tamrik::SerializeField(p.reader.get(), "Nope", missing);
    // With a null serializer the call does nothing: i keeps the 7 read above.
    Tamrik::SerializeField(nullptr, "I", i);
    EXPECT_EQ(7, i);
    EXPECT_FLOAT_EQ(0.5f, f);
    EXPECT_EQ("text", s);
    EXPECT_TRUE(b);
    EXPECT_FLOAT_EQ(1.0f, v.x);
    EXPECT_FLOAT_EQ(3.0f, v.y);
    EXPECT_FLOAT_EQ(9.0f, missing);
    // The cursor is back on the root after each field.
    EXPECT_EQ("c", p.reader->GetName());
}
