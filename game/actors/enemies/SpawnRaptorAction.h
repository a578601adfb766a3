#pragma once

#include "engine/core/GameAction.h"
#include "engine/core/Vector3.h"

namespace Morv
{

// One delayed release: when the delay has run out, makes a raptor from "raptor.gobj" at the
// stored place and depth, facing the stored way, and tells the grass.
class SpawnRaptorAction : public Tamrik::GameAction
{
public:
    static const char* const kRaptorPrototype; // "raptor.gobj"

    SpawnRaptorAction(const Tamrik::GSlotMapKey& grass, const Tamrik::Vector3& position, int direction,
                      float delay, float depth, int generation);

    int Update(float dt) override;

    Tamrik::Vector3 position;
    int direction;
    float delay;
    float depth;

private:
    // The grass's generation when the release was decided.
    int generation_;
};

} // namespace Morv
