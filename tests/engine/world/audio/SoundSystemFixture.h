#pragma once

// Shared by the sound system's tests: a fresh temporary folder as the working directory
// (its own res tree of WAVs, modules and sound lists), an engine with the object manager,
// the sound system in manual output and the resource manager, and frames whose time the
// test sets exactly.

#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/IComponent.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Vector3.h"
#include "engine/world/WorldComponents.h"
#include "engine/world/audio/SoundSystem.h"
#include "engine/world/audio/Voicebox.h"
#include "engine/world/base/Transform.h"
#include "tests/engine/core/ResTreeFixture.h"
#include "tests/engine/platform/sound/SoundTestSupport.h"
#include "tests/engine/platform/sound/XmBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace SoundSystemTest
{

using namespace Tamrik;

// Records every name invoked on it; onCall runs inside the call.
class Recorder : public IInvocable
{
public:
    bool Invoke(const char* name, const ArgList&, Variant&) override { return Record(name); }
    bool Invoke(const char* name, const ArgList&) override { return Record(name); }
    bool Invoke(const char* name, Variant&) override { return Record(name); }
    bool Invoke(const char* name) override { return Record(name); }

    int Count(const std::string& name) const
    {
        int n = 0;
        for (const std::string& call : calls)
        {
            n += call == name ? 1 : 0;
        }
        return n;
    }

    std::vector<std::string> calls;
    std::function<void(const std::string&)> onCall;

private:
    bool Record(const char* name)
    {
        calls.push_back(name);
        if (onCall)
        {
            onCall(name);
        }
        return true;
    }
};

// Stands in for the player's controller, whose object the sound system listens from.
class ListenerStandIn : public IComponent
{
public:
    void Initialize(EngineCore*) override {}
    void Uninitialize() override {}
    TypeId GetId() const override { return SoundSystem::kListenerComponentId; }
    void Serialize(SerializerBase*) override {}
    IComponent* Clone() const override { return new ListenerStandIn(); }
};

class SoundFixture : public ResTreeTest::InTempDir
{
protected:
    static constexpr int kRate = Snd::SampleRate;

    void SetUp() override
    {
        ResTreeTest::InTempDir::SetUp();
        MakeFolders("res/sound");
    }

    void TearDown() override
    {
        Stop();
        ResTreeTest::InTempDir::TearDown();
    }

    static void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
    {
        const size_t slash = path.rfind('/');
        if (slash != std::string::npos)
        {
            MakeFolders(path.substr(0, slash));
        }
        std::ofstream out(path.c_str(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    static void WriteText(const std::string& path, const std::string& text)
    {
        WriteFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
    }

    // A mono WAV in res/sound holding one constant level, so the mix shows who is heard.
    static void Wav(const std::string& file, double seconds, int level)
    {
        const size_t frames = static_cast<size_t>(std::llround(seconds * kRate));
        WriteFile("res/sound/" + file, Snd::Test::wavBytes(kRate, 1, 16, std::vector<int>(frames, level)));
    }

    // A short module in res/sound: one note held for `rows` rows (0.06 s each).
    static void Xm(const std::string& file, int rows = 8)
    {
        Snd::Test::XmSong song;
        song.patterns.push_back(Snd::Test::notePattern(rows));
        song.sample = Snd::Test::squareWave(32, 16);
        WriteFile("res/sound/" + file, Snd::Test::buildXm(song));
    }

    static std::string Entry(const std::string& name, const std::string& file, const std::string& extra = "")
    {
        return "<Sound><Name>" + name + "</Name><FileName>" + file + "</FileName>" + extra + "</Sound>";
    }

    static void List(const std::string& path, const std::string& entries)
    {
        WriteText(path, "<?xml version=\"1.0\"?>\n<Sounds>" + entries + "</Sounds>\n");
    }

    // Builds the engine as the program does (object manager, sound, resources) and
    // initialises it, so the res walk hands the sound lists over.
    void Boot()
    {
        Stop();
        core.reset(new EngineCore());
        manager = new GameObjectManager();
        sound = new SoundSystem();
        sound->SetOutputMode(Snd::OutputMode::Manual);
        resources = new ResourceManager();
        RegisterWorldLoaders(*resources);
        core->AddSystem(manager);
        core->AddSystem(sound);
        core->AddSystem(resources);
        core->Initialize();
        frame_ = 0;
    }

    void Stop()
    {
        if (core)
        {
            core->Shutdown();
            core.reset();
        }
        manager = nullptr;
        sound = nullptr;
        resources = nullptr;
    }

    // One frame of the sound system, with the layer's clock moved on by exactly dt.
    void Frame(double seconds)
    {
        frame_ += static_cast<std::uint64_t>(std::llround(seconds * kRate));
        ASSERT_EQ(sound->GetSoundLayer().setManualTime(static_cast<double>(frame_) / kRate), Snd::Result::Ok);
        sound->Update(static_cast<float>(seconds));
    }

    // Mixes the next frames; the left and right output of the last one.
    std::pair<int, int> ListenLR(std::uint32_t frames = 256)
    {
        std::vector<std::int16_t> out(static_cast<size_t>(frames) * 2, -1);
        EXPECT_EQ(sound->GetSoundLayer().mixFrames(out.data(), frames), Snd::Result::Ok);
        frame_ += frames;
        return {out[out.size() - 2], out[out.size() - 1]};
    }

    int Listen(std::uint32_t frames = 256) { return ListenLR(frames).first; }

    static bool Playing(const Snd::Channel& channel)
    {
        bool playing = false;
        channel.isPlaying(&playing);
        return playing;
    }

    static bool Paused(const Snd::Channel& channel)
    {
        bool paused = false;
        channel.getPaused(&paused);
        return paused;
    }

    // Starts an effect and keeps its channel, as PlaySound would without the handle.
    static Snd::Channel Effect(const std::string& name)
    {
        Snd::Channel channel = SoundSystem::PlaySoundAt(name, nullptr);
        channel.setPaused(false);
        return channel;
    }

    GameObject* Spawn(float x, float y, float z, bool listener, bool voicebox)
    {
        GameObject* object = new GameObject();
        Transform* transform = new Transform();
        transform->SetPosition(Vector3(x, y, z));
        object->AddComponent(transform);
        if (listener)
        {
            object->AddComponent(new ListenerStandIn());
        }
        if (voicebox)
        {
            object->AddComponent(new Voicebox());
        }
        manager->InitializeObject(object);
        return object;
    }

    static Voicebox* VoiceOf(GameObject* object) { return object->GetComponent<Voicebox>(Voicebox::kTypeId); }

    void Destroy(GameObject* object)
    {
        manager->DestroyObject(object);
        manager->Update(0.0f);
    }

    std::unique_ptr<EngineCore> core;
    GameObjectManager* manager = nullptr;
    SoundSystem* sound = nullptr;
    ResourceManager* resources = nullptr;

private:
    std::uint64_t frame_ = 0;
};

} // namespace SoundSystemTest
