#pragma once

#include <cstdint>
#include <set>

namespace Tamrik
{

class Renderable;

// One entry of a drawing set. The key is copied when the renderable is filed, so the set
// stays ordered whatever the renderable answers later; equal keys keep insertion order.
struct RenderEntry
{
    float depth;
    int order;
    uint64_t sequence;
    Renderable* renderable;
};

// Lower depth first, then lower order, then earlier insertion.
struct RenderableLess
{
    bool operator()(const RenderEntry& a, const RenderEntry& b) const
    {
        if (static_cast<double>(a.depth) != static_cast<double>(b.depth))
        {
            return static_cast<double>(a.depth) < static_cast<double>(b.depth);
        }
        if (a.order != b.order)
        {
            return a.order < b.order;
        }
        return a.sequence < b.sequence;
    }
};

typedef std::set<RenderEntry, RenderableLess> RenderSet;

// Anything Graphics draws once per frame in depth order. Owned by whoever made it; the
// sets only point at it. A renderable knows the one entry that files it, so it is filed at
// most once, removed by exactly that entry, and takes itself out when destroyed.
class Renderable
{
public:
    Renderable();
    virtual ~Renderable();

    virtual void Draw() = 0;
    virtual void Update(float dt);
    virtual void SetDepth(float depth);
    virtual void SetVisible(bool visible);
    virtual void SetOrder(int order);
    virtual void SetColor(float r, float g, float b);
    virtual float GetDepth();
    virtual bool IsVisible();
    virtual bool IsWorldSpace();
    virtual int GetOrder();

    float GetRed() const { return tint_[0]; }
    float GetGreen() const { return tint_[1]; }
    float GetBlue() const { return tint_[2]; }
    bool IsFiled() const { return filedIn_ != nullptr; }

protected:
    float tint_[3];
    float depth_;
    bool worldSpace_;
    bool visible_;
    int order_;

private:
    Renderable(const Renderable&) = delete;
    Renderable& operator=(const Renderable&) = delete;

    friend class Graphics;
    RenderSet* filedIn_;
    RenderSet::iterator entry_;
};

} // namespace Tamrik
