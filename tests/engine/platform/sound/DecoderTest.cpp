#include "engine/platform/sound/Decoder.h"
#include "tests/engine/platform/sound/SoundTestSupport.h"
#include "tests/engine/platform/sound/XmBuilder.h"

namespace Tamrik::Snd::Test
{
namespace
{

constexpr std::uint32_t FramesPerTick = SampleRate / 50; // a tick at 125 BPM lasts 20 ms

XmSong oneShotSong(int rows)
{
    XmSong song;
    song.patterns.push_back(notePattern(rows));
    song.sample = squareWave(32, 8);
    return song;
}

Result decode(const std::vector<std::uint8_t>& bytes, PcmData* pcm,
              std::uint32_t maxFrames = MaxDecodedFrames)
{
    return bytes.empty() ? Result::InvalidParam : decodeModule(bytes.data(), bytes.size(), maxFrames, pcm);
}

TEST(WavDecoder, SixteenBitAtOurRateIsTakenAsIs)
{
    const std::vector<int> samples{0, 1000, -1000, 32767, -32768, 7};
    const std::vector<std::uint8_t> mono = wavBytes(SampleRate, 1, 16, samples);
    PcmData pcm;
    ASSERT_EQ(decodeWav(mono.data(), mono.size(), MaxDecodedFrames, &pcm), Result::Ok);
    EXPECT_EQ(pcm.channels, 1u);
    EXPECT_EQ(pcm.frames, samples.size());
    EXPECT_EQ(std::vector<int>(pcm.samples.begin(), pcm.samples.end()), samples);

    const std::vector<std::uint8_t> stereo = wavBytes(SampleRate, 2, 16, samples);
    ASSERT_EQ(decodeWav(stereo.data(), stereo.size(), MaxDecodedFrames, &pcm), Result::Ok);
    EXPECT_EQ(pcm.channels, 2u);
    EXPECT_EQ(pcm.frames, 3u);
    EXPECT_EQ(pcm.samples[3], 32767); // the right side of the second frame

    ASSERT_EQ(decodeWav(mono.data(), mono.size(), 4, &pcm), Result::Ok);
    EXPECT_EQ(pcm.frames, 4u);
}

TEST(WavDecoder, OtherRatesAndDepthsAreConvertedToOurFormat)
{
    // 8-bit unsigned at half our rate: twice the frames, value 200 becomes (200 - 128) * 256.
    const std::vector<std::uint8_t> low = wavBytes(SampleRate / 2, 1, 8, std::vector<int>(1000, 200));
    PcmData pcm;
    ASSERT_EQ(decodeWav(low.data(), low.size(), MaxDecodedFrames, &pcm), Result::Ok);
    EXPECT_EQ(pcm.channels, 1u);
    EXPECT_EQ(pcm.frames, 2000u);
    EXPECT_EQ(std::count(pcm.samples.begin(), pcm.samples.end(), 72 * 256), 2000);

    // Rates that are no power of two away from ours still come out at the right length.
    const std::vector<std::uint8_t> odd = wavBytes(32000, 2, 16, std::vector<int>(2 * 3200, 4000));
    ASSERT_EQ(decodeWav(odd.data(), odd.size(), MaxDecodedFrames, &pcm), Result::Ok);
    EXPECT_EQ(pcm.channels, 2u);
    EXPECT_EQ(pcm.frames, 4410u);
    EXPECT_EQ(std::count(pcm.samples.begin(), pcm.samples.end(), 4000), 2 * 4410);

    // Between two source samples the value is interpolated, not held.
    const std::vector<std::uint8_t> steps = wavBytes(48000, 1, 16, {0, 4800, 9600, 14400, 19200, 24000});
    ASSERT_EQ(decodeWav(steps.data(), steps.size(), MaxDecodedFrames, &pcm), Result::Ok);
    ASSERT_EQ(pcm.frames, 5u);
    EXPECT_NEAR(pcm.samples[1], 4800.0 * 48000.0 / 44100.0, 1.0);
    EXPECT_NEAR(pcm.samples[4], 4 * 4800.0 * 48000.0 / 44100.0, 1.0);
}

TEST(WavDecoder, BrokenFilesFailWithoutCrashing)
{
    const std::vector<std::uint8_t> good = wavBytes(SampleRate, 1, 16, std::vector<int>(2000, 100));
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"cut in the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 30)});
    cases.push_back({"cut in the data", std::vector<std::uint8_t>(good.begin(), good.begin() + 1000)});
    cases.push_back({"no samples", wavBytes(SampleRate, 1, 16, {})});
    cases.push_back({"absurd rate", wavBytes(1, 1, 16, std::vector<int>(100, 1))});
    cases.push_back({"three channels", wavBytes(SampleRate, 3, 16, std::vector<int>(300, 1))});
    cases.push_back({"24-bit", wavBytes(SampleRate, 1, 24, std::vector<int>(100, 1))});
    std::vector<std::uint8_t> huge = good;
    huge[40] = huge[41] = huge[42] = huge[43] = 0xFF; // data claims 4 GB
    cases.push_back({"data size beyond the file", huge});

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PcmData pcm;
        EXPECT_EQ(decodeWav(c.bytes.data(), c.bytes.size(), MaxDecodedFrames, &pcm), Result::BadFile);
        EXPECT_EQ(pcm.frames, 0u);
    }
}

TEST(SoundFiles, MissingEmptyAndUnknownFilesGiveFailures)
{
    TempDir dir;
    PcmData pcm;
    EXPECT_EQ(decodeSoundFile(dir.file("absent.wav"), MaxDecodedFrames, &pcm), Result::FileNotFound);
    EXPECT_EQ(decodeSoundFile(dir.write("empty.xm", {}), MaxDecodedFrames, &pcm), Result::BadFile);
    EXPECT_EQ(
        decodeSoundFile(dir.write("noise.xm", std::vector<std::uint8_t>(5000, 0x5A)), MaxDecodedFrames, &pcm),
        Result::BadFile);
    const std::vector<std::uint8_t> xm = buildXm(oneShotSong(8));
    EXPECT_EQ(decodeSoundFile(dir.write("cut.xm", std::vector<std::uint8_t>(xm.begin(), xm.begin() + 70)),
                              MaxDecodedFrames, &pcm),
              Result::BadFile);

    // Through the system: the failure comes back and no sound is made.
    System system;
    system.setOutput(OutputMode::Manual);
    ASSERT_EQ(system.init(4), Result::Ok);
    Sound sound;
    EXPECT_EQ(system.createSound(dir.file("absent.wav"), LoopOff, &sound), Result::FileNotFound);
    EXPECT_FALSE(sound);
    EXPECT_EQ(system.createSound(dir.file("noise.xm"), LoopOff, &sound), Result::BadFile);
    EXPECT_EQ(system.createSound(dir.file(""), LoopOff, &sound), Result::FileNotFound);
}

TEST(SoundFiles, FilesCutAnywhereFailOrDecodeCleanly)
{
    const std::vector<std::uint8_t> wav = wavBytes(22050, 2, 16, std::vector<int>(400, 1234));
    const std::vector<std::uint8_t> xm = buildXm(oneShotSong(8));
    for (const std::vector<std::uint8_t>* whole : {&wav, &xm})
    {
        for (std::size_t cut = 1; cut < whole->size(); cut += 3)
        {
            SCOPED_TRACE(cut);
            const std::vector<std::uint8_t> part(whole->begin(), whole->begin() + cut);
            PcmData pcm;
            const Result result = whole == &wav ? decodeWav(part.data(), part.size(), MaxDecodedFrames, &pcm)
                                                : decodeModule(part.data(), part.size(), 50000, &pcm);
            if (result == Result::Ok)
            {
                EXPECT_GT(pcm.frames, 0u);
                EXPECT_LE(pcm.frames, whole == &wav ? 400u : 50000u);
                EXPECT_EQ(pcm.samples.size(), static_cast<std::size_t>(pcm.frames) * pcm.channels);
            }
            else
            {
                EXPECT_EQ(result, Result::BadFile);
                EXPECT_EQ(pcm.frames, 0u);
            }
        }
    }
}

TEST(ModuleDecoder, XmRendersOnceAndStopsAtItsEnd)
{
    PcmData pcm;
    ASSERT_EQ(decode(buildXm(oneShotSong(8)), &pcm), Result::Ok);
    EXPECT_EQ(pcm.channels, 2u);
    EXPECT_EQ(pcm.frames, 8u * 3u * FramesPerTick); // 8 rows of 3 ticks, then it would repeat
    EXPECT_EQ(pcm.loopStart, 0u);
    const auto loud =
        std::count_if(pcm.samples.begin(), pcm.samples.end(), [](std::int16_t s) { return s > 1000; });
    EXPECT_GT(loud, static_cast<long>(pcm.samples.size() / 4)); // the square wave is heard
}

TEST(ModuleDecoder, JumpBackMarksTheLoopStart)
{
    // Order 0 plays once as an intro; order 1 ends in a jump back to itself.
    XmSong song;
    song.orders = {0, 1};
    song.patterns.push_back(notePattern(4));
    song.patterns.push_back(notePattern(2, 0x0B, 1));
    song.sample = squareWave(32, 8);
    PcmData pcm;
    ASSERT_EQ(decode(buildXm(song), &pcm), Result::Ok);
    EXPECT_EQ(pcm.frames, 6u * 3u * FramesPerTick);
    EXPECT_EQ(pcm.loopStart, 4u * 3u * FramesPerTick);
}

TEST(ModuleDecoder, LoopingPlayGoesBackToTheLoopStart)
{
    XmSong song;
    song.orders = {0, 1};
    song.patterns.push_back(notePattern(4));
    song.patterns.push_back(notePattern(2, 0x0B, 1));
    song.sample = squareWave(32, 8);
    const std::vector<std::uint8_t> bytes = buildXm(song);
    PcmData pcm;
    ASSERT_EQ(decode(bytes, &pcm), Result::Ok);
    const std::uint32_t loopLength = pcm.frames - pcm.loopStart;

    TempDir dir;
    System system;
    system.setOutput(OutputMode::Manual);
    ASSERT_EQ(system.init(4), Result::Ok);
    Sound sound;
    ASSERT_EQ(system.createSound(dir.write("theme.xm", bytes), LoopNormal, &sound), Result::Ok);
    Channel channel;
    ASSERT_EQ(system.playSound(sound, false, &channel), Result::Ok);

    // At full volume in the centre the mix is the rendered module itself.
    const auto expectedAt = [&](std::uint32_t frame, std::uint32_t count)
    {
        return std::vector<std::int16_t>(pcm.samples.begin() + 2 * frame,
                                         pcm.samples.begin() + 2 * (frame + count));
    };
    std::vector<std::int16_t> out(2 * (pcm.frames + loopLength));
    system.mixFrames(out.data(), pcm.frames + loopLength);
    EXPECT_EQ(std::vector<std::int16_t>(out.begin(), out.begin() + 2 * pcm.frames),
              expectedAt(0, pcm.frames));
    EXPECT_EQ(std::vector<std::int16_t>(out.begin() + 2 * pcm.frames, out.end()),
              expectedAt(pcm.loopStart, loopLength));

    // Moving on without mixing lands on the same place in the loop.
    const std::uint32_t played = pcm.frames + loopLength;
    const std::uint32_t target = played + 7 * loopLength + 1000;
    system.setManualTime(static_cast<double>(target) / SampleRate);
    system.update();
    std::vector<std::int16_t> next(2 * 64);
    system.mixFrames(next.data(), 64);
    EXPECT_EQ(next, expectedAt(pcm.loopStart + 1000, 64));
}

TEST(ModuleDecoder, RenderingStopsAtTheCap)
{
    PcmData pcm;
    ASSERT_EQ(decode(buildXm(oneShotSong(64)), &pcm, 5000), Result::Ok);
    EXPECT_EQ(pcm.frames, 5000u);
    EXPECT_EQ(pcm.samples.size(), 10000u);
}

TEST(ModuleDecoder, XmFilePlaysAndEndsUnlessLooping)
{
    TempDir dir;
    const std::string path = dir.write("coin.xm", buildXm(oneShotSong(8)));
    System system;
    system.setOutput(OutputMode::Manual);
    ASSERT_EQ(system.init(4), Result::Ok);

    Sound once;
    Sound looped;
    ASSERT_EQ(system.createSound(path, LoopOff | AccurateTime, &once), Result::Ok);
    ASSERT_EQ(system.createSound(path, LoopNormal, &looped), Result::Ok);
    std::uint32_t length = 0;
    once.getLength(&length);
    EXPECT_EQ(length, 8u * 3u * FramesPerTick); // 0.48 s

    Channel a;
    Channel b;
    ASSERT_EQ(system.playSound(once, false, &a), Result::Ok);
    ASSERT_EQ(system.playSound(looped, false, &b), Result::Ok);
    std::vector<std::int16_t> out(2 * 2048);
    system.mixFrames(out.data(), 2048);
    EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](std::int16_t s) { return s != 0; }));

    bool playing = false;
    system.setManualTime(0.45);
    system.update();
    a.isPlaying(&playing);
    EXPECT_TRUE(playing);
    system.setManualTime(0.5);
    system.update();
    a.isPlaying(&playing);
    EXPECT_FALSE(playing);
    system.setManualTime(30.0);
    system.update();
    b.isPlaying(&playing);
    EXPECT_TRUE(playing);
}

} // namespace
} // namespace Tamrik::Snd::Test
