#pragma once

namespace Tamrik
{

// What the values of a collision layer's cells mean to tile collision and to the game.
namespace CollisionTile
{

constexpr int kFree = 0;
constexpr int kSolid = 1;
// Slopes: the floor rises toward +x (2) or toward -x (3).
constexpr int kSlopeRisingRight = 2;
constexpr int kSlopeRisingLeft = 3;
// 1 to this value block: a collider is never pushed out of a neighbouring cell into one.
// 4 to this value collide with nothing themselves.
constexpr int kLastBlocking = 95;
constexpr int kLadder = 96;
constexpr int kHideSpot = 99;
// Catches the player; also what a tile-collision check action looks for.
constexpr int kHazard = 100;
constexpr int kGoal = 101;

constexpr bool IsSlope(int value)
{
    return value == kSlopeRisingRight || value == kSlopeRisingLeft;
}

// A solid tile or a slope: ground to stand on.
constexpr bool IsGround(int value)
{
    return value == kSolid || IsSlope(value);
}

constexpr bool IsBlocking(int value)
{
    return value >= kSolid && value <= kLastBlocking;
}

} // namespace CollisionTile
} // namespace Tamrik
