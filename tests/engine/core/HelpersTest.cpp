/*
 * Checks small text and maths helpers: splitting and replacing strings, reading tokens and numbers
 * from a stream, normalizing a vector, and building, multiplying and applying 4x4 matrices. Many
 * of the tests are tables of inputs and expected results run through one loop, so a new case
 * usually needs just a new row. The tests share no state, only a few functions that build matrices
 * or compare vectors.
 */
#include "engine/core/Matrix3.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TokenReader.h"
#include "engine/core/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using namespace Tamrik;

namespace
{

// The before list is what the output holds ahead of the call. It shows whether Tokenize cleared
// the list or left it alone.
struct TokenizeCase
{
    std::string text;
    std::string delimiters;
    std::vector<std::string> before;
    std::vector<std::string> expected;
};

TEST(StringUtilsTest, TokenizeSplitsIntoNonEmptyRuns)
{
    // Text made only of delimiters still clears the list, while an empty text or an empty
    // delimiter set leaves it untouched. Each character of the delimiter string splits by itself:
    // ",;" is not a sequence to look for.
    const std::vector<TokenizeCase> cases = {
        {",a,,b,", ",", {}, {"a", "b"}},
        {"a b\tc", " \t", {}, {"a", "b", "c"}},
        {"abc", ",", {}, {"abc"}},
        {",,,", ",", {"old"}, {}},
        {"x;y", ",;", {"old", "older"}, {"x", "y"}},
        // Nothing to split: the list keeps what it had.
        {"", ",", {"keep"}, {"keep"}},
        {"a,b", "", {"keep"}, {"keep"}},
    };
    for (const TokenizeCase& c : cases)
    {
        std::vector<std::string> parts = c.before;
        Tokenize(c.text, c.delimiters, parts);
        EXPECT_EQ(c.expected, parts) << "text '" << c.text << "' at '" << c.delimiters << "'";
    }
}

struct ReplaceCase
{
    std::string text;
    std::string needle;
    std::string replacement;
    std::string expected;
};

TEST(StringUtilsTest, ReplaceAllReplacesLeftToRightWithoutOverlap)
{
    // For "aaa" the match at 0 is replaced and the search goes on at 2, where a single "a" is
    // left, giving "ba". An empty needle returns the text as it is.
    const std::vector<ReplaceCase> cases = {
        {"x\\ny", "\\n", "\n", "x\ny"},
        {"plain", "\\n", "\n", "plain"},
        {"a-b-c", "-", "+", "a+b+c"},
        {"aaa", "aa", "b", "ba"},
        {"end..", "..", "!", "end!"},
        {"ab", "a", "aa", "aab"}, // a replacement holding the needle is not searched again
        {"abc", "abc", "", ""},
        {"", "a", "b", ""},
        {"keep", "", "x", "keep"},
    };
    for (const ReplaceCase& c : cases)
    {
        EXPECT_EQ(c.expected, ReplaceAll(c.text, c.needle, c.replacement))
            << "'" << c.needle << "' in '" << c.text << "'";
    }
}

TEST(TokenReaderTest, ReadsTokensAndNumbersFromTheStream)
{
    // Spaces, tabs and line breaks in any mix separate tokens, and those at the start are skipped.
    std::istringstream in("  BEGIN\n 12\t-3.5 tail ");
    TokenReader reader(in);
    std::string token;
    int number = 0;
    float real = 0.0f;
    ASSERT_TRUE(reader.NextToken(token));
    EXPECT_EQ("BEGIN", token);
    ASSERT_TRUE(reader.ReadInt(number));
    EXPECT_EQ(12, number);
    ASSERT_TRUE(reader.ReadFloat(real));
    EXPECT_FLOAT_EQ(-3.5f, real);
    ASSERT_TRUE(reader.NextToken(token));
    EXPECT_EQ("tail", token);
}

TEST(TokenReaderTest, PushedBackTokensComeFirstLastPushedFirstWithoutBlanks)
{
    std::istringstream in("stream");
    TokenReader reader(in);
    // Pushed-back tokens work as a stack and lose their outer blanks. The stream is not read until
    // the stack is empty, so the order is "second", "first", "stream".
    reader.PushBack("  first \t");
    reader.PushBack(" second\n");
    std::string token;
    ASSERT_TRUE(reader.NextToken(token));
    EXPECT_EQ("second", token);
    ASSERT_TRUE(reader.NextToken(token));
    EXPECT_EQ("first", token);
    ASSERT_TRUE(reader.NextToken(token));
    EXPECT_EQ("stream", token);
}

TEST(TokenReaderTest, NumbersCanBePushedBackAndReadAgain)
{
    std::istringstream in("7");
    TokenReader reader(in);
    // Numbers come from the same stack as plain tokens: -40 was pushed last and is read first,
    // then 2.25, and only then the 7 from the stream.
    reader.PushBack(" 2.25 ");
    reader.PushBack("-40");
    int number = 0;
    float real = 0.0f;
    ASSERT_TRUE(reader.ReadInt(number));
    EXPECT_EQ(-40, number);
    ASSERT_TRUE(reader.ReadFloat(real));
    EXPECT_FLOAT_EQ(2.25f, real);
    ASSERT_TRUE(reader.ReadInt(number));
    EXPECT_EQ(7, number);
}

TEST(TokenReaderTest, ExhaustedStreamLeavesValuesAndFailsTheStream)
{
    std::istringstream in("only");
    TokenReader reader(in);
    std::string token;
    ASSERT_TRUE(reader.NextToken(token));

    // Known values, so that a failed read which still wrote to its argument would show.
    token = "unchanged";
    int number = 5;
    float real = 1.5f;
    EXPECT_FALSE(reader.NextToken(token));
    EXPECT_FALSE(reader.ReadInt(number));
    EXPECT_FALSE(reader.ReadFloat(real));
    EXPECT_EQ("unchanged", token);
    EXPECT_EQ(5, number);
    EXPECT_FLOAT_EQ(1.5f, real);
    EXPECT_TRUE(in.fail());

    // A token put back is still read after the stream ran dry.
    reader.PushBack("again");
    // The stack is looked at before the stream, so the stream's failed state does not matter here.
    ASSERT_TRUE(reader.NextToken(token));
    EXPECT_EQ("again", token);
}

struct NormalizeCase
{
    Vector3 in;
    Vector3 expected;
};

TEST(Vector3Test, NormalizeUsesThe2DLength)
{
    // In the first row the length comes from x and y alone: sqrt(9 + 16) = 5, so z becomes 12 / 5
    // = 2.4. In the last it is 0.5, which doubles y and z. With length 0 nothing is divided and w
    // keeps its value too.
    const std::vector<NormalizeCase> cases = {
        {Vector3(3, 4, 12, 1), Vector3(0.6f, 0.8f, 2.4f, 0)}, // z divided, w cleared
        {Vector3(0, 0, 5, 1), Vector3(0, 0, 5, 1)},           // 2D length 0: unchanged
        {Vector3(0, 0, 0, 0), Vector3(0, 0, 0, 0)},           {Vector3(-5, 0, 0, 2), Vector3(-1, 0, 0, 0)},
        {Vector3(0, 0.5f, 1, 0), Vector3(0, 1, 2, 0)},
    };
    for (const NormalizeCase& c : cases)
    {
        Vector3 v = c.in;
        Vector3& result = v.Normalize();
        // The result is the vector itself, changed in place, not a copy.
        EXPECT_EQ(&v, &result);
        EXPECT_FLOAT_EQ(c.expected.x, v.x);
        EXPECT_FLOAT_EQ(c.expected.y, v.y);
        EXPECT_FLOAT_EQ(c.expected.z, v.z);
        EXPECT_FLOAT_EQ(c.expected.w, v.w);
    }
}

// The tolerance is absolute because many expected values are 0. The cosine of a float pi / 2 is
// about -4e-8, which a relative comparison with 0 would reject.
void ExpectVector(const Vector3& expected, const Vector3& actual, float tolerance)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
    EXPECT_NEAR(expected.w, actual.w, tolerance);
}

