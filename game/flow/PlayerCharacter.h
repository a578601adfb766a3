#pragma once

#include "engine/core/TypeId.h"

namespace Tamrik
{
class GameObject;
}

namespace Morv
{

// The player as the rules below the actors know it. The character controller lives in the
// actors layer above this one; the alarm rules, the enemies and the camera find the player
// by these and ask it through IPlayerCharacter.

// The name of the player object, by which contacts with it are recognised.
constexpr const char* kPlayerObjectName = "player";
// The code of the player's component ('CCON'); the sound system keys its listener on it.
constexpr Tamrik::TypeId kCharacterControllerTypeId = Tamrik::MakeTypeId("CCON");

// What the others ask of the player's character controller.
class IPlayerCharacter
{
public:
    // Inside a hide spot, or on the way in or out: the alarm cools faster, guards see nothing.
    virtual bool IsHiding() const = 0;

protected:
    ~IPlayerCharacter() = default;
};

// The object's component of the player's code as a player character; null for none, or
// for a component of that code that is no player character.
const IPlayerCharacter* PlayerCharacterOf(const Tamrik::GameObject* object);

} // namespace Morv
