#pragma once

#include "tools/common/Random.h"

#include <cstdint>
#include <vector>

namespace Tools
{

enum class Wave
{
    Square,
    Saw,
    Triangle,
    Sine,
    Noise,
};

// Attack, hold and release in seconds; the level rises linearly, holds at 1,
// then falls with a curve (power > 1 falls faster at first).
struct Envelope
{
    double attack = 0.005;
    double hold = 0.0;
    double release = 0.1;
    double power = 2.0;

    double Duration() const { return attack + hold + release; }
    double At(double t) const;
};

struct Voice
{
    Wave wave = Wave::Square;
    double duty = 0.5; // square only
    double freqStart = 440.0;
    double freqEnd = 440.0; // exponential slide over the whole envelope
    double vibratoRate = 0.0;
    double vibratoDepth = 0.0; // fraction of the frequency
    double volume = 1.0;
    Envelope envelope;
    uint32_t seed = 1;      // noise only
    double noiseHold = 1.0; // noise: samples between new random values (lower pitch when larger)
};

// Float sample buffers at a fixed rate, mixed and then quantised once.
class Synth
{
public:
    explicit Synth(int rate) : rate_(rate) {}

    int Rate() const { return rate_; }

    // One voice rendered for its envelope's duration.
    std::vector<double> Render(const Voice& v) const;
    // One exact cycle of a waveform of n samples (for looping tracker samples).
    static std::vector<double> Cycle(Wave wave, int n, double duty = 0.5);

    static void MixInto(std::vector<double>& dst, const std::vector<double>& src, double atSeconds, int rate,
                        double gain = 1.0);
    // One-pole low-pass with cutoff in Hz.
    static void LowPass(std::vector<double>& buffer, double cutoff, int rate);
    // Complement of the low-pass: keeps what lies above the cutoff.
    static void HighPass(std::vector<double>& buffer, double cutoff, int rate);
    // Scales so the highest absolute sample is peak.
    static void Normalize(std::vector<double>& buffer, double peak);
    static std::vector<int16_t> ToPcm16(const std::vector<double>& buffer);

private:
    int rate_;
};

} // namespace Tools
