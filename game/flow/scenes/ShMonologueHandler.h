#pragma once

#include "engine/core/HiResTimer.h"
#include "engine/ui/UiEventArgs.h"
#include "engine/ui/UiEventHandlerFactory.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Morv
{

class Monologue;

// Shows a dialogue script line by line in the pop-up window of a dialogue scene: an
// optional portrait on the left or the right, the text beside it, the pop-up fitted to
// the text and centred vertically. Confirm keys advance, cancel keys skip the rest; a
// short guard keeps the key that opened the scene from skipping the first line. At the
// end one scene pop is requested (the script sends its at-end event itself).
class ShMonologueHandler : public Tamrik::UiGenericProvider<ShMonologueHandler, Tamrik::UiEventHandlerBase,
                                                            Tamrik::UiEventHandlerFactory>
{
public:
    static Tamrik::ClassBindings& Bindings();
    static void RegisterBindings(Tamrik::ClassBindings& table);

    static constexpr int kFirstLineGuardMs = 500;
    static const char* const kLineSound; // "notice"

    // The counter the handlers' timers read (tests move time themselves); an empty
    // counter puts the platform's back.
    static void SetTimerCounter(Tamrik::HiResTimer::Counter counter, uint64_t frequency);

    void Initialize(Tamrik::UiElement* owner) override;
    void Serialize(Tamrik::SerializerBase*) override {}
    void Uninitialize() override;

    void OnUiActivate(bool active);
    void OnUiKeyDown(Tamrik::UiElement* sender, Tamrik::UiEventArgs* args);

    bool IsDone() const { return done_; }
    int GetLineIndex() const { return lineIndex_; }
    bool HasPortrait() const { return hasPortrait_; }
    const std::string& GetScriptName() const { return scriptName_; }

private:
    void StartScript();
    void ShowLine();

    int keyGuard_ = 0;
    bool done_ = false;
    std::unique_ptr<Tamrik::HiResTimer> timer_;
    float guardStart_ = 0.0f;
    std::string scriptName_;
    Tamrik::UiElement* portrait_ = nullptr;
    bool hasPortrait_ = false;
    Tamrik::UiElement* text_ = nullptr;
    Tamrik::UiElement* popup_ = nullptr;
    Tamrik::UiElement* scriptElement_ = nullptr;
    Tamrik::UiElement* owner_ = nullptr; // dies with it
    int alignment_ = 0;
    const Monologue* script_ = nullptr;
    int lineIndex_ = 0;
};

} // namespace Morv
