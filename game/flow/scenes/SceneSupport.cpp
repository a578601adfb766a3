/*
 * Gives scene handlers null-tolerant access to the core, its events, named elements and the window
 * size. SceneEvents builds on SceneCore, and the two setters build on FindElement, so a missing
 * core or element ends in a null or in nothing done.
 */
#include "game/flow/scenes/SceneSupport.h"

#include "engine/core/EngineCore.h"
#include "engine/core/Window.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiSystem.h"

namespace Morv
{

Tamrik::EngineCore* SceneCore()
{
    Tamrik::UiSystem* ui = Tamrik::UiSystem::GetInstance();
    // The UI system's own core is preferred, so handlers send and subscribe on the event table of
    // the core their UI runs in.
    if (ui != nullptr && ui->GetCore() != nullptr)
    {
        return ui->GetCore();
    }
    return Tamrik::EngineCore::GetInstance();
}

Tamrik::EventTable* SceneEvents()
{
    Tamrik::EngineCore* core = SceneCore();
    return core != nullptr ? &core->GetEvents() : nullptr;
}

Tamrik::UiElement* FindElement(Tamrik::UiElement* root, const std::string& name)
{
    return root != nullptr ? root->FindByName(name) : nullptr;
}

void SetElementText(Tamrik::UiElement* root, const std::string& name, const std::string& text)
{
    if (Tamrik::UiElement* element = FindElement(root, name))
    {
        element->SetText(text);
    }
}

void SetElementVisible(Tamrik::UiElement* root, const std::string& name, bool visible)
{
    if (Tamrik::UiElement* element = FindElement(root, name))
    {
        element->SetVisible(visible);
    }
}

int ContentWidth()
{
    Tamrik::Window* window = Tamrik::Window::GetInstance();
    // Read anew on every call, so a caller gets the window's present size.
    return window != nullptr ? window->GetContentWidth() : Tamrik::Window::kDefaultContentWidth;
}

int ContentHeight()
{
    Tamrik::Window* window = Tamrik::Window::GetInstance();
    return window != nullptr ? window->GetContentHeight() : Tamrik::Window::kDefaultContentHeight;
}

} // namespace Morv
