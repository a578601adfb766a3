#pragma once

#include "engine/ui/UiFactory.h"

namespace Tamrik
{

class Font;

// Paragraphs with up to four levels of bullets and hanging indents. In the text,
// paragraphs are split at newlines; a backslash followed by one to four '*' is a bullet
// marker and always starts a paragraph of its own. Takes no part in UI events.
class UiBulletText : public UiBaseProvider<UiBulletText, UiElement>
{
public:
    static constexpr const char* kTypeName = "UiBulletText";

    // Common fields, "color" (again).
    void Serialize(SerializerBase* serializer) override;
    void Draw() override { Layout(); }
    bool OnUiEvent(int, UiEventArgs*) override { return false; }
    UiElement* Clone() const override;

    // Draws the text and answers the height it took (lines times the leading); 0 without
    // a font.
    int Layout();

private:
    Font* font_ = nullptr; // the current font while drawing
};

} // namespace Tamrik
