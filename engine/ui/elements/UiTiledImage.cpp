/*
 * Paints a named object of a chosen skin across the element's rectangle. Serialize resolves the
 * skin's name to a pointer at load time, while the tile is looked up by name in each Draw, so a
 * changed tile name shows at the next draw.
 */
#include "engine/ui/elements/UiTiledImage.h"

#include "engine/ui/UiSkin.h"
#include "engine/ui/elements/ElementSupport.h"

namespace Tamrik
{

using namespace UiElementSupport;

void UiTiledImage::Serialize(SerializerBase* serializer)
{
    if (!IsReader(serializer))
    {
        return;
    }
    ReadCommonAttributes(serializer);
    std::string skin;
    ReadString(serializer, "skin", skin);
    skin_ = UiFactory::GetInstance().GetSkin(skin);
    ReadString(serializer, "tile-name", tileName_);
}

void UiTiledImage::Draw()
{
    const int x = GetAbsoluteLeft();
    const int y = GetAbsoluteTop();
    if (BeginDraw(1.0f, 1.0f, 1.0f, GetOpacity()) == nullptr)
    {
        return;
    }
    // Stays in scope until Draw returns, so it covers the nine-slice call below.
    ScopedSkin scoped(skin_);
    // Without a skin, or without that tile in it, nothing is painted.
    const SkinObject* object = skin_ != nullptr ? skin_->FindObject(tileName_) : nullptr;
    if (object != nullptr)
    {
        DrawSkinNineSlice(object, y, x, GetWidth(), GetHeight());
    }
}

UiElement* UiTiledImage::Clone() const
{
    UiTiledImage* clone = CreateElement<UiTiledImage>(kTypeName, true);
    CopyTo(clone);
    // The clone shares the skin pointer; this class does not delete it.
    clone->skin_ = skin_;
    clone->tileName_ = tileName_;
    return clone;
}

} // namespace Tamrik
