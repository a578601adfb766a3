#include "engine/core/AssetNames.h"

namespace Tamrik
{

namespace
{

// Built on first use, so constants of any file may record into it during start-up.
std::vector<RequiredAsset>& Record()
{
    static std::vector<RequiredAsset> record;
    return record;
}

const char* Require(AssetKind kind, const char* name, const char* source)
{
    Record().push_back(RequiredAsset{kind, name, source});
    return name;
}

} // namespace

const char* RequireFile(const char* name, const char* source)
{
    return Require(AssetKind::File, name, source);
}

const char* RequirePath(const char* path, const char* source)
{
    return Require(AssetKind::Path, path, source);
}

const char* RequireSound(const char* name, const char* source)
{
    return Require(AssetKind::Sound, name, source);
}

const std::vector<RequiredAsset>& RequiredAssets()
{
    return Record();
}

} // namespace Tamrik
