/*
 * Evaluates a boolean expression over switch ids, such as "1 && !(2 || 3)", in two passes. Parse
 * pulls tokens from ReadToken, replaces each id with its state and reorders the tokens into
 * postfix form in output_; Run then computes that list. stack_ holds operators in the first pass
 * and values in the second. Evaluate resets the buffers and the read position, so one parser can
 * be used repeatedly. Overlong or malformed text gives false, which the caller cannot tell from an
 * expression that is off.
 */
#include "game/actors/objects/SwitchExpressionParser.h"

#include <climits>

namespace Morv
{

namespace
{
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Relies on the operator kinds being consecutive, from kNot to kXor. A new operator has to fall
// inside that range, or Run will pass over it.
bool IsOperator(int kind)
{
    return kind >= SwitchExpressionToken::kNot && kind <= SwitchExpressionToken::kXor;
}

SwitchExpressionToken MakeToken(int kind, const std::string& text)
{
    SwitchExpressionToken token;
    token.kind = kind;
    token.text = text;
    return token;
}
} // namespace

// Moves position_ past the token it returns, except for kEnd and kBad, which leave it in place.
// Only the space character is skipped, so a tab gives kBad.
SwitchExpressionToken SwitchExpressionParser::ReadToken()
{
    while (position_ < text_.size() && text_[position_] == ' ')
    {
        ++position_;
    }
    if (position_ >= text_.size())
    {
        return MakeToken(SwitchExpressionToken::kEnd, "EOE");
    }
    const char c = text_[position_];
    // The '\0' keeps a lone "&" or "|" at the very end from reading past the text.
    const char next = position_ + 1 < text_.size() ? text_[position_ + 1] : '\0';
    switch (c)
    {
    case '(':
        ++position_;
        return MakeToken(SwitchExpressionToken::kLeftParen, "(");
    case ')':
        ++position_;
        return MakeToken(SwitchExpressionToken::kRightParen, ")");
    case '!':
        ++position_;
        return MakeToken(SwitchExpressionToken::kNot, "!");
    case '^':
        ++position_;
        return MakeToken(SwitchExpressionToken::kXor, "^");
    case '&':
        if (next == '&')
        {
            position_ += 2;
            return MakeToken(SwitchExpressionToken::kAnd, "&");
        }
        // A single "&" leaves the switch, fails the digit test below and becomes kBad.
        break;
    case '|':
        if (next == '|')
        {
            position_ += 2;
            return MakeToken(SwitchExpressionToken::kOr, "|");
        }
        break;
    default:
        break;
    }
    if (!IsDigit(c))
    {
        return MakeToken(SwitchExpressionToken::kBad, std::string(1, c));
    }
    SwitchExpressionToken token = MakeToken(SwitchExpressionToken::kId, "");
    int id = 0;
    while (position_ < text_.size() && IsDigit(text_[position_]))
    {
        // The test comes before the multiplication, so the sum cannot overflow. With a 32-bit int,
        // 214748364 followed by 7 still fits as 2147483647, while a following 8 is capped; once
        // capped, further digits leave the id there.
        const int digit = text_[position_] - '0';
        // Held at the top of the range: such an id names no switch, so it reads off.
        id = id > (INT_MAX - digit) / 10 ? INT_MAX : id * 10 + digit;
        token.text += text_[position_];
        ++position_;
    }
    token.id = id;
    return token;
}

bool SwitchExpressionParser::Parse()
{
    // Checks the form while it runs the shunting-yard: an operand is expected at the
    // start, after "(", after an operator; nesting is bounded.
    bool expectOperand = true;
    int previousKind = SwitchExpressionToken::kEnd;
    int depth = 0;
    for (;;)
    {
        SwitchExpressionToken token = ReadToken();
        switch (token.kind)
        {
        case SwitchExpressionToken::kId:
        {
            if (!expectOperand)
            {
                return false;
            }
            // The state is captured here, so Run no longer needs the map. An id that is not in it
            // counts as off.
            std::map<int, bool>::const_iterator it = states_.find(token.id);
            token.value = it != states_.end() && it->second;
            token.kind = SwitchExpressionToken::kValue;
            output_.push_back(token);
            expectOperand = false;
            break;
        }
        case SwitchExpressionToken::kLeftParen:
            // Rejects a group directly after an operand, as in "1(2)". The depth is counted only
            // when the parenthesis is allowed.
            if (!expectOperand || ++depth > kMaxDepth)
            {
                return false;
            }
            stack_.push_back(token);
            break;
        case SwitchExpressionToken::kRightParen:
        {
            // Rejects "()", "(1 &&)" and a closing parenthesis that was never opened.
            if (expectOperand || depth == 0)
            {
                return false;
            }
            --depth;
            while (!stack_.empty() && stack_.back().kind != SwitchExpressionToken::kLeftParen)
            {
                output_.push_back(stack_.back());
                stack_.pop_back();
            }
            if (stack_.empty())
            {
                return false;
            }
            // The parenthesis itself never reaches output_. expectOperand stays false, because the
            // finished group now counts as an operand.
            stack_.pop_back();
            break;
        }
        case SwitchExpressionToken::kNot:
        case SwitchExpressionToken::kAnd:
        case SwitchExpressionToken::kOr:
        case SwitchExpressionToken::kXor:
        {
            const bool unary = token.kind == SwitchExpressionToken::kNot;
            // A "!" must stand where an operand may start and not directly after another "!", so
            // "!!1" fails while "!(!1)" passes. The other operators need a complete operand before
            // them.
            if (unary ? (!expectOperand || previousKind == SwitchExpressionToken::kNot) : expectOperand)
            {
                return false;
            }
            // The kind values double as precedence: a smaller one binds tighter, and equal ones
            // are popped, which groups from the left. In "!1 ^ 2" the "!" is moved out when "^"
            // arrives, giving 1 ! 2 ^; in "1 ^ !2" the "^" stays put, giving 1 2 ! ^.
            while (!stack_.empty() && stack_.back().kind != SwitchExpressionToken::kLeftParen &&
                   stack_.back().kind <= token.kind)
            {
                output_.push_back(stack_.back());
                stack_.pop_back();
            }
            stack_.push_back(token);
            expectOperand = true;
            break;
        }
        case SwitchExpressionToken::kEnd:
            // Empty text and a trailing operator fail on expectOperand, an unclosed "(" on depth.
            if (expectOperand || depth != 0)
            {
                return false;
            }
            while (!stack_.empty())
            {
                output_.push_back(stack_.back());
                stack_.pop_back();
            }
            return true;
        default:
            return false;
        }
        previousKind = token.kind;
    }
}

// Each operator replaces its operands on the stack with its result. For 1 2 ! ^ with switch 1 on
// and 2 off, "!" turns the second value on and "^" then finds two equal values, so the result is
// off. The result is written only on success.
bool SwitchExpressionParser::Run(bool& result)
{
    stack_.clear();
    for (const SwitchExpressionToken& token : output_)
    {
        if (token.kind == SwitchExpressionToken::kValue)
        {
            stack_.push_back(token);
        }
        else if (token.kind == SwitchExpressionToken::kNot)
        {
            if (stack_.empty())
            {
                return false;
            }
            stack_.back().value = !stack_.back().value;
        }
        else if (IsOperator(token.kind))
        {
            if (stack_.size() < 2)
            {
                return false;
            }
            // The right operand is on top and is copied before the pop discards it. The left one
            // is then overwritten in place, leaving the stack one shorter.
            const bool right = stack_.back().value;
            stack_.pop_back();
            bool& left = stack_.back().value;
            if (token.kind == SwitchExpressionToken::kAnd)
            {
                left = left && right;
            }
            else if (token.kind == SwitchExpressionToken::kOr)
            {
                left = left || right;
            }
            else
            {
                left = left != right;
            }
        }
    }
    if (stack_.size() != 1)
    {
        return false;
    }
    result = stack_.back().value;
    return true;
}

bool SwitchExpressionParser::Evaluate(const std::string& text)
{
    stack_.clear();
    output_.clear();
    text_ = text;
    position_ = 0;
    bool result = false;
    // The order matters: the length is checked before any parsing, and Run needs the list that a
    // successful Parse has filled.
    if (text_.size() > kMaxLength || !Parse() || !Run(result))
    {
        return false;
    }
    return result;
}

} // namespace Morv
