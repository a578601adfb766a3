/*
 * Checks what SwitchExpressionParser answers for switch expressions: operator order, refused
 * syntax, and the bounds on nesting and length. All but the reuse test go through a helper that
 * builds a fresh parser with switches 1 and 3 on and 2 off, so each expected value follows from
 * the text alone. Refusal has no signal of its own: it reads false, just like an expression that
 * is off.
 */
#include "game/actors/objects/SwitchExpressionParser.h"

#include <gtest/gtest.h>

#include <string>

using namespace Morv;

namespace
{

// Numbers other than 1, 2 and 3 are never set here, so an expression naming one of them, such as
// 4, reads it as off.
bool Evaluate(const std::string& text)
{
    SwitchExpressionParser parser;
    parser.SetState(1, true);
    parser.SetState(2, false);
    parser.SetState(3, true);
    return parser.Evaluate(text);
}

// Nested(2) gives ((1)), which is true at any depth, so a false answer means the depth was
// refused.
std::string Nested(int depth)
{
    return std::string(static_cast<size_t>(depth), '(') + "1" + std::string(static_cast<size_t>(depth), ')');
}

TEST(SwitchExpressionTest, WellFormedExpressions)
{
    struct Case
    {
        const char* text;
        bool value;
    };
    // The ^ does not bind tighter than ||: 1 || 2 ^ 3 is (on || off) ^ on, false, where on || (off
    // ^ on) would be true.
    const Case cases[] = {
        {"1", true},
        {"2", false},
        {"!2", true},
        {"1 && !2", true},
        {"1 ^ 3", false},
        {"1 || 2 ^ 3", false}, // (1 || 2) ^ 3
        {"(2 || 3) && 1", true},
        {"!(!1)", true},
        {"1||2", true},
        {"2 || 1 && 2", false}, // 2 || (1 && 2)
        {"!1 || 3", true},
        {"1 && 2 || 3", true},
        {"1 ^ 3 ^ 1", true},
        {"  ( 1 )  ", true},
        {"4", false}, // never asked for: off
        {"!4", true},
        {"007", false},
        {"99999999999999999999", false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.value, Evaluate(c.text)) << c.text;
    }
}

TEST(SwitchExpressionTest, BadExpressionsReadFalse)
{
    // Each would be true if read leniently, so false shows the refusal.
    const char* const cases[] = {
        "", "   ", "!", "1 3", "1 &", "&& 1", "!1 &", "1 & 3", "1 | 3", "(1", "1)", ")1(", "()", "(!)",
        "!!2", "1 + 3", "1 && (3", "!(2))", "1 3 &&", "a", "1 ! 3", "(1)(3)", "1 &&& 3", "!2 ||",
    };
    for (const char* text : cases)
    {
        EXPECT_FALSE(Evaluate(text)) << '"' << text << '"';
    }
}

// Joins copies of an operand with an operator until the text is at least length long.
std::string Repeated(const std::string& operand, const std::string& op, size_t length)
{
    std::string text = operand;
    while (text.size() < length)
    {
        // Only whole copies are added, so the text may run past length but never ends on an
        // operator.
        text += op + operand;
    }
    return text;
}

TEST(SwitchExpressionTest, DeepAndLongExpressionsReadAsTheGrammarSays)
{
    // No level comes near these sizes; they must still evaluate, not read false.
    struct Case
    {
        const char* label;
        std::string text;
        bool value;
    };
    // An exclusive or of ones is true for an odd count; each copy of 1 ^ 1 adds two, so that chain
    // reads false.
    const Case cases[] = {
        {"nested 65 deep", Nested(65), true},
        {"nested 1000 deep", Nested(1000), true},
        {"nested 1000 deep around a negation", "!" + Nested(1000), false},
        {"nested 1000 deep around an and", std::string(1000, '(') + "1 && 2" + std::string(1000, ')'), false},
        {"64 KiB of ors", Repeated("1", " || ", 65536), true},
        {"64 KiB of ors, all off", Repeated("2", " || ", 65536), false},
        {"64 KiB of ands with one off at the end", Repeated("1", " && ", 65536) + " && 2", false},
        {"64 KiB of exclusive ors", Repeated("1 ^ 1", " ^ ", 65536), false},
        {"64 KiB of nested groups", Repeated("(1 && (3 || 2))", " && ", 65536), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.value, Evaluate(c.text));
    }
}

TEST(SwitchExpressionTest, NestingAndLengthAreBounded)
{
    EXPECT_TRUE(Evaluate(Nested(SwitchExpressionParser::kMaxDepth)));
    EXPECT_FALSE(Evaluate(Nested(SwitchExpressionParser::kMaxDepth + 1)));
    EXPECT_FALSE(Evaluate(Nested(100000)));
    std::string longOr = "1";
    while (longOr.size() <= SwitchExpressionParser::kMaxLength)
    {
        longOr += " || 1";
    }
    EXPECT_FALSE(Evaluate(longOr));
    // Each step added five characters to the first 1, so 1 + 200 * 5 = 1001 cuts right behind an
    // operand.
    EXPECT_TRUE(Evaluate(longOr.substr(0, 1001)));
}

TEST(SwitchExpressionTest, ParserCanBeUsedAgain)
{
    // The state of switch 5 must outlast all three calls, and the refused text must leave nothing
    // behind that spoils the next one.
    SwitchExpressionParser parser;
    parser.SetState(5, true);
    EXPECT_FALSE(parser.Evaluate("5 &&"));
    EXPECT_TRUE(parser.Evaluate("5"));
    EXPECT_FALSE(parser.Evaluate("!5"));
}

} // namespace
