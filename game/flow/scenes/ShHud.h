#pragma once

#include "engine/ui/IUiUpdatable.h"
#include "engine/ui/UiEventHandlerFactory.h"

#include <string>
#include <vector>

namespace Tamrik
{

struct UiEventArgs;

// The in-game heads-up display: alarm meter with its border and cooldown marker, the
// alert image that grows with each sighting, the coin and arti-fact counters that fade in
// and out. It also owns the game's pause: activation resumes the world, deactivation
// pauses it, Escape or pad start pushes the pause scene, the win events push the win
// scenes. Every element it uses may be missing; what needs it is then switched off.
class ShHud : public UiGenericProvider<ShHud, UiEventHandlerBase, UiEventHandlerFactory>, public IUiUpdatable
{
public:
    static ClassBindings& Bindings();
    static void RegisterBindings(ClassBindings& table);

    static constexpr float kMeterEpsilon = 0.00001f;

    ~ShHud() override;

    void Initialize(UiElement* owner) override;
    // "pause-scene" and "alert-images" (repeated "image" children).
    void Serialize(SerializerBase* serializer) override;
    void Uninitialize() override;
    void CopyFrom(const ShHud& source);
    void Update(float dt) override;

    void OnUiActivate(bool active);
    void OnUiKeyDown(UiElement* sender, UiEventArgs* args);
    void Reset();
    void OnPlayerSeen();
    void OnPlayerCaught();
    void OnPlayerGetCoin();
    void OnPlayerGetFact();
    void OnPauseMenu(bool value);
    void OnLevelWin();
    void OnBossWin();
    void OnNoAlarmWin();

    void SetPaused(bool value);

    bool IsPaused() const { return paused_; }
    bool IsCaught() const { return caught_; }
    int GetAlertIndex() const { return alertIndex_; }
    float GetSmoothedMeter() const { return smoothedMeter_; }
    float GetBarOpacity() const { return barFade_.opacity; }
    float GetCoinOpacity() const { return coinFade_.opacity; }
    float GetFactOpacity() const { return factFade_.opacity; }
    const std::string& GetPauseScene() const { return pauseScene_; }
    const std::vector<std::string>& GetAlertImages() const { return alertImages_; }

private:
    // The opacity of a part of the HUD that shows when something changes and fades out a
    // delay after.
    struct Fader
    {
        float opacity = 0.0f;
        float target = 0.0f;
        float timer = 0.0f;
        float delay = 1.0f;

        // Aims at shown, the delay starting over.
        void Show()
        {
            timer = 0.0f;
            target = 1.0f;
        }
        // Aims at hidden once the delay has passed.
        void Age(float dt)
        {
            timer += dt;
            if (timer > delay)
            {
                target = 0.0f;
            }
        }
        // Moves the share k of the way to the target.
        void Ease(float k) { opacity = k * target + (1.0f - k) * opacity; }
    };

    void ShowAlertImage(int index);
    void RefreshCoinLabel();
    void RefreshFactLabel();
    void Subscribe(bool on);
    void PushPauseScene();
    void Win(const char* scene);

    // Settings.
    std::string pauseScene_;
    std::vector<std::string> alertImages_;

    // State.
    UiElement* owner_ = nullptr;
    bool paused_ = true;
    UiElement* alert_ = nullptr;
    UiElement* bar_ = nullptr;
    UiElement* border_ = nullptr;
    int alertIndex_ = 0;
    bool firstActivation_ = true;
    UiElement* coinLabel_ = nullptr;
    UiElement* factLabel_ = nullptr;
    int barWidth_ = 0;
    UiElement* cooldown_ = nullptr;
    UiElement* coinImage_ = nullptr;
    UiElement* factImage_ = nullptr;
    int barLeft_ = 0;
    int markerOffset_ = 0;
    bool caught_ = false;
    float meterShown_ = 0.0f;
    float smoothedMeter_ = 0.0f;
    bool artifactCarried_ = false;
    Fader barFade_;
    Fader coinFade_;
    Fader factFade_;

    bool pausePending_ = false; // the pause scene is asked for and not yet pushed
    bool subscribed_ = false;
    bool updating_ = false;
};

} // namespace Tamrik
