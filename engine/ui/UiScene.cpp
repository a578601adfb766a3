/*
 * Turns scene XML into the root element of a screen, then paints that element, forwards its input
 * events and clones it. Both file constructors go through ReadPath, which gives an XML reader to
 * Serialize, and that fills in skin, font, children and handlers. Draw makes the scene's skin and
 * font current in UiFactory before it renders the children, since elements draw with the current
 * ones. The factory owns both, so the scene keeps plain pointers.
 */
#include "engine/ui/UiScene.h"

#include "engine/core/ResourceManager.h"
#include "engine/core/SerializerBase.h"
#include "engine/core/Vector3.h"
#include "engine/core/Window.h"
#include "engine/core/XmlFile.h"
#include "engine/core/XmlReader.h"
#include "engine/ui/UiEventArgs.h"
#include "engine/world/render/Graphics.h"

#include <climits>

namespace Tamrik
{

TAMRIK_DEFINE_BINDING_TABLE(UiScene)

void UiScene::RegisterBindings(ClassBindings& table)
{
    table.Bind<UiScene>(UiEventName::Event, &UiScene::OnUiEvent);
}

UiScene::UiScene()
{
    width_ = INT_MAX;
    height_ = INT_MAX;
}

UiScene::UiScene(const std::string& file) : UiScene()
{
    ReadPath(file.empty() ? std::string() : FindFile(file));
    file_ = file;
}

UiScene::UiScene(const std::string& file, const std::string& path) : UiScene()
{
    ReadPath(path);
    file_ = file;
}

UiScene::~UiScene() = default;

bool UiScene::ReadPath(const std::string& path)
{
    // A file that is missing or broken reads as empty: the reader then stands nowhere,
    // and the scene still asks for the skin and font named "".
    XmlFile xml(false, path);
    Serialize(xml.CreateReader());
    loaded_ = xml.IsLoaded();
    return loaded_;
}

void UiScene::Serialize(SerializerBase* serializer)
{
    if (serializer == nullptr || !serializer->IsReading())
    {
        return;
    }
    ReadCommonAttributes(serializer);
    UiFactory& factory = UiFactory::GetInstance();
    std::string name;
    SerializeField(serializer, "skin", name);
    // GetSkin also makes the skin current. The string is then reused on purpose: a scene with skin
    // "a.skn" and no "font" goes on to call GetFont("a.skn"), so do not clear it in between.
    skin_ = factory.GetSkin(name);
    // Without "font" the skin's name is the font's.
    SerializeField(serializer, "font", name);
    font_ = factory.GetFont(name);
    SerializeField(serializer, "bg-sound", bgSound_);
    ReadElements(serializer);
    ReadHandlers(serializer);
}

void UiScene::Draw()
{
    UiFactory& factory = UiFactory::GetInstance();
    factory.SetCurrentSkin(skin_);
    factory.SetCurrentFont(font_);
    if (Graphics* graphics = Graphics::GetInstance())
    {
        const UiColor color = GetInheritedColor(UiColorKind::Background);
        graphics->SetDrawColor(color.r, color.g, color.b, color.a);
        int width = graphics->GetDisplayLayout().contentWidth;
        int height = graphics->GetDisplayLayout().contentHeight;
        // The window's size wins over the layout's content size, which only serves when there is
        // no window.
        if (Window* window = Window::GetInstance())
        {
            width = window->IsFullScreen() ? window->GetFullScreenWidth() : window->GetWindowedWidth();
            height = window->IsFullScreen() ? window->GetFullScreenHeight() : window->GetWindowedHeight();
        }
        Graphics::DrawFilledRect(Vector3(0.0f, 0.0f),
                                 Vector3(static_cast<float>(width), static_cast<float>(height)));
    }
    // This copy keeps the child list and its alive flag readable even if a child's Render deletes
    // the scene; the loop then stops at the flag instead of touching freed memory. Slots can be
    // null and are skipped.
    std::shared_ptr<Links> links = links_;
    UiWalkList<UiElement>::Walk walk(links->children);
    for (size_t i = 0; i < links->children.SlotCount() && links->alive; ++i)
    {
        if (UiElement* child = links->children.Slot(i))
        {
            child->Render();
        }
    }
}

bool UiScene::OnUiEvent(int code, UiEventArgs* args)
{
    switch (code)
    {
    case UiEventCode::MouseDown:
        SendEvent(UiEventName::MouseDown, args);
        break;
    case UiEventCode::MouseUp:
        SendEvent(UiEventName::MouseUp, args);
        break;
    case UiEventCode::KeyDown:
        SendEvent(UiEventName::KeyDown, args);
        break;
    default:
        break;
    }
    // The result is false even after a handler was called, so the return value does not tell
    // whether the event was used.
    return false;
}

UiElement* UiScene::Clone() const
{
    UiScene* clone = new UiScene();
    // CopyTo covers the base part, so a new UiScene field has to be copied by hand below. Skin and
    // font are shared with the source. A clone is not read from a file, so its loaded_ stays
    // false.
    CopyTo(clone);
    clone->skin_ = skin_;
    clone->font_ = font_;
    clone->file_ = file_;
    clone->bgSound_ = bgSound_;
    return clone;
}

} // namespace Tamrik
