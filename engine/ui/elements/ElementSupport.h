#pragma once

#include "engine/ui/UiFactory.h"

#include <string>

namespace Tamrik
{

class Font;
class Graphics;
class IUiUpdatable;
class SerializerBase;
class Skin;
struct SkinObject;

// Small pieces shared by the element kinds: field reading, the drawing set-up, the
// factory's current skin and font, and the few calls into the UI system.
namespace UiElementSupport
{

// Field readers in the scene-file style: the value changes only when the child element
// is there; each answers whether it was.
bool ReadString(SerializerBase* serializer, const char* name, std::string& value);
bool ReadInt(SerializerBase* serializer, const char* name, int& value);
bool ReadFloat(SerializerBase* serializer, const char* name, float& value);
bool ReadBool(SerializerBase* serializer, const char* name, bool& value);
// True for a serializer that reads (elements never write themselves).
bool IsReader(SerializerBase* serializer);

// Releases the shader program and sets the drawing colour; null (and nothing done)
// without a graphics system.
Graphics* BeginDraw(float r, float g, float b, float a);

Font* CurrentFont();
Skin* CurrentSkin();
// The current skin's object of that type, or null.
const SkinObject* FindCurrentObject(const char* type);
// The width and height of an object's centre tile; 0 for no object.
int CentreWidth(const SkinObject* object);
int CentreHeight(const SkinObject* object);

// Makes a skin current for as long as it lives, then restores the one before.
class ScopedSkin
{
public:
    explicit ScopedSkin(Skin* skin);
    ~ScopedSkin();
    ScopedSkin(const ScopedSkin&) = delete;
    ScopedSkin& operator=(const ScopedSkin&) = delete;

private:
    Skin* previous_;
};

// The UI system's sound of that index (0 click, 1 hover), played through the sound
// system; nothing without either.
void PlayUiSound(int index);

// Joins or leaves the UI system's per-frame updates (nothing without a UI system).
void AddUpdatable(IUiUpdatable* updatable);
void RemoveUpdatable(IUiUpdatable* updatable);

// Mouse capture of the UI system.
bool HoldsCapture(const UiElement* element);
void SetCapture(UiElement* element);
// Drops the capture when this element holds it.
void ReleaseCapture(const UiElement* element);

// Sends an event the way the UI system sends navigation events: only while the UI is
// visible, to the capture holder's OnUiEvent, else to the top scene's DispatchEvent.
void SendThroughUi(int code, UiEventArgs* args);
// After a release outside a pressed control: a mouse move at the release point (content
// coordinates) goes to the top scene, when the UI is visible, the mouse visible and input
// enabled, so hover states catch up.
void RedispatchMouseMove(int x, int y);

// An element of that kind from the element factory (Initialize run when asked); made
// directly when the factory has no builder for the name, so a clone never comes out null.
template <class T> T* CreateElement(const char* type, bool initialize)
{
    UiFactory& factory = UiFactory::GetInstance();
    UiElement* made = factory.Create(type, initialize);
    T* typed = dynamic_cast<T*>(made);
    if (typed == nullptr)
    {
        if (made != nullptr)
        {
            factory.Release(made);
            delete made;
        }
        typed = new T();
        if (initialize)
        {
            typed->Initialize();
        }
    }
    return typed;
}

} // namespace UiElementSupport

} // namespace Tamrik
