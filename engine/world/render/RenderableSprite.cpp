/*
 * Presents a Sprite to the drawing sets: depth, visibility, order and animation progress are all
 * read from or passed to the sprite. Draw combines the owner's transform with the sprite's offset,
 * and draws nothing when the owner, its Transform or the animation is absent.
 */
#include "engine/world/render/RenderableSprite.h"

#include "engine/core/GameObject.h"
#include "engine/world/base/Transform.h"
#include "engine/world/render/Graphics.h"
#include "engine/world/render/Sprite.h"

namespace Tamrik
{

RenderableSprite::RenderableSprite(Sprite* sprite) : sprite_(sprite) {}

void RenderableSprite::Update(float dt)
{
    sprite_->AdvanceAnimation(dt);
}

float RenderableSprite::GetDepth()
{
    return sprite_->GetTotalDepth();
}

bool RenderableSprite::IsVisible()
{
    return sprite_->Visible;
}

int RenderableSprite::GetOrder()
{
    // Refreshed from the texture on every query, so a value given to SetOrder does not last.
    order_ = static_cast<int>(sprite_->GetTextureId());
    return order_;
}

void RenderableSprite::Draw()
{
    Graphics* graphics = Graphics::GetInstance();
    GameObject* owner = sprite_->GetParent();
    if (graphics == nullptr || owner == nullptr || !sprite_->Visible || sprite_->GetAnimation() == nullptr)
    {
        return;
    }
    Transform* transform = owner->GetComponent<Transform>(Transform::kTypeId);
    if (transform == nullptr)
    {
        return;
    }
    // The sprite's offset moves the picture in world units, whatever the object's rotation and scale.
    Matrix3 offset;
    offset.m[0][2] = sprite_->Offset.x;
    offset.m[1][2] = sprite_->Offset.y;
    // The offset is the left factor, so it applies after the transform: a point the transform puts
    // at (10, 5) lands at (12, 4) with offset (2, -1).
    const Matrix3 world = Matrix3::Multiply(offset, transform->GetTransformMatrix());
    graphics->SetDrawColor(tint_[0], tint_[1], tint_[2], 1.0f);
    graphics->DrawSpriteFrame(sprite_->GetFrame(), world, sprite_->GetAnimation());
}

} // namespace Tamrik
