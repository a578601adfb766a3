#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Tools
{

// Where a tool writes: the folder given as the first argument, else the
// repository's res/ folder. Paths handed to the writers are relative to it.
class Output
{
public:
    Output(int argc, char** argv);
    // Writes under root.
    explicit Output(std::string root) : root_(std::move(root)) {}

    // The folder of that name at the top of the repository.
    static std::string SourceFolder(const std::string& name);

    const std::string& Root() const { return root_; }
    std::string Path(const std::string& relative) const;

    // Each writer creates missing folders, reports the file on stdout and
    // returns false (after a message on stderr) when the file cannot be written.
    bool Binary(const std::string& relative, const std::vector<uint8_t>& bytes);
    bool Text(const std::string& relative, const std::string& text);

    // Number of files that failed; the tools exit non-zero when it is not 0.
    int Failures() const { return failures_; }

private:
    std::string root_;
    int failures_ = 0;
};

} // namespace Tools
