// Every prototype a level can place (every palette entry) loads from the shipped res
// tree, is made and initialised by a small level of its own, runs for a second without
// falling out of the level, and, when it has a visible sprite, shows pixels on screen.
#include "engine/core/GameObject.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/render/Camera.h"
#include "engine/world/render/Sprite.h"
#include "tests/engine/core/ResTreeFixture.h"
#include "tests/game/actors/RealGameFixture.h"
#include "tests/headless/FrameCapture.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace Morv
{

namespace
{

using namespace Tamrik;

// The small level: 12 by 7 tiles of 16 units centred on the world origin, stone round
// a hall whose floor is row 5. The player starts at the left, the camera stands in the
// middle, and the object under test stands on the floor well to the right, out of the
// player's reach and out of sight of anything that watches for him.
const int kColumns = 12;
const int kRows = 7;
const int kTile = 16;
const int kFloorRow = 5;
const int kPlayerColumn = 2;
const int kCameraColumn = 6;
const int kObjectColumn = 9;
const int kStandRow = kFloorRow - 1;
const int kPlayerValue = 5;
const int kCameraValue = 4;

Vector3 CellCentre(int column, int row)
{
    return Vector3(float(column * kTile - kColumns * kTile / 2) + 8.0f,
                   float(row * kTile - kRows * kTile / 2) + 8.0f, 1.0f, 1.0f);
}

std::string Layer(const char* kind, const char* name, const char* tileSet, int depth,
                  int (*cell)(int, int, int), int value)
{
    std::ostringstream out;
    out << kind << " " << name << " " << tileSet << "\n"
        << depth << " 0 0 1\n"
        << kColumns << " " << kRows << "\n";
    for (int row = 0; row < kRows; ++row)
    {
        for (int column = 0; column < kColumns; ++column)
        {
            out << " " << cell(column, row, value);
        }
        out << "\n";
    }
    return out.str();
}

bool IsStone(int column, int row)
{
    return row == 0 || row >= kFloorRow || column == 0 || column == kColumns - 1;
}

int BackWall(int, int, int)
{
    return 16;
}

int Ground(int column, int row, int)
{
    return IsStone(column, row) ? (row == kFloorRow && column > 0 && column < kColumns - 1 ? 4 : 1) : 0;
}

int Collision(int column, int row, int)
{
    return IsStone(column, row) ? 1 : 0;
}

int Objects(int column, int row, int value)
{
    if (row == kStandRow && column == kPlayerColumn)
    {
        return kPlayerValue;
    }
    if (row == 2 && column == kCameraColumn)
    {
        return kCameraValue;
    }
    if (row == kStandRow && column == kObjectColumn && value != kPlayerValue && value != kCameraValue)
    {
        return value;
    }
    return 0;
}

std::string SmallLevel(int value)
{
    return "BEGIN\nlevel-name [[ Test hall ]]\nis-boss false\nno-alarm false\nLightTileset light.ts\nEND\n" +
           Layer("Graphics", "backwall", "ground.ts", 0, BackWall, value) +
           Layer("Graphics", "ground", "ground.ts", 10, Ground, value) +
           Layer("Collision", "collision", "collision.ts", 0, Collision, value) +
           Layer("GameObject", "objects", "collision.ts", 20, Objects, value);
}

// The palette is tried in shards that run side by side; shard k takes every entry whose
// place in the palette leaves k when divided by the shard count.
const int kShards = 6;

class PalettePrototypes : public RealGame, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        // Frames of 1/20 s, the longest step the engine takes (its "max-timestep"), so
        // a second of play costs only 20 pictures; physics still takes its fixed steps.
        countsPerFrame_ = 30;
        RealGame::SetUp();
        if (HasFatalFailure() || IsSkipped())
        {
            return;
        }
        const char* tmp = std::getenv("TMPDIR");
        folder_ = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/brellomar-palette-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(&folder_[0]));
        core_->GetEvents().Subscribe("OnSceneComplete", &capture_);
    }

    void TearDown() override
    {
        if (core_ != nullptr)
        {
            core_->GetEvents().Unsubscribe("OnSceneComplete", &capture_);
        }
        RealGame::TearDown();
        if (!folder_.empty())
        {
            ::nftw(folder_.c_str(), ResTreeTest::RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
        }
    }

    // The object of that prototype whose cell is the given one, or null.
    GameObject* PlacedAt(const std::string& name, int column, int row) const
    {
        const Vector3 c = CellCentre(column, row);
        for (GameObject* object : Named(name))
        {
            const Transform* t = object->GetComponent<Transform>(Transform::kTypeId);
            // Some objects move their own position at level load (trigger boxes grow
            // right and down from their cell), so a tile's slack is allowed.
            if (t != nullptr && std::fabs(t->GetPosition().x - c.x) < 8.0f &&
                std::fabs(t->GetPosition().y - c.y) < 8.0f)
            {
                return object;
            }
        }
        return nullptr;
    }

    const Headless::Frame& Capture()
    {
        capture_.Arm(window_->GetWindowedWidth(), window_->GetWindowedHeight());
        core_->RunFrame();
        return capture_.Last();
    }

    // Window pixels, rows from the top, of a world rectangle under the current camera.
    bool ToWindow(float x0, float y0, float x1, float y1, int& left, int& top, int& right, int& bottom) const
    {
        const Camera* camera = graphics_->GetCamera();
        const GameObject* owner = camera ? camera->GetParent() : nullptr;
        const Transform* t = owner ? owner->GetComponent<Transform>(Transform::kTypeId) : nullptr;
        if (t == nullptr)
        {
            return false;
        }
        const int viewLeft = int(t->GetPosition().x) - camera->Width / 2;
        const int viewTop = int(t->GetPosition().y) - camera->Height / 2;
        const int s = window_->GetScale();
        left = int(std::floor((x0 - float(viewLeft)) * float(s)));
        top = int(std::floor((y0 - float(viewTop)) * float(s)));
        right = int(std::ceil((x1 - float(viewLeft)) * float(s)));
        bottom = int(std::ceil((y1 - float(viewTop)) * float(s)));
        return true;
    }

    // Window pixels of the sprite's rectangle that change when the sprite is hidden,
    // with the world paused so that nothing else moves between the two pictures.
    int PixelsShown(GameObject& object, Sprite& sprite)
    {
        const Transform* t = object.GetComponent<Transform>(Transform::kTypeId);
        const Vector3 p = t->GetPosition();
        const Vector3 size = t->GetScale();
        const float cx = p.x + sprite.Offset.x, cy = p.y + sprite.Offset.y;
        int x0, y0, x1, y1;
        if (!ToWindow(cx - std::fabs(size.x) / 2 - 2, cy - std::fabs(size.y) / 2 - 2,
                      cx + std::fabs(size.x) / 2 + 2, cy + std::fabs(size.y) / 2 + 2, x0, y0, x1, y1))
        {
            return 0;
        }
        Pause(true);
        const Headless::Frame shown = Capture();
        sprite.Visible = false;
        const Headless::Frame hidden = Capture();
        sprite.Visible = true;
        Pause(false);
        if (shown.Empty() || hidden.Empty())
        {
            return 0;
        }
        return Headless::Compare(shown, hidden, x0, y0, x1, y1, 8).inside;
    }

    std::string folder_;
    Headless::FrameCapture capture_;
};

