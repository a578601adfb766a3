#include "engine/platform/sound/AudioDevice.h"

#include "engine/platform/sound/SoundTypes.h"

#include <SDL.h>

#include <atomic>
#include <cstring>

namespace Tamrik::Snd
{

namespace
{

// SDL 1.2 has a single audio device per process.
std::atomic<bool> deviceTaken{false};

constexpr Uint16 DeviceBufferFrames = 1024;

} // namespace

AudioDevice::~AudioDevice()
{
    close();
}

bool AudioDevice::open(Fill fill, void* user)
{
    if (open_ || fill == nullptr)
    {
        return open_;
    }
    bool expected = false;
    if (!deviceTaken.compare_exchange_strong(expected, true))
    {
        return false;
    }

    ownsSubsystem_ = false;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0)
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0)
        {
            deviceTaken = false;
            return false;
        }
        ownsSubsystem_ = true;
    }

    fill_ = fill;
    user_ = user;
    SDL_AudioSpec wanted;
    std::memset(&wanted, 0, sizeof(wanted));
    wanted.freq = SampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = OutputChannels;
    wanted.samples = DeviceBufferFrames;
    wanted.callback = &AudioDevice::callback;
    wanted.userdata = this;
    // No "obtained" spec: SDL converts to the hardware's format for us.
    if (SDL_OpenAudio(&wanted, nullptr) < 0)
    {
        if (ownsSubsystem_)
        {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            ownsSubsystem_ = false;
        }
        fill_ = nullptr;
        user_ = nullptr;
        deviceTaken = false;
        return false;
    }
    open_ = true;
    SDL_PauseAudio(0);
    return true;
}

void AudioDevice::close()
{
    if (!open_)
    {
        return;
    }
    // Waits for the callback thread to finish, so nothing runs on our state afterwards.
    SDL_CloseAudio();
    if (ownsSubsystem_)
    {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
    }
    open_ = false;
    fill_ = nullptr;
    user_ = nullptr;
    deviceTaken = false;
}

void AudioDevice::lock()
{
    if (open_)
    {
        SDL_LockAudio();
    }
}

void AudioDevice::unlock()
{
    if (open_)
    {
        SDL_UnlockAudio();
    }
}

void AudioDevice::callback(void* userdata, std::uint8_t* stream, int length)
{
    auto* device = static_cast<AudioDevice*>(userdata);
    if (device == nullptr || stream == nullptr || length <= 0)
    {
        return;
    }
    // Silence first: covers a missing filler and any odd bytes past the last whole frame.
    std::memset(stream, 0, static_cast<std::size_t>(length));
    const auto frames = static_cast<std::uint32_t>(length) / (OutputChannels * sizeof(std::int16_t));
    if (device->fill_ != nullptr)
    {
        device->fill_(device->user_, reinterpret_cast<std::int16_t*>(stream), frames);
    }
}

} // namespace Tamrik::Snd
