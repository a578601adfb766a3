/*
 * Turns a trigger event into a notice over the paused game. Both bound events end in Show, which
 * sends the pause event, has the UI factory build the template scene, fills in the texts, resizes
 * the window and pushes the scene. The strings come from the object's properties or from the
 * serializer, under the same keys. Show keeps no handle to the scene, so closing it and resuming
 * the game happen elsewhere.
 */
#include "game/actors/objects/PopupComponent.h"

#include "engine/core/EngineCore.h"
#include "engine/core/EventTable.h"
#include "engine/core/SerializerBase.h"
#include "engine/core/Window.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiScene.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/elements/UiTextArea.h"
#include "game/actors/GameComponentSupport.h"
#include "game/flow/GameEvents.h"

using namespace Tamrik;

namespace Morv
{

TAMRIK_DEFINE_BINDINGS(PopupComponent)

void PopupComponent::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<PopupComponent>(table);
    table.Bind<PopupComponent>(Events::kOnPopupTrigger, &PopupComponent::OnPopupTrigger);
    table.Bind<PopupComponent>(Events::kOnTriggerTriggered, &PopupComponent::OnTriggerTriggered);
}

PopupComponent::~PopupComponent() = default;

void PopupComponent::Initialize(EngineCore* core)
{
    core_ = core;
    // windowElement is neither read here nor serialized, so it keeps its default unless code sets
    // it.
    const ComponentProperties properties(*this);
    properties.Read(kTextKey, text);
    properties.Read(kTextElementKey, textElement);
    properties.Read(kTitleKey, title);
    properties.Read(kTitleElementKey, titleElement);
    properties.Read(kTemplateKey, templateName);
}

void PopupComponent::Serialize(SerializerBase* serializer)
{
    SerializeField(serializer, kTemplateKey, templateName);
    SerializeField(serializer, kTitleKey, title);
    SerializeField(serializer, kTextKey, text);
    SerializeField(serializer, kTitleElementKey, titleElement);
    SerializeField(serializer, kTextElementKey, textElement);
}

IComponent* PopupComponent::Clone() const
{
    return new PopupComponent(*this);
}

bool PopupComponent::Show()
{
    // Leaves before the pause is sent, so there is nothing to undo on this path.
    if (templateName.empty() || core_ == nullptr)
    {
        return false;
    }
    core_->GetEvents().SendWithArgs(Events::kOnPause, ReusedArgs{Variant(true)});

    UiFactory& factory = UiFactory::GetInstance();
    UiScene* scene = factory.CreateScene(templateName);
    UiSystem* ui = UiSystem::GetInstance();
    // The window is required because its height and top are set below. A missing title or text
    // element is merely skipped.
    UiElement* window = scene != nullptr ? scene->FindByName(windowElement) : nullptr;
    if (window == nullptr || ui == nullptr)
    {
        // Nothing will be shown to close, so the world must not stay paused.
        factory.DestroyScene(scene);
        core_->GetEvents().SendWithArgs(Events::kOnPause, ReusedArgs{Variant(false)});
        return false;
    }

    // Sums what the texts add to the window: a window of 100 with a title of 20 and text wrapped
    // to 60 grows to 180.
    int extraHeight = 0;
    if (!title.empty() && !titleElement.empty())
    {
        if (UiElement* element = scene->FindByName(titleElement))
        {
            element->SetText(title);
            extraHeight += element->GetHeight();
        }
    }
    if (!text.empty() && !textElement.empty())
    {
        if (UiElement* element = scene->FindByName(textElement))
        {
            element->SetText(text);
            // Another kind of element still gets its text but adds no height.
            if (UiTextArea* area = dynamic_cast<UiTextArea*>(element))
            {
                // Measured in the scene's own font, which it makes current only when drawn.
                Font* previous = factory.GetCurrentFont();
                if (scene->GetFont() != nullptr)
                {
                    factory.SetCurrentFont(scene->GetFont());
                }
                extraHeight += area->GetWrappedHeight();
                factory.SetCurrentFont(previous);
            }
        }
    }

    const int height = window->GetHeight() + extraHeight;
    window->SetHeight(height);
    ui->RequestPushElement(scene);
    const Window* screen = Window::GetInstance();
    const int contentHeight = screen != nullptr ? screen->GetContentHeight() : Window::kDefaultContentHeight;
    // A content height of 480 and a window of 180 give a top of 150.
    window->SetTop((contentHeight - height) / 2);
    return true;
}

} // namespace Morv
