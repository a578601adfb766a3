/*
 * Turns the words of a condition into terms joined by "and", then tests them against a GameView.
 * Parse cuts the words at each "and" and ParseTerm checks each piece by running the lookups Flag,
 * ThingNumber and Number on a blank view, so a subject is accepted only if those same lookups will
 * know it when TermHolds runs. A lookup reports an unknown subject by returning false. Parse must
 * succeed before Holds means anything, because a condition without terms holds for every view.
 */
#include "tests/replay/Condition.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace Replay
{

namespace
{

// "NAME.FIELD": of the object named NAME nearest the player (or, as "NAME.N.FIELD", of
// the N-th of them, from 1), its x or y, dx, dy and dist from the player, its body's vx
// and vy, its facing; "NAME.count" counts them. False for other forms, and when no such
// object is there to measure (a probe view, with no objects, still tells the forms apart:
// known is set for every form that parses).
bool ThingNumber(const std::string& subject, const GameView& view, double& value, bool& known)
{
    known = false;
    // The last dot splits off the field, so "guard.2.x" gives the name "guard.2" and the field
    // "x"; the place is cut from the name further down.
    const size_t dot = subject.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == subject.size())
    {
        return false;
    }
    std::string name = subject.substr(0, dot);
    const std::string field = subject.substr(dot + 1);
    bool isField = field == "count";
    for (const char* f : {"x", "y", "dx", "dy", "dist", "vx", "vy", "facing"})
    {
        isField = isField || field == f;
    }
    if (!isField)
    {
        return false;
    }
    // A place among the objects of the name: "guard.2.x".
    int place = 0;
    const size_t second = name.rfind('.');
    // For "count" the name is kept whole: "guard.2.count" counts objects named "guard.2". For
    // other fields, a dotted name must end in a place number.
    if (second != std::string::npos && field != "count")
    {
        const std::string digits = name.substr(second + 1);
        // At most six digits keeps the number within what atoi can return.
        if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos ||
            second == 0)
        {
            return false;
        }
        place = std::atoi(digits.c_str());
        if (place < 1)
        {
            return false;
        }
        name = name.substr(0, second);
    }
    known = true;
    int count = 0;
    const GameView::Thing* chosen = nullptr;
    double best = 0.0;
    for (const GameView::Thing& thing : view.things)
    {
        if (thing.name != name)
        {
            continue;
        }
        ++count;
        const double d = std::hypot(double(thing.x) - view.x, double(thing.y) - view.y);
        // With a place, the match is by order in view.things. Without one the nearest wins, and
        // the strict < keeps the earlier of two equally near.
        if (place > 0 ? count == place : (chosen == nullptr || d < best))
        {
            chosen = &thing;
            best = d;
        }
    }
    // Answered before the check for a chosen object, since a count of 0 is a valid value.
    if (field == "count")
    {
        value = count;
        return true;
    }
    if (chosen == nullptr)
    {
        return false;
    }
    // Differences are object minus player: an object at x 150 and a player at 100 give dx 50. The
    // last case, "dist", is the chosen object's distance, also when it was picked by place.
    value = field == "x"        ? double(chosen->x)
            : field == "y"      ? double(chosen->y)
            : field == "dx"     ? double(chosen->x) - view.x
            : field == "dy"     ? double(chosen->y) - view.y
            : field == "vx"     ? double(chosen->vx)
            : field == "vy"     ? double(chosen->vy)
            : field == "facing" ? double(chosen->facing)
                                : best;
    return true;
}

// These names have no dot and ThingNumber's forms need one, so no subject can match both.
bool Number(const std::string& subject, const GameView& view, double& value)
{
    const struct
    {
        const char* name;
        double value;
    } numbers[] = {{"x", view.x},
                   {"y", view.y},
                   {"coins", double(view.coins)},
                   {"facts", double(view.facts)},
                   {"captures", double(view.captures)},
                   {"meter", view.meter},
                   {"frame", double(view.tick)},
                   {"wins", double(view.wins)}};
    for (const auto& n : numbers)
    {
        if (subject == n.name)
        {
            value = n.value;
            return true;
        }
    }
    return false;
}

bool Flag(const std::string& subject, const GameView& view, bool& value)
{
    const struct
    {
        const char* name;
        bool value;
    } flags[] = {{"grounded", view.grounded}, {"climbing", view.climbing}, {"jumping", view.jumping},
                 {"swinging", view.swinging}, {"hiding", view.hiding},     {"lit", view.lit},
                 {"caught", view.caught},     {"carrying", view.carrying}, {"alert", view.fullAlert},
                 {"paused", view.worldPaused}, {"won", view.wins > 0},     {"player", view.player},
                 {"ended", !view.running},     {"perfect", view.perfect}};
    for (const auto& f : flags)
    {
        if (subject == f.name)
        {
            value = f.value;
            return true;
        }
    }
    return false;
}

bool IsOperator(const std::string& op)
{
    return op == ">=" || op == "<=" || op == ">" || op == "<" || op == "==" || op == "!=";
}

