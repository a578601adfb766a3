/*
 * Checks the debug shapes and the shape renderable against a recording device, so no window is
 * needed. The configuration decides whether the hot key may switch drawing on; the static Draw
 * calls then reach the live DebugDraw, and its Update ages the shapes until they leave both its
 * own list and the world set of Graphics. A case that wants shapes kept therefore applies the
 * setting first, then presses the key, then draws.
 */
#include "engine/world/render/DebugDraw.h"
#include "engine/core/EngineCore.h"
#include "engine/core/XmlConfig.h"
#include "engine/world/render/Graphics.h"
#include "engine/world/render/RenderableShape.h"
#include "tests/engine/world/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace Tamrik
{
namespace
{

TEST(DebugDrawTest, StaticCallsWithoutADebugDrawDoNothing)
{
    ASSERT_EQ(DebugDraw::GetInstance(), nullptr);
    DebugDraw::DrawLine(Vector3(), Vector3(1.0f, 1.0f), 0.0f, 1.0f);
    DebugDraw::DrawCircle(Vector3(), 3.0f, 0.0f, 1.0f);
    DebugDraw::DrawQuad(Vector3(), Vector3(), Vector3(), Vector3(), 0.0f, 1.0f);
    DebugDraw::DrawBox(Vector3(), Vector3(2.0f, 2.0f), 0.0f, 1.0f);
}

class DebugDrawConfigTest : public RenderTest::InTempDir
{
protected:
    // Goes through a file because ApplyConfig takes an opened XmlConfig. A test may call it again
    // to replace the setting.
    void Allow(const char* value)
    {
        Write("DebugDraw.cfg",
              std::string("<DebugDraw><enable-hotkey>") + value + "</enable-hotkey></DebugDraw>");
        XmlConfig config;
        ASSERT_TRUE(config.Open("DebugDraw.cfg"));
        debug.ApplyConfig(config);
    }
    DebugDraw debug;
};

TEST_F(DebugDrawConfigTest, TheHotKeyWorksOnlyWhenAllowed)
{
    debug.OnKeyEvent(DebugDraw::kHotKey, 1);
    EXPECT_FALSE(debug.IsEnabled());
    DebugDraw::DrawLine(Vector3(), Vector3(1.0f, 1.0f), 0.0f, 1.0f);
    EXPECT_TRUE(debug.GetShapes().empty());
    // "yes" does not count as true, while "TRUE" below does, so letter case is ignored but other
    // words are refused.
    Allow("yes");
    debug.OnKeyEvent(DebugDraw::kHotKey, 1);
    EXPECT_FALSE(debug.IsEnabled());
    Allow("TRUE");
    debug.OnKeyEvent(DebugDraw::kHotKey, 0); // a release does not switch
    EXPECT_FALSE(debug.IsEnabled());
    debug.OnKeyEvent(291, 1);
    EXPECT_FALSE(debug.IsEnabled());
    debug.OnKeyEvent(DebugDraw::kHotKey, 1);
    EXPECT_TRUE(debug.IsEnabled());
}

TEST_F(DebugDrawConfigTest, ShapesLiveForTheirLifetime)
{
    // Declared before graphics, so it is destroyed after it.
    RenderTest::RecordingDevice device;
    Graphics graphics;
    Allow("true");
    debug.OnKeyEvent(DebugDraw::kHotKey, 1);
    DebugDraw::DrawLine(Vector3(), Vector3(1.0f, 1.0f), 2.0f, 0.5f);
    DebugDraw::DrawCircle(Vector3(), 3.0f, 0.0f, 0.0f);
    DebugDraw::DrawBox(Vector3(), Vector3(2.0f, 2.0f), 0.0f, -1.0f);
    ASSERT_EQ(debug.GetShapes().size(), 3u);
    EXPECT_EQ(graphics.GetWorldSet().size(), 3u);
    EXPECT_FLOAT_EQ(debug.GetShapes().front()->renderable->GetDepth(), 2.0f);

    debug.Update(0.2f); // the negative one goes; the zero one stays once
    EXPECT_EQ(debug.GetShapes().size(), 2u);
    debug.Update(0.2f); // the zero one goes now
    EXPECT_EQ(debug.GetShapes().size(), 1u);
    // The line began with 0.5: less 0.2, 0.2 and 0.05 it has 0.05 left and survives. The next 0.06
    // takes it below zero.
    debug.Update(0.05f);
    EXPECT_EQ(debug.GetShapes().size(), 1u);
    debug.Update(0.06f);
    EXPECT_TRUE(debug.GetShapes().empty());
    EXPECT_TRUE(graphics.GetWorldSet().empty());

    // Switching off removes everything at once; on again starts empty.
    DebugDraw::DrawQuad(Vector3(), Vector3(1.0f, 0.0f), Vector3(1.0f, 1.0f), Vector3(0.0f, 1.0f), 0.0f, 5.0f);
    EXPECT_EQ(debug.GetShapes().size(), 1u);
    debug.OnKeyEvent(DebugDraw::kHotKey, 1);
    EXPECT_TRUE(debug.GetShapes().empty());
    EXPECT_TRUE(graphics.GetWorldSet().empty());
    debug.Update(10.0f);
    debug.OnKeyEvent(DebugDraw::kHotKey, 1);
    EXPECT_TRUE(debug.GetShapes().empty());
}

TEST(RenderableShapeTest, DrawsEachPolylineAsSegmentsAndAFinalPoint)
{
    RenderTest::RecordingDevice device;
    Graphics graphics;
    RenderableShape shape(true);
    shape.AddRect(Vector3(0.0f, 0.0f, 1.0f), Vector3(4.0f, 2.0f, 1.0f));
    shape.AddLine(Vector3(5.0f, 5.0f), Vector3(6.0f, 6.0f));
    // Four corners plus the first one again to close the outline. Point 1 is (4, 0) and point 3 is
    // (0, 2), so the path runs along x first.
    ASSERT_EQ(shape.GetPolylines()[0].size(), 5u);
    EXPECT_FLOAT_EQ(shape.GetPolylines()[0][1].x, 4.0f);
    EXPECT_FLOAT_EQ(shape.GetPolylines()[0][1].y, 0.0f);
    EXPECT_FLOAT_EQ(shape.GetPolylines()[0][3].x, 0.0f);
    EXPECT_FLOAT_EQ(shape.GetPolylines()[0][3].y, 2.0f);
    shape.SetColor(0.5f, 0.25f, 1.0f);
    shape.Draw();
    // Four segments and a point, then one segment and a point.
    EXPECT_EQ(device.Count("Begin"), 7);
    // SetColor takes three components; the fourth value sent to the device is an alpha of 1.
    EXPECT_EQ(device.Named("Color")[0].args, (std::vector<float>{0.5f, 0.25f, 1.0f, 1.0f}));
}

} // namespace
} // namespace Tamrik
