#pragma once

#include "engine/core/IComponent.h"

#include <string>

namespace Morv
{

// Shows a notice over the paused game when the trigger on its object fires: a clone of
// a template scene with a title and a text written in, its window grown to fit them and
// centred vertically. The template's own handlers close it.
class PopupComponent : public Tamrik::IComponent
{
    TAMRIK_DECLARE_BINDINGS(PopupComponent)

public:
    static constexpr Tamrik::TypeId kTypeId = Tamrik::MakeTypeId("PopC");
    static constexpr const char* kTextKey = "popup-text";
    static constexpr const char* kTitleKey = "popup-title";
    static constexpr const char* kTemplateKey = "popup-template";
    static constexpr const char* kTextElementKey = "popup-text-element";
    static constexpr const char* kTitleElementKey = "popup-title-element";
    static constexpr const char* kDefaultTextElement = "txa_text";
    static constexpr const char* kDefaultTitleElement = "lbl_title";
    static constexpr const char* kWindowElement = "win_popup";

    PopupComponent() = default;
    ~PopupComponent() override;

    void Initialize(Tamrik::EngineCore* core) override;
    void Uninitialize() override {}
    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase* serializer) override;
    Tamrik::IComponent* Clone() const override;

    void OnPopupTrigger() { Show(); }
    void OnTriggerTriggered() { Show(); }

    // Answers whether a scene was handed to the UI system.
    bool Show();

    std::string templateName;
    std::string title;
    std::string text;
    std::string titleElement = kDefaultTitleElement;
    std::string textElement = kDefaultTextElement;
    std::string windowElement = kWindowElement;

private:
    Tamrik::EngineCore* core_ = nullptr;
};

} // namespace Morv
