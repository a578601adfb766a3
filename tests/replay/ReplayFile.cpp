/*
 * Reads replay text into a ReplayScript and writes one back as text. ParseReplay cuts each line
 * into words with SplitWords, chooses by the first word, checks numbers with ParseInt and stops at
 * the first fault with its line number. WriteReplay puts the start and the frame time ahead of the
 * events, the order ParseReplay insists on, so its output can be read again. Events stay sorted by
 * frame, and LastFrame relies on that.
 */
#include "tests/replay/ReplayFile.h"

#include "tests/replay/KeyNames.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <istream>
#include <ostream>

namespace Replay
{

namespace
{
// A day of play at 60 frames a second bounds every frame number.
const long kMaxFrame = 24L * 3600L * kFramesPerSecond;
} // namespace

// Collects characters until white space or '#' ends a word: "12 press down   # to the first
// button" gives "12", "press" and "down". A '#' ends the line even inside a word, so "down#x"
// gives "down". A blank line or a line that is all comment gives an empty list.
std::vector<std::string> SplitWords(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : line)
    {
        if (c == '#')
        {
            break;
        }
        // The cast matters because isspace is undefined for a negative char. A carriage return
        // counts as space, so lines that end in CR LF read the same.
        if (std::isspace(static_cast<unsigned char>(c)))
        {
            if (!word.empty())
            {
                words.push_back(word);
                word.clear();
            }
            continue;
        }
        word += c;
    }
    // The last word has no space after it, or was cut off by '#', so it is still waiting here.
    if (!word.empty())
    {
        words.push_back(word);
    }
    return words;
}

// The length limit of 18 characters keeps a number within a 64-bit long. Where text passes the
// digit check, value is written even if the result is then out of range, so a caller may use it
// only after true.
bool ParseInt(const std::string& text, long low, long high, long& value)
{
    if (text.empty() || text.size() > 18)
    {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i)
    {
        // A minus sign counts only as the first character and with something after it: "-4"
        // passes, "-" and "4-" do not.
        if (!std::isdigit(static_cast<unsigned char>(text[i])) && !(i == 0 && text[i] == '-' && text.size() > 1))
        {
            return false;
        }
    }
    // strtol sets errno on overflow but never clears it, so an old error would otherwise look like
    // a failure here.
    errno = 0;
    value = std::strtol(text.c_str(), nullptr, 10);
    return errno == 0 && value >= low && value <= high;
}

// "3-7" gives 3 and 7, and "5" gives 5 twice. A text with the dash in front, such as "-5", fails
// because nothing stands before the dash.
bool ParseSeeds(const std::string& text, long& first, long& last)
{
    const size_t dash = text.find('-');
    if (dash == std::string::npos)
    {
        // The comma makes the result true after the assignment; the assigned value itself would be
        // false for seed 0.
        return ParseInt(text, 0, 1000000000, first) && (last = first, true);
    }
    // The first number must be read before the second, as it is the low bound there: "7-3" fails
    // because 3 is below 7.
    return ParseInt(text.substr(0, dash), 0, 1000000000, first) &&
           ParseInt(text.substr(dash + 1), first, 1000000000, last);
}

int ReplayScript::LastFrame() const
{
    if (end > 0)
    {
        return end;
    }
    // Events are in frame order, so the last one has the highest frame. Expectations may stand in
    // any order and are all looked at.
    int last = events.empty() ? 0 : events.back().frame;
    for (const Expectation& e : expectations)
    {
        last = std::max(last, e.frame);
    }
    return last;
}

