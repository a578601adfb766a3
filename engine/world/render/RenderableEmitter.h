#pragma once

#include "engine/world/render/Renderable.h"

namespace Tamrik
{

class ParticleEmitter;

// Draws each live particle of an emitter as one frame of its animation, centred on the
// particle, faded by its opacity.
class RenderableEmitter : public Renderable
{
public:
    explicit RenderableEmitter(ParticleEmitter* emitter);

    void Draw() override;
    float GetDepth() override;

    ParticleEmitter* GetEmitter() const { return emitter_; }

private:
    ParticleEmitter* emitter_;
};

} // namespace Tamrik
