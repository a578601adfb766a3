/*
 * Draws the current frame of an animation or, when there is none, a tile of a skin. Setting either
 * source also resizes the element to it, if the source can be measured. Update moves time_ on and
 * wraps it, and Draw turns time_ into a frame. Updates begin with the first activation, which puts
 * the element in the UI updatables; ReleaseTree and the destructor take it out again.
 */
#include "engine/ui/elements/UiImage.h"

#include "engine/core/Vector3.h"
#include "engine/ui/UiSkin.h"
#include "engine/ui/elements/ElementSupport.h"
#include "engine/world/render/Animation.h"
#include "engine/world/render/Graphics.h"
#include "engine/world/render/RenderResources.h"
#include "engine/world/render/TileSet.h"

#include <cmath>

namespace Tamrik
{

using namespace UiElementSupport;

UiImage::~UiImage()
{
    // Covers an element destroyed without ReleaseTree, which would otherwise stay registered for
    // updates.
    RemoveUpdatable(this);
}

void UiImage::Serialize(SerializerBase* serializer)
{
    if (!IsReader(serializer))
    {
        return;
    }
    ReadCommonAttributes(serializer);
    std::string text;
    if (ReadString(serializer, "image", text))
    {
        SetImage(text);
    }
    text.clear();
    if (ReadString(serializer, "align", text))
    {
        alignment_ = ParseAlignment(text);
    }
    text.clear();
    if (ReadString(serializer, "skin", text))
    {
        Skin* skin = UiFactory::GetInstance().GetSkin(text);
        std::string tileName;
        // Both names are needed: a skin without a tile name leaves skin_ and tileName_ unchanged.
        if (ReadString(serializer, "tile-name", tileName))
        {
            SetSkinTile(skin, tileName);
        }
    }
    ReadHandlers(serializer);
}

void UiImage::SetImage(const std::string& name)
{
    SetAnimation(RenderResources::GetAnimation(name));
}

void UiImage::SetAnimation(Animation* animation)
{
    animation_ = animation;
    TakeAnimationSize();
}

void UiImage::TakeAnimationSize()
{
    // With no animation, or one without a tile set, the element keeps its previous size.
    const TileSet* tileSet = animation_ != nullptr ? animation_->GetTileSet() : nullptr;
    if (tileSet != nullptr)
    {
        SetWidth(tileSet->GetFrameWidth());
        SetHeight(tileSet->GetFrameHeight());
    }
}

void UiImage::SetSkinTile(Skin* skin, const std::string& tileName)
{
    skin_ = skin;
    tileName_ = tileName;
    const SkinObject* object = skin != nullptr ? skin->FindObject(tileName) : nullptr;
    if (object != nullptr)
    {
        SetWidth(object->Centre().width);
        SetHeight(object->Centre().height);
    }
}

void UiImage::Draw()
{
    if (BeginDraw(1.0f, 1.0f, 1.0f, GetOpacity()) == nullptr)
    {
        return;
    }
    if (animation_ != nullptr)
    {
        TileSet* tileSet = animation_->GetTileSet();
        if (tileSet == nullptr)
        {
            return;
        }
        int x = GetAbsoluteLeft();
        const int y = GetAbsoluteTop();
        const int w = tileSet->GetFrameWidth();
        // The left coordinate is an anchor: at 100, a frame 64 wide starts at 68 when centred and
        // at 36 when aligned right.
        if (alignment_ == UiAlign::Center)
        {
            x -= w / 2;
        }
        else if (alignment_ == UiAlign::Right)
        {
            x -= w;
        }
        Graphics::DrawTileFrame(tileSet, animation_->GetFrame(time_),
                                Vector3(static_cast<float>(x), static_cast<float>(y)), mirrored_);
    }
    else if (skin_ != nullptr)
    {
        ScopedSkin scoped(skin_);
        // Looked up by name on each draw; a name the skin lacks draws nothing.
        const SkinObject* object = skin_->FindObject(tileName_);
        if (object != nullptr)
        {
            DrawSkinTile(object, GetAbsoluteTop(), GetAbsoluteLeft());
        }
    }
}

void UiImage::Update(float dt)
{
    if (animation_ == nullptr)
    {
        return;
    }
    time_ += dt;
    const float length = animation_->GetLength();
    // The negated test also catches a length that is not a number.
    if (!(length > 0.0f) || !std::isfinite(time_))
    {
        time_ = 0.0f; // no length to wrap at: stay on the first frame
        return;
    }
    if (time_ > length)
    {
        // Subtracting the length until the time no longer exceeds it, in one step.
        time_ = std::fmod(time_, length);
        // An exact multiple ends on the length, not on 0: with length 2, time 5 becomes 1 but time
        // 4 becomes 2.
        if (time_ == 0.0f)
        {
            time_ = length;
        }
    }
}

UiElement* UiImage::Clone() const
{
    UiImage* clone = CreateElement<UiImage>(kTypeName, false);
    CopyTo(clone);
    clone->alignment_ = alignment_;
    clone->mirrored_ = mirrored_;
    clone->animation_ = animation_;
    // Follows CopyTo, so the frame size wins over a size copied from this element.
    clone->TakeAnimationSize();
    // A clone is a new element on screen: it joins the updates at its own first activation.
    clone->registerPending_ = true;
    clone->skin_ = skin_;
    clone->tileName_ = tileName_;
    return clone;
}

void UiImage::SetActive(bool active)
{
    // The flag lets the element join once only. Deactivating does not take it out, so its time
    // runs on while inactive, and activation after ReleaseTree does not add it again.
    if (active && registerPending_)
    {
        registerPending_ = false;
        AddUpdatable(this);
    }
}

void UiImage::ReleaseTree()
{
    // Leaves the updates first, so none can arrive once the children and handlers are released.
    RemoveUpdatable(this);
    UiElement::ReleaseTree();
}

} // namespace Tamrik