// Starts from an empty script, so nothing of an earlier one remains. On false the script holds
// what was read before the fault and is not fit to play.
bool ParseReplay(std::istream& in, ReplayScript& replay, std::string& error)
{
    replay = ReplayScript();
    std::string line;
    int number = 0;
    // Stays true until the first line with words. Comment lines up to there are kept; later ones
    // are dropped, and so are comments behind words.
    bool header = true;
    const auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(in, line))
    {
        ++number;
        const std::vector<std::string> words = SplitWords(line);
        if (words.empty())
        {
            const size_t hash = line.find('#');
            if (header && hash != std::string::npos)
            {
                // The space after '#' is kept, so WriteReplay can put '#' in front and get the
                // same line.
                replay.comments.push_back(line.substr(hash + 1));
            }
            continue;
        }
        header = false;
        long frame = 0;
        if (words[0] == "level")
        {
            if (words.size() != 2)
                return fail("\"level\" takes one level file name");
            replay.level = words[1];
        }
        else if (words[0] == "start")
        {
            if (words.size() != 2)
                return fail("\"start\" takes one level file name");
            if (!replay.events.empty() || !replay.expectations.empty())
                return fail("\"start\" comes before any input and expectation");
            replay.start = words[1];
        }
        else if (words[0] == "frame-time")
        {
            std::string why;
            // Parse runs only with exactly two words, so why has a text just when Parse refused
            // the frame time.
            if (words.size() != 2 || !FrameTime::Parse(words[1], replay.frameTime, why))
                return fail(words.size() != 2 ? "\"frame-time\" takes one frame time" : why);
            if (!replay.events.empty() || !replay.expectations.empty())
                return fail("\"frame-time\" comes before any input and expectation");
        }
        else if (words[0] == "end")
        {
            if (words.size() != 2 || !ParseInt(words[1], 1, kMaxFrame, frame))
                return fail("\"end\" takes a frame number");
            replay.end = int(frame);
        }
        else if (words[0] == "expect")
        {
            Expectation e;
            e.line = number;
            // The count is checked first, as words[2] does not exist in "expect win". The frame is
            // read before the kind, so "expect lose 10" gets as far as the unknown expectation.
            if (words.size() < 3 || !ParseInt(words[2], 1, kMaxFrame, frame))
                return fail("\"expect\" takes a kind (win, quit, state) and a frame number");
            e.frame = int(frame);
            if (words[1] == "win" || words[1] == "quit")
            {
                if (words.size() != 3)
                    return fail("\"expect " + words[1] + "\" takes only a frame number");
                e.kind = words[1] == "win" ? Expectation::Win : Expectation::Quit;
            }
            else if (words[1] == "state")
            {
                e.kind = Expectation::State;
                std::string why;
                // The words from the fourth on make up the condition. There may be none, and Parse
                // then gives the reason.
                if (!e.condition.Parse(std::vector<std::string>(words.begin() + 3, words.end()), why))
                    return fail(why);
            }
            else
            {
                return fail("unknown expectation \"" + words[1] + "\"");
            }
            replay.expectations.push_back(e);
        }
        else if (ParseInt(words[0], 1, kMaxFrame, frame))
        {
            // Frame numbers run from 1 to 5184000 (24 * 3600 * 60), so "0", "-4" and larger
            // numbers end up in the last branch as no keyword.
            KeyEvent event;
            event.frame = int(frame);
            if (words.size() != 3 || (words[1] != "press" && words[1] != "release"))
                return fail("a frame number is followed by press or release and a key name");
            if (!KeyFromName(words[2], event.key))
                return fail("unknown key \"" + words[2] + "\"");
            // Equal frames are allowed, which is how two keys go down before the same frame.
            if (!replay.events.empty() && replay.events.back().frame > event.frame)
                return fail("frame " + words[0] + " comes before the frame of the line above");
            event.pressed = words[1] == "press";
            replay.events.push_back(event);
        }
        else
        {
            return fail("\"" + words[0] + "\" is neither a frame number nor a keyword");
        }
    }
    // A replay with nothing but a level, a start or an end would check nothing. No single line is
    // at fault, so the message names none.
    if (replay.events.empty() && replay.expectations.empty())
    {
        error = "the replay holds neither input nor expectations";
        return false;
    }
    return true;
}

// Expectations go after all events, wherever they stood in the text that was read. Writing the
// script that comes from this output gives the same text again.
void WriteReplay(std::ostream& out, const ReplayScript& replay)
{
    for (const std::string& comment : replay.comments)
    {
        out << '#' << comment << '\n';
    }
    if (!replay.comments.empty())
    {
        out << '\n';
    }
    if (!replay.start.empty())
    {
        out << "start " << replay.start << '\n';
    }
    if (!replay.level.empty())
    {
        out << "level " << replay.level << '\n';
    }
    // Left out when standard, since a script that names no frame time starts with the standard
    // one.
    if (!replay.frameTime.IsStandard())
    {
        out << "frame-time " << replay.frameTime.Text() << '\n';
    }
    if (!replay.start.empty() || !replay.level.empty() || !replay.frameTime.IsStandard())
    {
        out << '\n';
    }
    for (const KeyEvent& e : replay.events)
    {
        out << e.frame << (e.pressed ? " press " : " release ") << KeyName(e.key) << '\n';
    }
    if (!replay.events.empty())
    {
        out << '\n';
    }
    for (const Expectation& e : replay.expectations)
    {
        out << "expect ";
        switch (e.kind)
        {
        case Expectation::Win:
            out << "win " << e.frame;
            break;
        case Expectation::Quit:
            out << "quit " << e.frame;
            break;
        case Expectation::State:
            out << "state " << e.frame << ' ' << e.condition.Text();
            break;
        }
        out << '\n';
    }
    // 0 means that no end was given; ParseReplay takes no end below 1.
    if (replay.end > 0)
    {
        out << "end " << replay.end << '\n';
    }
}

} // namespace Replay
