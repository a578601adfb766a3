/*
 * Translates between key symbols and the names replay files use. Both directions go through the
 * same steps: the word table, a single printable character, f1 to f15, then "key" and a number. A
 * symbol from 0 to 322 therefore reads back as itself from the name it was written with.
 */
#include "tests/replay/KeyNames.h"

#include <cctype>
#include <cstdlib>

namespace Replay
{

namespace
{

struct Named
{
    const char* name;
    Tamrik::KeyCode key;
};

// Keys with a word for a name; letters, digits and the rest of the printable symbols are
// named by their own character.
const Named kNamed[] = {
    {"backspace", 8}, {"tab", 9},       {"return", 13},    {"pause", 19},    {"escape", 27},  {"space", 32},
    {"delete", 127},  {"up", 273},      {"down", 274},     {"right", 275},   {"left", 276},   {"insert", 277},
    {"home", 278},    {"end", 279},     {"pageup", 280},   {"pagedown", 281}, {"rshift", 303}, {"lshift", 304},
    {"rctrl", 305},   {"lctrl", 306},   {"ralt", 307},     {"lalt", 308},
};

// F1 to F15 are 282 to 296.
const Tamrik::KeyCode kF1 = 282;
const int kFunctionKeys = 15;
// The SDL key symbols; mouse buttons and pad controls follow them.
const Tamrik::KeyCode kLastKey = 322;

// Space and delete fall outside the range because they have words; a capital is refused, so 65 is
// written "key65".
bool Printable(Tamrik::KeyCode key)
{
    return key > 32 && key < 127 && !std::isupper(static_cast<int>(key));
}

} // namespace

bool KeyFromName(const std::string& name, Tamrik::KeyCode& key)
{
    if (name.empty())
    {
        return false;
    }
    for (const Named& n : kNamed)
    {
        if (name == n.name)
        {
            key = n.key;
            return true;
        }
    }
    if (name.size() == 1 && Printable(static_cast<unsigned char>(name[0])))
    {
        key = static_cast<unsigned char>(name[0]);
        return true;
    }
    // Takes one to three digits and nothing after them, so signs and blanks are refused and strtol
    // cannot overflow.
    const auto number = [&name](size_t from, long& value) {
        if (name.size() <= from || name.size() > from + 3)
        {
            return false;
        }
        for (size_t i = from; i < name.size(); ++i)
        {
            if (!std::isdigit(static_cast<unsigned char>(name[i])))
            {
                return false;
            }
        }
        value = std::strtol(name.c_str() + from, nullptr, 10);
        return true;
    };
    long value = 0;
    // "f10" gives 282 + 9 = 291; "f16" is refused. A bare "f" was already taken as the letter.
    if (name[0] == 'f' && number(1, value) && value >= 1 && value <= kFunctionKeys)
    {
        key = kF1 + static_cast<Tamrik::KeyCode>(value - 1);
        return true;
    }
    // Also accepts keys that have a word: "key27" is escape. "key323" is past the last symbol.
    if (name.compare(0, 3, "key") == 0 && number(3, value) && value >= 0 && value <= long(kLastKey))
    {
        key = static_cast<Tamrik::KeyCode>(value);
        return true;
    }
    return false;
}

std::string KeyName(Tamrik::KeyCode key)
{
    for (const Named& n : kNamed)
    {
        if (key == n.key)
        {
            return n.name;
        }
    }
    if (Printable(key))
    {
        return std::string(1, static_cast<char>(key));
    }
    if (key >= kF1 && key < kF1 + kFunctionKeys)
    {
        return "f" + std::to_string(key - kF1 + 1);
    }
    return "key" + std::to_string(key);
}

} // namespace Replay
