#pragma once

#include <istream>
#include <string>
#include <vector>

namespace Tamrik
{

// Whitespace-delimited tokens from a text stream, with a stack of tokens put back
// that are read again first (last pushed first).
class TokenReader
{
public:
    explicit TokenReader(std::istream& source);

    // Each answers whether a value was read. An exhausted stream leaves out unchanged
    // and fails the stream, which callers may test as well.
    bool NextToken(std::string& out);
    bool ReadInt(int& out);
    bool ReadFloat(float& out);

    void PushBack(const std::string& token);

private:
    template <typename T> bool Read(T& out);

    std::istream* source_; // not owned
    std::vector<std::string> pushedBack_;
};

} // namespace Tamrik
