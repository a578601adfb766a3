/*
 * Checks the decoders that turn WAV files and XM modules into 16-bit samples at the engine's own
 * rate, and the path from a file through System to mixed output. Inputs are mostly built in
 * memory: a correct file first, then one change to it, so that a failure points at a single rule.
 * Refusals must give an empty PcmData and, where the probe is armed, must come without large
 * allocations. A final group of tests covers what XM files may vary, the shipped sounds, and how
 * silence is cut.
 */
#include "engine/platform/sound/Decoder.h"
#include "tests/engine/platform/sound/AllocationProbe.h"
#include "tests/engine/platform/sound/SoundTestSupport.h"
#include "tests/engine/platform/sound/XmBuilder.h"

#include <filesystem>
#include <functional>
#include <iostream>

namespace Tamrik::Snd::Test
{
namespace
{

// At 44100 Hz this is 882 frames. The expected module lengths below are rows x ticks per row x
// this number.
constexpr std::uint32_t FramesPerTick = SampleRate / 50; // a tick at 125 BPM lasts 20 ms

XmSong oneShotSong(int rows)
{
    XmSong song;
    song.patterns.push_back(notePattern(rows));
    song.sample = squareWave(32, 8);
    return song;
}

// An empty vector may hand out a null pointer, so it is answered here without calling the decoder.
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
    // Index 3 is frame 1 times two channels, plus 1 for the right side.
    EXPECT_EQ(pcm.samples[3], 32767); // the right side of the second frame

    // The limit cuts six frames to four and is still a success, not a refusal.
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
    // 200 - 128 is 72, and 72 x 256 is 18432. With a constant input, interpolation must not change
    // a single value, the last frame included.
    EXPECT_EQ(std::count(pcm.samples.begin(), pcm.samples.end(), 72 * 256), 2000);

    // Rates that are no power of two away from ours still come out at the right length.
    const std::vector<std::uint8_t> odd = wavBytes(32000, 2, 16, std::vector<int>(2 * 3200, 4000));
    ASSERT_EQ(decodeWav(odd.data(), odd.size(), MaxDecodedFrames, &pcm), Result::Ok);
    EXPECT_EQ(pcm.channels, 2u);
    // 3200 frames at 32000 Hz last a tenth of a second, which is 4410 frames at 44100 Hz.
    EXPECT_EQ(pcm.frames, 4410u);
    EXPECT_EQ(std::count(pcm.samples.begin(), pcm.samples.end(), 4000), 2 * 4410);

    // Between two source samples the value is interpolated, not held.
    const std::vector<std::uint8_t> steps = wavBytes(48000, 1, 16, {0, 4800, 9600, 14400, 19200, 24000});
    ASSERT_EQ(decodeWav(steps.data(), steps.size(), MaxDecodedFrames, &pcm), Result::Ok);
    // Six frames at 48000 Hz come to 5.51 at 44100 Hz, and the part frame is dropped.
    ASSERT_EQ(pcm.frames, 5u);
    // Output frame 1 lies at source position 1.088, so its value is about 5224; holding the
    // earlier sample would give 4800. Frame 4 lies at 4.354 and gives about 20898.
    EXPECT_NEAR(pcm.samples[1], 4800.0 * 48000.0 / 44100.0, 1.0);
    EXPECT_NEAR(pcm.samples[4], 4 * 4800.0 * 48000.0 / 44100.0, 1.0);
}

std::vector<int> asInts(const PcmData& pcm)
{
    return std::vector<int>(pcm.samples.begin(), pcm.samples.end());
}

TEST(WavDecoder, EveryDepthAndHeaderKindDecodesToTheSameValues)
{
    // Full scale, half scale, small and negative values, at each depth as the file stores them.
    const std::vector<int> expected{0, 16384, -16384, 32767, -32768, 256};
    WavSpec pcm8;
    pcm8.bits = 8;
    // Unsigned bytes with 128 as silence. 255 becomes 127 x 256 = 32512 and cannot reach 32767,
    // which is why the 8-bit row has its own expected list.
    pcm8.data = wavSamples(8, {128, 192, 64, 255, 0, 129});
    WavSpec pcm24;
    pcm24.bits = 24;
    // The top 16 of the 24 bits are kept: 0x400000 becomes 0x4000, which is 16384, and 0x10000
    // becomes 256.
    pcm24.data = wavSamples(24, {0, 0x400000, -0x400000, 0x7FFFFF, -0x800000, 0x10000});
    WavSpec pcm32;
    pcm32.bits = 32;
    // The lowest 32-bit value is written as a long long sum, because negating 0x80000000 as a
    // plain literal would give an unsigned result.
    pcm32.data = wavSamples(32, {0, 0x40000000, -0x40000000, 0x7FFFFFFF, -0x7FFFFFFFLL - 1, 0x1000000});
    WavSpec float32;
    // Format code 3 is IEEE float in a WAV header.
    float32.format = 3;
    float32.bits = 32;
    float32.data = floatSamples({0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 256.0f / 32767.0f});
    // Floats scale by 32767, so -1.0 gives -32767 and not -32768. 0.5 gives 16383.5, which rounds
    // to 16384.
    const std::vector<int> floatExpected{0, 16384, -16384, 32767, -32767, 256};
    WavSpec pcm16;
    pcm16.data = wavSamples(16, std::vector<long long>(expected.begin(), expected.end()));

    struct Case
    {
        const char* name;
        WavSpec spec;
        std::vector<int> samples;
    };
    std::vector<Case> cases{{"8-bit", pcm8, {0, 16384, -16384, 32512, -32768, 256}},     {"16-bit", pcm16, expected},
                            {"24-bit", pcm24, expected},   {"32-bit", pcm32, expected},
                            {"float", float32, floatExpected}};
    // The count is taken before the loop because the body appends to the same vector; testing
    // against cases.size() would never end.
    for (std::size_t i = 0, plain = cases.size(); i < plain; ++i)
    {
        // A copy and not a reference: push_back may move the vector's elements and leave a
        // reference dangling.
        Case extensible = cases[i];
        extensible.name = "the same in an extensible header";
        extensible.spec.extensible = true;
        cases.push_back(extensible);
    }
    // The same six values now make three frames of two channels, so the frame count is halved
    // while the list of samples stays the same.
    WavSpec stereo = float32;
    stereo.channels = 2;
    stereo.extensible = true;
    cases.push_back({"extensible float stereo", stereo, floatExpected});

    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(c.spec.bits) + " bits");
        const std::vector<std::uint8_t> bytes = buildWav(c.spec);
        PcmData pcm;
        ASSERT_EQ(decodeWav(bytes.data(), bytes.size(), MaxDecodedFrames, &pcm), Result::Ok);
        EXPECT_EQ(pcm.channels, static_cast<unsigned>(c.spec.channels));
        EXPECT_EQ(pcm.frames, c.samples.size() / c.spec.channels);
        EXPECT_EQ(asInts(pcm), c.samples);
    }
}

