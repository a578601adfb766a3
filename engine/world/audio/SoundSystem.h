#pragma once

#include "engine/core/GSlotMapKey.h"
#include "engine/core/ISystem.h"
#include "engine/platform/sound/SoundLayer.h"
#include "engine/world/audio/SoundState.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace Tamrik
{

class GameObject;
class ResourceManager;
class Vector3;
class Voicebox;

// Plays every sound and music track: one music track at a time on the background group,
// effects on the effects group, fail sounds whose end is called back, positional sounds
// through voice boxes, background fades, and a stack of sound states so a menu can
// silence the game and restore it later. The play operations are static and act on the
// one instance; without one, or after Shutdown, they do nothing.
class SoundSystem : public ISystem
{
    TAMRIK_DECLARE_BINDINGS(SoundSystem)

public:
    static constexpr TypeId kTypeId = MakeTypeId("SndS");
    // The player's CharacterController (a game component): its object is the listener.
    static constexpr TypeId kListenerComponentId = MakeTypeId("CCON");
    static constexpr int kDefaultMaxChannels = 50;
    static const char* const kConfigName;    // "SoundSystem.cfg"
    static const char* const kSoundFolder;   // "res/sound/"
    static const char* const kFailSound;     // "uhoh.xm"
    static const char* const kListExtension; // ".sndman"

    SoundSystem();
    ~SoundSystem() override;

    // The sound system of this run, or null.
    static SoundSystem* GetInstance();

    // Before Initialize: Device (the default, silent by itself without a device), Silent,
    // or Manual for tests that move time themselves.
    void SetOutputMode(Snd::OutputMode mode) { outputMode_ = mode; }

    // ISystem
    void Initialize(EngineCore* core) override;
    void Shutdown() override;
    void Update(float dt) override;
    TypeId GetTypeId() const override { return kTypeId; }
    std::string GetName() const override { return "Sound"; }

    // Hands every ".sndman" file of the res walk to LoadSoundList.
    static void RegisterLoader(ResourceManager& manager);

    static void LoadSoundList(const std::string& path);
    static void PlayMusic(const std::string& name);
    static void PlaySound(const std::string& name);
    // Plays "uhoh.xm" and invokes eventName on target once it has ended. Without a
    // playable, non-looping "uhoh.xm" the event comes on the next Update.
    static void PlayFailSound(IInvocable* target, const std::string& eventName);
    // Started paused in the effects group for the caller to place and unpause; an empty
    // handle for an unknown name, or when position is given and lies out of the sound's
    // maximum distance from the listener.
    static Snd::Channel PlaySoundAt(const std::string& name, const Vector3* position);
    static void PushSoundState();
    static void PopSoundState();
    static void PopAllSoundStates();
    // eventName lasts as long as the program (an event's constant): a fade in play copies
    // no string.
    static void FadeBackground(float from, float to, float durationMs, IInvocable* target, const char* eventName);
    static void SetBackgroundVolume(float volume);
    // Whether (x, y) lies closer than range to the listener in the x-y plane.
    static bool IsInListenerRange(float range, float x, float y);
    // Drops every fail-sound announcement (and the fade's completion call) aimed at
    // target; whoever passed itself as a target calls this before it goes away.
    static void CancelNotify(IInvocable* target);

    // Broadcast to every system by the object manager.
    void OnGameObjectInitialized(GSlotMapKey key);
    void OnGameObjectUninitializing(GSlotMapKey key);

    const SoundState& GetCurrentState() const { return current_; }
    const std::string& GetMusicName() const { return current_.musicName; }
    Snd::ChannelGroup GetBackgroundGroup() const { return current_.background; }
    Snd::ChannelGroup GetEffectsGroup() const { return current_.effects; }
    Snd::ChannelGroup GetMasterGroup() const { return current_.master; }
    size_t GetPushedStateCount() const { return stateStack_.size(); }
    GSlotMapKey GetListener() const { return listener_; }
    const std::vector<Voicebox*>& GetVoiceboxes() const { return voiceboxes_; }
    // An empty handle when no list defined the name.
    Snd::Sound FindSound(const std::string& name) const;
    size_t GetSoundCount() const { return sounds_.size(); }
    int GetMaxChannels() const { return maxChannels_; }
    bool IsInitialized() const { return initialized_; }
    Snd::System& GetSoundLayer() { return system_; }

    // Group volumes and the music mute; the game sets them (and the groups) directly.
    float BackgroundVolume = 1.0f;
    float SFXVolume = 1.0f;
    float MasterVolume = 1.0f;
    bool musicMuted = false;

private:
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // The instance while it is initialised, else null.
    static SoundSystem* Live();

    void ReadConfig();
    void LoadList(const std::string& path);
    // Three fresh groups, master holding the other two, at the stored volumes.
    void CreateGroups(SoundState& state);
    void ReleaseGroups(SoundState& state);
    // Starts the sound paused on a free channel; a 3D sound is placed at the listener.
    Snd::Channel StartAtListener(const Snd::Sound& sound);
    void StartMusic(const std::string& name);
    void StartEffect(const std::string& name);
    void StartFailSound(IInvocable* target, const std::string& eventName);
    Snd::Channel StartAt(const std::string& name, const Vector3* position);
    void PushState();
    void PopState();
    void PopAllStates();
    void StartFade(float from, float to, float durationMs, IInvocable* target, const char* eventName);
    void ApplyBackgroundVolume(float volume);
    bool InRange(float range, float x, float y) const;
    void Cancel(IInvocable* target);

    void UpdateListener();
    void UpdateFade(float dt);
    void AnnounceEndedSounds();
    // Removes the entry from the current state and its copies from the pushed states, so
    // it is announced once; answers whether the current state still held it.
    bool TakeNotify(const NotifySound& entry);
    // Keeps the entries of a state being dropped that the restored state lacks: their
    // channels were stopped with it, so they are announced from the restored state.
    void CarryNotifies(const SoundState& dropped);
    GameObject* FindObject(const GSlotMapKey& key) const;
    void ResetListenerAttributes();

    Snd::System system_;
    Snd::OutputMode outputMode_ = Snd::OutputMode::Device;
    bool initialized_ = false;
    int maxChannels_ = kDefaultMaxChannels;
    Snd::InitFlags initFlags_ = Snd::InitNormal;
    GSlotMapKey listener_;
    std::map<std::string, Snd::Sound> sounds_;
    std::vector<Voicebox*> voiceboxes_; // not owned
    std::deque<SoundState> stateStack_; // newest last
    SoundState current_;
    float dopplerScale_ = 1.0f;
    float distanceFactor_ = 1.0f;
    float rolloffScale_ = 1.0f;
};

} // namespace Tamrik
