/*
 * Draws debug circles and polylines in their tint at full opacity. The Add methods turn lines,
 * quads and rectangles into point lists, and Draw walks each list without knowing which shape it
 * was.
 */
#include "engine/world/render/Graphics.h"
#include "engine/world/render/RenderableCircle.h"
#include "engine/world/render/RenderableShape.h"

namespace Tamrik
{

RenderableCircle::RenderableCircle(const Vector3& centre, float radius) : centre_(centre), radius_(radius) {}

void RenderableCircle::Draw()
{
    Graphics* graphics = Graphics::GetInstance();
    if (graphics == nullptr)
    {
        return;
    }
    graphics->SetDrawColor(tint_[0], tint_[1], tint_[2], 1.0f);
    graphics->DrawCircle(centre_, radius_);
}

RenderableShape::RenderableShape(bool worldSpace)
{
    // Assigned in the body because a base class member cannot appear in this initialiser list.
    worldSpace_ = worldSpace;
}

void RenderableShape::AddLine(const Vector3& a, const Vector3& b)
{
    polylines_.push_back(Polyline{a, b});
}

void RenderableShape::AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d)
{
    polylines_.push_back(Polyline{a, b, c, d, a});
}

void RenderableShape::AddRect(const Vector3& a, const Vector3& b)
{
    // Corners (0, 0) and (4, 3) give (0, 0), (4, 0), (4, 3), (0, 3), (0, 0).
    polylines_.push_back(Polyline{a, Vector3(b.x, a.y, a.z, 0.0f), b, Vector3(a.x, b.y, a.z, 0.0f), a});
}

void RenderableShape::Draw()
{
    Graphics* graphics = Graphics::GetInstance();
    if (graphics == nullptr)
    {
        return;
    }
    graphics->SetDrawColor(tint_[0], tint_[1], tint_[2], 1.0f);
    for (const Polyline& line : polylines_)
    {
        if (line.empty())
        {
            continue;
        }
        for (size_t k = 0; k + 1 < line.size(); ++k)
        {
            graphics->DrawLine(line[k], line[k + 1]);
        }
        // A polyline of one point draws no line above, so this is what makes it appear.
        graphics->DrawPoint(line.back());
    }
}

} // namespace Tamrik
