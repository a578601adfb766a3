#pragma once

#include "engine/core/GSlotMapKey.h"
#include "engine/core/ISystem.h"
#include "engine/core/Vector3.h"
#include "engine/world/render/Renderable.h"

#include <memory>
#include <string>
#include <vector>

namespace Tamrik
{

class Animation;
class Camera;
class Matrix3;
class RenderableTileMap;
class Shader;
class Sprite;
class Texture;
class TileLayer;
class TileSet;
class XmlConfig;
struct UvQuad;

// The window's sizes as the frame uses them (taken from the window each frame).
struct DisplayLayout
{
    int contentWidth = 256;
    int contentHeight = 224;
    int scale = 1;
    bool fullScreen = false;
    int fullScreenScale = 1;
    int fullScreenWidth = 256;
    int fullScreenHeight = 224;
    int windowedWidth = 256;
    int windowedHeight = 224;
    int scaledWidth = 256;
    int scaledHeight = 224;
    int letterboxX = 0;
    int letterboxY = 0;
};

// Draws one picture per frame: the world set under the current camera, the screen set in
// content coordinates, then "OnSceneComplete" for the UI and the profiler, optionally
// through a framebuffer, with letterbox bars in full screen. Keeps one-entry caches of the
// bound texture and program. The drawing primitives are what renderables, fonts and the UI
// draw with.
class Graphics : public ISystem
{
    TAMRIK_DECLARE_BINDINGS(Graphics)

public:
    static constexpr TypeId kTypeId = MakeTypeId("gfx ");

    Graphics();
    ~Graphics() override;

    // The one instance, or null.
    static Graphics* GetInstance();

    // ISystem
    void Initialize(EngineCore* core) override;
    void Shutdown() override;
    void Update(float dt) override;
    TypeId GetTypeId() const override { return kTypeId; }
    std::string GetName() const override { return "Graphics"; }

    // Bound handlers.
    void OnPause(bool paused);
    void OnDeviceLost();
    void OnTileMapLoaded();
    void OnTileMapUnloaded();
    void OnGameObjectInitialized(GSlotMapKey key);
    void OnGameObjectUninitializing(GSlotMapKey key);

    // Files a renderable in the world or the screen set; one already filed stays where it is.
    void AddRenderable(Renderable* renderable, bool worldSpace);
    // Takes it out of the chosen set when it is filed there.
    void RemoveRenderable(Renderable* renderable, bool worldSpace);
    const RenderSet& GetWorldSet() const { return worldSet_; }
    const RenderSet& GetScreenSet() const { return screenSet_; }

    void BindTexture(Texture* texture);
    void BindTextureId(unsigned texture);
    void BindProgram(Shader* program);
    unsigned GetBoundTexture() const { return boundTexture_; }
    Shader* GetBoundProgram() const { return boundProgram_; }

    void RestoreDevice();

    // Immediate-mode primitives in drawColor and the projection in force.
    void DrawPoint(const Vector3& point);
    void DrawLine(const Vector3& from, const Vector3& to);
    void DrawCircle(const Vector3& centre, float radius);
    static void DrawRect(float x, float y, float width, float height);
    static void DrawFilledRect(const Vector3& min, const Vector3& max);
    // Fixed-width debug text with "font3.ts", standing on position.y and growing upwards.
    void DrawText(const Vector3& position, const std::string& text);
    // Position corner i gets texture corner 3 - i.
    void DrawQuadUV(const UvQuad& uv, const Vector3 (&quad)[4]);
    // Mirrored swaps the frame's left and right edges, so a picture facing right faces left.
    static void DrawTileFrame(TileSet* tileSet, int frame, const Vector3& position, bool mirrored = false);
    void DrawSpriteFrame(int frame, const Matrix3& matrix, Animation* animation);

    Camera* GetCamera() const { return camera_; }
    void SetCamera(Camera* camera) { camera_ = camera; }
    // Where the current camera of the one graphics system looks: its object's position and
    // its view's size in world units; false without a camera or without a transform on its
    // object.
    static bool LookUpCameraView(Vector3& centre, float& width, float& height);

    void SetDrawColor(float r, float g, float b, float a);
    const float* GetDrawColor() const { return drawColor_; }
    const float* GetBackground() const { return background_; }
    void SetPostProgram(Shader* program) { postProgram_ = program; }
    Shader* GetPostProgram() const { return postProgram_; }

    // True from just before the world pass to just after the screen pass; sprites whose
    // order changes then are re-filed after the passes.
    bool IsDrawing() const { return drawing_; }
    void QueueResort(Sprite* sprite);
    void ForgetResort(Sprite* sprite);

    // The world rectangle the world pass shows, while it runs (for culling); false outside it.
    bool GetWorldView(float& left, float& top, float& width, float& height) const;

    bool UsesFramebuffers() const { return useFramebuffers_; }
    bool IsPaused() const { return paused_; }
    float GetTime() const { return time_; }
    const std::vector<RenderableTileMap*>& GetTileMapRenderables() const { return tileMapRenderables_; }
    // Makes, files and keeps the drawable of one tile layer (what "OnTileMapLoaded" does
    // for each graphics and light layer); null when the layer's tile set is not loaded.
    RenderableTileMap* AddTileMapLayer(TileLayer* layer);

    // The sizes used when there is no window (tests and tools).
    void SetDisplayLayout(const DisplayLayout& layout) { fallbackLayout_ = layout; }
    const DisplayLayout& GetDisplayLayout() const { return layout_; }

    // Takes the settings of a "Graphics.cfg" document (framebuffers only when supported).
    void ApplyConfig(const XmlConfig& config, bool framebuffersSupported);

    // Takes a renderable out of whatever set holds it (a renderable being destroyed).
    static void Unfile(Renderable* renderable);

private:
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    void ReadLayout();
    void SetupState();
    void CreateFramebuffer();
    void DeleteFramebuffer();
    void BlitFramebuffer();
    void SetScreenProjection();
    void DrawLetterbox();
    void DrawPass(RenderSet& set, float dt);
    void Erase(RenderSet& set, Renderable* renderable);
    void ReleaseState();

    EngineCore* core_ = nullptr;
    Camera* camera_ = nullptr;
    RenderSet worldSet_;
    RenderSet screenSet_;
    uint64_t nextSequence_ = 0;
    RenderSet* walkSet_ = nullptr;
    RenderSet::iterator walkNext_;
    Renderable* walkCurrent_ = nullptr;
    std::vector<Sprite*> pendingResorts_;
    std::vector<Sprite*> resorting_;
    // Nodes of removed entries, for the next ones filed.
    static const size_t kSpareEntries = 64;
    std::vector<RenderSet::node_type> spareEntries_;
    bool drawing_ = false;
    std::vector<RenderableTileMap*> tileMapRenderables_;
    Vector3 unitQuad_[4];
    Vector3 spriteQuad_[4];
    unsigned boundTexture_ = 0;
    Shader* boundProgram_ = nullptr;
    unsigned framebuffer_ = 0;
    unsigned framebufferTexture_ = 0;
    float background_[3] = {0.2f, 0.9f, 0.2f};
    float drawColor_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    Shader* postProgram_ = nullptr;
    TileSet* debugFont_ = nullptr;
    bool useFramebuffers_ = false;
    DisplayLayout layout_;
    DisplayLayout fallbackLayout_;
    bool worldViewValid_ = false;
    float worldView_[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float time_ = 0.0f;
    float previousTime_ = 0.0f;
    float delta_ = 0.0f;
    float timeScale_ = 1.0f;
    bool paused_ = false;
    bool subscribed_ = false;
};

} // namespace Tamrik
