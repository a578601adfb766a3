#pragma once

#include "engine/ui/IUiUpdatable.h"
#include "engine/ui/UiEventArgs.h"
#include "engine/ui/UiEventHandlerFactory.h"

#include <string>

namespace Morv
{

class ILevelInfo;

// Shows one level at a time in a window: name, summary, best results, a hat for a perfect
// run, arrows. Left and right step to the previous level or, once the shown level is
// complete, to the next one, sliding the old window out and a copy of it in; the shown
// level becomes the game system's current level.
class ShLevelSelect : public Tamrik::UiGenericProvider<ShLevelSelect, Tamrik::UiEventHandlerBase,
                                                       Tamrik::UiEventHandlerFactory>,
                      public Tamrik::IUiUpdatable
{
public:
    static Tamrik::ClassBindings& Bindings();
    static void RegisterBindings(Tamrik::ClassBindings& table);

    static constexpr float kSlideSpeed = 1000.0f; // pixels per second

    ~ShLevelSelect() override;

    void Initialize(Tamrik::UiElement* owner) override;
    void Serialize(Tamrik::SerializerBase*) override {}
    void Uninitialize() override;
    void Update(float dt) override;

    void OnUiActivate(bool active);
    void OnUiKeyDown(Tamrik::UiElement* sender, Tamrik::UiEventArgs* args);

    bool IsSliding() const { return sliding_; }
    const std::string& GetCurrentLevelId() const { return currentLevelId_; }
    Tamrik::UiElement* GetShownWindow() const { return shown_; }
    Tamrik::UiElement* GetOtherWindow() const { return other_; }

private:
    void FillLevelWindow(const ILevelInfo& info, Tamrik::UiElement* window);
    void LeaveUpdatables();

    Tamrik::UiElement* shown_ = nullptr;
    Tamrik::UiElement* other_ = nullptr;
    int centreX_ = 0;
    int centreY_ = 0;
    int exitX_ = 0;
    int exitY_ = 0;
    Tamrik::UiElement* leftArrow_ = nullptr;
    Tamrik::UiElement* rightArrow_ = nullptr;
    int leftOutsideX_ = 0;
    int leftOutsideY_ = 0;
    int rightOutsideX_ = 0;
    int rightOutsideY_ = 0;
    bool firstActivation_ = true;
    int contentWidth_ = 0;
    int contentHeight_ = 0;
    int windowLeft_ = 0;
    int windowTop_ = 0;
    int windowWidth_ = 0;
    float slideSpeed_ = kSlideSpeed;
    int direction_ = 0;
    bool sliding_ = false;
    // Where the shown window stands during a slide, kept in fractions of a pixel so that
    // very short frames still make progress.
    float slidePosition_ = 0.0f;
    std::string currentLevelId_;
    std::string nextLevelId_;
    std::string previousLevelId_;
    bool complete_ = false;
    bool perfect_ = false;
    int bestCoins_ = 0;
    int coinCount_ = 0;
    int bestArtifacts_ = 0;
    int artifactCount_ = 0;

    bool updating_ = false;
};

} // namespace Morv
