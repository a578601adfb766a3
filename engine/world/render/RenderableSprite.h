#pragma once

#include "engine/world/render/Renderable.h"

namespace Tamrik
{

class Sprite;

// Draws a Sprite's current frame through its object's Transform. Visibility, depth and
// order come from the sprite.
class RenderableSprite : public Renderable
{
public:
    explicit RenderableSprite(Sprite* sprite);

    void Draw() override;
    void Update(float dt) override;
    float GetDepth() override;
    bool IsVisible() override;
    // The GL name of the sprite's texture, so sprites of equal depth group by texture.
    int GetOrder() override;

    Sprite* GetSprite() const { return sprite_; }

private:
    Sprite* sprite_;
};

} // namespace Tamrik
