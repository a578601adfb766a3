/*
 * Connects the resource manager to the renderer's media types. RegisterLoaders installs a loader
 * per file extension, each storing its object by kind and leaf name, and a resolve step that links
 * the stored objects to one another by name. Look-ups then search the manager by kind; one-frame
 * animations and shader programs are made on demand and stored there too, so later requests share
 * the same object. The overloads without a manager fetch the current instance and forward to those
 * that take one.
 */
#include "engine/world/render/RenderResources.h"

#include "engine/core/ResourceManager.h"
#include "engine/world/render/Animation.h"
#include "engine/world/render/Shader.h"
#include "engine/world/render/Texture.h"
#include "engine/world/render/TileSet.h"
#include "engine/world/tiles/TileLayer.h"

namespace Tamrik
{

namespace RenderResources
{

// A kind keeps equal names apart: an image and the one-frame animation made from it share a name
// but sit under different kinds. Each kind must be used with a single type, since the look-ups
// name that type themselves.
const char* const kTextureKind = "texture";
const char* const kTileSetKind = "tileset";
const char* const kAnimationKind = "animation";
const char* const kProgramKind = "program";

namespace
{

void LinkResources(ResourceManager& manager)
{
    // Tile sets first (their animated tiles may make texture animations), then every
    // animation, in name order, to its tile set.
    manager.ForEachResource<TileSet>(kTileSetKind,
                                     [&manager](const std::string&, TileSet& tileSet)
                                     {
                                         // The callback uses GetAnimation, not a plain search, so
                                         // a tile naming just an image still gets an animation.
                                         // Any it makes is stored under the animation kind, not
                                         // the tile set kind being walked.
                                         tileSet.Resolve(GetTexture(manager, tileSet.GetTextureName()),
                                                         [&manager](const std::string& name)
                                                         { return GetAnimation(manager, name); });
                                     });
    // GetTileSet only searches, so the animation kind does not grow while it is being walked. A
    // name with no loaded tile set passes null on.
    manager.ForEachResource<Animation>(
        kAnimationKind, [&manager](const std::string&, Animation& animation)
        { animation.SetTileSet(GetTileSet(manager, animation.GetTileSetName())); });
}

} // namespace

void RegisterLoaders(ResourceManager& manager)
{
    // The lambdas run after this function has returned, so the manager must stay at this address
    // for as long as they can be called.
    ResourceManager* target = &manager;
    manager.RegisterLoader(".png", [target](const std::string& path, const std::string& leaf)
                           { target->StoreResource(kTextureKind, leaf, new Texture(path)); });
    manager.RegisterLoader(".ts", [target](const std::string& path, const std::string& leaf)
                           { target->StoreResource(kTileSetKind, leaf, new TileSet(path)); });
    manager.RegisterLoader(".anim",
                           [target](const std::string& path, const std::string& leaf)
                           {
                               Animation* animation = new Animation();
                               animation->Load(path);
                               // Set after Load, so the leaf name is the one that stands and
                               // matches the name it is stored under.
                               animation->SetName(leaf);
                               target->StoreResource(kAnimationKind, leaf, animation);
                           });
    manager.AddResolveStep([target]() { LinkResources(*target); });
}

Texture* GetTexture(const ResourceManager& manager, std::string_view name)
{
    return manager.FindResource<Texture>(kTextureKind, name);
}

TileSet* GetTileSet(const ResourceManager& manager, std::string_view name)
{
    return manager.FindResource<TileSet>(kTileSetKind, name);
}

Animation* GetAnimation(ResourceManager& manager, std::string_view name)
{
    // An animation already stored under the name wins over an image of the same name.
    if (Animation* animation = manager.FindResource<Animation>(kAnimationKind, name))
    {
        return animation;
    }
    return GetTextureAnimation(manager, name);
}

Animation* GetTextureAnimation(ResourceManager& manager, std::string_view name)
{
    // Finds animations loaded from files as well as those made below, so the result is not
    // necessarily a one-frame animation. It also keeps a second request from making another object
    // for the same image.
    if (Animation* animation = manager.FindResource<Animation>(kAnimationKind, name))
    {
        return animation;
    }
    Texture* texture = GetTexture(manager, name);
    if (texture == nullptr)
    {
        return nullptr;
    }
    // Kept under the image's own name and carrying it, so a sprite written out names the image.
    Animation* animation = new Animation(texture);
    animation->SetName(std::string(name));
    manager.StoreResource(kAnimationKind, std::string(name), animation);
    return animation;
}

Shader* GetShaderProgram(ResourceManager& manager, const std::string& fragmentName,
                         const std::string& vertexName)
{
    // No names, or "0", mean no program: nothing to build.
    if (fragmentName.empty() || vertexName.empty() || fragmentName == "0" || vertexName == "0")
    {
        return nullptr;
    }
    // The key puts the vertex name first although the parameters put the fragment first: vertex
    // "quad" with fragment "glow" is kept as "quadglow".
    const std::string key = vertexName + fragmentName;
    if (Shader* program = manager.FindResource<Shader>(kProgramKind, key))
    {
        return program;
    }
    const std::string* vertex = manager.GetVertexSource(vertexName);
    const std::string* fragment = manager.GetFragmentSource(fragmentName);
    Shader* program = new Shader();
    program->SetFiles(fragmentName, vertexName);
    // Build takes the fragment source before the vertex source, the same order as SetFiles.
    program->Build(fragment != nullptr ? *fragment : std::string(),
                   vertex != nullptr ? *vertex : std::string());
    manager.StoreResource(kProgramKind, key, program);
    return program;
}

// Both walks rework the stored objects in place, so pointers to textures and programs handed out
// earlier stay valid.
void ReloadTextures(ResourceManager& manager)
{
    manager.ForEachResource<Texture>(kTextureKind,
                                     [](const std::string&, Texture& texture)
                                     {
                                         // An id of 0 means there is no GL texture to give up, so
                                         // such a texture goes straight to loading.
                                         if (texture.GetId() != 0)
                                         {
                                             texture.Release();
                                         }
                                         texture.Load();
                                     });
    manager.ForEachResource<Shader>(kProgramKind,
                                    [](const std::string&, Shader& program) {
                                        // The sources come from the program itself, so the
                                        // manager's source tables are not consulted again.
                                        program.Build(program.GetFragmentSource(), program.GetVertexSource());
                                    });
}

Texture* GetTexture(std::string_view name)
{
    ResourceManager* manager = ResourceManager::GetInstance();
    return manager != nullptr ? GetTexture(*manager, name) : nullptr;
}

TileSet* GetTileSet(std::string_view name)
{
    ResourceManager* manager = ResourceManager::GetInstance();
    return manager != nullptr ? GetTileSet(*manager, name) : nullptr;
}

// On false, metrics is left untouched. On success the tile count is the tile set's frame count.
bool LookUpTileSetMetrics(const std::string& name, TileSetMetrics& metrics)
{
    const TileSet* tileSet = GetTileSet(name);
    if (!tileSet)
    {
        return false;
    }
    metrics.tileWidth = tileSet->GetTileWidth();
    metrics.tileHeight = tileSet->GetTileHeight();
    metrics.tileCount = tileSet->GetFrameCount();
    return true;
}

// Not a pure query: as in the overload it forwards to, a name known only as an image adds an
// animation to the manager.
Animation* GetAnimation(std::string_view name)
{
    ResourceManager* manager = ResourceManager::GetInstance();
    return manager != nullptr ? GetAnimation(*manager, name) : nullptr;
}

Animation* GetTextureAnimation(std::string_view name)
{
    ResourceManager* manager = ResourceManager::GetInstance();
    return manager != nullptr ? GetTextureAnimation(*manager, name) : nullptr;
}

Shader* GetShaderProgram(const std::string& fragmentName, const std::string& vertexName)
{
    ResourceManager* manager = ResourceManager::GetInstance();
    return manager != nullptr ? GetShaderProgram(*manager, fragmentName, vertexName) : nullptr;
}

} // namespace RenderResources

} // namespace Tamrik
