#pragma once

#include "engine/core/IComponent.h"
#include "engine/platform/sound/SoundLayer.h"

#include <string>
#include <vector>

namespace Tamrik
{

class Transform;

// Plays sounds at its object's position and keeps their channels moving with it.
class Voicebox : public IComponent
{
    TAMRIK_DECLARE_BINDINGS(Voicebox)

public:
    static constexpr TypeId kTypeId = MakeTypeId("Vcbx");

    // Room for a few sounds at once, taken when the object is made rather than in play.
    Voicebox() { channels_.reserve(4); }
    ~Voicebox() override;

    // IComponent
    void Initialize(EngineCore* core) override { core_ = core; }
    void Uninitialize() override { StopAll(); }
    TypeId GetId() const override { return kTypeId; }
    void Serialize(SerializerBase* serializer) override;
    // A fresh voice box: channels are never copied.
    IComponent* Clone() const override;

    // With onlyInRange, nothing plays unless the object is within the sound's maximum
    // distance of the listener. Needs the object's Transform.
    void Play(const std::string& name, bool onlyInRange);
    void StopAll();
    // Called by the sound system each frame: follows the object, forgets ended channels.
    void Update();
    // Whether something this voice box started is still playing or paused.
    bool HasChannels() const;
    const std::vector<Snd::Channel>& GetChannels() const { return channels_; }

private:
    const Transform* OwnerTransform() const;

    EngineCore* core_ = nullptr;
    std::vector<Snd::Channel> channels_;
};

} // namespace Tamrik
