#pragma once

#include "engine/core/GSlotMapKey.h"
#include "engine/core/IComponent.h"

#include <string>

namespace Tamrik
{
class Animation;
}

namespace Morv
{

class SwitchSinkComponent;
class SwitchSourceComponent;

// Shows a switch's state with an on and an off animation and a flip sound, following the
// switch's own source through the switch's own sink.
class SwitchBasicComponent : public Tamrik::IComponent
{
    TAMRIK_DECLARE_BINDINGS(SwitchBasicComponent)

public:
    static constexpr Tamrik::TypeId kTypeId = Tamrik::MakeTypeId("SwBC");

    SwitchBasicComponent() = default;
    ~SwitchBasicComponent() override;

    void Initialize(Tamrik::EngineCore* core) override;
    void Uninitialize() override {}
    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase* serializer) override;
    Tamrik::IComponent* Clone() const override;

    // Bound handlers.
    void OnSwitchFlipped(Tamrik::GSlotMapKey source, bool state);
    void OnLevelLoaded();

    Tamrik::Animation* GetOnAnimation() const { return onAnimation_; }
    Tamrik::Animation* GetOffAnimation() const { return offAnimation_; }
    bool GetLastState() const { return lastState_; }

    std::string offAnimationName;
    std::string onAnimationName;
    std::string offSound;
    std::string onSound;
    bool reverse = false;

private:
    Tamrik::EngineCore* core_ = nullptr;
    Tamrik::Animation* offAnimation_ = nullptr;
    Tamrik::Animation* onAnimation_ = nullptr;
    SwitchSourceComponent* source_ = nullptr;
    SwitchSinkComponent* sink_ = nullptr;
    bool lastState_ = false;
};

} // namespace Morv
