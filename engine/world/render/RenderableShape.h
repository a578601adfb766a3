#pragma once

#include "engine/core/Vector3.h"
#include "engine/world/render/Renderable.h"

#include <vector>

namespace Tamrik
{

// A set of polylines (debug lines, quads and boxes).
class RenderableShape : public Renderable
{
public:
    typedef std::vector<Vector3> Polyline;

    explicit RenderableShape(bool worldSpace);

    void Draw() override;

    // [a, b]
    void AddLine(const Vector3& a, const Vector3& b);
    // [a, b, c, d, a]
    void AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d);
    // The closed axis-aligned rectangle of two opposite corners.
    void AddRect(const Vector3& a, const Vector3& b);

    const std::vector<Polyline>& GetPolylines() const { return polylines_; }

private:
    std::vector<Polyline> polylines_;
};

} // namespace Tamrik
