/*
 * Gives the element classes short calls for reading fields, setting up drawing and reaching the UI
 * system, with the null checks done here. The Graphics and UiSystem instances are looked up anew
 * on each call, and without a UI system the forwarding calls do nothing, so a destructor can use
 * them too. The factory comes as a reference and needs no such check. ScopedSkin is the one piece
 * that holds state between calls.
 */
#include "engine/ui/elements/ElementSupport.h"

#include "engine/core/SerializerBase.h"
#include "engine/ui/IUiUpdatable.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSkin.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/audio/SoundSystem.h"
#include "engine/world/render/Graphics.h"

namespace Tamrik
{

namespace UiElementSupport
{

bool ReadString(SerializerBase* serializer, const char* name, std::string& value)
{
    // Leave is called once after an Enter that succeeded and not after one that failed. The typed
    // readers below keep the same pairing; an unbalanced call would shift where later fields are
    // looked up.
    if (serializer == nullptr || !serializer->Enter(name))
    {
        return false;
    }
    serializer->SerializeString(value);
    serializer->Leave();
    return true;
}

bool ReadInt(SerializerBase* serializer, const char* name, int& value)
{
    if (serializer == nullptr || !serializer->Enter(name))
    {
        return false;
    }
    serializer->SerializeInt(value);
    serializer->Leave();
    return true;
}

bool ReadFloat(SerializerBase* serializer, const char* name, float& value)
{
    if (serializer == nullptr || !serializer->Enter(name))
    {
        return false;
    }
    serializer->SerializeFloat(value);
    serializer->Leave();
    return true;
}

bool ReadBool(SerializerBase* serializer, const char* name, bool& value)
{
    if (serializer == nullptr || !serializer->Enter(name))
    {
        return false;
    }
    SerializeBool(serializer, value);
    serializer->Leave();
    return true;
}

bool IsReader(SerializerBase* serializer)
{
    return serializer != nullptr && serializer->IsReading();
}

Graphics* BeginDraw(float r, float g, float b, float a)
{
    Graphics* graphics = Graphics::GetInstance();
    if (graphics != nullptr)
    {
        graphics->BindProgram(nullptr);
        graphics->SetDrawColor(r, g, b, a);
    }
    return graphics;
}

Font* CurrentFont()
{
    return UiFactory::GetInstance().GetCurrentFont();
}

Skin* CurrentSkin()
{
    return UiFactory::GetInstance().GetCurrentSkin();
}

const SkinObject* FindCurrentObject(const char* type)
{
    Skin* skin = CurrentSkin();
    return skin != nullptr ? skin->FindObject(type) : nullptr;
}

int CentreWidth(const SkinObject* object)
{
    return object != nullptr ? object->Centre().width : 0;
}

int CentreHeight(const SkinObject* object)
{
    return object != nullptr ? object->Centre().height : 0;
}

// The current skin is saved in the initializer list, before the body replaces it. Nested scopes
// must therefore end in reverse order, as locals do, or an outer skin would be restored too early.
ScopedSkin::ScopedSkin(Skin* skin) : previous_(CurrentSkin())
{
    UiFactory::GetInstance().SetCurrentSkin(skin);
}

ScopedSkin::~ScopedSkin()
{
    UiFactory::GetInstance().SetCurrentSkin(previous_);
}

void PlayUiSound(int index)
{
    UiSystem* ui = UiSystem::GetInstance();
    if (ui != nullptr)
    {
        SoundSystem::PlaySound(ui->GetSound(index));
    }
}

void AddUpdatable(IUiUpdatable* updatable)
{
    if (UiSystem* ui = UiSystem::GetInstance())
    {
        ui->AddUpdatable(updatable);
    }
}

void RemoveUpdatable(IUiUpdatable* updatable)
{
    if (UiSystem* ui = UiSystem::GetInstance())
    {
        ui->RemoveUpdatable(updatable);
    }
}

bool HoldsCapture(const UiElement* element)
{
    UiSystem* ui = UiSystem::GetInstance();
    // The element test matters when nothing is captured: a null element would otherwise equal a
    // null capture and count as the holder.
    return ui != nullptr && element != nullptr && ui->GetCapture() == element;
}

void SetCapture(UiElement* element)
{
    if (UiSystem* ui = UiSystem::GetInstance())
    {
        ui->SetCapture(element);
    }
}

void ReleaseCapture(const UiElement* element)
{
    if (HoldsCapture(element))
    {
        // HoldsCapture has just answered true, which it does only with a UI system present, so the
        // instance is used without another check.
        UiSystem::GetInstance()->SetCapture(nullptr);
    }
}

void SendThroughUi(int code, UiEventArgs* args)
{
    if (UiSystem* ui = UiSystem::GetInstance())
    {
        ui->DispatchEvent(code, args);
    }
}

void RedispatchMouseMove(int x, int y)
{
    UiSystem* ui = UiSystem::GetInstance();
    if (ui == nullptr || !ui->IsVisible() || !ui->IsMouseVisible() || !ui->IsInputEnabled())
    {
        return;
    }
    UiElement* top = ui->GetTopScene();
    if (top != nullptr)
    {
        // The arguments live on this stack frame, so a handler must not keep the pointer after the
        // dispatch returns.
        UiEventArgs move = UiEventArgs::Mouse(x, y, 0, false);
        top->DispatchEvent(UiEventCode::MouseMove, &move);
    }
}

} // namespace UiElementSupport

} // namespace Tamrik
