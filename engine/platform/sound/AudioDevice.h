#pragma once

// The one SDL audio output of the process: 44.1 kHz, 16-bit stereo, fed by a callback.

#include <cstdint>

namespace Tamrik::Snd
{

class AudioDevice
{
public:
    using Fill = void (*)(void* user, std::int16_t* out, std::uint32_t frames);

    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the device and starts the callback; false when no device can be had (another
    // system holds it, or SDL has no working driver).
    bool open(Fill fill, void* user);
    void close();
    bool isOpen() const { return open_; }

    // Keep the callback out while the mixer's state changes; no-ops without a device.
    void lock();
    void unlock();

private:
    static void callback(void* userdata, std::uint8_t* stream, int length);

    Fill fill_ = nullptr;
    void* user_ = nullptr;
    bool open_ = false;
    bool ownsSubsystem_ = false;
};

} // namespace Tamrik::Snd
