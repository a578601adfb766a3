#pragma once

#include "engine/core/GameAction.h"

namespace Morv
{

class EyeballSpawnerController;

// Runs a spawner's cooldown down, frame by frame, whether or not its trigger fires.
class EyeballSpawnerAIAction : public Tamrik::GameAction
{
public:
    // Takes the spawner's controller.
    explicit EyeballSpawnerAIAction(const Tamrik::GSlotMapKey& owner);

    int Update(float dt) override;

private:
    EyeballSpawnerController* controller_ = nullptr;
};

} // namespace Morv
