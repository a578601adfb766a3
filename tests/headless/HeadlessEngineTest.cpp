// The engine as the player gets it: every system that exists, started from the real res
// tree in the repository, a real window and GL context (Xvfb and Mesa in CI), the
// demonstration level loaded and played for a few hundred frames, and what the window
// shows read back and judged.
//
// Set BRELLOMAR_SCREENSHOT to a file path to keep a picture of the demonstration level.
#include "engine/core/Brain.h"
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/HiResTimer.h"
#include "engine/core/PropertiesComponent.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Window.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/actions/SpawnObjectAction.h"
#include "engine/world/audio/SoundSystem.h"
#include "engine/world/audio/Voicebox.h"
#include "engine/world/base/Transform.h"
#include "engine/world/base/ZDepth.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/physics/TileCollision.h"
#include "engine/world/render/Camera.h"
#include "engine/world/render/Graphics.h"
#include "engine/world/render/ParticleEmitter.h"
#include "engine/world/render/RenderResources.h"
#include "engine/world/render/Shader.h"
#include "engine/world/render/Sprite.h"
#include "engine/world/render/Texture.h"
#include "engine/world/render/TileSet.h"
#include "engine/world/tiles/LightEmitter.h"
#include "engine/world/tiles/TileSystem.h"
#include "game/flow/Options.h"
#include "game/program/Program.h"
#include "tests/headless/FrameCapture.h"
#include "tests/support/ClippedPictures.h"
#include "tests/support/Display.h"
#include "tests/support/RealProgramTest.h"

