#pragma once

#include "engine/ui/UiFactory.h"

#include <string>

namespace Tamrik
{

class Font;
class Skin;

// The root element a ".scn" file becomes: a whole screen of UI with its skin, font,
// elements and handlers. Its rectangle starts at (0, 0) and spans the largest int, so
// every point with non-negative coordinates is inside it.
class UiScene : public UiBaseProvider<UiScene, UiElement>
{
public:
    // Binds "OnUiEvent" only to record its signature: calls by name on elements look in
    // the (empty) "UiElement" table and fan out.
    static ClassBindings& Bindings();
    static void RegisterBindings(ClassBindings& table);

    static constexpr const char* kTypeName = "UiScene";

    UiScene();
    // Finds the file by leaf name under res and reads it; a missing or broken file gives
    // an empty scene. The file name is stored either way.
    explicit UiScene(const std::string& file);
    // The same from a known path.
    UiScene(const std::string& file, const std::string& path);
    ~UiScene() override;

    // Common fields, "skin" (GetSkin), "font" (GetFont; the skin's name when absent),
    // "bg-sound", "elements", "handlers". Readers only.
    void Serialize(SerializerBase* serializer) override;
    // Makes its skin and font current, fills the window with the inherited "bg-color",
    // then renders its children. Does not look at its own visible flag.
    void Draw() override;
    // "OnUiMouseDown" (0), "OnUiMouseUp" (1), "OnUiKeyDown" (6) with (this, args); false.
    bool OnUiEvent(int code, UiEventArgs* args) override;
    UiElement* Clone() const override;

    Skin* GetSkin() const { return skin_; }
    void SetSkin(Skin* skin) { skin_ = skin; }
    Font* GetFont() const { return font_; }
    void SetFont(Font* font) { font_ = font; }
    const std::string& GetFile() const { return file_; }
    void SetFile(const std::string& file) { file_ = file; }
    const std::string& GetBgSound() const { return bgSound_; }
    // Whether the scene was read from a file that loaded (found and well-formed XML).
    bool IsLoaded() const { return loaded_; }

private:
    bool ReadPath(const std::string& path);

    Skin* skin_ = nullptr;
    Font* font_ = nullptr;
    std::string file_;
    std::string bgSound_;
    bool loaded_ = false;
};

} // namespace Tamrik
