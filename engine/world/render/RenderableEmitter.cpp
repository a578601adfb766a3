/*
 * Draws an emitter's live particles as frames of one shared animation. Depth, animation, carry and
 * particles are asked of the emitter at each call, so the emitter must still exist whenever this
 * is drawn or sorted.
 */
#include "engine/world/render/RenderableEmitter.h"

#include "engine/world/render/Animation.h"
#include "engine/world/render/Graphics.h"
#include "engine/world/render/ParticleEmitter.h"
#include "engine/world/render/TileSet.h"

namespace Tamrik
{

RenderableEmitter::RenderableEmitter(ParticleEmitter* emitter) : emitter_(emitter) {}

float RenderableEmitter::GetDepth()
{
    return emitter_->GetTotalDepth();
}

void RenderableEmitter::Draw()
{
    Graphics* graphics = Graphics::GetInstance();
    Animation* animation = emitter_->GetAnimation();
    TileSet* tileSet = animation != nullptr ? animation->GetTileSet() : nullptr;
    if (graphics == nullptr || tileSet == nullptr)
    {
        return;
    }
    // Half a frame is taken off each position to centre it: a 32 by 16 frame for a particle at
    // (100, 50) without carry is placed at (84, 42).
    const float halfWidth = static_cast<float>(tileSet->GetFrameWidth()) / 2.0f;
    const float halfHeight = static_cast<float>(tileSet->GetFrameHeight()) / 2.0f;
    // Where the owner has moved since the particles were stepped, when they go with it.
    const Vector3 carry = emitter_->GetCarry();
    for (const Particle& particle : emitter_->GetParticles())
    {
        // Written as a negation so that a NaN life is skipped too.
        if (!(particle.life > 0.0f))
        {
            continue;
        }
        graphics->SetDrawColor(tint_[0], tint_[1], tint_[2], particle.opacity);
        const int frame = animation->GetFrame(particle.age);
        Graphics::DrawTileFrame(tileSet, frame,
                                Vector3(particle.position.x + carry.x - halfWidth,
                                        particle.position.y + carry.y - halfHeight));
    }
}

} // namespace Tamrik
