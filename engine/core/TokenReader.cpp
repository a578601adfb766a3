/*
 * Reads typed values from the pushed-back tokens first, and from the stream once none are left.
 */
#include "engine/core/TokenReader.h"

#include <sstream>

namespace Tamrik
{

TokenReader::TokenReader(std::istream& source) : source_(&source) {}

template <typename T> bool TokenReader::Read(T& out)
{
    if (!pushedBack_.empty())
    {
        // Re-read through a stream so blanks around a pushed token disappear.
        std::istringstream token(pushedBack_.back());
        // Removed before it is parsed: a pushed "abc" is used up by a failing ReadInt, and the
        // source stream's state does not change.
        pushedBack_.pop_back();
        return static_cast<bool>(token >> out);
    }
    return static_cast<bool>(*source_ >> out);
}

bool TokenReader::NextToken(std::string& out)
{
    return Read(out);
}

bool TokenReader::ReadInt(int& out)
{
    return Read(out);
}

bool TokenReader::ReadFloat(float& out)
{
    return Read(out);
}

void TokenReader::PushBack(const std::string& token)
{
    pushedBack_.push_back(token);
}

} // namespace Tamrik
