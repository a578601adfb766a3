/*
 * Makes UI elements by type name, keeps one template scene per file and hands out clones of it,
 * and caches fonts and skins by name. Elements from Create go into created_ and clones from
 * CreateScene into scenes_; both are raw pointers, so an element deleted elsewhere has to be taken
 * out through Forget. Templates, fonts and skins are held by unique_ptr. DestroyScene ends one
 * scene together with its tree, while Clear empties every store except the builders.
 */
#include "engine/ui/UiFactory.h"

#include "engine/ui/UiScene.h"
#include "engine/ui/UiSkin.h"
#include "engine/world/render/Font.h"

namespace Tamrik
{

namespace
{

UiFactory* g_factory = nullptr;

} // namespace

UiFactory::UiFactory()
{
    g_factory = this;
}

void UiFactory::Forget(UiElement* element)
{
    if (g_factory == nullptr)
    {
        return;
    }
    g_factory->created_.erase(element);
    g_factory->scenes_.erase(element);
    if (g_factory->lastScene_ == element)
    {
        g_factory->lastScene_ = nullptr;
    }
}

UiFactory& UiFactory::GetInstance()
{
    // The handler factory is made first so that it is destroyed last: the elements
    // deleted at exit may still list handlers.
    UiEventHandlerFactory::GetInstance();
    static UiFactory instance;
    return instance;
}

UiFactory::~UiFactory()
{
    // With the builders gone first, Create returns null for every type while Clear is deleting.
    builders_.clear();
    Clear();
    g_factory = nullptr;
}

bool UiFactory::RegisterBuilder(UiElementBuilder* builder)
{
    if (builder == nullptr)
    {
        return false;
    }
    // Copied because the name lives inside the builder, which is deleted when the name is already
    // taken.
    const std::string name = builder->GetName();
    return RegisterUiBuilder(name, builders_, builder);
}

UiElement* UiFactory::Create(const std::string& type, bool initialize)
{
    auto it = builders_.find(type);
    if (it == builders_.end())
    {
        return nullptr;
    }
    UiElement* element = it->second->Create();
    if (element == nullptr)
    {
        return nullptr;
    }
    // Recorded before Initialize runs, so the factory already owns the element whatever Initialize
    // does.
    created_.insert(element);
    if (initialize)
    {
        element->Initialize();
    }
    return element;
}

Skin* UiFactory::GetSkin()
{
    return currentSkin_;
}

// Also selects: the skin asked for becomes the one GetSkin() returns, even when it was cached
// already.
Skin* UiFactory::GetSkin(const std::string& name)
{
    auto it = skins_.find(name);
    if (it == skins_.end())
    {
        it = skins_.emplace(name, std::unique_ptr<Skin>(new Skin(name))).first;
    }
    currentSkin_ = it->second.get();
    return currentSkin_;
}

Font* UiFactory::GetFont(const std::string& name)
{
    auto it = fonts_.find(name);
    if (it == fonts_.end())
    {
        it = fonts_.emplace(name, std::unique_ptr<Font>(new Font(name))).first;
    }
    currentFont_ = it->second.get();
    return currentFont_;
}

// The path counts only for a new name. If "main" is cached, calling this with "main" and another
// path reads nothing and just makes the cached skin current.
Skin* UiFactory::LoadSkinFromPath(const std::string& name, const std::string& path)
{
    auto it = skins_.find(name);
    if (it == skins_.end())
    {
        Skin* skin = new Skin();
        skin->ReadPath(path);
        it = skins_.emplace(name, std::unique_ptr<Skin>(skin)).first;
    }
    currentSkin_ = it->second.get();
    return currentSkin_;
}

Font* UiFactory::LoadFontFromPath(const std::string& name, const std::string& path)
{
    auto it = fonts_.find(name);
    if (it == fonts_.end())
    {
        Font* font = new Font();
        font->ReadPath(path);
        it = fonts_.emplace(name, std::unique_ptr<Font>(font)).first;
    }
    currentFont_ = it->second.get();
    return currentFont_;
}

UiScene* UiFactory::LoadScene(const std::string& file)
{
    if (UiScene* stored = FindTemplate(file))
    {
        return stored;
    }
    UiScene* scene = new UiScene(file);
    templates_[file].reset(scene);
    return scene;
}

// Shares its key with LoadScene: after loading "menu" from a path, CreateScene("menu") clones that
// template.
UiScene* UiFactory::LoadSceneFromPath(const std::string& file, const std::string& path)
{
    if (UiScene* stored = FindTemplate(file))
    {
        return stored;
    }
    UiScene* scene = new UiScene(file, path);
    templates_[file].reset(scene);
    return scene;
}

UiScene* UiFactory::FindTemplate(const std::string& file) const
{
    auto it = templates_.find(file);
    return it == templates_.end() ? nullptr : it->second.get();
}

std::vector<std::string> UiFactory::GetTemplateNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : templates_)
    {
        names.push_back(entry.first);
    }
    return names;
}

UiScene* UiFactory::CreateScene(const std::string& file)
{
    UiScene* source = LoadScene(file);
    UiScene* clone = dynamic_cast<UiScene*>(source->Clone());
    if (clone == nullptr)
    {
        return nullptr;
    }
    lastScene_ = clone;
    scenes_.insert(clone);
    return clone;
}

void UiFactory::DestroyScene(UiElement* scene)
{
    if (scene == nullptr)
    {
        return;
    }
    // Templates stay with the factory whatever was pushed.
    for (const auto& entry : templates_)
    {
        if (entry.second.get() == scene)
        {
            return;
        }
    }
    // An element pushed from the created set is forgotten there too, so exit does not
    // delete it a second time.
    scenes_.erase(scene);
    created_.erase(scene);
    if (lastScene_ == scene)
    {
        // Does not fall back to an earlier scene: after creating A then B, destroying B leaves
        // null, while destroying A keeps B.
        lastScene_ = nullptr;
    }
    // Must precede the delete, since the element destructor leaves children and handlers alone.
    scene->ReleaseTree();
    delete scene;
}

void UiFactory::Clear()
{
    // The order of the exit: clones (not released: their children are in the created
    // set), templates, the created elements, fonts, skins.
    std::set<UiElement*> scenes;
    // Swapped into a local so that a Forget during the deletes changes the emptied member, not the
    // set being iterated.
    scenes.swap(scenes_);
    for (UiElement* scene : scenes)
    {
        created_.erase(scene);
        delete scene;
    }
    lastScene_ = nullptr;
    std::map<std::string, std::unique_ptr<UiScene>> templates;
    templates.swap(templates_);
    for (auto& entry : templates)
    {
        // A template is deleted by its unique_ptr, so it must not stay in created_ for the loop
        // below to delete again.
        created_.erase(entry.second.get());
    }
    templates.clear();
    while (!created_.empty())
    {
        UiElement* element = *created_.begin();
        created_.erase(created_.begin());
        delete element;
    }
    currentFont_ = nullptr;
    fonts_.clear();
    currentSkin_ = nullptr;
    skins_.clear();
}

} // namespace Tamrik
