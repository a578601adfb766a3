#pragma once

#include <string>

namespace Tamrik
{

class SerializerBase;
class UiElement;

// A scene request written in a handler's file ("on-click", "on-key", "on-activate").
struct NavigateAction
{
    enum Kind : int
    {
        Push = 0,
        Pop = 1,
        ReplaceTop = 2,
        Goto = 3,
    };

    // "goto", "push" and "pop" ignoring case; any other word replaces the top.
    static int KindOfWord(const std::string& word);

    // "target-name", "action" and "scene" of the element the serializer stands on, each
    // only when present (readers only).
    void Serialize(SerializerBase* serializer);
    // Hands the request to the UI system; nothing without one. A pop from an element
    // closes the scene that holds it (once, however many of its handlers ask).
    void Execute(const UiElement* from = nullptr) const;

    std::string targetName; // read and copied; nothing uses it
    int action = Goto;
    std::string scene;
};

// Whether text equals word, letters compared without case.
bool EqualsIgnoringCase(const std::string& text, const char* word);

} // namespace Tamrik
