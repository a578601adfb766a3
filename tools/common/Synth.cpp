/*
 * Builds sounds as buffers of doubles with a nominal range of -1 to 1. Render runs an oscillator
 * or a held random value through the voice's envelope, and the static helpers then filter, mix and
 * scale such buffers in place. Nothing limits the level until ToPcm16 clamps it, so sums may pass
 * 1 while mixing. The helpers don't know the rate of a Synth object, so callers must pass the one
 * the buffer was rendered at.
 */
#include "tools/common/Synth.h"

#include <algorithm>
#include <cmath>

namespace Tools
{
namespace
{

const double kTwoPi = 6.283185307179586;

// Expects phase in [0, 1). The triangle starts at -1, crosses 0 at 0.25 and peaks at 0.5; noise is
// silent here because Render makes it itself.
double Oscillate(Wave wave, double phase, double duty)
{
    switch (wave)
    {
    case Wave::Square:
        return phase < duty ? 1.0 : -1.0;
    case Wave::Saw:
        return 2.0 * phase - 1.0;
    case Wave::Triangle:
        return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    case Wave::Sine:
        return std::sin(kTwoPi * phase);
    case Wave::Noise:
        return 0.0;
    }
    return 0.0;
}

} // namespace

// Each stage subtracts its length from t before the next one looks at it. A zero attack or release
// never reaches its division. With the defaults, t = 0.055 is halfway through the release and
// gives 0.5 squared, 0.25.
double Envelope::At(double t) const
{
    if (t < 0.0)
    {
        return 0.0;
    }
    if (t < attack)
    {
        return t / attack;
    }
    t -= attack;
    if (t < hold)
    {
        return 1.0;
    }
    t -= hold;
    if (t >= release || release <= 0.0)
    {
        return 0.0;
    }
    return std::pow(1.0 - t / release, power);
}

std::vector<double> Synth::Render(const Voice& v) const
{
    const double duration = v.envelope.Duration();
    const size_t count = static_cast<size_t>(duration * rate_);
    std::vector<double> out(count);
    Random random(v.seed);
    double phase = 0.0;
    double noise = random.Signed();
    double noiseClock = 0.0;
    for (size_t i = 0; i < count; ++i)
    {
        const double t = static_cast<double>(i) / rate_;
        const double progress = duration > 0.0 ? t / duration : 0.0;
        // Equal times give equal frequency ratios: 440 to 880 passes about 622 halfway. Both ends
        // must be above zero.
        double freq = v.freqStart * std::pow(v.freqEnd / v.freqStart, progress);
        if (v.vibratoDepth > 0.0)
        {
            freq *= 1.0 + v.vibratoDepth * std::sin(kTwoPi * v.vibratoRate * t);
        }
        double sample;
        if (v.wave == Wave::Noise)
        {
            noiseClock += 1.0;
            // Keeping the remainder lets fractional holds average out: a noiseHold of 2.5 gives
            // runs of 2 and 3 samples.
            if (noiseClock >= v.noiseHold)
            {
                noiseClock -= v.noiseHold;
                noise = random.Signed();
            }
            sample = noise;
        }
        else
        {
            sample = Oscillate(v.wave, phase, v.duty);
            // Adding up the phase keeps the wave continuous while the frequency moves; computing
            // it from t would make it jump.
            phase += freq / rate_;
            phase -= std::floor(phase);
        }
        out[i] = sample * v.volume * v.envelope.At(t);
    }
    return out;
}

std::vector<double> Synth::Cycle(Wave wave, int n, double duty)
{
    std::vector<double> out(n);
    for (int i = 0; i < n; ++i)
    {
        // The end point is left out so a repeat joins cleanly: a square with n = 4 is 1, 1, -1,
        // -1.
        out[i] = Oscillate(wave, static_cast<double>(i) / n, duty);
    }
    return out;
}

void Synth::MixInto(std::vector<double>& dst, const std::vector<double>& src, double atSeconds, int rate,
                    double gain)
{
    const size_t start = static_cast<size_t>(atSeconds * rate);
    if (dst.size() < start + src.size())
    {
        dst.resize(start + src.size(), 0.0);
    }
    for (size_t i = 0; i < src.size(); ++i)
    {
        dst[start + i] += src[i] * gain;
    }
}

void Synth::LowPass(std::vector<double>& buffer, double cutoff, int rate)
{
    const double rc = 1.0 / (kTwoPi * cutoff);
    const double dt = 1.0 / rate;
    // The share of the gap to the input closed per sample, about 0.125 for 1000 Hz at 44100;
    // cutoff must be above zero.
    const double alpha = dt / (rc + dt);
    double y = 0.0;
    for (double& x : buffer)
    {
        y += alpha * (x - y);
        x = y;
    }
}

void Synth::HighPass(std::vector<double>& buffer, double cutoff, int rate)
{
    std::vector<double> low = buffer;
    LowPass(low, cutoff, rate);
    for (size_t i = 0; i < buffer.size(); ++i)
    {
        buffer[i] -= low[i];
    }
}

void Synth::Normalize(std::vector<double>& buffer, double peak)
{
    double highest = 0.0;
    for (double x : buffer)
    {
        highest = std::max(highest, std::fabs(x));
    }
    // A silent or empty buffer is left alone, which avoids dividing by zero.
    if (highest <= 0.0)
    {
        return;
    }
    for (double& x : buffer)
    {
        x *= peak / highest;
    }
}

std::vector<int16_t> Synth::ToPcm16(const std::vector<double>& buffer)
{
    std::vector<int16_t> out(buffer.size());
    for (size_t i = 0; i < buffer.size(); ++i)
    {
        // Scaling by 32767 keeps both ends in range: -1 becomes -32767 and 0.5 rounds to 16384.
        const double v = std::clamp(buffer[i], -1.0, 1.0) * 32767.0;
        out[i] = static_cast<int16_t>(std::lround(v));
    }
    return out;
}

} // namespace Tools
