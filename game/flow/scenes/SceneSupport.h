#pragma once

#include <string>

namespace Tamrik
{
class EngineCore;
class EventTable;
class UiElement;
} // namespace Tamrik

namespace Morv
{

// The core the UI runs in, or the process's core when the UI system has none; null.
Tamrik::EngineCore* SceneCore();
// The main event table of that core; null without a core.
Tamrik::EventTable* SceneEvents();

// The descendant (or root itself) of that name; null when root is null or nothing matches.
Tamrik::UiElement* FindElement(Tamrik::UiElement* root, const std::string& name);
// Sets the text of the named element when it exists.
void SetElementText(Tamrik::UiElement* root, const std::string& name, const std::string& text);
// Sets the visibility of the named element when it exists.
void SetElementVisible(Tamrik::UiElement* root, const std::string& name, bool visible);

// The window's content size, or 256 by 224 without a window.
int ContentWidth();
int ContentHeight();

} // namespace Morv
