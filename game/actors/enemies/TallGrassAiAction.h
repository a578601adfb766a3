#pragma once

#include "engine/core/GameAction.h"

namespace Morv
{

// The grass's watch: looks along a line to each enabled side for the player and, with
// nothing solid between them, has its grass release a raptor toward it.
class TallGrassAiAction : public Tamrik::GameAction
{
public:
    TallGrassAiAction(const Tamrik::GSlotMapKey& grass, float range, bool checkLeft, bool checkRight);

    int Update(float dt) override;

    float wait = 0.0f;
    // The raptor released last; it may stay in the grass until the next search.
    Tamrik::GSlotMapKey lastRaptor;
    bool spawnPending = false;
    float range;
    bool checkLeft;
    bool checkRight;
};

} // namespace Morv
