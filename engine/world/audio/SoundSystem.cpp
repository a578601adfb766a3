/*
 * Keeps a table of named sounds and plays them through channel groups that belong to a current
 * state, which also holds the music name, the fade and the pending fail sounds. Static entry
 * points forward to the single instance. Pushing a state pauses its groups and stacks a copy;
 * popping drops the newer groups and resumes the older ones. Update places the listener, moves the
 * voice boxes, advances the fade, announces ended sounds and then updates the sound layer. Object
 * events supply the listener and the voice boxes.
 */
#include "engine/world/audio/SoundSystem.h"

#include "engine/core/AssetNames.h"
#include "engine/core/CoreEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/SerializerBase.h"
#include "engine/core/Vector3.h"
#include "engine/core/XmlConfig.h"
#include "engine/core/XmlFile.h"
#include "engine/core/XmlReader.h"
#include "engine/world/audio/Voicebox.h"
#include "engine/world/base/Transform.h"

#include <algorithm>

namespace Tamrik
{

namespace
{

// Set by the constructor and cleared by the destructor; the static functions reach the system
// through it.
SoundSystem* g_instance = nullptr;

// Clamped to [0, 1]; NaN becomes 0.
float ClampVolume(float volume)
{
    // Negated because a NaN fails every ordered comparison and so takes this branch too.
    if (!(volume > 0.0f))
    {
        return 0.0f;
    }
    return volume < 1.0f ? volume : 1.0f;
}

// The text of the entry's child element; false when there is no such element.
bool ReadText(SerializerBase* reader, const char* field, std::string& value)
{
    // Enter moves the reader into the child element, so a successful one must be paired with Leave
    // before the next field is read.
    if (!reader->Enter(field))
    {
        return false;
    }
    reader->SerializeString(value);
    reader->Leave();
    return true;
}

bool ReadBool(SerializerBase* reader, const char* field, bool& value)
{
    if (!reader->Enter(field))
    {
        return false;
    }
    SerializeBool(reader, value);
    reader->Leave();
    return true;
}

// A missing element leaves value as it was, so the caller's default stands.
void ReadFloat(SerializerBase* reader, const char* field, float& value)
{
    if (reader->Enter(field))
    {
        reader->SerializeFloat(value);
        reader->Leave();
    }
}

// Removes the first entry equal to entry; answers whether there was one.
bool EraseFirst(std::vector<NotifySound>& entries, const NotifySound& entry)
{
    std::vector<NotifySound>::iterator it = std::find(entries.begin(), entries.end(), entry);
    if (it == entries.end())
    {
        return false;
    }
    entries.erase(it);
    return true;
}

} // namespace

const char* const SoundSystem::kConfigName = RequireFile("SoundSystem.cfg");
const char* const SoundSystem::kSoundFolder = "res/sound/";
const char* const SoundSystem::kFailSound = RequireSound("uhoh.xm");
const char* const SoundSystem::kListExtension = ".sndman";

TAMRIK_DEFINE_BINDINGS(SoundSystem)

void SoundSystem::RegisterBindings(ClassBindings& table)
{
    table.Bind<SoundSystem>(Events::kOnGameObjectInitialized, &SoundSystem::OnGameObjectInitialized);
    table.Bind<SoundSystem>(Events::kOnGameObjectUninitializing, &SoundSystem::OnGameObjectUninitializing);
}

SoundSystem::SoundSystem()
{
    g_instance = this;
}

SoundSystem::~SoundSystem()
{
    // A later instance may have taken over the pointer, and then it must stay.
    if (g_instance == this)
    {
        g_instance = nullptr;
    }
}

SoundSystem* SoundSystem::GetInstance()
{
    return g_instance;
}

// The instance exists from construction on, but its sound layer is ready only between Initialize
// and Shutdown, so entry points that play or load sounds go through this test.
SoundSystem* SoundSystem::Live()
{
    return g_instance != nullptr && g_instance->initialized_ ? g_instance : nullptr;
}

void SoundSystem::Initialize(EngineCore* core)
{
    ISystem::Initialize(core);
    // A repeated call must not set up the layer and its groups twice. Shutdown clears the flag, so
    // the system can be started again.
    if (initialized_)
    {
        return;
    }
    // The configuration comes first because the voice count, the 3D settings and the group volumes
    // below are taken from it.
    ReadConfig();
    system_.setOutput(outputMode_);
    system_.init(maxChannels_, initFlags_);
    initialized_ = true;
    CreateGroups(current_);
    system_.set3DSettings(dopplerScale_, distanceFactor_, rolloffScale_);
    if (musicMuted)
    {
        current_.background.setMute(true);
    }
}

void SoundSystem::ReadConfig()
{
    const std::string path = FindFile(kConfigName);
    XmlConfig config;
    if (path.empty() || !config.Open(path))
    {
        // Without a file the settings keep the values they already have.
        return;
    }
    ReadIntElement(config, "MaxChannels", maxChannels_);
    ReadFloatElement(config, "BackgroundVolume", BackgroundVolume);
    ReadFloatElement(config, "SFXVolume", SFXVolume);
    ReadFloatElement(config, "MasterVolume", MasterVolume);
    ReadFloatElement(config, "DopplerScale", dopplerScale_);
    ReadFloatElement(config, "DistanceFactor", distanceFactor_);
    ReadFloatElement(config, "RolloffScale", rolloffScale_);
    // The layer refuses a voice count out of its range, which would leave the game mute.
    if (maxChannels_ <= 0)
    {
        maxChannels_ = kDefaultMaxChannels;
    }
    maxChannels_ = std::min(maxChannels_, Snd::MaxChannelCount);
}

void SoundSystem::Shutdown()
{
    if (!initialized_)
    {
        return;
    }
    // Sounds and groups are released before the system that created them.
    for (std::map<std::string, Snd::Sound>::value_type& entry : sounds_)
    {
        entry.second.release();
    }
    sounds_.clear();
    current_.background.release();
    current_.effects.release();
    current_.master.release();
    system_.release();
    initialized_ = false;
}

void SoundSystem::Update(float dt)
{
    if (!initialized_)
    {
        return;
    }
    UpdateListener();
    // Voice boxes only move their channels; none of them changes this list.
    for (size_t i = 0; i < voiceboxes_.size(); ++i)
    {
        voiceboxes_[i]->Update();
    }
    UpdateFade(dt);
    AnnounceEndedSounds();
    // Comes last, so that this step's listener position, channel moves and volumes are set before
    // the layer processes them.
    system_.update();
}

void SoundSystem::RegisterLoader(ResourceManager& manager)
{
    // The lambda captures no instance and goes through the static function, so a list loaded while
    // no system is live is ignored.
    manager.RegisterLoader(kListExtension,
                           [](const std::string& path, const std::string&) { LoadSoundList(path); });
}

void SoundSystem::LoadSoundList(const std::string& path)
{
    if (SoundSystem* self = Live())
    {
        self->LoadList(path);
    }
}

void SoundSystem::LoadList(const std::string& path)
{
    XmlFile file(false, path);
    if (!file.IsLoaded())
    {
        return;
    }
    XmlReader* reader = file.CreateReader();
    if (!reader->EnterFirstChild())
    {
        return;
    }
    do
    {
        std::string name;
        std::string fileName;
        if (!ReadText(reader, "Name", name) || !ReadText(reader, "FileName", fileName) || name.empty() ||
            fileName.empty())
        {
            // In a do-while loop continue jumps to the condition, so Next still moves on and an
            // incomplete entry does not stall the loop.
            continue;
        }
        // The first list to define a name keeps it.
        if (sounds_.count(name) != 0)
        {
            continue;
        }
        Snd::Mode mode = Snd::LoopOff | Snd::AccurateTime;
        bool repeating = false;
        // An absent element and an explicit false both give a sound that plays once with accurate
        // timing; true loops it and drops that timing flag.
        if (ReadBool(reader, "Repeating", repeating))
        {
            mode = repeating ? Snd::LoopNormal : (Snd::LoopOff | Snd::AccurateTime);
        }
        bool directional = false;
        if (ReadBool(reader, "DirectionalSound", directional) && directional)
        {
            mode |= Snd::Mode3D | Snd::LinearRolloff3D;
        }
        Snd::Sound sound;
        if (system_.createSound(kSoundFolder + fileName, mode, &sound) != Snd::Result::Ok)
        {
            continue;
        }
        float minDistance = Snd::DefaultMinDistance;
        float maxDistance = Snd::DefaultMaxDistance;
        sound.get3DMinMaxDistance(&minDistance, &maxDistance);
        float frequency = static_cast<float>(Snd::SampleRate);
        float volume = 1.0f;
        float pan = 0.0f;
        int priority = Snd::DefaultPriority;
        // The sound's own values are read first, so an element the entry lacks keeps them;
        // frequency, pan and priority are handed back unchanged.
        sound.getDefaults(&frequency, &volume, &pan, &priority);
        ReadFloat(reader, "DefaultVolume", volume);
        ReadFloat(reader, "MinFalloff", minDistance);
        ReadFloat(reader, "MaxFalloff", maxDistance);
        sound.setDefaults(frequency, volume, pan, priority);
        sound.set3DMinMaxDistance(minDistance, maxDistance);
        sounds_.emplace(name, sound);
    } while (reader->Next());
}

Snd::Sound SoundSystem::FindSound(const std::string& name) const
{
    std::map<std::string, Snd::Sound>::const_iterator it = sounds_.find(name);
    return it == sounds_.end() ? Snd::Sound() : it->second;
}

void SoundSystem::CreateGroups(SoundState& state)
{
    system_.createChannelGroup(&state.background);
    system_.createChannelGroup(&state.effects);
    system_.createChannelGroup(&state.master);
    // With both groups under master, pausing or stopping master is enough to act on music and
    // effects together.
    state.master.addGroup(state.background);
    state.master.addGroup(state.effects);
    state.background.setVolume(BackgroundVolume);
    state.effects.setVolume(SFXVolume);
    state.master.setVolume(MasterVolume);
}

void SoundSystem::ReleaseGroups(SoundState& state)
{
    state.background.release();
    state.effects.release();
    state.master.release();
}

Snd::Channel SoundSystem::StartAtListener(const Snd::Sound& sound)
{
    Snd::Channel channel;
    // Started paused, so that the 3D mode, the position and the group can be set before anything
    // is heard; the caller unpauses it.
    if (system_.playSound(sound, true, &channel) != Snd::Result::Ok)
    {
        return Snd::Channel();
    }
    Snd::Mode soundMode = Snd::ModeDefault;
    sound.getMode(&soundMode);
    if ((soundMode & Snd::Mode3D) != 0)
    {
        Snd::Mode channelMode = Snd::ModeDefault;
        channel.getMode(&channelMode);
        // A head-relative position of zero keeps a 3D sound at the listener wherever the listener
        // goes, so music and plain effects do not fade with distance.
        channel.setMode(channelMode | Snd::HeadRelative3D);
        const Snd::Vec3 zero;
        channel.set3DAttributes(&zero, &zero);
    }
    return channel;
}

void SoundSystem::PlayMusic(const std::string& name)
{
    if (SoundSystem* self = Live())
    {
        self->StartMusic(name);
    }
}

void SoundSystem::StartMusic(const std::string& name)
{
    if (name == current_.musicName)
    {
        // The track carries on; a fade in progress is called off without its event.
        if (current_.fadeActive)
        {
            // The fade may be partway, so its starting volume is restored: a fade from 1 to 0 that
            // has reached 0.5 goes back to 1.
            ApplyBackgroundVolume(current_.fadeFrom);
            current_.fadeActive = false;
        }
        return;
    }
    current_.background.stop();
    current_.musicName.clear();
    std::map<std::string, Snd::Sound>::const_iterator it = sounds_.find(name);
    // An unknown name leaves the music stopped. So does an empty one, since LoadList stores no
    // sound without a name.
    if (it == sounds_.end())
    {
        return;
    }
    Snd::Channel channel = StartAtListener(it->second);
    if (!channel)
    {
        return;
    }
    channel.setChannelGroup(current_.background);
    // Recorded only once a channel exists; after a failed start the name stays empty, so asking
    // for the same track again tries again.
    current_.musicName = name;
    current_.background.setMute(musicMuted);
    channel.setPaused(false);
}

void SoundSystem::PlaySound(const std::string& name)
{
    if (SoundSystem* self = Live())
    {
        self->StartEffect(name);
    }
}

void SoundSystem::StartEffect(const std::string& name)
{
    std::map<std::string, Snd::Sound>::const_iterator it = sounds_.find(name);
    if (it == sounds_.end())
    {
        return;
    }
    Snd::Channel channel = StartAtListener(it->second);
    if (!channel)
    {
        return;
    }
    channel.setChannelGroup(current_.effects);
    channel.setPaused(false);
}

void SoundSystem::PlayFailSound(IInvocable* target, const std::string& eventName)
{
    if (SoundSystem* self = Live())
    {
        self->StartFailSound(target, eventName);
    }
}

void SoundSystem::StartFailSound(IInvocable* target, const std::string& eventName)
{
    // The caller waits for this event (a caught player stays caught until it comes), so
    // a fail sound that is missing, cannot start or would never end is announced on the
    // next Update: an empty channel never plays.
    NotifySound entry;
    entry.target = target;
    entry.eventName = eventName;
    std::map<std::string, Snd::Sound>::const_iterator it = sounds_.find(kFailSound);
    if (it != sounds_.end())
    {
        Snd::Mode mode = Snd::ModeDefault;
        it->second.getMode(&mode);
        if ((mode & Snd::LoopNormal) == 0)
        {
            Snd::Channel channel = StartAtListener(it->second);
            if (channel)
            {
                channel.setChannelGroup(current_.effects);
                channel.setPaused(false);
                entry.channel = channel;
            }
        }
    }
    // Queued, not invoked here, so the handler does not run inside the caller's own call.
    current_.notifySounds.push_back(entry);
}

Snd::Channel SoundSystem::PlaySoundAt(const std::string& name, const Vector3* position)
{
    SoundSystem* self = Live();
    return self != nullptr ? self->StartAt(name, position) : Snd::Channel();
}

Snd::Channel SoundSystem::StartAt(const std::string& name, const Vector3* position)
{
    std::map<std::string, Snd::Sound>::const_iterator it = sounds_.find(name);
    if (it == sounds_.end())
    {
        return Snd::Channel();
    }
    if (position != nullptr)
    {
        float minDistance = 0.0f;
        float maxDistance = 0.0f;
        it->second.get3DMinMaxDistance(&minDistance, &maxDistance);
        // InRange is also false when there is no listener object, so a positioned sound then gets
        // an empty channel. A null position skips the test.
        if (!InRange(maxDistance, position->x, position->y))
        {
            return Snd::Channel();
        }
    }
    Snd::Channel channel;
    if (system_.playSound(it->second, true, &channel) != Snd::Result::Ok)
    {
        return Snd::Channel();
    }
    channel.setChannelGroup(current_.effects);
    // Still paused, unlike the channels of StartMusic and StartEffect, so the caller has to
    // unpause it.
    return channel;
}

void SoundSystem::PushSoundState()
{
    if (SoundSystem* self = Live())
    {
        self->PushState();
    }
}

void SoundSystem::PushState()
{
    // Paused before the copy is stacked. The copy names the same groups, which lets PopState
    // resume them where they stopped.
    current_.master.setPaused(true);
    stateStack_.push_back(current_);
    current_.musicName.clear();
    // Replaces the group handles in the current state only. A running fade and the pending fail
    // sounds are not cleared, so they carry on at the new level.
    CreateGroups(current_);
}

void SoundSystem::PopSoundState()
{
    if (SoundSystem* self = Live())
    {
        self->PopState();
    }
}

void SoundSystem::PopState()
{
    if (stateStack_.empty())
    {
        return;
    }
    current_.musicName.clear();
    current_.master.stop();
    SoundState dropped = std::move(current_);
    current_ = std::move(stateStack_.back());
    stateStack_.pop_back();
    // The pushed groups are silent now and nothing names them any more.
    ReleaseGroups(dropped);
    // Fail sounds started at the dropped level move down to the restored one. Their targets still
    // wait for an event, which a later Update sends once the channel no longer plays.
    CarryNotifies(dropped);
    current_.background.setMute(musicMuted);
    current_.master.setPaused(false);
    // The volume fields are read back from the restored groups, because they may have been changed
    // at the dropped level and the next CreateGroups starts from them.
    float volume = 0.0f;
    if (current_.background.getVolume(&volume) == Snd::Result::Ok)
    {
        BackgroundVolume = volume;
    }
    if (current_.effects.getVolume(&volume) == Snd::Result::Ok)
    {
        SFXVolume = volume;
    }
    if (current_.master.getVolume(&volume) == Snd::Result::Ok)
    {
        MasterVolume = volume;
    }
}

void SoundSystem::PopAllSoundStates()
{
    if (SoundSystem* self = Live())
    {
        self->PopAllStates();
    }
}

void SoundSystem::PopAllStates()
{
    while (!stateStack_.empty())
    {
        current_.musicName.clear();
        current_.master.stop();
        SoundState dropped = std::move(current_);
        current_ = std::move(stateStack_.back());
        stateStack_.pop_back();
        ReleaseGroups(dropped);
        CarryNotifies(dropped);
        // These fail sounds will never be heard to the end: announce them now, over a
        // copy, since a handler may start or cancel others.
        const std::vector<NotifySound> entries = current_.notifySounds;
        for (const NotifySound& entry : entries)
        {
            // False when an earlier handler has cancelled this entry, so a target that may be gone
            // by now is not called.
            if (TakeNotify(entry) && entry.target != nullptr)
            {
                entry.target->Invoke(entry.eventName.c_str());
            }
        }
    }
    // The bottom state stays in use, silent and without a track. It is unpaused because PushState
    // had paused it. With an empty stack this part still runs and silences the current state.
    current_.musicName.clear();
    current_.background.setMute(musicMuted);
    current_.master.stop();
    current_.master.setPaused(false);
}

void SoundSystem::FadeBackground(float from, float to, float durationMs, IInvocable* target, const char* eventName)
{
    if (SoundSystem* self = Live())
    {
        self->StartFade(from, to, durationMs, target, eventName);
    }
}

void SoundSystem::StartFade(float from, float to, float durationMs, IInvocable* target, const char* eventName)
{
    // The starting volume applies at once, without waiting for the next Update. A fade already
    // running is replaced and its event is not sent.
    ApplyBackgroundVolume(from);
    current_.fadeFrom = from;
    current_.fadeTo = to;
    // Milliseconds become seconds, the unit of the elapsed time: 500 gives 0.5.
    current_.fadeDuration = durationMs / 1000.0f;
    current_.fadeElapsed = 0.0f;
    current_.fadeTarget = target;
    current_.fadeEvent = eventName != nullptr ? eventName : "";
    current_.fadeActive = true;
}

void SoundSystem::SetBackgroundVolume(float volume)
{
    // Needs an instance but not an initialised one: the field keeps the volume and CreateGroups
    // uses it later, unless the configuration sets another.
    if (g_instance != nullptr)
    {
        g_instance->ApplyBackgroundVolume(volume);
    }
}

void SoundSystem::ApplyBackgroundVolume(float volume)
{
    BackgroundVolume = ClampVolume(volume);
    current_.background.setVolume(BackgroundVolume);
}

bool SoundSystem::IsInListenerRange(float range, float x, float y)
{
    return g_instance != nullptr && g_instance->InRange(range, x, y);
}

bool SoundSystem::InRange(float range, float x, float y) const
{
    GameObject* object = FindObject(listener_);
    const Transform* transform =
        object != nullptr ? object->GetComponent<Transform>(Transform::kTypeId) : nullptr;
    if (transform == nullptr)
    {
        return false;
    }
    const float dx = transform->GetPosition().x - x;
    const float dy = transform->GetPosition().y - y;
    // Both sides are squared to spare a root. With range 5, offsets 3 and 4 give 25 < 25, so a
    // point exactly on the edge is out of range.
    return dx * dx + dy * dy < range * range;
}

void SoundSystem::CancelNotify(IInvocable* target)
{
    if (g_instance != nullptr && target != nullptr)
    {
        g_instance->Cancel(target);
    }
}

void SoundSystem::Cancel(IInvocable* target)
{
    // Targets are held as plain pointers and PushState copies them, so a cancelled target has to
    // leave the current state and each stacked one, or a pop would bring it back.
    auto drop = [target](SoundState& state)
    {
        state.notifySounds.erase(std::remove_if(state.notifySounds.begin(), state.notifySounds.end(),
                                                [target](const NotifySound& entry)
                                                { return entry.target == target; }),
                                 state.notifySounds.end());
        // The fade itself goes on to its end; it just has nobody to tell.
        if (state.fadeTarget == target)
        {
            state.fadeTarget = nullptr;
        }
    };
    drop(current_);
    for (SoundState& state : stateStack_)
    {
        drop(state);
    }
}

void SoundSystem::UpdateListener()
{
    if (listener_.IsNone())
    {
        return;
    }
    GameObject* object = FindObject(listener_);
    const Transform* transform =
        object != nullptr ? object->GetComponent<Transform>(Transform::kTypeId) : nullptr;
    if (transform == nullptr)
    {
        return;
    }
    // Only x and y follow the object; z is fixed at 100 and the velocity is zero, so the
    // listener's own motion causes no Doppler shift.
    const Snd::Vec3 position{transform->GetPosition().x, transform->GetPosition().y, 100.0f};
    const Snd::Vec3 velocity;
    const Snd::Vec3 forward{0.0f, 0.0f, 1.0f};
    const Snd::Vec3 up{0.0f, 1.0f, 0.0f};
    system_.set3DListenerAttributes(0, &position, &velocity, &forward, &up);
}

void SoundSystem::ResetListenerAttributes()
{
    const Snd::Vec3 zero;
    const Snd::Vec3 forward{0.0f, 0.0f, 1.0f};
    const Snd::Vec3 up{0.0f, 1.0f, 0.0f};
    system_.set3DListenerAttributes(0, &zero, &zero, &forward, &up);
}

void SoundSystem::UpdateFade(float dt)
{
    if (!current_.fadeActive)
    {
        return;
    }
    current_.fadeElapsed += dt;
    // Written so that a zero, negative or NaN duration ends the fade instead of dividing.
    if (!(current_.fadeElapsed < current_.fadeDuration) || !(current_.fadeDuration > 0.0f))
    {
        ApplyBackgroundVolume(current_.fadeTo);
        // Cleared before the event is sent, so a handler can start a new fade without having it
        // switched off afterwards.
        current_.fadeActive = false;
        if (current_.fadeTarget != nullptr)
        {
            IInvocable* target = current_.fadeTarget;
            target->Invoke(current_.fadeEvent);
        }
        return;
    }
    // From 1 to 0 over 2 seconds, 0.5 seconds in gives 1 + (0 - 1) * 0.5 / 2 = 0.75.
    ApplyBackgroundVolume(current_.fadeFrom + (current_.fadeTo - current_.fadeFrom) * current_.fadeElapsed /
                                                  current_.fadeDuration);
}

void SoundSystem::AnnounceEndedSounds()
{
    if (current_.notifySounds.empty())
    {
        return;
    }
    // Over a copy: a handler may start another fail sound or cancel entries.
    const std::vector<NotifySound> entries = current_.notifySounds;
    for (const NotifySound& entry : entries)
    {
        bool playing = false;
        entry.channel.isPlaying(&playing);
        if (playing)
        {
            continue;
        }
        // The entry leaves the lists before its handler runs, so it is announced once even if the
        // handler starts another fail sound.
        if (TakeNotify(entry) && entry.target != nullptr)
        {
            entry.target->Invoke(entry.eventName.c_str());
        }
    }
}

bool SoundSystem::TakeNotify(const NotifySound& entry)
{
    // PushState copies the pending list, so one entry can sit at several levels. Taking it out of
    // each keeps a later pop from announcing it again.
    const bool held = EraseFirst(current_.notifySounds, entry);
    if (held)
    {
        for (SoundState& state : stateStack_)
        {
            EraseFirst(state.notifySounds, entry);
        }
    }
    return held;
}

void SoundSystem::CarryNotifies(const SoundState& dropped)
{
    for (const NotifySound& entry : dropped.notifySounds)
    {
        // The restored state may already hold the entry from before the push; adding it again
        // would announce it twice.
        if (std::find(current_.notifySounds.begin(), current_.notifySounds.end(), entry) ==
            current_.notifySounds.end())
        {
            current_.notifySounds.push_back(entry);
        }
    }
}

GameObject* SoundSystem::FindObject(const GSlotMapKey& key) const
{
    return GameObjectManager::Find(key);
}

void SoundSystem::OnGameObjectInitialized(GSlotMapKey key)
{
    GameObject* object = FindObject(key);
    if (object == nullptr)
    {
        return;
    }
    // If several objects carry this component, the one initialised last is the listener.
    if (object->GetComponent(kListenerComponentId) != nullptr)
    {
        listener_ = key;
    }
    if (Voicebox* voicebox = object->GetComponent<Voicebox>(Voicebox::kTypeId))
    {
        voiceboxes_.push_back(voicebox);
    }
}

void SoundSystem::OnGameObjectUninitializing(GSlotMapKey key)
{
    if (!listener_.IsNone() && key == listener_)
    {
        // The listener goes back to the origin, so it does not stay where the departing object
        // last was.
        listener_ = GSlotMapKey();
        ResetListenerAttributes();
    }
    // The list holds plain pointers, so the voice box must be removed while its object can still
    // be found by key.
    GameObject* object = FindObject(key);
    Voicebox* voicebox = object != nullptr ? object->GetComponent<Voicebox>(Voicebox::kTypeId) : nullptr;
    if (voicebox == nullptr)
    {
        return;
    }
    std::vector<Voicebox*>::iterator it = std::find(voiceboxes_.begin(), voiceboxes_.end(), voicebox);
    // Order does not matter here, so the last entry fills the gap without shifting the rest:
    // removing A from A, B, C leaves C, B.
    if (it != voiceboxes_.end())
    {
        *it = voiceboxes_.back();
        voiceboxes_.pop_back();
    }
}

} // namespace Tamrik
