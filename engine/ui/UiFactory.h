#pragma once

#include "engine/ui/UiElement.h"
#include "engine/ui/UiEventHandlerFactory.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tamrik
{

class Font;
class Skin;
class UiScene;

// Makes one element kind.
class UiElementBuilder
{
public:
    explicit UiElementBuilder(std::string name) : name_(std::move(name)) {}
    virtual ~UiElementBuilder() = default;
    const std::string& GetName() const { return name_; }
    virtual UiElement* Create() = 0;

private:
    std::string name_;
};

template <class T> class UiElementBuilderInstance : public UiElementBuilder
{
public:
    explicit UiElementBuilderInstance(std::string name) : UiElementBuilder(std::move(name)) {}
    UiElement* Create() override { return new T(); }
};

// The base every element class T derives through: class UiLabel : public
// UiBaseProvider<UiLabel, UiElement>. T supplies Draw, OnUiEvent, Clone and Serialize.
template <class T, class Base> class UiBaseProvider : public Base
{
public:
    ~UiBaseProvider() override = default;
};

// Makes elements by type name and owns everything the UI loads from files: scene
// templates and the clones made from them, skins and fonts, with the current skin and
// font that elements draw with. One instance, made on first use, destroyed at exit.
class UiFactory
{
public:
    static UiFactory& GetInstance();
    ~UiFactory();

    // First registration of a name wins.
    bool RegisterBuilder(UiElementBuilder* builder);
    template <class T> bool Register(const std::string& name)
    {
        return RegisterBuilder(new UiElementBuilderInstance<T>(name));
    }
    bool HasBuilder(const std::string& name) const { return builders_.count(name) != 0; }

    // A new element of that kind (Initialize run when initialize is set), remembered in
    // the created set; null when the name has no builder.
    UiElement* Create(const std::string& type, bool initialize);
    // Forgets an element (its parent releases and deletes it).
    void Release(UiElement* element) { created_.erase(element); }
    // Every element forgets itself when it is deleted, however that happens, so nothing
    // is deleted twice at exit. Does nothing once the factory is gone.
    static void Forget(UiElement* element);
    bool IsCreated(const UiElement* element) const
    {
        return created_.count(const_cast<UiElement*>(element)) != 0;
    }
    size_t GetCreatedCount() const { return created_.size(); }

    // The current skin (no argument), or the skin of that file name, loaded once and
    // cached (a missing file gives an empty skin); the named one becomes current.
    Skin* GetSkin();
    Skin* GetSkin(const std::string& name);
    // The font of that file name, loaded once and cached (a missing file gives a font
    // without glyphs or texture); it becomes current.
    Font* GetFont(const std::string& name);
    Skin* GetCurrentSkin() const { return currentSkin_; }
    Font* GetCurrentFont() const { return currentFont_; }
    // Scenes draw with their own skin and font, images with theirs for the time of a draw.
    void SetCurrentSkin(Skin* skin) { currentSkin_ = skin; }
    void SetCurrentFont(Font* font) { currentFont_ = font; }

    // Loads the template of that file name (found by leaf name under res) unless one is
    // stored under the name already; answers the stored template.
    UiScene* LoadScene(const std::string& file);
    // The same from a known path (the resource manager's walk hands the path over).
    UiScene* LoadSceneFromPath(const std::string& file, const std::string& path);
    Skin* LoadSkinFromPath(const std::string& name, const std::string& path);
    Font* LoadFontFromPath(const std::string& name, const std::string& path);
    // Null when no template of that name is stored.
    UiScene* FindTemplate(const std::string& file) const;
    // The names of the templates loaded, in order.
    std::vector<std::string> GetTemplateNames() const;

    // A fresh clone of the template (loaded when missing); remembered in the scenes set.
    UiScene* CreateScene(const std::string& file);
    // ReleaseTree, delete, forget. A scene this factory did not make is left alone.
    void DestroyScene(UiElement* scene);
    bool IsScene(const UiElement* scene) const { return scenes_.count(const_cast<UiElement*>(scene)) != 0; }
    size_t GetSceneCount() const { return scenes_.size(); }
    UiElement* GetLastScene() const { return lastScene_; }

    // Deletes the clones, templates, created elements, fonts and skins (in the order of
    // the exit) and forgets the current skin and font; builders stay. For tests and for
    // a second load of res in one process.
    void Clear();

private:
    UiFactory();
    UiFactory(const UiFactory&) = delete;
    UiFactory& operator=(const UiFactory&) = delete;

    std::map<std::string, std::unique_ptr<UiElementBuilder>> builders_;
    std::set<UiElement*> created_;
    std::map<std::string, std::unique_ptr<Skin>> skins_;
    Skin* currentSkin_ = nullptr;
    std::map<std::string, std::unique_ptr<Font>> fonts_;
    Font* currentFont_ = nullptr;
    std::map<std::string, std::unique_ptr<UiScene>> templates_;
    std::set<UiElement*> scenes_;
    UiElement* lastScene_ = nullptr;
};

} // namespace Tamrik