TEST(WavDecoder, FloatOutsideFullScaleIsClippedAndNanIsSilent)
{
    WavSpec spec;
    spec.format = 3;
    spec.bits = 32;
    // Converting a NaN or an out-of-range float to an integer is undefined in C++, so the decoder
    // must deal with these values before the conversion. 2.0 and 1e30 end at 32767, -7.5 at
    // -32767, and NaN at 0.
    spec.data = floatSamples({2.0f, -7.5f, std::nanf(""), 1e30f});
    const std::vector<std::uint8_t> bytes = buildWav(spec);
    PcmData pcm;
    ASSERT_EQ(decodeWav(bytes.data(), bytes.size(), MaxDecodedFrames, &pcm), Result::Ok);
    EXPECT_EQ(asInts(pcm), (std::vector<int>{32767, -32767, 0, 32767}));
}

TEST(WavDecoder, RatesFromEightToOneHundredNinetyTwoKilohertzPlayAtTheirLength)
{
    for (int rate : {8000, 22050, 96000, 192000})
    {
        SCOPED_TRACE(rate);
        // rate / 10 frames last a tenth of a second at each rate, so 800 frames at 8000 Hz and
        // 19200 at 192000 Hz must both come out as 4410.
        const std::vector<std::uint8_t> bytes = wavBytes(rate, 1, 16, std::vector<int>(rate / 10, 500));
        PcmData pcm;
        ASSERT_EQ(decodeWav(bytes.data(), bytes.size(), MaxDecodedFrames, &pcm), Result::Ok);
        EXPECT_EQ(pcm.frames, static_cast<std::uint32_t>(SampleRate / 10)); // a tenth of a second
        EXPECT_EQ(std::count(pcm.samples.begin(), pcm.samples.end(), 500), SampleRate / 10);
    }
}

TEST(WavDecoder, ChunksOfOddLengthAreFollowedByTheirPadByte)
{
    // Were the pad bytes not skipped, every chunk after the first odd one would be misread.
    WavSpec spec;
    spec.chunksBefore = {{"junk", std::string("\xff\xff\xff", 3)}};
    // Five bytes need a pad byte and four do not, so the reader has to handle both, one after the
    // other.
    spec.chunksBetween = {{"LIST", std::string("INFOx", 5)}, {"fact", std::string("\x01\x02\x03\x04", 4)}};
    spec.data = wavSamples(16, {11, -22, 33});
    const std::vector<std::uint8_t> bytes = buildWav(spec);
    PcmData pcm;
    ASSERT_EQ(decodeWav(bytes.data(), bytes.size(), MaxDecodedFrames, &pcm), Result::Ok);
    EXPECT_EQ(asInts(pcm), (std::vector<int>{11, -22, 33}));

    // The data chunk ahead of the format chunk is found as well.
    std::vector<std::uint8_t> reordered{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    // The length is given because the text contains zero bytes; without it the string would end
    // after the first byte. The four bytes are the little-endian samples 5 and 6.
    putChunk(reordered, "data", std::string("\x05\x00\x06\x00", 4));
    const std::vector<std::uint8_t> plain = buildWav(WavSpec{});
    // Skips the 12-byte RIFF header and takes the format chunk: 8 bytes of id and length, then 16
    // of content.
    reordered.insert(reordered.end(), plain.begin() + 12, plain.begin() + 12 + 8 + 16); // its "fmt "
    ASSERT_EQ(decodeWav(reordered.data(), reordered.size(), MaxDecodedFrames, &pcm), Result::Ok);
    EXPECT_EQ(asInts(pcm), (std::vector<int>{5, 6}));
}

TEST(WavDecoder, DataCutShortPlaysThePartThatIsThere)
{
    const std::vector<std::uint8_t> whole = wavBytes(SampleRate, 2, 16, {1, 2, 3, 4, 5, 6, 7, 8});
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::vector<int> samples;
    };
    std::vector<Case> cases;
    // A stereo 16-bit frame takes 4 bytes, so dropping 8 removes two of the four frames.
    cases.push_back({"cut after two frames", std::vector<std::uint8_t>(whole.begin(), whole.end() - 8),
                     {1, 2, 3, 4}});
    // Dropping 6 bytes leaves two and a half frames; the half must not be played.
    cases.push_back({"cut inside the third frame", std::vector<std::uint8_t>(whole.begin(), whole.end() - 6),
                     {1, 2, 3, 4}});
    std::vector<std::uint8_t> claims = whole;
    // The data chunk's length sits at 40: 12 bytes of RIFF header, 24 of format chunk, then the
    // 4-byte id.
    claims[40] = claims[41] = claims[42] = claims[43] = 0xFF; // data claims 4 GB
    cases.push_back({"data length beyond the file", claims, {1, 2, 3, 4, 5, 6, 7, 8}});

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Armed from here to the end of the loop body, after the input was built, so it sees the
        // decoder's allocations and the small ones of the checks.
        Tamrik::Test::AllocationProbe probe;
        PcmData pcm;
        ASSERT_EQ(decodeWav(c.bytes.data(), c.bytes.size(), MaxDecodedFrames, &pcm), Result::Ok);
        EXPECT_EQ(asInts(pcm), c.samples);
        // A buffer sized by the 4 GB claim would break this bound. Without the sanitizer the probe
        // reads 0 and the line passes without testing anything.
        EXPECT_LT(probe.largestAllocation(), 4096u);
    }
}