#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace Tamrik
{

namespace
{

const char* const kDemoLevel = "demo.map";

// The demonstration level: 32 by 14 tiles of 16 units, centred on the world origin.
const int kColumns = 32;
const int kRows = 14;
const int kTile = 16;

// Centre of a cell in world units.
Vector3 CellCentre(int column, int row)
{
    return Vector3(float(column * kTile - kColumns * kTile / 2) + 8.0f, float(row * kTile - kRows * kTile / 2) + 8.0f,
                   1.0f, 1.0f);
}

// A rectangle of world units: [x0, x1) by [y0, y1), y growing downwards.
struct WorldRect
{
    float x0, y0, x1, y1;
};

WorldRect CellRect(int column, int row)
{
    const Vector3 c = CellCentre(column, row);
    return {c.x - 8.0f, c.y - 8.0f, c.x + 8.0f, c.y + 8.0f};
}

class HeadlessEngine : public TestSupport::RealProgramTest
{
protected:
    void SetUp() override
    {
        // The engine reads res/ under the working directory: the repository's own tree; frames
        // of exactly 1/60 s.
        StartProgram();
        if (IsSkipped() || HasFatalFailure())
        {
            return;
        }
        // The menus open over the paused world at start; these tests look at the world alone.
        ui_->ClearScenes();
        ui_->SetVisible(false);
        Pause(false);
        core_->GetEvents().Subscribe("OnSceneComplete", &capture_);
    }

    void TearDown() override
    {
        if (core_ != nullptr)
        {
            core_->GetEvents().Unsubscribe("OnSceneComplete", &capture_);
        }
        RealProgramTest::TearDown();
    }

    void LoadDemoLevel()
    {
        const std::string path = FindFile(kDemoLevel);
        ASSERT_FALSE(path.empty()) << kDemoLevel << " is not in the res tree";
        ASSERT_TRUE(TileSystem::LoadTileMap(path));
        // What the game sends once a level stands.
        core_->InvokeOnSystems("OnLevelLoaded", EmptyArgs());
    }

    // The placed object whose position is the centre of that cell.
    GameObject* At(const std::string& name, int column, int row) const
    {
        const Vector3 c = CellCentre(column, row);
        for (GameObject* object : Named(name))
        {
            Transform* t = object->GetComponent<Transform>(Transform::kTypeId);
            if (t != nullptr && std::fabs(t->GetPosition().x - c.x) < 0.5f && std::fabs(t->GetPosition().y - c.y) < 0.5f)
            {
                return object;
            }
        }
        return nullptr;
    }

    GameObject* Spawn(const std::string& prototype, const Vector3& at)
    {
        GameObject* object = objects_->CreateObject(prototype);
        if (object != nullptr)
        {
            object->GetComponent<Transform>(Transform::kTypeId)->SetPosition(at);
        }
        return object;
    }

    Transform* CameraTransform() const
    {
        Camera* camera = graphics_->GetCamera();
        if (camera == nullptr || camera->GetParent() == nullptr)
        {
            return nullptr;
        }
        return camera->GetParent()->GetComponent<Transform>(Transform::kTypeId);
    }

    void MoveCamera(float x, float y) { CameraTransform()->SetPosition(Vector3(x, y, 1.0f)); }

    void Frames(int count, const std::function<void(int)>& before = nullptr)
    {
        for (int i = 0; i < count; ++i)
        {
            if (before)
            {
                before(i);
            }
            core_->RunFrame();
        }
    }

    void Pause(bool paused) { core_->GetEvents().SendWithArgs("OnPause", ArgList{Variant(paused)}); }

    // Draws one frame and reads back what the window shows.
    const Headless::Frame& Capture()
    {
        capture_.Arm(window_->GetWindowedWidth(), window_->GetWindowedHeight());
        core_->RunFrame();
        return capture_.Last();
    }

    // Window pixels (rows from the top) of a world rectangle under the current camera.
    void ToWindow(const WorldRect& r, int& x0, int& y0, int& x1, int& y1) const
    {
        const Camera* camera = graphics_->GetCamera();
        const Vector3& p = CameraTransform()->GetPosition();
        const int left = int(p.x) - camera->Width / 2;
        const int top = int(p.y) - camera->Height / 2;
        const int s = window_->GetScale();
        x0 = int(std::floor((r.x0 - float(left)) * float(s)));
        y0 = int(std::floor((r.y0 - float(top)) * float(s)));
        x1 = int(std::ceil((r.x1 - float(left)) * float(s)));
        y1 = int(std::ceil((r.y1 - float(top)) * float(s)));
    }

    float Luminance(const Headless::Frame& frame, const WorldRect& r) const
    {
        int x0, y0, x1, y1;
        ToWindow(r, x0, y0, x1, y1);
        return frame.Average(x0, y0, x1, y1).Luminance();
    }

    int LightAt(float x, float y) const { return tiles_->GetLightLayer()->TileAt(Vector3(x, y, 1.0f)); }

    Headless::FrameCapture capture_;
};

bool HasAll(const GameObject& object, const std::vector<const char*>& types)
{
    for (const char* type : types)
    {
        const TypeId id = (TypeId(uint8_t(type[0])) << 24) | (TypeId(uint8_t(type[1])) << 16) |
                          (TypeId(uint8_t(type[2])) << 8) | TypeId(uint8_t(type[3]));
        if (object.GetComponent(id) == nullptr)
        {
            ADD_FAILURE() << object.GetName() << " has no " << type;
            return false;
        }
    }
    return true;
}

TEST_F(HeadlessEngine, StartsFromTheRealResTree)
{
    // Every configuration the engine reads is there and was taken.
    for (const char* name : {"EngineCore.cfg", "Window.cfg", "Graphics.cfg", "Physics.cfg", "SoundSystem.cfg",
                             "TileSystem.cfg", "DebugDraw.cfg"})
    {
        EXPECT_NE(nullptr, resources_->GetConfig(name)) << name;
    }
    EXPECT_FLOAT_EQ(0.05f, core_->GetMaxTimeStep());
    EXPECT_FALSE(core_->IsProfilerHotKeyEnabled());
    EXPECT_EQ(768, window_->GetWindowedWidth());
    EXPECT_EQ(672, window_->GetWindowedHeight());
    EXPECT_EQ("Brellomar", window_->GetCaption());
    EXPECT_TRUE(graphics_->UsesFramebuffers()) << "Mesa offers framebuffer objects";
    EXPECT_NEAR(0.03f, graphics_->GetBackground()[0], 1e-6f);
    EXPECT_NEAR(0.06f, graphics_->GetBackground()[2], 1e-6f);
    EXPECT_FLOAT_EQ(0.02f, tiles_->GetRaycastDelta());
    EXPECT_FLOAT_EQ(2.0f, tiles_->GetRaycastStep());
    EXPECT_EQ("light.ts", tiles_->GetDefaultLightTileset());
    EXPECT_TRUE(sound_->IsInitialized());
    EXPECT_EQ(50, sound_->GetMaxChannels());
    // The game sets its own volumes over those of "SoundSystem.cfg".
    EXPECT_FLOAT_EQ(0.25f, sound_->BackgroundVolume);
    EXPECT_FLOAT_EQ(1.0f, sound_->SFXVolume);

    // Every sound the engine and the game play by name is in the sound list and opened.
    for (const char* name :
         {"uhoh.xm", "level-3.xm", "alarm.xm", "coin.xm", "jump.xm", "hide.xm", "click.xm", "hover.xm",
          "checkpoint.xm", "switch-basic-flip.xm", "movable-wall-change.xm", "notice", "surprise.xm", "bark",
          "batflap", "grassrustle", "lavaballpop", "mummy-moan", "raptorcry", "alarm-bot-alarm"})
    {
        EXPECT_TRUE(static_cast<bool>(sound_->FindSound(name))) << name;
    }

    // Every picture decodes; the fonts and light tiles have the frames the engine indexes.
    int textures = 0;
    resources_->ForEachResource<Texture>("texture", [&](const std::string& name, Texture& texture) {
        ++textures;
        EXPECT_GT(texture.GetWidth(), 0) << name;
        EXPECT_NE(0u, texture.GetId()) << name;
    });
    EXPECT_GT(textures, 20);
    ASSERT_NE(nullptr, RenderResources::GetTileSet("font3.ts"));
    EXPECT_EQ(128, RenderResources::GetTileSet("font3.ts")->GetFrameCount());
    ASSERT_NE(nullptr, RenderResources::GetTileSet("light.ts"));
    EXPECT_EQ(32, RenderResources::GetTileSet("light.ts")->GetFrameCount());

    // The sprites' shader pair compiles and links under this GL.
    Shader* program = RenderResources::GetShaderProgram("sprite.frag", "sprite.vert");
    ASSERT_NE(nullptr, program);
    ASSERT_NE(0u, program->GetProgram());
    GLint linked = GL_FALSE;
    glGetProgramiv(program->GetProgram(), GL_LINK_STATUS, &linked);
    EXPECT_EQ(GL_TRUE, linked);

    // The prototypes the level and the engine name, with the parts they are made of.
    struct Expected
    {
        const char* prototype;
        std::vector<const char*> components;
    };
    const Expected prototypes[] = {
        {"torch.gobj", {"TRFM", "SPRT", "ZDep", "LEMt", "PEMR", "BrnC", "ToCp"}},
        {"swinging-lamp.gobj", {"TRFM", "SPRT", "ZDep", "LEMt", "PEMR", "BrnC", "ToCp"}},
        {"crate.gobj", {"TRFM", "SPRT", "ZDep", "BODY", "COLD", "TCLD"}},
        {"camera.gobj", {"TRFM", "CMRA", "BODY", "BrnC"}},
        {"lavaball.gobj", {"TRFM", "SPRT", "ZDep", "BODY", "TCLD", "LEMt", "BrnC", "Vcbx", "LBLL"}},
    };
    for (const Expected& e : prototypes)
    {
        GameObject* prototype = resources_->GetPrototype(e.prototype);
        ASSERT_NE(nullptr, prototype) << e.prototype;
        HasAll(*prototype, e.components);
        if (Sprite* sprite = prototype->GetComponent<Sprite>(Sprite::kTypeId))
        {
            EXPECT_NE(nullptr, sprite->GetAnimation()) << e.prototype << ": its picture is not loaded";
        }
    }
    // An emitter that spawns needs every random range set: each is a divisor.
    for (const char* name : {"torch.gobj", "swinging-lamp.gobj"})
    {
        const ParticleEmitter* e =
            resources_->GetPrototype(name)->GetComponent<ParticleEmitter>(ParticleEmitter::kTypeId);
        EXPECT_GT(e->InitialAngleSpread, 0) << name;
        EXPECT_GT(e->InitialAngleSoft, 0) << name;
        EXPECT_GT(e->InitialSpeedRand, 0) << name;
        EXPECT_GT(e->ParticleLifeRand, 0) << name;
        EXPECT_GE(e->InitialOffsetRand.x, 0.01f) << name;
        EXPECT_GE(e->InitialOffsetRand.y, 0.01f) << name;
        EXPECT_GT(e->SpawnPerSecond, 0) << name;
        EXPECT_NE(nullptr, RenderResources::GetAnimation(e->AnimationName)) << name;
    }
    // Every palette entry names a loaded prototype.
    EXPECT_FALSE(objects_->GetPalette().empty());
    for (const auto& entry : objects_->GetPalette())
    {
        EXPECT_NE(nullptr, resources_->GetPrototype(entry.second)) << entry.first << " " << entry.second;
    }
}

TEST_F(HeadlessEngine, LoadsTheDemonstrationLevel)
{
    LoadDemoLevel();

    EXPECT_EQ("Lamp Hall", tiles_->GetMapProperty("level-name"));
    EXPECT_EQ("Torches, a swinging lamp\nand a pit of lava.", tiles_->GetMapProperty("level-summary"));
    EXPECT_EQ("true", tiles_->GetMapProperty("no-alarm"));
    EXPECT_EQ("level-3.xm", tiles_->GetMapProperty("background-music"));

    // Graphics, collision and object layers of one size, all centred on the origin.
    ASSERT_EQ(2u, tiles_->GetGraphicsLayers().size());
    ASSERT_EQ(1u, tiles_->GetCollisionLayers().size());
    ASSERT_EQ(1u, tiles_->GetGameObjectLayers().size());
    for (const TileSystem::LayerList* list :
         {&tiles_->GetGraphicsLayers(), &tiles_->GetCollisionLayers(), &tiles_->GetGameObjectLayers()})
    {
        for (const TileLayer* layer : *list)
        {
            EXPECT_EQ(kColumns, layer->width) << layer->name;
            EXPECT_EQ(kRows, layer->height) << layer->name;
            EXPECT_EQ(0.0f, layer->origin.x) << layer->name;
            EXPECT_EQ(0.0f, layer->origin.y) << layer->name;
            EXPECT_EQ(kTile, layer->tileWidth) << layer->name;
        }
    }
    // Every drawn value is a frame of the layer's tile set.
    for (const TileLayer* layer : tiles_->GetGraphicsLayers())
    {
        for (int i = 0; i < kColumns * kRows; ++i)
        {
            ASSERT_LT(layer->GetTile(i % kColumns, i / kColumns), layer->tileCount) << layer->name;
        }
    }
    // Light in 4-unit cells over the whole map.
    ASSERT_NE(nullptr, tiles_->GetLightLayer());
    EXPECT_EQ(kColumns * 4, tiles_->GetLightLayer()->width);
    EXPECT_EQ(kRows * 4, tiles_->GetLightLayer()->height);
    EXPECT_EQ(30, tiles_->GetAmbient());
    // Two drawn layers and the light layer.
    EXPECT_EQ(3u, graphics_->GetTileMapRenderables().size());

    // Each kind of collision tile, where the map puts it.
    struct Cell
    {
        int column, row, value;
    };
    const Cell cells[] = {
        {0, 0, 1},     {5, 11, 1},    {7, 5, 1},   {3, 3, 0},    {14, 10, 2},  {17, 10, 3},
        {9, 8, 96},    {9, 5, 96},    {1, 10, 99}, {20, 12, 100}, {20, 13, 1}, {30, 10, 101},
    };
    for (const Cell& c : cells)
    {
        EXPECT_EQ(c.value, TileCollision::GetTileAt(0, CellCentre(c.column, c.row))) << c.column << "," << c.row;
    }

    // The level's objects stand at their cells, in front of the ground.
    EXPECT_EQ(3u, Named("torch").size());
    EXPECT_EQ(1u, Named("swinging-lamp").size());
    EXPECT_EQ(3u, Named("crate").size());
    ASSERT_EQ(1u, Named("camera").size());
    EXPECT_EQ(Named("camera")[0]->GetComponent(Camera::kTypeId), graphics_->GetCamera());
    for (const char* name : {"torch", "crate"})
    {
        for (GameObject* object : Named(name))
        {
            ASSERT_NE(nullptr, object->GetComponent<ZDepth>(ZDepth::kTypeId));
            EXPECT_FLOAT_EQ(20.0f, object->GetComponent<ZDepth>(ZDepth::kTypeId)->Value) << name;
        }
    }

    // Cell properties reach the objects made there, and only those.
    GameObject* platformTorch = At("torch", 11, 3);
    GameObject* wallTorch = At("torch", 4, 8);
    ASSERT_NE(nullptr, platformTorch);
    ASSERT_NE(nullptr, wallTorch);
    EXPECT_FLOAT_EQ(56.0f, platformTorch->GetComponent<LightEmitter>(LightEmitter::kTypeId)->Radius);
    EXPECT_FLOAT_EQ(72.0f, wallTorch->GetComponent<LightEmitter>(LightEmitter::kTypeId)->Radius);
    EXPECT_EQ(nullptr, wallTorch->GetComponent(PropertiesComponent::kTypeId));

    GameObject* lamp = At("swinging-lamp", 21, 2);
    ASSERT_NE(nullptr, lamp);
    const LightEmitter* beam = lamp->GetComponent<LightEmitter>(LightEmitter::kTypeId);
    EXPECT_FLOAT_EQ(50.0f, beam->Speed);
    EXPECT_FLOAT_EQ(40.0f, beam->BeginAngle);
    EXPECT_FLOAT_EQ(140.0f, beam->EndAngle);
    EXPECT_FLOAT_EQ(12.0f, beam->Offset.x);
    EXPECT_FLOAT_EQ(12.0f, beam->Offset.y);
    EXPECT_FLOAT_EQ(50.0f, beam->AngleSpread); // from the prototype
    const PropertiesComponent* notes = lamp->GetComponent<PropertiesComponent>(PropertiesComponent::kTypeId);
    ASSERT_NE(nullptr, notes);
    EXPECT_EQ("swings over\nthe lava pit", notes->GetString("note"));
}

TEST_F(HeadlessEngine, PlaysTheDemonstrationLevelAndShowsALitScene)
{
    LoadDemoLevel();
    ASSERT_NE(nullptr, CameraTransform());

    // The game's torch component starts the sweep of the lamp's light.
    GameObject* lamp = At("swinging-lamp", 21, 2);
    ASSERT_NE(nullptr, lamp);
    const LightEmitter* beam = lamp->GetComponent<LightEmitter>(LightEmitter::kTypeId);

    // The level's music, as the game starts it.
    SoundSystem::PlayMusic(tiles_->GetMapProperty("background-music"));
    EXPECT_EQ("level-3.xm", sound_->GetMusicName());

    // Crates dropped onto both slopes, and a lava ball thrown up from the floor the way
    // lava spawners throw them, with its sound.
    GameObject* onRise = Spawn("crate.gobj", CellCentre(14, 8));
    GameObject* onFall = Spawn("crate.gobj", CellCentre(17, 8));
    ASSERT_NE(nullptr, onRise);
    ASSERT_NE(nullptr, onFall);
    GameObject* thrower = Named("camera")[0];
    thrower->GetComponent<Brain>(Brain::kTypeId)->GetActions().Add(
        new SpawnObjectAction(CellCentre(11, 10), 0.0f, 20.0f, "lavaballpop", thrower->GetId()));
    Frames(1);
    ASSERT_EQ(1u, Named("lavaball").size()) << "the spawn action made one ball";
    GameObject* ball = Named("lavaball")[0];
    EXPECT_EQ("lavaball.gobj", ball->GetPrototype());
    EXPECT_FLOAT_EQ(20.0f, ball->GetComponent<ZDepth>(ZDepth::kTypeId)->Value);
    EXPECT_TRUE(ball->GetComponent<Voicebox>(Voicebox::kTypeId)->HasChannels()) << "its throw is heard";
    GameObject* floorCrate = At("crate", 6, 10);
    GameObject* platformCrate = At("crate", 12, 4);
    ASSERT_NE(nullptr, floorCrate);
    ASSERT_NE(nullptr, platformCrate);
    auto position = [](GameObject* object) { return object->GetComponent<Transform>(Transform::kTypeId)->GetPosition(); };

    // Two points under the lamp, one on each side of its sweep.
    const Vector3 pivot = CellCentre(21, 2);
    const float k = 3.141f / 180.0f;
    const Vector3 right(pivot.x + 70.0f * std::cos(60.0f * k), pivot.y + 70.0f * std::sin(60.0f * k));
    const Vector3 left(pivot.x + 70.0f * std::cos(120.0f * k), pivot.y + 70.0f * std::sin(120.0f * k));
    int rightMin = 99, rightMax = -1, leftMin = 99, leftMax = -1;
    float angleMin = 999.0f, angleMax = -999.0f, ballTop = position(ball).y;
    // Resting on the floor, the ball's centre is half its box above the floor's top.
    const TileCollider* ballBox = ball->GetComponent<TileCollider>(TileCollider::kTypeId);
    ASSERT_NE(nullptr, ballBox);
    const float floorBall = CellCentre(11, 11).y - 8.0f - ballBox->extents.y;
    bool landed = false;
    bool popped = false;
    const GSlotMapKey ballKey = ball->GetId();

    // Pan across the hall and back to the exit, as a player would walk it. The pan is
    // judged by the game's state: every draw call is made, but clipped to one pixel, so
    // the software rasterizer has next to nothing to fill.
    const int kFrames = 300;
    TestSupport::ClipPictures(true);
    Frames(kFrames, [&](int i) {
        const float t = std::min(1.0f, float(i) / 200.0f);
        MoveCamera(-128.0f + 240.0f * t, 0.0f);
        if (i > 0)
        {
            rightMin = std::min(rightMin, LightAt(right.x, right.y));
            rightMax = std::max(rightMax, LightAt(right.x, right.y));
            leftMin = std::min(leftMin, LightAt(left.x, left.y));
            leftMax = std::max(leftMax, LightAt(left.x, left.y));
        }
        angleMin = std::min(angleMin, beam->Angle);
        angleMax = std::max(angleMax, beam->Angle);
        // The game's ball controller stops a ball on its first solid contact and takes it
        // away once its splash has played.
        GameObject* live = objects_->GetObject(ballKey);
        if (live == nullptr)
        {
            popped = true;
            return;
        }
        ballTop = std::min(ballTop, position(live).y);
        if (!landed && ballTop < floorBall - 30.0f && std::fabs(position(live).y - floorBall) < 0.5f)
        {
            landed = true;
            const RigidBody* body = live->GetComponent<RigidBody>(RigidBody::kTypeId);
            EXPECT_EQ(0.0f, body->GetVelocity().y) << "the ball stops where it lands";
        }
    });
    TestSupport::ClipPictures(false);

    // The lamp swept its whole range and its beam lit each side in turn.
    EXPECT_GE(angleMin, 40.0f);
    EXPECT_LE(angleMax, 140.0f);
    EXPECT_LT(angleMin, 50.0f);
    EXPECT_GT(angleMax, 130.0f);
    EXPECT_LE(rightMin, 10);
    EXPECT_GE(rightMax, 24);
    EXPECT_LE(leftMin, 10);
    EXPECT_GE(leftMax, 24);
    EXPECT_NEAR(lamp->GetComponent<Transform>(Transform::kTypeId)->GetRotation(), beam->Angle * k, 1e-4f)
        << "the lamp's picture turns with its light";

    // Bodies fall under gravity and stand on what the collision layer says is there.
    EXPECT_NEAR(CellCentre(6, 10).y, position(floorCrate).y, 0.5f) << "crate on the floor";
    EXPECT_NEAR(CellCentre(6, 10).x, position(floorCrate).x, 0.5f);
    EXPECT_NEAR(CellCentre(12, 4).y, position(platformCrate).y, 0.5f) << "crate on the plank platform";
    for (GameObject* crate : {onRise, onFall})
    {
        // On a slope a crate stays above the floor: between the slope's foot and its top.
        EXPECT_GT(position(crate).y, CellCentre(0, 9).y);
        EXPECT_LT(position(crate).y, CellCentre(0, 10).y - 4.0f);
    }
    EXPECT_NEAR(CellCentre(14, 8).x, position(onRise).x, 0.5f);
    EXPECT_NEAR(CellCentre(17, 8).x, position(onFall).x, 0.5f);
    EXPECT_LT(ballTop, CellCentre(11, 10).y - 30.0f) << "the lava ball flew up";
    EXPECT_TRUE(landed) << "the lava ball came down on the floor";
    EXPECT_TRUE(popped) << "a landed ball goes away after its splash";
    EXPECT_EQ("level-3.xm", sound_->GetMusicName()) << "the music plays on";

    // Torches burn: their flames have live particles.
    for (GameObject* torch : Named("torch"))
    {
        const ParticleEmitter* flame = torch->GetComponent<ParticleEmitter>(ParticleEmitter::kTypeId);
        int live = 0;
        for (const Particle& p : flame->GetParticles())
        {
            live += p.life > 0.0f ? 1 : 0;
        }
        EXPECT_GT(live, 3);
    }

    // Light: cells near the torch by the exit are lit; the chamber over the slab, walled
    // in on every side, gets no light at all.
    const WorldRect nearTorch = CellRect(25, 9);
    const WorldRect chamber = CellRect(28, 2);
    EXPECT_LE(LightAt(152.0f, 40.0f), 10);
    EXPECT_EQ(tiles_->GetAmbient(), LightAt(200.0f, -72.0f));
    EXPECT_EQ(tiles_->GetAmbient(), LightAt(168.0f, -88.0f));

    // What the window shows, with the world held still so two pictures can be compared.
    Pause(true);
    const Headless::Frame exitView = Capture();
    ASSERT_FALSE(exitView.Empty());
    EXPECT_EQ(1, capture_.Captures());
    if (const char* path = std::getenv("BRELLOMAR_SCREENSHOT"))
    {
        EXPECT_TRUE(Headless::WritePng(path, exitView)) << path;
    }
    const float lit = Luminance(exitView, nearTorch);
    const float dark = Luminance(exitView, chamber);
    EXPECT_GT(lit, 2.0f * dark) << "lit " << lit << ", unlit " << dark;
    EXPECT_GT(lit, 40.0f) << "a lit wall is plainly visible";
    EXPECT_GT(dark, 1.0f) << "an unlit wall is dim, not gone";

    // Sprites: hiding one changes the picture exactly where it stands and nowhere else.
    Pause(false);
    MoveCamera(-128.0f, 0.0f);
    Frames(3);
    Pause(true);
    struct Shown
    {
        GameObject* object;
        float share; // part of its square that it covers
    };
    for (const Shown& s : {Shown{floorCrate, 0.6f}, Shown{At("torch", 4, 8), 0.1f}})
    {
        ASSERT_NE(nullptr, s.object);
        Sprite* sprite = s.object->GetComponent<Sprite>(Sprite::kTypeId);
        const Vector3 p = position(s.object);
        int x0, y0, x1, y1;
        ToWindow({p.x - 8.0f, p.y - 8.0f, p.x + 8.0f, p.y + 8.0f}, x0, y0, x1, y1);
        const Headless::Frame shown = Capture();
        sprite->Visible = false;
        const Headless::Frame hidden = Capture();
        sprite->Visible = true;
        const Headless::Frame again = Capture();

        const Headless::Difference d = Headless::Compare(shown, hidden, x0, y0, x1, y1, 8);
        EXPECT_GT(d.inside, int(s.share * float(d.insideTotal))) << s.object->GetName();
        EXPECT_EQ(0, d.outside) << s.object->GetName() << " drew outside its square";
        const Headless::Difference same = Headless::Compare(shown, again, 0, 0, 0, 0, 0);
        EXPECT_EQ(0, same.outside) << "a paused world draws the same picture again";
    }
    Pause(false);
    Frames(2);
}

} // namespace

} // namespace Tamrik
