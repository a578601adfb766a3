/*
 * Splits and rewrites strings in one pass from left to right.
 */
#include "engine/core/StringUtils.h"

namespace Tamrik
{

void Tokenize(const std::string& text, const std::string& delimiters, std::vector<std::string>& parts)
{
    if (text.empty() || delimiters.empty())
    {
        return;
    }
    parts.clear();
    std::string::size_type start = text.find_first_not_of(delimiters);
    while (start != std::string::npos)
    {
        std::string::size_type end = text.find_first_of(delimiters, start);
        if (end == std::string::npos)
        {
            parts.push_back(text.substr(start));
            break;
        }
        // Runs of delimiters give no empty part: ",a,,b" split at "," pushes "a", then start skips
        // from index 2 to 4 and "b" follows.
        parts.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(delimiters, end);
    }
}

std::string ReplaceAll(const std::string& text, const std::string& needle, const std::string& replacement)
{
    // An empty needle would match without ever moving from forward, so the loop would not end.
    if (needle.empty())
    {
        return text;
    }
    std::string result;
    std::string::size_type from = 0;
    std::string::size_type at = text.find(needle);
    while (at != std::string::npos)
    {
        result.append(text, from, at - from);
        result += replacement;
        // The search goes on in text, not in result, so a replacement that contains the needle is
        // not replaced again.
        from = at + needle.size();
        at = text.find(needle, from);
    }
    result.append(text, from, std::string::npos);
    return result;
}

} // namespace Tamrik
