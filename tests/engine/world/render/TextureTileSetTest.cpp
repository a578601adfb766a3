/*
 * Checks images, tile sets, animations and shader programs against a device that records calls, so
 * no real graphics context is needed. A test writes its input files into a temporary folder, loads
 * them, then compares the resulting objects, the recorded calls and ErrorLog.txt. The early tests
 * load a Texture directly and cut it with a TileSet; the last two go through the resource manager,
 * which finds the files under res and lets RenderResources hand them out by name. Recorded calls
 * pile up during a test, so Reset comes before a step that is to be counted alone.
 */
#include "engine/core/EngineCore.h"
#include "engine/core/ResourceManager.h"
#include "engine/world/WorldComponents.h"
#include "engine/world/render/Animation.h"
#include "engine/world/render/RenderResources.h"
#include "engine/world/render/Texture.h"
#include "engine/world/render/TileSet.h"
#include "tests/engine/world/render/PngTestImages.h"
#include "tests/engine/world/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sys/stat.h>

namespace Tamrik
{
namespace
{

using RenderTest::RecordingDevice;

// A file that cannot be opened reads as an empty string, because the stream iterators then meet at
// once. A missing log therefore fails a text comparison instead of stopping the test.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path.c_str());
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// The device installs itself when the fixture is built, so it is in place before a test body
// creates its first texture. Textures local to a test body are destroyed before the fixture, while
// the recorder is still installed.
class TextureTest : public RenderTest::InTempDir
{
protected:
    RecordingDevice device;
};

TEST_F(TextureTest, LoadsDecodesAndUploadsWithNearestClampedSampling)
{
    ASSERT_TRUE(RenderTest::WriteSolidPng("a.png", 5, 3, 10, 20, 30));
    Texture texture("a.png");
    EXPECT_EQ(texture.GetWidth(), 5);
    EXPECT_EQ(texture.GetHeight(), 3);
    EXPECT_EQ(texture.GetChannels(), 4);
    ASSERT_NE(texture.GetPixels(), nullptr);
    // The pixels are RGBA, so index 2 is the blue value of the first pixel, written above as 30.
    EXPECT_EQ(texture.GetPixels()[2], 30);
    EXPECT_NE(texture.GetId(), 0u);
    EXPECT_EQ(device.Count("UploadTexture"), 1);
    EXPECT_EQ(device.Count("SetTextureSampling"), 1);
    EXPECT_FALSE(Exists("ErrorLog.txt")); // a good image leaves no log
}

// Two loads fail in a row, yet the log holds just the second message: each failure replaces the
// file's content instead of adding to it. A failed texture keeps id 0 and width 0.
TEST_F(TextureTest, FailuresRewriteTheLogAndUploadNothing)
{
    Texture first("missing-one.png");
    Texture second("missing-two.png");
    EXPECT_EQ(second.GetId(), 0u);
    EXPECT_EQ(second.GetWidth(), 0);
    EXPECT_EQ(device.Count("UploadTexture"), 0);
    EXPECT_EQ(ReadAll("ErrorLog.txt"), "Texture::Load(): Failed to open image: missing-two.png\n");
}

// A file that is there but does not decode is logged like a missing one; what decodes keeps
// the channels of its kind.
TEST_F(TextureTest, ImagesThatDoNotDecodeAreLoggedLikeMissingOnes)
{
    RenderTest::PngSpec deep = RenderTest::MakeSpec(PNG_COLOR_TYPE_GRAY_ALPHA, 16, true, false);
    const std::vector<unsigned char> good = RenderTest::EncodePng(deep);
    std::vector<unsigned char> badCrc = good;
    // A PNG starts with an 8-byte signature, then 4 bytes of length and 4 of type, so the header
    // data begins at byte 16. Byte 21 lies in the height field; flipping one bit there leaves the
    // stored checksum no longer matching the data.
    badCrc[8 + 8 + 5] ^= 1; // inside the header chunk
    Write("bad-crc.png", std::string(badCrc.begin(), badCrc.end()));
    // Half of a valid file: the signature and header are intact, but the data breaks off before
    // the end.
    Write("cut.png", std::string(good.begin(), good.begin() + static_cast<long>(good.size() / 2)));
    Write("not-a.png", "BM this is no image");
    Write("deep.png", std::string(good.begin(), good.end()));
    for (const char* name : {"bad-crc.png", "cut.png", "not-a.png"})
    {
        SCOPED_TRACE(name);
        // With the old log gone, the text read below must come from this very load and not from
        // the name before it.
        std::remove("ErrorLog.txt");
        Texture texture(name);
        EXPECT_EQ(texture.GetPixels(), nullptr);
        EXPECT_EQ(texture.GetWidth(), 0);
        // The recorder is not reset inside the loop, so this count covers the names tried so far
        // as well.
        EXPECT_EQ(device.Count("UploadTexture"), 0);
        EXPECT_EQ(ReadAll("ErrorLog.txt"), std::string("Texture::Load(): Failed to open image: ") + name + "\n");
    }
    // Clears the log left by the last bad file; otherwise the final check for a missing log could
    // not pass.
    std::remove("ErrorLog.txt");
    Texture texture("deep.png");
    // Grey plus alpha stays at two channels; the decoder does not widen it to RGBA. The 16-bit
    // depth does not stop it from loading either.
    EXPECT_EQ(texture.GetChannels(), 2);
    EXPECT_EQ(texture.GetWidth(), deep.width);
    EXPECT_EQ(device.Count("UploadTexture"), 1);
    EXPECT_FALSE(std::ifstream("ErrorLog.txt").good());
}

// Release drops the pixels but must keep the GL name, since Load passes that name on as the one to
// reuse. Anything that stored the id earlier then stays valid across a reload.
TEST_F(TextureTest, ReloadKeepsTheGlName)
{
    ASSERT_TRUE(RenderTest::WriteSolidPng("b.png", 2, 2, 1, 2, 3));
    Texture texture("b.png");
    const unsigned name = texture.GetId();
    texture.Release();
    EXPECT_EQ(texture.GetPixels(), nullptr);
    // Reset empties the call list but leaves the name counter alone. A load that asked for a new
    // name would get a different number and fail the comparison below.
    device.Reset();
    texture.Load();
    EXPECT_EQ(texture.GetId(), name);
    const std::vector<RenderTest::Call> uploads = device.Named("UploadTexture");
    ASSERT_EQ(uploads.size(), 1u);
    // Argument 3 of the recorded upload is the reuse name, after width, height and channels.
    EXPECT_EQ(uploads[0].args[3], static_cast<float>(name));
}

// Only whole tiles count: 100 / 16 gives 6 columns with 4 pixels left over, and 40 / 16 gives 2
// rows with 8 left over, so 12 frames.
TEST_F(TextureTest, TileSetCutsRowMajorFrames)
{
    ASSERT_TRUE(RenderTest::WriteSolidPng("sheet.png", 100, 40, 0, 0, 0));
    Texture texture("sheet.png");
    TileSet tiles(16, 16, 1, 1);
    tiles.BuildFrames(&texture, 16, 16);
    EXPECT_EQ(tiles.GetColumns(), 6);
    EXPECT_EQ(tiles.GetRows(), 2);
    EXPECT_EQ(tiles.GetFrameCount(), 12);
    // Frame 7 is 1 * 6 + 1. Its corners are fractions of the full image, leftover pixels included,
    // hence 16 / 100 and not 1 / 6. Corner 0 is the left edge at the smaller y, corner 2 lies
    // diagonally opposite, and corner 3 is the left edge at the larger y.
    const UvQuad& frame = tiles.GetFrame(7); // column 1 of row 1
    EXPECT_FLOAT_EQ(frame.corners[0].x, 16.0f / 100.0f);
    EXPECT_FLOAT_EQ(frame.corners[0].y, 16.0f / 40.0f);
    EXPECT_FLOAT_EQ(frame.corners[2].x, 32.0f / 100.0f);
    EXPECT_FLOAT_EQ(frame.corners[2].y, 32.0f / 40.0f);
    EXPECT_FLOAT_EQ(frame.corners[3].x, 16.0f / 100.0f);
    EXPECT_FLOAT_EQ(frame.corners[3].y, 32.0f / 40.0f);

    // A width of -1 asks for the whole image as a single frame. The height of 16 is then ignored:
    // the far corner is at 1.0, where 16 of 40 rows would give 0.4.
    tiles.BuildFrames(&texture, -1, 16);
    EXPECT_EQ(tiles.GetFrameCount(), 1);
    EXPECT_FLOAT_EQ(tiles.GetFrame(0).corners[2].x, 1.0f);
    EXPECT_FLOAT_EQ(tiles.GetFrame(0).corners[2].y, 1.0f);
    EXPECT_EQ(tiles.GetFrameWidth(), 100);

    // Bad sizes and a missing image cut nothing; frames outside the range read as empty.
    tiles.BuildFrames(&texture, 0, 16);
    EXPECT_EQ(tiles.GetFrameCount(), 0);
    tiles.BuildFrames(nullptr, 16, 16);
    EXPECT_EQ(tiles.GetFrameCount(), 0);
    EXPECT_FALSE(tiles.HasFrame(0));
    // Reading a frame that does not exist is allowed and yields zero coordinates, so callers need
    // no range check of their own.
    EXPECT_FLOAT_EQ(tiles.GetFrame(5).corners[2].x, 0.0f);
}

// Without an image the grid is given as columns and rows, and the coordinates come from those
// counts: frame 5 of 4 x 2 is column 1 of row 1, so it starts at 1 / 4 and 1 / 2. A grid with no
// columns has no frames.
TEST_F(TextureTest, TileSetFromSizesAlone)
{
    TileSet tiles(16, 8, 4, 2);
    EXPECT_EQ(tiles.GetTileWidth(), 16);
    EXPECT_EQ(tiles.GetTileHeight(), 8);
    EXPECT_EQ(tiles.GetFrameCount(), 8);
    EXPECT_EQ(tiles.GetTexture(), nullptr);
    EXPECT_FLOAT_EQ(tiles.GetFrame(5).corners[0].x, 0.25f);
    EXPECT_FLOAT_EQ(tiles.GetFrame(5).corners[0].y, 0.5f);
    TileSet none(16, 16, 0, 3);
    EXPECT_EQ(none.GetFrameCount(), 0);
}

TEST_F(TextureTest, TileSetFileReadsPairsAndIgnoresBadOnes)
{
    // After the image name and tile size come pairs of tile number and animation name, with line
    // breaks counting as plain spaces. The second entry for tile 3 replaces the first, and the
    // last 2 has no name and is dropped. Numbers 50 and -1 are still kept here, as the frame count
    // is not known until Resolve.
    Write("a.ts", "sheet.png 16 16\n3 water.anim\n1 fire.anim 3 lava.anim\n50 far.anim -1 neg.anim 2");
    TileSet tiles("a.ts");
    EXPECT_EQ(tiles.GetTextureName(), "sheet.png");
    const std::map<int, std::string> expected = {
        {-1, "neg.anim"}, {1, "fire.anim"}, {3, "lava.anim"}, {50, "far.anim"}};
    EXPECT_EQ(tiles.GetTileAnimationNames(), expected);

    // An image of 64 x 16 cut into 16 x 16 tiles makes 4 frames, so the valid tile numbers are 0
    // to 3.
    ASSERT_TRUE(RenderTest::WriteSolidPng("sheet.png", 64, 16, 0, 0, 0));
    Texture texture("sheet.png");
    Animation fire;
    Animation lava;
    tiles.Resolve(&texture,
                  [&](const std::string& name) -> Animation*
                  {
                      if (name == "fire.anim")
                      {
                          return &fire;
                      }
                      // The lookup does find far.anim and neg.anim. The null results for tiles 50
                      // and -1 below therefore come from the range check and not from a failed
                      // lookup.
                      return name == "lava.anim" || name == "far.anim" || name == "neg.anim" ? &lava
                                                                                             : nullptr;
                  });
    EXPECT_EQ(tiles.GetFrameCount(), 4);
    EXPECT_EQ(tiles.GetTileAnimation(1), &fire);
    EXPECT_EQ(tiles.GetTileAnimation(3), &lava);
    EXPECT_EQ(tiles.GetTileAnimation(0), nullptr);
    EXPECT_EQ(tiles.GetTileAnimation(50), nullptr); // past the frame count: ignored
    EXPECT_EQ(tiles.GetTileAnimation(-1), nullptr);

    // The word where a tile number belongs ends the reading of pairs, so none is stored.
    Write("words.ts", "x.png 8 8 one two");
    TileSet words("words.ts");
    EXPECT_TRUE(words.GetTileAnimationNames().empty());
    // A file that ends after the image name leaves the tile size at 0.
    Write("short.ts", "x.png");
    TileSet cut("short.ts");
    EXPECT_EQ(cut.GetTileWidth(), 0);
}

TEST_F(TextureTest, ResourceWalkLoadsAndLinksImagesTileSetsAndAnimations)
{
    MakeFolders("res/images");
    ASSERT_TRUE(RenderTest::WriteSolidPng("res/images/hero.png", 32, 16, 255, 0, 0));
    Write("res/sets/hero.ts", "hero.png 16 16\n1 blink.anim\n");
    // The numbers after the tile set name are a frame count, then a frame and its time in
    // milliseconds for each. The tile set is named without its folder, as in the lookups below.
    Write("res/anims/blink.anim", "hero.ts 2 0 100 1 100");
    Write("res/anims/walk.anim", "missing.ts 1 0 100");
    EngineCore core;
    ResourceManager* resources = new ResourceManager();
    // The loaders must be registered before Initialize, which is the step that loads the files
    // under res.
    RegisterWorldLoaders(*resources);
    core.AddSystem(resources);
    resources->Initialize(&core);

    Texture* texture = RenderResources::GetTexture("hero.png");
    ASSERT_NE(texture, nullptr);
    TileSet* tiles = RenderResources::GetTileSet("hero.ts");
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->GetTexture(), texture);
    // The 32 x 16 image gives two 16 x 16 frames, which makes tile 1, the animated one, a valid
    // number.
    EXPECT_EQ(tiles->GetFrameCount(), 2);
    Animation* blink = RenderResources::GetAnimation("blink.anim");
    ASSERT_NE(blink, nullptr);
    EXPECT_EQ(blink->GetName(), "blink.anim");
    EXPECT_EQ(blink->GetTileSet(), tiles);
    EXPECT_EQ(tiles->GetTileAnimation(1), blink);
    // An animation whose tile set is missing is still loaded and can be found by name; just its
    // link stays null, so users of GetTileSet must allow for that.
    EXPECT_EQ(RenderResources::GetAnimation("walk.anim")->GetTileSet(), nullptr);