TEST(WavDecoder, BrokenFilesAreRefusedWithoutLargeAllocations)
{
    struct Case
    {
        std::string name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases;
    const std::vector<std::uint8_t> header{'R', 'I', 'F', 'F', 0xFF, 0xFF, 0xFF, 0xFF, 'W', 'A', 'V', 'E'};
    // A chunk header takes 8 bytes, so 0 to 7 covers each way of falling short of one.
    for (int extra = 0; extra <= 7; ++extra)
    {
        std::vector<std::uint8_t> bytes = header;
        bytes.insert(bytes.end(), static_cast<std::size_t>(extra), 0xFF);
        cases.push_back({"header and " + std::to_string(extra) + " bytes", bytes});
    }
    // Twelve bytes with both marks in them, but the first WAVE stands where the length belongs and
    // no chunk follows.
    cases.push_back({"RIFFWAVEWAVE", {'R', 'I', 'F', 'F', 'W', 'A', 'V', 'E', 'W', 'A', 'V', 'E'}});

    // Builds a correct file of four 16-bit samples after applying one change, so that each case
    // breaks one thing only.
    const auto with = [](auto change)
    {
        WavSpec spec;
        spec.data = wavSamples(16, {1, 2, 3, 4});
        change(spec);
        return buildWav(spec);
    };
    cases.push_back({"odd chunk without its pad byte",
                     with([](WavSpec& s) { s.chunksBefore = {{"odd ", std::string("\x01\xff\xff\xff\xff", 5)}}; })});
    // The five bytes of content start after the RIFF header and the chunk header. With the pad
    // byte gone, the next chunk is read one byte too late.
    cases.back().bytes.erase(cases.back().bytes.begin() + 12 + 8 + 5); // drop the pad byte
    cases.push_back({"no format chunk", [&]
                     {
                         std::vector<std::uint8_t> b{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
                         putChunk(b, "data", "abcd");
                         return b;
                     }()});
    std::vector<std::uint8_t> noData = with([](WavSpec&) {});
    // Ends the file straight after the format chunk.
    noData.resize(12 + 8 + 16);
    cases.push_back({"no data chunk", noData});
    std::vector<std::uint8_t> shortFormat = with([](WavSpec&) {});
    // Offset 16 is the low byte of the format chunk's length; 14 is below the 16 bytes its fields
    // take.
    shortFormat[16] = 14;
    cases.push_back({"format chunk too short", shortFormat});
    std::vector<std::uint8_t> formatPastEnd = with([](WavSpec&) {});
    formatPastEnd[16] = formatPastEnd[17] = 0xFF;
    cases.push_back({"format chunk longer than the file", formatPastEnd});
    // One byte is less than the two that a 16-bit mono frame needs.
    cases.push_back({"no whole frame", with([](WavSpec& s) { s.data = {1}; })});
    // Six bytes make one whole frame of three 16-bit channels, so it is the channel count and not
    // the data length that is refused.
    cases.push_back({"three channels", with([](WavSpec& s) { s.channels = 3; s.data.resize(6); })});
    cases.push_back({"no channels", with([](WavSpec& s) { s.channels = 0; })});
    cases.push_back({"rate below 8 kHz", with([](WavSpec& s) { s.rate = 7999; })});
    cases.push_back({"rate above 192 kHz", with([](WavSpec& s) { s.rate = 192001; })});
    cases.push_back({"12-bit", with([](WavSpec& s) { s.bits = 12; })});
    cases.push_back({"64-bit float", with([](WavSpec& s) { s.format = 3; s.bits = 64; s.data.resize(16); })});
    cases.push_back({"16-bit float", with([](WavSpec& s) { s.format = 3; })});
    cases.push_back({"ADPCM", with([](WavSpec& s) { s.format = 2; })});
    std::vector<std::uint8_t> badAlign = with([](WavSpec&) {});
    // Offset 32 holds the block size, which is 2 for one 16-bit channel. Believing 4 would step
    // over every second sample.
    badAlign[32] = 4;
    cases.push_back({"block size not that of a frame", badAlign});
    std::vector<std::uint8_t> badGuid = with([](WavSpec& s) { s.extensible = true; });
    // The extensible format chunk has 40 bytes of content and ends with the sub-format GUID, so
    // this flips one bit in the GUID's last byte.
    badGuid[12 + 8 + 40 - 1] ^= 1;
    cases.push_back({"extensible with a foreign sub-format", badGuid});
    std::vector<std::uint8_t> shortExtension = with([](WavSpec& s) { s.extensible = true; });
    // After the 16 basic bytes comes the size of the extension, which needs to be 22.
    shortExtension[12 + 8 + 16] = 10;
    cases.push_back({"extensible with a short extension", shortExtension});
    cases.push_back({"extensible with more valid bits than stored",
                     [&]
                     {
                         std::vector<std::uint8_t> b = with([](WavSpec& s) { s.extensible = true; });
                         // The field after the extension size is the number of valid bits: 24
                         // cannot fit in samples stored as 16.
                         b[12 + 8 + 18] = 24;
                         return b;
                     }()});

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Tamrik::Test::AllocationProbe probe;
        PcmData pcm;
        EXPECT_EQ(decodeWav(c.bytes.data(), c.bytes.size(), MaxDecodedFrames, &pcm), Result::BadFile);
        // pcm must be left without frames on failure, so a caller that ignores the result plays
        // nothing.
        EXPECT_EQ(pcm.frames, 0u);
        EXPECT_LT(probe.largestAllocation(), 4096u);
    }
    if (!Tamrik::Test::AllocationProbe::available())
    {
        std::cout << "[ note ] allocation sizes are checked in the sanitizer build only\n";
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
    // 70 bytes end inside the song header, which starts at 60 and takes 276.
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
    // Opens the noise file written above, so the same refusal must pass through createSound
    // unchanged.
    EXPECT_EQ(system.createSound(dir.file("noise.xm"), LoopOff, &sound), Result::BadFile);
    EXPECT_EQ(system.createSound(dir.file(""), LoopOff, &sound), Result::FileNotFound);
}

// A file that is there but refused is named on stderr with the reason, once however often it
// is asked for; a missing one is no refusal of the file's data and says nothing here.
TEST(SoundFiles, ARefusedFileIsNamedOnceWithTheReason)
{
    TempDir dir;
    std::vector<std::uint8_t> xm = buildXm(oneShotSong(8));
    // The first pattern follows the 60 fixed bytes and the 276-byte song header; the packing kind
    // is byte 4 of the pattern's header.
    xm[60 + 276 + 4] = 1; // a pattern packing no tracker knows
    const std::string bad = dir.write("bad.xm", xm);
    const std::string wav = dir.write("bad.wav", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'});
    PcmData pcm;
    // Four calls follow, but two lines are expected: the second try of the bad module is silent,
    // and so is the missing file.
    testing::internal::CaptureStderr();
    EXPECT_EQ(decodeSoundFile(bad, MaxDecodedFrames, &pcm), Result::BadFile);
    EXPECT_EQ(decodeSoundFile(bad, MaxDecodedFrames, &pcm), Result::BadFile);
    EXPECT_EQ(decodeSoundFile(wav, MaxDecodedFrames, &pcm), Result::BadFile);
    EXPECT_EQ(decodeSoundFile(dir.file("absent.xm"), MaxDecodedFrames, &pcm), Result::FileNotFound);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "brellomar: " + bad + ": sound not loaded: pattern of an unknown packing or row count\n" +
                  "brellomar: " + wav + ": sound not loaded: damaged WAV, or a kind of WAV the game does not read\n");
}

TEST(SoundFiles, FilesCutAnywhereFailOrDecodeCleanly)
{
    const std::vector<std::uint8_t> wav = wavBytes(22050, 2, 16, std::vector<int>(400, 1234));
    const std::vector<std::uint8_t> xm = buildXm(oneShotSong(8));
    for (const std::vector<std::uint8_t>* whole : {&wav, &xm})
    {
        // Steps of three keep the run short while still landing on odd and even offsets.
        for (std::size_t cut = 1; cut < whole->size(); cut += 3)
        {
            SCOPED_TRACE(cut);
            // A copy of exactly this length, so that reading past the cut leaves the allocation
            // and the address sanitizer can see it.
            const std::vector<std::uint8_t> part(whole->begin(), whole->begin() + cut);
            PcmData pcm;
            const Result result = whole == &wav ? decodeWav(part.data(), part.size(), MaxDecodedFrames, &pcm)
                                                : decodeModule(part.data(), part.size(), 50000, &pcm);
            if (result == Result::Ok)
            {
                EXPECT_GT(pcm.frames, 0u);
                // The WAV has 200 stereo frames at 22050 Hz, at most 400 after conversion. The
                // module is held by the 50000 passed as its limit.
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
    // 8 x 3 x 882 is 21168 frames.
    EXPECT_EQ(pcm.frames, 8u * 3u * FramesPerTick); // 8 rows of 3 ticks, then it would repeat
    EXPECT_EQ(pcm.loopStart, 0u);
    const auto loud =
        std::count_if(pcm.samples.begin(), pcm.samples.end(), [](std::int16_t s) { return s > 1000; });
    // The square wave is high for about half the time, so a quarter of the samples above 1000 is a
    // loose bound that silence or a wrong gain would miss.
    EXPECT_GT(loud, static_cast<long>(pcm.samples.size() / 4)); // the square wave is heard
}

TEST(ModuleDecoder, JumpBackMarksTheLoopStart)
{
    // Order 0 plays once as an intro; order 1 ends in a jump back to itself.
    XmSong song;
    song.orders = {0, 1};
    song.patterns.push_back(notePattern(4));
    // Effect 0x0B jumps to the order given by its parameter, here order 1, the one it stands in.
    song.patterns.push_back(notePattern(2, 0x0B, 1));
    song.sample = squareWave(32, 8);
    PcmData pcm;
    ASSERT_EQ(decode(buildXm(song), &pcm), Result::Ok);
    EXPECT_EQ(pcm.frames, 6u * 3u * FramesPerTick);
    // The four rows of the intro take 4 x 3 x 882 = 10584 frames. The whole render is 15876
    // frames, so the loop is the last 5292.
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
        // Two samples make a frame, so frame numbers are doubled to index the samples.
        return std::vector<std::int16_t>(pcm.samples.begin() + 2 * frame,
                                         pcm.samples.begin() + 2 * (frame + count));
    };
    // Room for one full pass and one more turn of the loop; the second part must match from
    // loopStart on and not from the beginning.
    std::vector<std::int16_t> out(2 * (pcm.frames + loopLength));
    system.mixFrames(out.data(), pcm.frames + loopLength);
    EXPECT_EQ(std::vector<std::int16_t>(out.begin(), out.begin() + 2 * pcm.frames),
              expectedAt(0, pcm.frames));
    EXPECT_EQ(std::vector<std::int16_t>(out.begin() + 2 * pcm.frames, out.end()),
              expectedAt(pcm.loopStart, loopLength));

    // Moving on without mixing lands on the same place in the loop.
    const std::uint32_t played = pcm.frames + loopLength;
    // Seven whole turns cancel out, which leaves the channel 1000 frames into the loop.
    const std::uint32_t target = played + 7 * loopLength + 1000;
    // Manual time is counted from the start and not from the last mix, so the target includes the
    // frames already mixed.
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
    // 64 rows would be 169344 frames; the render stops at the limit and reports success with what
    // it has, in two channels.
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
    // The sound lasts 0.48 s, so 0.45 and 0.5 lie on either side of its end.
    system.setManualTime(0.45);
    system.update();
    a.isPlaying(&playing);
    EXPECT_TRUE(playing);
    system.setManualTime(0.5);
    system.update();
    a.isPlaying(&playing);
    EXPECT_FALSE(playing);
    // Thirty seconds is over sixty times the length, and the looping channel still counts as
    // playing.
    system.setManualTime(30.0);
    system.update();
    b.isPlaying(&playing);
    EXPECT_TRUE(playing);
}

} // namespace
} // namespace Tamrik::Snd::Test

namespace Tamrik::Snd::Test
{
namespace
{

// Offsets in the module buildXm makes of oneShotSong(4): one pattern, one instrument.
constexpr std::size_t XmPatternAt = 60 + 276;
// The cells come after the pattern's 9-byte header.
constexpr std::size_t XmCellsAt = XmPatternAt + 9;

// Bytes 7 and 8 of the pattern header hold the size of its packed cells, low byte first. With a
// single pattern, the first instrument follows straight after them.
std::size_t xmInstrumentAt(const std::vector<std::uint8_t>& xm)
{
    return XmCellsAt + (xm[XmPatternAt + 7] | (xm[XmPatternAt + 8] << 8));
}

// XM stores its numbers low byte first. The caller must keep at + 1 inside the vector, as no
// bounds are checked.
void put16(std::vector<std::uint8_t>& bytes, std::size_t at, unsigned value)
{
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    put16(bytes, at, value & 0xFFFFu);
    put16(bytes, at + 2, value >> 16);
}

// A four-channel ProTracker module with one looping sample and one note: libxmp plays it,
// the game does not.
std::vector<std::uint8_t> protrackerModule()
{
    // The song title takes 20 bytes, followed by 31 sample headers of 30 bytes each.
    std::vector<std::uint8_t> mod(20, 0);
    for (int s = 0; s < 31; ++s)
    {
        std::vector<std::uint8_t> header(30, 0);
        if (s == 0)
        {
            // MOD files store words high byte first. 32 words are 64 bytes, the number of sample
            // bytes appended at the end.
            header[22] = 0; // length in words: 32
            header[23] = 32;
            header[25] = 64; // volume
            header[29] = 32; // loop length in words
        }
        mod.insert(mod.end(), header.begin(), header.end());
    }
    mod.push_back(1);   // song length
    mod.push_back(127); // restart byte
    // The order table has a fixed 128 entries; zeros make the one order used play pattern 0.
    mod.insert(mod.end(), 128, 0);
    mod.insert(mod.end(), {'M', '.', 'K', '.'});
    // 64 rows of four channels, four bytes to a note.
    std::vector<std::uint8_t> pattern(64 * 4 * 4, 0);
    // The period is spread over two bytes: 0x01 and 0xAC give 0x1AC, which is 428.
    pattern[0] = 0x01; // period 428 (C-2), sample 1
    pattern[1] = 0xAC;
    pattern[2] = 0x10;
    mod.insert(mod.end(), pattern.begin(), pattern.end());
    for (int i = 0; i < 64; ++i)
    {
        // Signed 8-bit samples: eight high and eight low, a square wave repeated every 16.
        mod.push_back(static_cast<std::uint8_t>(i % 16 < 8 ? 100 : -100));
    }
    return mod;
}

TEST(ModuleDecoder, OnlyWellFormedXmModulesArePlayed)
{
    const std::vector<std::uint8_t> good = buildXm(oneShotSong(4));
    PcmData pcm;
    ASSERT_EQ(decode(good, &pcm), Result::Ok);
    const std::size_t ins = xmInstrumentAt(good);
    // The sample header begins after the 263 bytes of the instrument header. This and ins hold
    // only while the bytes before them keep their size, so the changes below overwrite in place,
    // or cut the end.
    const std::size_t sample = ins + 263;

    // Each refused by the check made for it, named by its reason.
    const std::string notXm = "not a WAV file or an XM module";
    const std::string version = "XM version other than 1.02 to 1.04";
    const std::string headerSize = "song header size outside the file";
    const std::string value = "song header value out of range";
    const std::string patternKind = "pattern of an unknown packing or row count";
    const std::string noteOrEffect = "note or effect out of range";
    const std::string tooShortForSamples = "instrument header too short for its samples";
    const std::string sampleHeadersCut = "sample headers cut short";
    const std::string unknownKind = "sample of an unknown kind";
    // The list ends where the file does (trackers leave empty instruments out), so one that
    // does not fit leaves none.
    const std::string noInstruments = "module without instruments";
    struct Case
    {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> change;
        std::string reason;
    };
    // Offsets from 60 on are song header fields: 64 orders, 66 restart, 68 channels, 70 patterns,
    // 72 instruments, 76 tempo, 78 BPM, and the order table from 80. In the sample header 0 is the
    // length, 4 the loop start, 8 the loop length, 12 the volume and 14 the kind.
    const std::vector<Case> cases{
        {"another signature", [](auto& b) { b[9] = 'x'; }, notXm},
        {"version 1.01", [](auto& b) { put16(b, 58, 0x0101); }, version},
        {"version 1.05", [](auto& b) { put16(b, 58, 0x0105); }, version},
        {"song header shorter than its fields", [](auto& b) { put32(b, 60, 19); }, headerSize},
        {"song header beyond the file", [](auto& b) { put32(b, 60, 0x7FFFFFFF); }, headerSize},
        {"no orders", [](auto& b) { put16(b, 64, 0); }, value},
        {"257 orders", [](auto& b) { put16(b, 64, 257); }, value},
        {"restart past the song", [](auto& b) { put16(b, 66, 1); }, value},
        {"no channels", [](auto& b) { put16(b, 68, 0); }, value},
        {"33 channels", [](auto& b) { put16(b, 68, 33); }, value},
        {"no patterns", [](auto& b) { put16(b, 70, 0); }, value},
        {"order of a missing pattern", [](auto& b) { b[80] = 1; }, "order table names a missing pattern"},
        {"129 instruments", [](auto& b) { put16(b, 72, 129); }, value},
        {"tempo 0", [](auto& b) { put16(b, 76, 0); }, value},
        {"tempo 32", [](auto& b) { put16(b, 76, 32); }, value},
        {"31 BPM", [](auto& b) { put16(b, 78, 31); }, value},
        {"pattern header too short", [](auto& b) { put32(b, XmPatternAt, 8); },
         "pattern header size outside the file"},
        {"packed pattern kind", [](auto& b) { b[XmPatternAt + 4] = 1; }, patternKind},
        {"pattern without rows", [](auto& b) { put16(b, XmPatternAt + 5, 0); }, patternKind},
        {"pattern of 257 rows", [](auto& b) { put16(b, XmPatternAt + 5, 257); }, patternKind},
        {"more rows than the cells hold", [](auto& b) { put16(b, XmPatternAt + 5, 5); },
         "pattern data shorter than its rows"},
        {"note 98", [](auto& b) { b[XmCellsAt] = 98; }, noteOrEffect},
        {"effect 36", [](auto& b) { b[XmCellsAt + 3] = 36; }, noteOrEffect},
        {"instrument header too short to say its sample header size", [=](auto& b) { put32(b, ins, 32); },
         tooShortForSamples},
        {"instrument header beyond the file", [=](auto& b) { put32(b, ins, 0x7FFFFFF0); }, noInstruments},
        {"129 samples", [=](auto& b) { put16(b, ins + 27, 129); }, tooShortForSamples},
        {"17 samples, one there", [=](auto& b) { put16(b, ins + 27, 17); }, sampleHeadersCut},
        {"sample header 39 bytes", [=](auto& b) { put32(b, ins + 29, 39); },
         "sample header of an unknown size"},
        {"key mapped to a missing sample", [=](auto& b) { b[ins + 33 + 40] = 1; },
         "key map names a missing sample"},
        {"loop kind 3", [=](auto& b) { b[sample + 14] = 3; }, unknownKind},
        {"odd 16-bit sample",
         [=](auto& b)
         {
             // 0x11 means a 16-bit sample with a forward loop. 255 bytes cannot be split into
             // two-byte values, and the loop length is changed along with it so that the loop does
             // not pass the end.
             b[sample + 14] = 0x11;
             put32(b, sample, 255);
             put32(b, sample + 8, 255);
         },
         "16-bit or stereo sample of an odd length"},
        {"packed 16-bit samples",
         [=](auto& b)
         {
             // This byte marks ModPlug's packed samples, which exist for 8-bit data. Alone it is
             // accepted, as a later test shows; together with the 16-bit kind it is refused.
             b[sample + 17] = 0xAD;
             b[sample + 14] = 0x11;
         },
         unknownKind},
        {"sample kind bit 6", [=](auto& b) { b[sample + 14] = 0x41; }, unknownKind},
        {"volume 65", [=](auto& b) { b[sample + 12] = 65; }, unknownKind},
        {"sample data beyond the file",
         [=](auto& b)
         {
             // Length and loop length grow together, so the loop still fits the claimed sample and
             // the missing data is what gets noticed.
             put32(b, sample, 257);
             put32(b, sample + 8, 257);
         },
         "sample data runs past the end of the file"},
        {"sample headers cut off", [=](auto& b) { b.resize(sample + 20); }, sampleHeadersCut},
        // The player would look a note's instrument up in a list that is not there.
        {"no instruments", [](auto& b) { put16(b, 72, 0); }, noInstruments},
        {"instrument list cut before its first whole header", [=](auto& b) { b.resize(ins + 100); },
         noInstruments},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each row starts again from the good module, so changes do not add up.
        std::vector<std::uint8_t> bytes = good;
        c.change(bytes);
        std::string reason;
        EXPECT_EQ(decodeModule(bytes.data(), bytes.size(), MaxDecodedFrames, &pcm, &reason), Result::BadFile);
        // BadFile alone could come from some other check. Comparing the reason shows that the
        // intended one caught it.
        EXPECT_EQ(c.reason, reason);
        EXPECT_EQ(pcm.frames, 0u);
    }

    // Other formats libxmp knows are refused, even when it would play them.
    const std::vector<std::uint8_t> mod = protrackerModule();
    std::string reason;
    EXPECT_EQ(decodeModule(mod.data(), mod.size(), MaxDecodedFrames, &pcm, &reason), Result::BadFile);
    EXPECT_EQ(notXm, reason);
}

// What the format lets trackers vary, and what FastTracker and OpenMPT save, plays: other
// layouts and header sizes, notes of instruments the song lacks, and damage the player is
// kept from by mending the copy it is given (envelope and loop points past their end, an
// instrument list the file cuts short).
TEST(ModuleDecoder, WhatTrackersSaveIsPlayed)
{
    const XmSong song = oneShotSong(4);
    PcmData reference;
    ASSERT_EQ(decode(buildXm(song), &reference), Result::Ok);
    const std::vector<std::uint8_t> good = buildXm(song);
    const std::size_t ins = xmInstrumentAt(good);
    const std::size_t sample = ins + 263;

    struct Layout
    {
        const char* name;
        std::function<void(XmSong&)> change;
    };
    const std::vector<Layout> layouts{
        {"song header holding only its orders", [](XmSong& s) { s.shortSongHeader = true; }},
        {"version 1.02 with 243-byte instrument headers",
         [](XmSong& s)
         {
             // The early version comes with a smaller instrument header, so the reader has to go
             // by the size in the file and not by a fixed 263.
             s.version = 0x0102;
             s.instrumentHeaderSize = 243;
         }},
        {"version 1.03", [](XmSong& s) { s.version = 0x0103; }},
        {"instrument header of 300 bytes", [](XmSong& s) { s.instrumentHeaderSize = 300; }},
        {"instrument header of 241 bytes", [](XmSong& s) { s.instrumentHeaderSize = 241; }},
        {"three instruments the file leaves out", [](XmSong& s) { s.absentInstruments = 3; }},
        // libxmp reads the envelope of the channel's instrument, which is none here, and crashes;
        // the effect is dropped from the copy it gets.
        {"Lxx on a channel without an instrument",
         [](XmSong& s)
         {
             // A second channel that holds only this effect: 0x15 is 21, written L when digits run
             // on into letters, and 5 is its parameter.
             s.channels = 2;
             s.patterns[0][1].push_back(XmCell{0, 0, 0, 0x15, 5});
         }},
        {"notes of missing instruments",
         [](XmSong& s)
         {
             // The song has one instrument, so 7 and 255 name ones that are not there. Such notes
             // may stay silent but must not get the module refused.
             s.patterns[0][1][0].note = 50;
             s.patterns[0][1][0].instrument = 7;
             s.patterns[0][2][0].instrument = 255;
         }},
    };
    for (const Layout& layout : layouts)
    {
        SCOPED_TRACE(layout.name);
        XmSong changed = song;
        layout.change(changed);
        PcmData pcm;
        ASSERT_EQ(decode(buildXm(changed), &pcm), Result::Ok);
        // Half the reference length is a loose bound: the layouts need not render to the same
        // frame, but must not break off near the start.
        EXPECT_GT(pcm.frames, reference.frames / 2);
    }

    struct Mend
    {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> change;
    };
    // In the instrument header, the volume envelope's points start at 129 as pairs of 16-bit time
    // and value. Their count is at 225, the sustain point at 227, and loop start and end at 228
    // and 229. The flags at 233 are 1 for on, 2 for sustain and 4 for loop.
    const std::vector<Mend> mends{
        {"unknown song flags", [](auto& b) { put16(b, 74, 2); }},
        {"13 envelope points", [=](auto& b) { b[ins + 225] = 13; }},
        {"sustain and loop points 200", [=](auto& b) { b[ins + 227] = b[ins + 228] = b[ins + 229] = 200; }},
        {"volume envelope on without points", [=](auto& b) { b[ins + 233] = 1; }},
        {"envelope points out of order",
         [=](auto& b)
         {
             b[ins + 225] = 2;
             b[ins + 233] = 1; // points (0, 0) and (0, 0): no time between them
         }},
        {"sustain past the points",
         [=](auto& b)
         {
             // Two valid points, (0, 64) and (10, 64), numbered 0 and 1. The sustain point 2 is
             // the first number past them, and flag 3 switches on both the envelope and its
             // sustain.
             b[ins + 225] = 2;
             put16(b, ins + 129 + 2, 64);
             put16(b, ins + 129 + 4, 10);
             put16(b, ins + 129 + 6, 64);
             b[ins + 227] = 2;
             b[ins + 233] = 3;
         }},
        {"loop past the points", [=](auto& b)
         {
             // One point, with a loop from point 0 to point 5; flag 5 is envelope plus loop.
             b[ins + 225] = 1;
             put16(b, ins + 129 + 2, 64);
             b[ins + 228] = 0;
             b[ins + 229] = 5;
             b[ins + 233] = 5;
         }},
        {"envelope value 65535", [=](auto& b)
         {
             b[ins + 225] = 1;
             put16(b, ins + 129 + 2, 65535);
             b[ins + 233] = 1;
         }},
        {"sample loop past its end", [=](auto& b) { put32(b, sample + 4, 1); }},
        {"sample loop starting past its end", [=](auto& b) { put32(b, sample + 4, 9999); }},
        {"looping sample with an empty loop", [=](auto& b) { put32(b, sample + 8, 0); }},
        {"ModPlug's packed samples", [=](auto& b) { b[sample + 17] = 0xAD; }},
        {"OpenMPT's stereo samples", [=](auto& b) { b[sample + 14] = 0x21; }},
        {"instrument list cut inside its last header",
         [=](auto& b)
         {
             // The song now claims two instruments, but of the second only the header size, 29,
             // and three letters of its name are in the file.
             put16(b, 72, 2);
             b.insert(b.end(), {29, 0, 0, 0, 'c', 'u', 't'});
         }},
    };
    for (const Mend& mend : mends)
    {
        SCOPED_TRACE(mend.name);
        std::vector<std::uint8_t> bytes = good;
        mend.change(bytes);
        PcmData pcm;
        std::string reason;
        EXPECT_EQ(decodeModule(bytes.data(), bytes.size(), MaxDecodedFrames, &pcm, &reason), Result::Ok) << reason;
        EXPECT_GT(pcm.frames, 0u);
    }
}

TEST(SoundFiles, EveryShippedSoundDecodes)
{
    // Without the variable the path is taken from the working directory, so the test then has to
    // be started from the source folder.
    const char* root = std::getenv("BRELLOMAR_SOURCE_DIR");
    const std::filesystem::path folder = std::filesystem::path(root != nullptr ? root : ".") / "res" / "sound";
    std::vector<std::filesystem::path> sounds;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        if (entry.path().extension() == ".xm" || entry.path().extension() == ".wav")
        {
            sounds.push_back(entry.path());
        }
    }
    // Directory order is not specified; sorting makes a failing run stop at the same file each
    // time.
    std::sort(sounds.begin(), sounds.end());
    // Guards against passing over an almost empty folder, where the loop below would check next to
    // nothing.
    ASSERT_GT(sounds.size(), 10u);
    for (const auto& path : sounds)
    {
        SCOPED_TRACE(path.string());
        PcmData pcm;
        ASSERT_EQ(decodeSoundFile(path.string(), MaxDecodedFrames, &pcm), Result::Ok);
        // SampleRate / 50 is 882 frames, or 20 ms.
        EXPECT_GT(pcm.frames, static_cast<std::uint32_t>(SampleRate / 50)); // the shortest is a click
    }
}

TEST(ModuleDecoder, SilenceIsRefusedEarlyAndTrailingSilenceIsCutFromOneShots)
{
    // Slowest tempo: a row lasts 31 ticks of 78 ms, so 64 rows are about two and a half minutes.
    XmSong silent;
    silent.speed = 31;
    silent.bpm = 32;
    // One channel of empty cells: no note is ever struck, so the render is silent from start to
    // end.
    silent.patterns.push_back(XmPattern(64, std::vector<XmCell>(1)));
    silent.sample = squareWave(32, 8);
    {
        Tamrik::Test::AllocationProbe probe;
        PcmData pcm;
        EXPECT_EQ(decode(buildXm(silent), &pcm), Result::BadFile);
        // 64 rows of 31 ticks last 155 seconds, about 27 MB of stereo 16-bit samples. Staying
        // below 2 MB shows that the silence is recognised without storing all of it.
        EXPECT_LT(probe.largestAllocation(), 2u * 1024u * 1024u); // not minutes of samples
    }

    // A short note that does not loop, then the same two and a half minutes of nothing.
    XmSong blip = silent;
    blip.patterns[0][0][0].note = 49;
    blip.patterns[0][0][0].instrument = 1;
    // Were the sample looped, the note would sound on through the whole pattern and leave no
    // silence to cut.
    blip.sampleLoops = false;
    PcmData pcm;
    ASSERT_EQ(decode(buildXm(blip), &pcm), Result::Ok);
    ASSERT_GT(pcm.frames, 0u);
    EXPECT_LT(pcm.frames, static_cast<std::uint32_t>(SampleRate)); // the note alone
    // These are the left and right samples of the last frame. One of them must be nonzero, or
    // silence was left at the end.
    EXPECT_TRUE(pcm.samples[2 * pcm.frames - 2] != 0 || pcm.samples[2 * pcm.frames - 1] != 0);
    // The long silence has been removed from the samples themselves, so none is left to report.
    EXPECT_EQ(pcm.trailingSilence, 0u);
    EXPECT_EQ(pcm.loopStart, 0u);

    // A short note in a song that ends after a second: a one-shot ends with the note, a loop
    // keeps its whole length so the rhythm stays.
    XmSong shortSong = blip;
    shortSong.speed = 6;
    shortSong.bpm = 125;
    // 8 x 6 x 20 ms is 0.96 s. A silence this short stays in the samples and is only counted in
    // trailingSilence, unlike the minutes cut above.
    shortSong.patterns[0].resize(8); // 8 rows of 6 ticks of 20 ms
    const std::vector<std::uint8_t> bytes = buildXm(shortSong);
    ASSERT_EQ(decode(bytes, &pcm), Result::Ok);
    EXPECT_EQ(pcm.frames, 8u * 6u * FramesPerTick);
    EXPECT_GT(pcm.trailingSilence, 0u);
    const std::uint32_t audible = pcm.frames - pcm.trailingSilence;

    TempDir dir;
    const std::string path = dir.write("blip.xm", bytes);
    System system;
    system.setOutput(OutputMode::Manual);
    ASSERT_EQ(system.init(4), Result::Ok);
    Sound once;
    Sound looped;
    ASSERT_EQ(system.createSound(path, LoopOff, &once), Result::Ok);
    ASSERT_EQ(system.createSound(path, LoopNormal, &looped), Result::Ok);
    std::uint32_t length = 0;
    once.getLength(&length);
    // The same file gives two lengths: LoopOff leaves out the trailing silence, while LoopNormal
    // keeps all 42336 frames so that the repeat falls on the beat.
    EXPECT_EQ(length, audible);
    looped.getLength(&length);
    EXPECT_EQ(length, 8u * 6u * FramesPerTick);
}

} // namespace
} // namespace Tamrik::Snd::Test
