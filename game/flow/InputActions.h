#pragma once

#include "engine/core/TypeId.h"

namespace Morv
{

// The input actions the game binds keys to and the player's control reads: four-character
// codes, except 'UP', which has two.
namespace InputActions
{
constexpr unsigned kUp = ('U' << 8) | 'P';
constexpr unsigned kDown = Tamrik::MakeTypeId("DOWN");
constexpr unsigned kLeft = Tamrik::MakeTypeId("LEFT");
constexpr unsigned kRight = Tamrik::MakeTypeId("RIGH");
constexpr unsigned kJump = Tamrik::MakeTypeId("JUMP");
} // namespace InputActions

} // namespace Morv