    // An image's one-frame animation is made once, under the image's own name.
    Animation* still = RenderResources::GetAnimation("hero.png");
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->GetName(), "hero.png");
    EXPECT_EQ(RenderResources::GetTextureAnimation("hero.png"), still);
    EXPECT_FLOAT_EQ(still->GetLength(), 1.0f);
    EXPECT_EQ(still->GetTileSet()->GetTexture(), texture);
    EXPECT_EQ(RenderResources::GetAnimation("nothing.png"), nullptr);

    // A lost device: every image is uploaded again under its own name.
    const unsigned name = texture->GetId();
    // Drops the uploads made while loading, so the two counts below belong to the reload. One
    // image was loaded, hence one delete and one upload.
    device.Reset();
    RenderResources::ReloadTextures(*resources);
    EXPECT_EQ(texture->GetId(), name);
    EXPECT_EQ(device.Count("DeleteTexture"), 1);
    EXPECT_EQ(device.Count("UploadTexture"), 1);
}

// A program is looked up by its fragment and vertex source names together. The second request
// returns the same pointer without another build, so callers share one Shader.
TEST_F(TextureTest, ShaderProgramsAreBuiltOnceFromTheirSources)
{
    Write("res/shaders/glow.vert", "void main() {}");
    Write("res/shaders/glow.frag", "void main() {}");
    EngineCore core;
    ResourceManager* resources = new ResourceManager();
    RegisterWorldLoaders(*resources);
    core.AddSystem(resources);
    resources->Initialize(&core);
    Shader* program = RenderResources::GetShaderProgram("glow.frag", "glow.vert");
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(RenderResources::GetShaderProgram("glow.frag", "glow.vert"), program);
    EXPECT_EQ(device.Count("BuildProgram"), 1);
    EXPECT_EQ(RenderResources::GetShaderProgram("", "glow.vert"), nullptr);
    EXPECT_EQ(RenderResources::GetShaderProgram("glow.frag", "0"), nullptr);
    // The count is still 1, so the two requests refused above never reached the device.
    EXPECT_EQ(device.Count("BuildProgram"), 1);
}

} // namespace
} // namespace Tamrik
