/*
 * Holds the state common to everything drawn in depth order, with default accessors that
 * subclasses override when the value lives elsewhere. Setters change only the fields, so an entry
 * already filed keeps its place.
 */
#include "engine/world/render/Renderable.h"

#include "engine/world/render/Graphics.h"

namespace Tamrik
{

Renderable::Renderable()
    : tint_{1.0f, 1.0f, 1.0f}, depth_(0.0f), worldSpace_(true), visible_(true), order_(0), filedIn_(nullptr)
{
}

Renderable::~Renderable()
{
    // Without this the set would keep pointing at a destroyed object.
    if (filedIn_ != nullptr)
    {
        Graphics::Unfile(this);
    }
}

void Renderable::Update(float) {}

void Renderable::SetDepth(float depth)
{
    depth_ = depth;
}

void Renderable::SetVisible(bool visible)
{
    visible_ = visible;
}

void Renderable::SetOrder(int order)
{
    order_ = order;
}

void Renderable::SetColor(float r, float g, float b)
{
    tint_[0] = r;
    tint_[1] = g;
    tint_[2] = b;
}

float Renderable::GetDepth()
{
    return depth_;
}

bool Renderable::IsVisible()
{
    return visible_;
}

bool Renderable::IsWorldSpace()
{
    return worldSpace_;
}

int Renderable::GetOrder()
{
    return order_;
}

} // namespace Tamrik