// Expects an operator that IsOperator accepted, as anything unmatched is taken as "!=". Equality
// is exact: an object's float 0.1 widened to double does not equal a parsed 0.1.
bool Compare(double left, const std::string& op, double right)
{
    if (op == ">=")
        return left >= right;
    if (op == "<=")
        return left <= right;
    if (op == ">")
        return left > right;
    if (op == "<")
        return left < right;
    if (op == "==")
        return left == right;
    return left != right;
}

} // namespace

bool Condition::Parse(const std::vector<std::string>& words, std::string& error)
{
    terms_.clear();
    text_.clear();
    std::vector<std::string> part;
    // Runs one step past the end so that the last piece is closed like the others: "grounded and x
    // >= 10" closes at i = 1 and i = 5. An empty list, a doubled "and" or one at either end gives
    // an empty piece, which ParseTerm rejects.
    for (size_t i = 0; i <= words.size(); ++i)
    {
        if (i < words.size() && words[i] != "and")
        {
            part.push_back(words[i]);
            continue;
        }
        Term term;
        if (!ParseTerm(part, term, error))
        {
            terms_.clear();
            return false;
        }
        terms_.push_back(term);
        part.clear();
    }
    // Reached only on success, so after a failed parse the text stays empty.
    for (const std::string& word : words)
    {
        text_ += (text_.empty() ? "" : " ") + word;
    }
    return true;
}

bool Condition::ParseTerm(const std::vector<std::string>& words, Term& term, std::string& error)
{
    size_t at = 0;
    // Only one "not" is taken; a second would become the subject and be refused as unknown.
    if (at < words.size() && words[at] == "not")
    {
        term.negated = true;
        ++at;
    }
    if (at >= words.size())
    {
        error = "a condition is missing";
        return false;
    }
    term.subject = words[at++];
    const std::vector<std::string> rest(words.begin() + long(at), words.end());
    GameView probe;
    double number = 0.0;
    bool flag = false;
    if (term.subject == "scene" || term.subject == "level" || term.subject == "focus")
    {
        if (rest.size() != 1)
        {
            error = "\"" + term.subject + "\" takes one name";
            return false;
        }
        term.names = rest;
        return true;
    }
    if (term.subject == "scenes")
    {
        term.names = rest; // none: the stack is empty
        return true;
    }
    if (Flag(term.subject, probe, flag))
    {
        if (!rest.empty())
        {
            error = "\"" + term.subject + "\" takes nothing after it";
            return false;
        }
        return true;
    }
    bool thing = false;
    ThingNumber(term.subject, probe, number, thing);
    // On the blank view ThingNumber returns false for every field but "count", so the known flag
    // decides here, not the result.
    if (thing || Number(term.subject, probe, number))
    {
        if (rest.size() != 2 || !IsOperator(rest[0]))
        {
            error = "\"" + term.subject + "\" needs a comparison such as >= 10";
            return false;
        }
        char* end = nullptr;
        // strtod sets errno on a range error but does not clear it on success, so an old value
        // would look like a failure.
        errno = 0;
        term.value = std::strtod(rest[1].c_str(), &end);
        // Refuses text without a number, trailing characters as in "10px", out-of-range values,
        // and "inf" or "nan", which strtod itself accepts.
        if (end == rest[1].c_str() || *end != '\0' || errno != 0 || !std::isfinite(term.value))
        {
            error = "\"" + rest[1] + "\" is not a number";
            return false;
        }
        term.op = rest[0];
        return true;
    }
    error = "unknown condition \"" + term.subject + "\"";
    return false;
}

bool Condition::TermHolds(const Term& term, const GameView& view)
{
    bool holds = false;
    double number = 0.0;
    if (term.subject == "scene")
    {
        holds = view.TopScene() == term.names[0];
    }
    else if (term.subject == "focus")
    {
        holds = view.focus == (term.names[0] == "none" ? std::string() : term.names[0]);
    }
    else if (term.subject == "level")
    {
        holds = view.levelLoaded && view.level == term.names[0];
    }
    else if (term.subject == "scenes")
    {
        // The whole list must match, in the same order and length.
        holds = view.scenes == term.names;
    }
    else if (!Flag(term.subject, view, holds))
    {
        bool thing = false;
        // A known form whose object is absent leaves holds false whatever the operator, so
        // "guard.x != 5" fails without a guard, while "not guard.x > 5" succeeds.
        if (ThingNumber(term.subject, view, number, thing) || (!thing && Number(term.subject, view, number)))
        {
            holds = Compare(number, term.op, term.value);
        }
    }
    // Comparing with negated flips the result for a "not" term and leaves it alone otherwise.
    return holds != term.negated;
}

bool Condition::Holds(const GameView& view) const
{
    for (const Term& term : terms_)
    {
        if (!TermHolds(term, view))
        {
            return false;
        }
    }
    return true;
}

std::string Condition::Text() const
{
    return text_;
}

} // namespace Replay
