#pragma once

#include <vector>

namespace Tamrik
{

// Where the data check looks for a name the code asks for.
enum class AssetKind
{
    File,  // a file found by its leaf name anywhere below res (animations, prototypes, scenes...)
    Path,  // a file at a fixed path from the working directory
    Sound, // a name of a sound list entry (".sndman")
};

struct RequiredAsset
{
    AssetKind kind;
    const char* name;
    const char* source; // the code file that asks for it
};

// Every fixed name by which the code asks the res tree for something is defined through
// one of these: they record the name and hand it back. The data check reads the record,
// so it sees every such name without reading the code. Call them only to initialise
// constants at namespace or class scope, so the record is complete before the program
// starts; the text must be a literal (it is kept, not copied).
const char* RequireFile(const char* name, const char* source = __builtin_FILE());
const char* RequirePath(const char* path, const char* source = __builtin_FILE());
const char* RequireSound(const char* name, const char* source = __builtin_FILE());

// Every name recorded, in the order recorded.
const std::vector<RequiredAsset>& RequiredAssets();

} // namespace Tamrik