TEST_P(PalettePrototypes, EachRunsASecondInASmallLevelAndShowsItsPicture)
{
    const std::map<int, std::string>& palette = objects_->GetPalette();
    ASSERT_GE(palette.size(), 20u);
    int place = -1;
    const float floorTop = CellCentre(kObjectColumn, kFloorRow).y - 8.0f;
    const float ceilingBottom = CellCentre(kObjectColumn, 0).y + 8.0f;
    for (const auto& entry : palette)
    {
        if (++place % kShards != GetParam())
        {
            continue;
        }
        const int value = entry.first;
        const std::string& file = entry.second;
        SCOPED_TRACE(std::to_string(value) + " " + file);
        const GameObject* prototype = resources_->GetPrototype(file);
        ASSERT_NE(nullptr, prototype) << "not in the res tree, or not a prototype";

        const std::string path = folder_ + "/level-" + std::to_string(value) + ".map";
        std::ofstream(path) << SmallLevel(value);
        ASSERT_TRUE(LoadLevel(path));
        ASSERT_EQ(1u, Named("player").size());
        const int column = value == kCameraValue   ? kCameraColumn
                           : value == kPlayerValue ? kPlayerColumn
                                                   : kObjectColumn;
        const int row = value == kCameraValue ? 2 : kStandRow;
        GameObject* object = PlacedAt(prototype->GetName(), column, row);
        ASSERT_NE(nullptr, object) << "the level did not place it";
        EXPECT_TRUE(object->IsInitialized());
        const GSlotMapKey key = object->GetId();

        // A second of play.
        Pause(false);
        Frames(20);
        object = objects_->GetObject(key);
        ASSERT_NE(nullptr, object) << "gone after a second on its own";
        const Transform* t = object->GetComponent<Transform>(Transform::kTypeId);
        ASSERT_NE(nullptr, t);
        const RigidBody* body = object->GetComponent<RigidBody>(RigidBody::kTypeId);
        const TileCollider* collider = object->GetComponent<TileCollider>(TileCollider::kTypeId);
        if (body != nullptr && body->GetGravity().y > 0.0f && collider != nullptr && !collider->StaticGhost)
        {
            EXPECT_LT(t->GetPosition().y, floorTop) << "fell into the floor";
            EXPECT_GT(t->GetPosition().y, ceilingBottom);
        }

        Sprite* sprite = object->GetComponent<Sprite>(Sprite::kTypeId);
        if (sprite != nullptr && sprite->Visible)
        {
            ASSERT_NE(nullptr, sprite->GetAnimation()) << "its picture is not loaded";
            // At least a few content pixels at the window's scale of 3.
            EXPECT_GE(PixelsShown(*object, *sprite), 4 * 9) << "its sprite shows nothing";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, PalettePrototypes, ::testing::Range(0, kShards));

} // namespace

} // namespace Morv