// Holds 1 to 16 row by row, so m[3][0] is 13. No two entries are equal, so swapped rows and
// columns change the result.
Matrix3 Counting()
{
    Matrix3 m;
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            m.m[r][c] = static_cast<float>(r * 4 + c + 1);
        }
    }
    return m;
}

// The offset sits in column 2, which is multiplied by z, not in column 3. A vector with z 1 is
// moved by it, and one with z 0 is not.
Matrix3 Translation(float x, float y)
{
    Matrix3 m;
    m.m[0][2] = x;
    m.m[1][2] = y;
    return m;
}

TEST(Matrix3Test, StartsAsIdentity)
{
    Matrix3 m;
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_EQ(r == c ? 1.0f : 0.0f, m.m[r][c]) << r << "," << c;
        }
    }
}

struct RotationCase
{
    float angle;
    Vector3 in;
    Vector3 expected;
};

TEST(Matrix3Test, SetRotationZTurnsCounterClockwiseInRadians)
{
    const float pi = 3.14159265f;
    // The rows also show that z and w pass through unchanged, whatever the angle.
    const std::vector<RotationCase> cases = {
        {pi / 2, Vector3(1, 0, 0, 1), Vector3(0, 1, 0, 1)},
        {pi / 2, Vector3(0, 1, 1, 0), Vector3(-1, 0, 1, 0)},
        {pi, Vector3(2, 3, 1, 0), Vector3(-2, -3, 1, 0)},
        {-pi / 2, Vector3(1, 0, 1, 0), Vector3(0, -1, 1, 0)},
        {0, Vector3(4, 5, 6, 7), Vector3(4, 5, 6, 7)},
    };
    for (const RotationCase& c : cases)
    {
        Matrix3 m = Counting(); // every entry is replaced, none kept from before
        m.SetRotationZ(c.angle);
        ExpectVector(c.expected, Matrix3::Transform(m, c.in), 1e-6f);
    }
}

