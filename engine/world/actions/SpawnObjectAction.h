#pragma once

#include "engine/core/GameAction.h"
#include "engine/core/Vector3.h"

#include <string>

namespace Tamrik
{

// After a delay, creates one lava ball at a position and depth, plays a sound through the
// ball's voice box and tells its owner the new object's handle ("OnObjectSpawned"). With
// no "lavaball.gobj" loaded it spawns nothing, tells nobody, and ends.
class SpawnObjectAction : public GameAction
{
public:
    static const char* const kPrototype; // "lavaball.gobj"

    // An empty sound name plays nothing.
    SpawnObjectAction(const Vector3& position, float delay, float depth, const std::string& sound,
                      const GSlotMapKey& owner);

    int Update(float dt) override;

    const Vector3& GetPosition() const { return position_; }
    float GetDelay() const { return delay_; }
    float GetDepth() const { return depth_; }
    const std::string& GetSound() const { return sound_; }

private:
    Vector3 position_;
    float delay_;
    float depth_;
    std::string sound_;
};

} // namespace Tamrik
