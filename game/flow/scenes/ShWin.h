#pragma once

#include "engine/ui/UiEventArgs.h"
#include "engine/ui/UiEventHandlerFactory.h"

namespace Morv
{

// The win scenes: fills the statistics labels from the level state once, and leads to
// the level-start scene, through the next level ("tbt_next") or the same one again
// ("tbt_retry").
class ShWin
    : public Tamrik::UiGenericProvider<ShWin, Tamrik::UiEventHandlerBase, Tamrik::UiEventHandlerFactory>
{
public:
    static Tamrik::ClassBindings& Bindings();
    static void RegisterBindings(Tamrik::ClassBindings& table);

    static const char* const kLevelStartScene; // "level-start.scn"

    void Initialize(Tamrik::UiElement* owner) override;
    void Serialize(Tamrik::SerializerBase*) override {}
    void Uninitialize() override;

    void OnUiMouseClick(Tamrik::UiElement* sender, Tamrik::UiEventArgs* args);

private:
    void FillStats(Tamrik::UiElement* owner);

    Tamrik::UiElement* next_ = nullptr;
    Tamrik::UiElement* retry_ = nullptr;
    Tamrik::UiElement* owner_ = nullptr;
};

} // namespace Morv
