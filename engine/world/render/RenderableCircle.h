/*
 * Keeps the centre and radius of one circle outline for Draw to pass to Graphics; tint, depth and
 * visibility are inherited.
 */
#pragma once

#include "engine/core/Vector3.h"
#include "engine/world/render/Renderable.h"

namespace Tamrik
{

// A circle outline (debug drawing).
class RenderableCircle : public Renderable
{
public:
    RenderableCircle(const Vector3& centre, float radius);

    void Draw() override;

    const Vector3& GetCentre() const { return centre_; }
    float GetRadius() const { return radius_; }

private:
    Vector3 centre_;
    float radius_;
};

} // namespace Tamrik
