#pragma once

#include <map>
#include <string>
#include <vector>

namespace Morv
{

struct SwitchExpressionToken
{
    enum Kind
    {
        kLeftParen = 0,
        kRightParen = 1,
        kNot = 2,
        kAnd = 3,
        kOr = 4,
        kXor = 5,
        kId = 6,
        kEnd = 7,
        kValue = 8,
        kBad = 9, // not part of the language: makes the whole expression false
    };

    int kind = kEnd;
    std::string text;
    int id = 0;
    bool value = false;
};

// Evaluates a boolean expression over switch ids: ids, "!", "&&", "||", "^" and
// parentheses; "!" binds tightest, then "&&", "||", and "^" weakest. Anything not well
// formed (stray characters, unbalanced parentheses, missing operands, nesting deeper than
// kMaxDepth or longer than kMaxLength) evaluates as false.
class SwitchExpressionParser
{
public:
    // Far beyond any level's expression; they only keep the work of a pathological text
    // (read as false) within bounds.
    static const int kMaxDepth = 1 << 16;
    static const size_t kMaxLength = 1 << 18;

    // Ids missing from the map read as off.
    void SetState(int id, bool state) { states_[id] = state; }
    const std::map<int, bool>& GetStates() const { return states_; }

    bool Evaluate(const std::string& text);

private:
    SwitchExpressionToken ReadToken();
    bool Parse();
    bool Run(bool& result);

    std::map<int, bool> states_;
    std::string text_;
    size_t position_ = 0;
    std::vector<SwitchExpressionToken> stack_;
    std::vector<SwitchExpressionToken> output_;
};

} // namespace Morv
