#pragma once

#include <string>
#include <vector>

namespace Tamrik
{
class SerializerBase;
}

namespace Morv
{

// One line of a dialogue script.
struct MonologueLine
{
    std::string image; // the portrait's image name; "none" for no portrait
    int alignment = 0; // 0 left, 1 right, 2 center, 3 justified
    std::string text;
};

// A dialogue script read from a ".mlg" file: its lines in file order and the event sent
// once it has been read past its end.
class Monologue
{
public:
    // Reads the file of that name from the res tree; a file that cannot be found or
    // parsed leaves the script empty.
    explicit Monologue(const std::string& fileName);

    void Load(const std::string& fileName);
    // Reads the scenes and the at-end event; a writing serializer (or none) is ignored.
    void Parse(Tamrik::SerializerBase* reader);

    // The line at index, or null when out of range; then the at-end event (when there is
    // one) is sent on the main event table, on every such call.
    const MonologueLine* GetLine(int index) const;

    int GetLineCount() const { return static_cast<int>(lines_.size()); }
    const std::vector<MonologueLine>& GetLines() const { return lines_; }
    const std::string& GetAtEnd() const { return atEnd_; }

private:
    std::vector<MonologueLine> lines_;
    std::string atEnd_;
};

} // namespace Morv
