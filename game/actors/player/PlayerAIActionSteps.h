#pragma once

#include "engine/world/physics/CollisionTile.h"
#include "engine/world/tiles/TileLayer.h"
#include "engine/world/tiles/TileSystem.h"

// Cell look-ups that the player's steps share (their files are PlayerAIAction*.cpp).
namespace Morv
{
namespace PlayerSteps
{

inline const Tamrik::TileLayer* FirstCollisionLayer()
{
    const Tamrik::TileSystem* tiles = Tamrik::TileSystem::GetInstance();
    const Tamrik::TileLayer* layer = tiles ? tiles->GetFirstCollisionLayer() : nullptr;
    return layer && layer->width > 0 && layer->height > 0 ? layer : nullptr;
}

// The cell of a layer holding a point, clamped to the layer.
inline void CellOf(const Tamrik::TileLayer& layer, const Tamrik::Vector3& point, int& column, int& row)
{
    const Tamrik::Vector3 cell = layer.WorldToTile(point);
    column = Tamrik::TileLayer::ClampCoordinate(cell.x, layer.width);
    row = Tamrik::TileLayer::ClampCoordinate(cell.y, layer.height);
}

inline Tamrik::Vector3 CellCorner(const Tamrik::TileLayer& layer, const Tamrik::Vector3& point)
{
    int column = 0;
    int row = 0;
    CellOf(layer, point, column, row);
    return layer.TileToWorld(column, row);
}

inline bool IsLadder(int value)
{
    return value == Tamrik::CollisionTile::kLadder;
}

} // namespace PlayerSteps
} // namespace Morv
