#pragma once

#include <string>
#include <vector>

namespace Tamrik
{

// Splits text at any of the delimiter characters into its non-empty runs. With an empty
// text or empty delimiters parts is left as it was; otherwise it is replaced.
void Tokenize(const std::string& text, const std::string& delimiters, std::vector<std::string>& parts);

// A copy of text with every non-overlapping occurrence of needle, left to right,
// replaced. An empty needle changes nothing.
std::string ReplaceAll(const std::string& text, const std::string& needle, const std::string& replacement);

} // namespace Tamrik
