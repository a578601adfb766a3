/*
 * Finds the player interface on an object through the component stored under the controller's type
 * code.
 */
#include "game/flow/PlayerCharacter.h"

#include "engine/core/GameObject.h"
#include "engine/core/IComponent.h"
#include "engine/world/audio/SoundSystem.h"

namespace Morv
{

static_assert(kCharacterControllerTypeId == Tamrik::SoundSystem::kListenerComponentId,
              "the audio listener is the player");

const IPlayerCharacter* PlayerCharacterOf(const Tamrik::GameObject* object)
{
    const Tamrik::IComponent* component = object ? object->GetComponent(kCharacterControllerTypeId) : nullptr;
    // Casting a null pointer gives null, so a missing object needs no separate test.
    return dynamic_cast<const IPlayerCharacter*>(component);
}

} // namespace Morv
