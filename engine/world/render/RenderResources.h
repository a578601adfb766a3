#pragma once

#include <string>
#include <string_view>

namespace Tamrik
{

class Animation;
class ResourceManager;
class Shader;
class Texture;
class TileSet;
struct TileSetMetrics;

// The media resources the resource manager keeps for the renderer, by kind and leaf name.
// Each look-up without a manager argument uses the manager of this run; all answer null
// when there is no manager or no such resource.
namespace RenderResources
{

extern const char* const kTextureKind;
extern const char* const kTileSetKind;
extern const char* const kAnimationKind;
extern const char* const kProgramKind;

// Loaders for ".png", ".ts" and ".anim" (fonts belong to the UI factory), and the step
// between the walks that links tile sets to their textures and animations, then
// animations to their tile sets.
void RegisterLoaders(ResourceManager& manager);

Texture* GetTexture(const ResourceManager& manager, std::string_view name);
TileSet* GetTileSet(const ResourceManager& manager, std::string_view name);
// The animation of that name; without one, the one-frame animation of the image of that
// name, made on first request and kept under the image's own name.
Animation* GetAnimation(ResourceManager& manager, std::string_view name);
Animation* GetTextureAnimation(ResourceManager& manager, std::string_view name);
// The program of a shader pair, built on first request from the loaded sources (a source
// that is not loaded counts as empty) and kept under vertex name + fragment name. An empty
// name or "0" asks for no program: null.
Shader* GetShaderProgram(ResourceManager& manager, const std::string& fragmentName,
                         const std::string& vertexName);
// After a lost device: every texture is decoded and uploaded again under its own GL name,
// every program built again from its sources.
void ReloadTextures(ResourceManager& manager);

Texture* GetTexture(std::string_view name);
TileSet* GetTileSet(std::string_view name);
// The sizes of the loaded tile set of that name, as tile layers take them; false when none
// is loaded under it.
bool LookUpTileSetMetrics(const std::string& name, TileSetMetrics& metrics);
Animation* GetAnimation(std::string_view name);
Animation* GetTextureAnimation(std::string_view name);
Shader* GetShaderProgram(const std::string& fragmentName, const std::string& vertexName);

} // namespace RenderResources

} // namespace Tamrik
