/*
 * Draws a framed container and loads what it holds. Serialize reads the window's own fields, then
 * the nested elements, then the handlers; Draw paints the frame and leaves the nested elements to
 * other code.
 */
#include "engine/ui/elements/UiWindow.h"

#include "engine/ui/UiEventArgs.h"
#include "engine/ui/UiSkin.h"
#include "engine/ui/elements/ElementSupport.h"

namespace Tamrik
{

using namespace UiElementSupport;

TAMRIK_DEFINE_BINDING_TABLE(UiWindow)

void UiWindow::RegisterBindings(ClassBindings& table)
{
    table.Bind<UiWindow>(UiEventName::Event, &UiWindow::OnUiEvent);
}

void UiWindow::Serialize(SerializerBase* serializer)
{
    if (!IsReader(serializer))
    {
        return;
    }
    ReadCommonAttributes(serializer);
    ReadElements(serializer);
    ReadHandlers(serializer);
}

void UiWindow::Draw()
{
    if (BeginDraw(1.0f, 1.0f, 1.0f, 1.0f) == nullptr)
    {
        return;
    }
    // The object is looked up on every draw, so the frame follows the current skin. Top is passed
    // before left.
    DrawSkinNineSlice(FindCurrentObject("UiWindow"), GetAbsoluteTop(), GetAbsoluteLeft(), GetWidth(),
                      GetHeight());
}

UiElement* UiWindow::Clone() const
{
    UiWindow* clone = CreateElement<UiWindow>(kTypeName, false);
    CopyTo(clone);
    return clone;
}

} // namespace Tamrik
