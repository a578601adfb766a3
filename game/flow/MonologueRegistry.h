#pragma once

#include <map>
#include <memory>
#include <string>

namespace Morv
{

class Monologue;

// The dialogue scripts by file name; owns them.
class MonologueRegistry
{
public:
    MonologueRegistry();
    ~MonologueRegistry();

    // Reads the script of that file name and enters it; a name already entered keeps its
    // first script. Answers whether the name was new.
    bool Add(const std::string& fileName);
    // Null when the name was never entered.
    const Monologue* Find(const std::string& fileName) const;

    int GetCount() const { return static_cast<int>(scripts_.size()); }

private:
    MonologueRegistry(const MonologueRegistry&) = delete;
    MonologueRegistry& operator=(const MonologueRegistry&) = delete;

    std::map<std::string, std::unique_ptr<Monologue>> scripts_;
};

// The program's registry, made on first use (its deletion is then queued for program
// exit). Null once it has been deleted, so late callers at exit find nothing.
MonologueRegistry* GetMonologueRegistry();
// Deletes the registry with its scripts; later calls of GetMonologueRegistry answer null.
void DeleteMonologueRegistry();

} // namespace Morv