TEST(Matrix3Test, SetRotationZReplacesEveryEntry)
{
    Matrix3 m = Counting();
    // At 0.5 the sine (about 0.479) and cosine (about 0.878) differ, so mixed-up entries cannot
    // pass unseen.
    m.SetRotationZ(0.5f);
    const float c = std::cos(0.5f);
    const float s = std::sin(0.5f);
    const float expected[4][4] = {{c, -s, 0, 0}, {s, c, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    for (int r = 0; r < 4; ++r)
    {
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_FLOAT_EQ(expected[r][k], m.m[r][k]) << r << "," << k;
        }
    }
}

TEST(Matrix3Test, TransformUsesAllFourComponents)
{
    // The first row gives 1*1 + 2*2 + 3*3 + 4*4 = 30 and the last 13 + 28 + 45 + 64 = 150. Small
    // whole numbers are exact in float, so the tolerance can be 0.
    ExpectVector(Vector3(30, 70, 110, 150), Matrix3::Transform(Counting(), Vector3(1, 2, 3, 4)), 0.0f);
}

TEST(Matrix3Test, MultiplyIsRowTimesColumn)
{
    // Entry [0][0] is 1*1 + 2*5 + 3*9 + 4*13 = 90, the first row times the first column.
    Matrix3 p = Matrix3::Multiply(Counting(), Counting());
    const float row0[4] = {90, 100, 110, 120};
    for (int c = 0; c < 4; ++c)
    {
        EXPECT_FLOAT_EQ(row0[c], p.m[0][c]);
    }
    EXPECT_FLOAT_EQ(426, p.m[3][0]);
    EXPECT_FLOAT_EQ(484, p.m[3][1]);
    EXPECT_FLOAT_EQ(600, p.m[3][3]);
}

TEST(Matrix3Test, MultiplyAppliesTheRightFactorFirst)
{
    const float pi = 3.14159265f;
    Matrix3 rotation;
    rotation.SetRotationZ(pi / 2);
    // Rotating (1, 0) gives (0, 1), and moving that by 10 gives (10, 1). Moving first gives (11,
    // 0), which turns into (0, 11).
    Matrix3 translation = Translation(10, 0);
    const Vector3 point(1, 0, 1, 0); // 2D points carry z 1, so translation applies

    // Rotate first, then move.
    ExpectVector(Vector3(10, 1, 1, 0), Matrix3::Transform(Matrix3::Multiply(translation, rotation), point),
                 1e-5f);
    // Move first, then rotate.
    ExpectVector(Vector3(0, 11, 1, 0), Matrix3::Transform(Matrix3::Multiply(rotation, translation), point),
                 1e-5f);
}

} // namespace
