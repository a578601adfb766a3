#pragma once

#include "engine/ui/UiFactory.h"

#include <string>

namespace Tamrik
{

class Skin;

// Fills its rectangle with a nine-slice skin object (frames, panels, bars). Answers UI
// events as the window family does.
class UiTiledImage : public UiBaseProvider<UiTiledImage, UiElement>
{
public:
    static constexpr const char* kTypeName = "UiTiledImage";

    // Common fields, "skin" (the skin named "" when absent), "tile-name".
    void Serialize(SerializerBase* serializer) override;
    void Draw() override;
    bool OnUiEvent(int code, UiEventArgs* args) override { return SendWindowFamilyEvent(code, args); }
    UiElement* Clone() const override;

    Skin* GetSkin() const { return skin_; }
    void SetSkin(Skin* skin) { skin_ = skin; }
    const std::string& GetTileName() const { return tileName_; }
    void SetTileName(const std::string& name) { tileName_ = name; }

private:
    Skin* skin_ = nullptr;
    std::string tileName_;
};

} // namespace Tamrik
