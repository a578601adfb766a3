#pragma once

// The data check: whether a res tree holds everything that is asked of it by name, by
// the code (the recorded fixed names) and by the data files themselves.
#include "engine/core/AssetNames.h"

#include <string>
#include <vector>

namespace ResData
{

// Problems of the res tree in root/res, one line each: a name the code records that
// the tree lacks; a name a prototype, scene, skin, configuration, font, palette, level
// list, level, tile set, animation or dialogue script refers to that the tree lacks; a
// sound list entry whose file is missing; two files with one leaf name.
std::vector<std::string> CheckResTree(const std::string& root,
                                      const std::vector<Tamrik::RequiredAsset>& required);

// Problems of the code below root/<folder> for each folder: a literal that looks like a
// res name but is not recorded with Require* (so the data check would not see it), and a
// literal sound name handed straight to a play call.
std::vector<std::string> CheckSources(const std::string& root, const std::vector<std::string>& folders,
                                      const std::vector<Tamrik::RequiredAsset>& required);

} // namespace ResData
