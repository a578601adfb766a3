/*
 * Checks the Transform and Camera components on their own, with no game object or system around
 * them. Transform keeps position, scale, offset and rotation, and builds its matrix from them on
 * request; setters just mark it as out of date. Camera turns a centre position into whole-number
 * view edges. Both are also read from XML and cloned, and Transform is called through its by-name
 * interface. One Serialize method serves both directions, and the reader or writer passed in
 * decides which.
 */
#include "engine/core/Matrix3.h"
#include "engine/core/XmlFile.h"
#include "engine/core/XmlReader.h"
#include "engine/core/XmlWriter.h"
#include "engine/world/base/Transform.h"
#include "engine/world/render/Camera.h"
#include "tests/engine/world/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>

namespace Tamrik
{
namespace
{

// The order matters. The corner (0.5, 0.5) is scaled to (16, 8), moved by the offset to (20, 8),
// turned a quarter to (-8, 20), then placed at (92, 70). Adding the offset after the turn would
// give (96, 66) instead.
TEST(TransformTest, ComposesScaleOffsetRotationThenPosition)
{
    Transform transform;
    transform.SetScale(Vector3(32.0f, 16.0f, 1.0f, 0.0f));
    transform.SetRotation(3.14159265f / 2.0f);
    transform.SetOffset(Vector3(4.0f, 0.0f));
    transform.SetPosition(Vector3(100.0f, 50.0f, 1.0f));

    // The third component is 1 so that the translation column of the matrix takes effect on the
    // point.
    const Vector3 corner =
        Matrix3::Transform(transform.GetTransformMatrix(), Vector3(0.5f, 0.5f, 1.0f, 0.0f));
    EXPECT_NEAR(corner.x, 92.0f, 1e-3f);
    EXPECT_NEAR(corner.y, 70.0f, 1e-3f);
}

TEST(TransformTest, SettersKeepThePreviousPositionAndMarkTheMatrix)
{
    Transform transform;
    transform.SetPosition(Vector3(1.0f, 2.0f, 3.0f, 9.0f));
    // The w of the argument is ignored: SetPosition stores 1 whether it is given 9 here or 0
    // below.
    EXPECT_FLOAT_EQ(transform.GetPosition().w, 1.0f);
    transform.SetPosition(Vector3(5.0f, 7.0f, 3.0f, 0.0f));
    const Vector3& p = transform.GetPosition();
    EXPECT_FLOAT_EQ(p.x, 5.0f);
    EXPECT_FLOAT_EQ(p.y, 7.0f);
    EXPECT_FLOAT_EQ(p.z, 3.0f);
    EXPECT_FLOAT_EQ(p.w, 1.0f);
    // The previous position is the one held just before the last call, so two calls in one frame
    // leave the first of them here.
    EXPECT_FLOAT_EQ(transform.GetPreviousPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(transform.GetPreviousPosition().w, 1.0f);

    // Translate adds z too and leaves w alone.
    Transform moved;
    moved.Translate(Vector3(1.0f, 2.0f, 3.0f, 5.0f));
    // A new transform starts at z 1, so adding 3 gives 4. Its w starts at 0 and shows here that
    // Translate does not set it the way SetPosition does.
    EXPECT_FLOAT_EQ(moved.GetPosition().z, 4.0f);
    EXPECT_FLOAT_EQ(moved.GetPosition().w, 0.0f);
    EXPECT_FLOAT_EQ(moved.GetPreviousPosition().z, 1.0f);
}

TEST(TransformTest, MatrixIsRebuiltOnlyAfterAChange)
{
    Transform transform;
    transform.SetPosition(Vector3(3.0f, 4.0f, 1.0f));
    EXPECT_TRUE(transform.IsDirty());
    // Asking for the matrix does the pending rebuild and clears the mark. The result lives inside
    // the transform, so the same address comes back later and its content changes after the next
    // move.
    Matrix3* first = &transform.GetTransformMatrix();
    EXPECT_FALSE(transform.IsDirty());
    // Reading the fields never rebuilds.
    transform.GetPosition();
    transform.GetScale();
    EXPECT_FALSE(transform.IsDirty());
    EXPECT_EQ(first, &transform.GetTransformMatrix());
    // Column 2 of the first row holds the x translation.
    EXPECT_FLOAT_EQ(first->m[0][2], 3.0f);
    transform.Translate(Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(transform.IsDirty());
    EXPECT_FLOAT_EQ(transform.GetTransformMatrix().m[0][2], 4.0f);
}

TEST(TransformTest, CallableByName)
{
    Transform transform;
    Vector3 target(8.0f, 9.0f, 1.0f);
    // The vector travels as an untyped pointer, so it must still be alive during the call, and the
    // caller must pass the type the method expects. The result of GetPosition is cast back in the
    // same way.
    ASSERT_TRUE(transform.Invoke("SetPosition", ArgList{Variant(static_cast<const void*>(&target))}));
    Variant result;
    ASSERT_TRUE(transform.Invoke("GetPosition", result));
    const Vector3* position = static_cast<const Vector3*>(result.ToPointer());
    ASSERT_NE(position, nullptr);
    EXPECT_FLOAT_EQ(position->x, 8.0f);
    ASSERT_TRUE(transform.Invoke("GetId", result));
    EXPECT_EQ(result.ToUInt(), Transform::kTypeId);
}

class TransformFileTest : public RenderTest::InTempDir
{
};

TEST_F(TransformFileTest, SerializesPositionScaleOffsetAndAngleAndClones)
{
    Transform transform;
    transform.SetPosition(Vector3(10.0f, 20.0f, 2.0f));
    transform.SetScale(Vector3(16.0f, 32.0f, 1.0f));
    transform.SetOffset(Vector3(1.0f, -1.0f));
    transform.SetRotation(0.5f);
    {
        // The block ends the life of the writing file before the same path is opened for reading.
        XmlFile file(true, "t.xml");
        transform.Serialize(file.CreateWriter("Transform"));
    }
    Transform read;
    {
        XmlFile file(false, "t.xml");
        ASSERT_TRUE(file.IsLoaded());
        read.Serialize(file.CreateReader());
    }
    EXPECT_FLOAT_EQ(read.GetPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(read.GetPosition().z, 2.0f);
    EXPECT_FLOAT_EQ(read.GetScale().y, 32.0f);
    EXPECT_FLOAT_EQ(read.GetOffset().y, -1.0f);
    EXPECT_FLOAT_EQ(read.GetRotation(), 0.5f);

    // Clone returns a raw pointer that the caller owns.
    std::unique_ptr<IComponent> copy(read.Clone());
    Transform* clone = static_cast<Transform*>(copy.get());
    // The clone starts out marked, so its matrix is rebuilt from the copied fields. The comparison
    // below therefore also shows that no field the matrix depends on was left out.
    EXPECT_TRUE(clone->IsDirty());
    const Matrix3& expected = read.GetTransformMatrix();
    const Matrix3& actual = clone->GetTransformMatrix();
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_FLOAT_EQ(actual.m[r][c], expected.m[r][c]);
        }
    }
}

// Both the position and half the size drop their fraction toward zero before the subtraction.
// Rounding down would move the view by one for negative positions: -0.5 would become -1 and give
// -129 instead of -128.
TEST(CameraTest, ViewEdgesTruncateTowardZero)
{
    struct Case
    {
        float x;
        int width;
        int left;
    } cases[] = {
        {99.9f, 256, -29},   // 99 - 128
        {-0.5f, 256, -128},  // 0 - 128
        {-1.5f, 256, -129},  // -1 - 128
        {10.7f, 255, -117},  // odd width: 10 - 127
        {-10.7f, 255, -137}, // -10 - 127
    };
    for (const Case& c : cases)
    {
        Camera camera;
        camera.Width = c.width;
        // The same size in both directions lets one expected number serve for the left and the top
        // edge.
        camera.Height = c.width;
        EXPECT_EQ(camera.ViewLeft(c.x), c.left) << c.x << " " << c.width;
        EXPECT_EQ(camera.ViewTop(c.x), c.left) << c.x << " " << c.width;
    }
    Camera camera;
    camera.Width = 256;
    // Converting NaN or a huge float to int is undefined in C++, so both need handling first: NaN
    // counts as 0, and large values stop at 1000000000, which leaves room for the subtraction.
    EXPECT_EQ(camera.ViewLeft(std::nanf("")), -128);
    EXPECT_EQ(camera.ViewLeft(1e30f), 1000000000 - 128);
}

TEST_F(TransformFileTest, CameraReadsItsSevenFieldsAndClonesThem)
{
    Write("c.xml", "<Camera><Left>0</Left><Right>256</Right><Top>224</Top><Bottom>0</Bottom>"
                   "<Width>256</Width><Height>224</Height><Z_Depth>3</Z_Depth></Camera>");
    Camera camera;
    {
        XmlFile file(false, "c.xml");
        camera.Serialize(file.CreateReader());
    }
    std::unique_ptr<IComponent> copy(camera.Clone());
    Camera* clone = static_cast<Camera*>(copy.get());
    // The values are checked on the clone, which covers the reading and the copying together.
    EXPECT_EQ(clone->Right, 256);
    EXPECT_EQ(clone->Top, 224);
    EXPECT_EQ(clone->Height, 224);
    EXPECT_EQ(clone->Z_Depth, 3);
}

} // namespace
} // namespace Tamrik
