/*
 * Draws each frame in two sorted passes, one through the camera and one in screen space, then
 * presents it. Renderables are filed in a world set or a screen set and remember their entry, so
 * they can be taken out even while a pass walks the set. Update reads the window layout, draws the
 * world into a framebuffer or straight into the window, adds the screen pass, refiles queued
 * sprites and swaps the buffers. Initialize comes first, as it prepares the device and settles
 * whether framebuffers are used. The drawing helpers share a cached texture, a cached program and
 * one draw colour.
 */
#include "engine/world/render/Graphics.h"

#include "engine/core/AssetNames.h"
#include "engine/core/CoreEvents.h"
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/Matrix3.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Window.h"
#include "engine/core/XmlConfig.h"
#include "engine/world/WorldEvents.h"
#include "engine/world/base/Transform.h"
#include "engine/world/render/Animation.h"
#include "engine/world/render/Camera.h"
#include "engine/world/render/GlDevice.h"
#include "engine/world/render/ProfilerOverlay.h"
#include "engine/world/render/RenderResources.h"
#include "engine/world/render/RenderableSprite.h"
#include "engine/world/render/RenderableTileMap.h"
#include "engine/world/render/Shader.h"
#include "engine/world/render/Sprite.h"
#include "engine/world/render/Texture.h"
#include "engine/world/render/TileSet.h"
#include "engine/world/tiles/TileLayer.h"

#include <algorithm>
#include <cmath>

namespace Tamrik
{

namespace
{

const char* const kConfigName = RequireFile("Graphics.cfg");
const char* const kDebugFont = RequireFile("font3.ts");
// Set by the constructor and cleared by the destructor. The static helpers reach the system
// through it and do nothing useful while it is null.
Graphics* g_instance = nullptr;

// Made once: a name this long would go to the heap each frame.
const std::string kSceneComplete = Events::kOnSceneComplete;
const std::string kBuffersFlipping = Events::kOnBuffersFlipping;

// Initialize, Shutdown and the destructor all loop over this one list, so what is subscribed and
// what is unsubscribed cannot drift apart. Each name here also has a handler in RegisterBindings.
const char* const kSubscribedEvents[] = {Events::kOnPause, Events::kOnDeviceLost, Events::kOnTileMapLoaded,
                                         Events::kOnTileMapUnloaded};

// NaN is the one float value that is not equal to itself, so the comparison catches it and such a
// renderable is filed at depth 0.
float SortableDepth(float depth)
{
    // NaN would break the set's ordering.
    return depth == depth ? depth : 0.0f;
}

} // namespace

TAMRIK_DEFINE_BINDINGS(Graphics)

void Graphics::RegisterBindings(ClassBindings& table)
{
    table.Bind<Graphics>(Events::kOnPause, &Graphics::OnPause);
    table.Bind<Graphics>(Events::kOnDeviceLost, &Graphics::OnDeviceLost);
    table.Bind<Graphics>(Events::kOnTileMapLoaded, &Graphics::OnTileMapLoaded);
    table.Bind<Graphics>(Events::kOnTileMapUnloaded, &Graphics::OnTileMapUnloaded);
    // This event and the next have handlers here but are not in kSubscribedEvents, so Initialize
    // does not subscribe to them.
    table.Bind<Graphics>(Events::kOnGameObjectInitialized, &Graphics::OnGameObjectInitialized);
    table.Bind<Graphics>(Events::kOnGameObjectUninitializing, &Graphics::OnGameObjectUninitializing);
}

Graphics::Graphics()
{
    // The most recently constructed instance is the one the static functions use.
    g_instance = this;
    // Room for what a level's play files, unfiles and re-sorts, so that frames need none.
    spareEntries_.reserve(256);
    pendingResorts_.reserve(64);
    resorting_.reserve(64);
    // The corners run bottom left, bottom right, top right, top left, with y growing downwards.
    // DrawQuadUV counts the texture corners backwards to match, so the two orders must change
    // together.
    unitQuad_[0] = Vector3(-0.5f, 0.5f, 1.0f, 0.0f);
    unitQuad_[1] = Vector3(0.5f, 0.5f, 1.0f, 0.0f);
    unitQuad_[2] = Vector3(0.5f, -0.5f, 1.0f, 0.0f);
    unitQuad_[3] = Vector3(-0.5f, -0.5f, 1.0f, 0.0f);
}

Graphics::~Graphics()
{
    // After Shutdown subscribed_ is false, so the handlers are not unsubscribed a second time.
    if (subscribed_ && core_ != nullptr)
    {
        for (const char* name : kSubscribedEvents)
        {
            core_->GetEvents().Unsubscribe(name, this);
        }
    }
    // The renderables outlive this system in their owners; they must not reach back here.
    for (const RenderEntry& entry : worldSet_)
    {
        entry.renderable->filedIn_ = nullptr;
    }
    for (const RenderEntry& entry : screenSet_)
    {
        entry.renderable->filedIn_ = nullptr;
    }
    worldSet_.clear();
    screenSet_.clear();
    // The maps are owned here. They are deleted after the loops above have cleared filedIn_, so a
    // call to Unfile for one of them would return at once instead of touching the emptied sets.
    for (RenderableTileMap* map : tileMapRenderables_)
    {
        delete map;
    }
    tileMapRenderables_.clear();
    // A newer instance may have taken the pointer over; it is then left in place.
    if (g_instance == this)
    {
        g_instance = nullptr;
    }
}

Graphics* Graphics::GetInstance()
{
    return g_instance;
}

// Gives the position of the camera's owner and the camera's size. Without an instance, a camera,
// an owner or a Transform it returns false and leaves the three outputs as they were.
bool Graphics::LookUpCameraView(Vector3& centre, float& width, float& height)
{
    const Camera* camera = g_instance ? g_instance->camera_ : nullptr;
    const Transform* transform = (camera && camera->GetParent())
                                     ? camera->GetParent()->GetComponent<Transform>(Transform::kTypeId)
                                     : nullptr;
    if (!transform)
    {
        return false;
    }
    centre = transform->GetPosition();
    width = static_cast<float>(camera->Width);
    height = static_cast<float>(camera->Height);
    return true;
}

// Copies the window's measurements so that the rest of a frame works from one consistent set.
// Update calls it at the start of each frame, which is how a resize or a switch to full screen
// gets through.
void Graphics::ReadLayout()
{
    Window* window = Window::GetInstance();
    if (window == nullptr)
    {
        layout_ = fallbackLayout_;
        return;
    }
    layout_.contentWidth = window->GetContentWidth();
    layout_.contentHeight = window->GetContentHeight();
    layout_.scale = window->GetScale();
    layout_.fullScreen = window->IsFullScreen();
    layout_.fullScreenScale = window->GetFullScreenScale();
    layout_.fullScreenWidth = window->GetFullScreenWidth();
    layout_.fullScreenHeight = window->GetFullScreenHeight();
    layout_.windowedWidth = window->GetWindowedWidth();
    layout_.windowedHeight = window->GetWindowedHeight();
    layout_.scaledWidth = window->GetScaledWidth();
    layout_.scaledHeight = window->GetScaledHeight();
    layout_.letterboxX = window->GetLetterboxX();
    layout_.letterboxY = window->GetLetterboxY();
}

void Graphics::SetupState()
{
    GlDevice& device = GlDevice::Current();
    device.SetupFixedFunction();
    // Content height is passed as the bottom edge and 0 as the top, so y grows downwards from the
    // upper left corner.
    device.SetProjection(0.0f, static_cast<float>(layout_.contentWidth),
                         static_cast<float>(layout_.contentHeight), 0.0f);
}

// The layout has to be read before SetupState, which builds the projection from it, and before
// CreateFramebuffer, which takes its size from it. Framebuffer support must be known before the
// configuration is applied.
void Graphics::Initialize(EngineCore* core)
{
    core_ = core;
    ReadLayout();
    SetupState();
    GlDevice& device = GlDevice::Current();
    const bool supported = device.InitExtensions();
    useFramebuffers_ = supported;

    const std::string path = FindFile(kConfigName);
    if (!path.empty())
    {
        XmlConfig config;
        if (config.Open(path))
        {
            ApplyConfig(config, supported);
        }
    }
    if (useFramebuffers_)
    {
        CreateFramebuffer();
    }
    // The flag keeps a second call from subscribing the same handlers again.
    if (core_ != nullptr && !subscribed_)
    {
        for (const char* name : kSubscribedEvents)
        {
            core_->GetEvents().Subscribe(name, this);
        }
        subscribed_ = true;
        core_->GetProfiler().SetOverlayDrawer(DrawProfilerOverlay);
    }
}

void Graphics::ApplyConfig(const XmlConfig& config, bool framebuffersSupported)
{
    ReadFloatElement(config, "bg-r", background_[0]);
    ReadFloatElement(config, "bg-g", background_[1]);
    ReadFloatElement(config, "bg-b", background_[2]);
    // The configuration can turn framebuffers off but cannot turn them on where the device lacks
    // them. When they are supported, the starting value is on.
    if (framebuffersSupported)
    {
        bool use = true;
        ReadBoolElement(config, "use-framebuffers", use);
        useFramebuffers_ = use;
    }
    else
    {
        useFramebuffers_ = false;
    }
}

// The target has the size of the picture without the letterbox bars: the scaled size in full
// screen, the window size otherwise. The size is fixed here, so a new one takes effect only when
// the framebuffer is made again, as RestoreDevice does.
void Graphics::CreateFramebuffer()
{
    const int width = layout_.fullScreen ? layout_.scaledWidth : layout_.windowedWidth;
    const int height = layout_.fullScreen ? layout_.scaledHeight : layout_.windowedHeight;
    GlDevice& device = GlDevice::Current();
    framebufferTexture_ = device.CreateRenderTexture(width, height);
    framebuffer_ = device.CreateFramebuffer(framebufferTexture_);
    // Creating them unbinds the texture, whatever the cache says.
    boundTexture_ = 0;
}

// Both names are set to 0 once deleted, so a repeated call does nothing.
void Graphics::DeleteFramebuffer()
{
    GlDevice& device = GlDevice::Current();
    if (framebufferTexture_ != 0)
    {
        device.DeleteTexture(framebufferTexture_);
        // OpenGL unbinds a texture that is deleted while bound. The cache must follow, or a new
        // texture given the same number would be taken for bound already.
        if (boundTexture_ == framebufferTexture_)
        {
            boundTexture_ = 0;
        }
        framebufferTexture_ = 0;
    }
    if (framebuffer_ != 0)
    {
        device.DeleteFramebuffer(framebuffer_);
        framebuffer_ = 0;
    }
}

void Graphics::Shutdown()
{
    if (useFramebuffers_)
    {
        DeleteFramebuffer();
    }
    // The font is only dropped, not deleted, as it comes from RenderResources. A later DrawText
    // would look it up again.
    debugFont_ = nullptr;
    if (subscribed_ && core_ != nullptr)
    {
        for (const char* name : kSubscribedEvents)
        {
            core_->GetEvents().Unsubscribe(name, this);
        }
        subscribed_ = false;
        core_->GetProfiler().SetOverlayDrawer(nullptr);
    }
}

// Pausing stops the clock, not the drawing: Update still runs both passes, with a step of 0.
void Graphics::OnPause(bool paused)
{
    paused_ = paused;
}

void Graphics::OnDeviceLost()
{
    RestoreDevice();
}

// Rebuilds the device state after the context is lost. The layout comes first because both the
// projection and the new framebuffer depend on it, and the binding caches are cleared before
// anything is bound through them, or BindTextureId and BindProgram would skip calls the new
// context needs.
void Graphics::RestoreDevice()
{
    ReadLayout();
    if (useFramebuffers_)
    {
        DeleteFramebuffer();
    }
    SetupState();
    // A new context starts with nothing bound.
    boundTexture_ = 0;
    boundProgram_ = nullptr;
    if (useFramebuffers_)
    {
        CreateFramebuffer();
    }
    if (ResourceManager* resources = ResourceManager::GetInstance())
    {
        RenderResources::ReloadTextures(*resources);
    }
}

// Makes the renderable for a layer, links the two and files it. The map is owned by
// tileMapRenderables_ until OnTileMapUnloaded or the destructor deletes it; the returned pointer
// is not the caller's to delete.
RenderableTileMap* Graphics::AddTileMapLayer(TileLayer* layer)
{
    if (layer == nullptr)
    {
        return nullptr;
    }
    TileSet* tileSet = RenderResources::GetTileSet(layer->tileSetName);
    RenderableTileMap* map = new RenderableTileMap(layer, tileSet);
    // The depth must be set before AddRenderable, which copies it into the sort entry.
    map->SetDepth(layer->depth);
    layer->renderable = map;
    tileMapRenderables_.push_back(map);
    AddRenderable(map, map->IsWorldSpace());
    return map;
}

void Graphics::OnTileMapUnloaded()
{
    std::vector<RenderableTileMap*> maps;
    // Swapping first leaves the member list empty while the maps are taken down, so nothing can
    // reach a deleted map through it.
    maps.swap(tileMapRenderables_);
    for (RenderableTileMap* map : maps)
    {
        // The entry has to leave its set before the map is deleted, because the set holds a bare
        // pointer.
        RemoveRenderable(map, map->IsWorldSpace());
        // The layer may already point to another renderable; only a link to this map is cleared.
        if (map->GetLayer() != nullptr && map->GetLayer()->renderable == map)
        {
            map->GetLayer()->renderable = nullptr;
        }
        delete map;
    }
}

void Graphics::OnGameObjectInitialized(GSlotMapKey key)
{
    GameObject* object = GameObjectManager::Find(key);
    if (object == nullptr)
    {
        return;
    }
    if (Sprite* sprite = object->GetComponent<Sprite>(Sprite::kTypeId))
    {
        AddRenderable(sprite->GetRenderable(), true);
    }
    // The last initialized object with a Camera supplies the view, replacing the one before it.
    if (Camera* camera = object->GetComponent<Camera>(Camera::kTypeId))
    {
        camera_ = camera;
    }
}

void Graphics::OnGameObjectUninitializing(GSlotMapKey key)
{
    GameObject* object = GameObjectManager::Find(key);
    if (object == nullptr)
    {
        return;
    }
    if (Sprite* sprite = object->GetComponent<Sprite>(Sprite::kTypeId))
    {
        RemoveRenderable(sprite->GetRenderable(), true);
    }
    Camera* camera = object->GetComponent<Camera>(Camera::kTypeId);
    // Removing some other camera leaves the current one alone. When the current one goes, no
    // earlier camera is put back, and Update skips the world pass until another is initialized.
    if (camera != nullptr && camera == camera_)
    {
        camera_ = nullptr;
    }
}

// Files a renderable in one of the two sets. One that is null or already filed, even in the other
// set, is left as it is, so changing sets takes a removal first.
void Graphics::AddRenderable(Renderable* renderable, bool worldSpace)
{
    if (renderable == nullptr || renderable->filedIn_ != nullptr)
    {
        return;
    }
    RenderSet& set = worldSpace ? worldSet_ : screenSet_;
    // Depth is copied here, so changing it later does not move the entry; the renderable must be
    // removed and added again. The sequence number differs for each filing, which tells apart
    // entries with equal depth and order.
    const RenderEntry entry{SortableDepth(renderable->GetDepth()), renderable->GetOrder(), nextSequence_++,
                            renderable};
    if (!spareEntries_.empty())
    {
        // A node kept from an earlier removal: a sprite refiled every frame allocates nothing.
        RenderSet::node_type node = std::move(spareEntries_.back());
        spareEntries_.pop_back();
        // The spare node still holds the entry it was removed with, so it is overwritten before it
        // goes back in. A key may be changed only while its node is outside the set.
        node.value() = entry;
        renderable->entry_ = set.insert(std::move(node)).position;
    }
    else
    {
        renderable->entry_ = set.insert(entry).first;
    }
    renderable->filedIn_ = &set;
}

// Takes out an entry through its stored iterator, without a search, so it works even if the
// renderable's depth has changed since filing. The caller must have checked that the renderable is
// filed in this very set.
void Graphics::Erase(RenderSet& set, Renderable* renderable)
{
    if (walkSet_ == &set)
    {
        // The pass in progress steps over the entry being taken away.
        if (walkNext_ != set.end() && walkNext_ == renderable->entry_)
        {
            // This must happen before the extraction, which would leave walkNext_ pointing at a
            // node no longer in the set.
            ++walkNext_;
        }
        if (walkCurrent_ == renderable)
        {
            // Tells DrawPass that the renderable it is updating is gone and must not be drawn.
            walkCurrent_ = nullptr;
        }
    }
    RenderSet::node_type node = set.extract(renderable->entry_);
    // Beyond kSpareEntries the node is not kept and is freed when it goes out of scope.
    if (spareEntries_.size() < kSpareEntries)
    {
        spareEntries_.push_back(std::move(node));
    }
    renderable->filedIn_ = nullptr;
}

void Graphics::RemoveRenderable(Renderable* renderable, bool worldSpace)
{
    if (renderable == nullptr)
    {
        return;
    }
    RenderSet& set = worldSpace ? worldSet_ : screenSet_;
    // Does nothing if the renderable is not filed in the set the caller names, so worldSpace must
    // match the value used when it was added.
    if (renderable->filedIn_ != &set)
    {
        return;
    }
    Erase(set, renderable);
}

// Like RemoveRenderable, but finds the set from filedIn_, so the caller need not know which space
// the renderable was in.
void Graphics::Unfile(Renderable* renderable)
{
    if (renderable == nullptr || renderable->filedIn_ == nullptr)
    {
        return;
    }
    Graphics* graphics = g_instance;
    if (graphics != nullptr &&
        (renderable->filedIn_ == &graphics->worldSet_ || renderable->filedIn_ == &graphics->screenSet_))
    {
        graphics->Erase(*renderable->filedIn_, renderable);
        return;
    }
    renderable->filedIn_ = nullptr;
}

// Postpones a sprite's Resort until both passes of Update are over, so the set order does not
// shift under a pass. A sprite queued several times in a frame is resorted once.
void Graphics::QueueResort(Sprite* sprite)
{
    if (sprite != nullptr &&
        std::find(pendingResorts_.begin(), pendingResorts_.end(), sprite) == pendingResorts_.end())
    {
        pendingResorts_.push_back(sprite);
    }
}

void Graphics::ForgetResort(Sprite* sprite)
{
    pendingResorts_.erase(std::remove(pendingResorts_.begin(), pendingResorts_.end(), sprite),
                          pendingResorts_.end());
}

// Answers only during the world pass of Update, where the camera's rectangle is known. At other
// times it returns false and leaves the outputs untouched.
bool Graphics::GetWorldView(float& left, float& top, float& width, float& height) const
{
    if (!worldViewValid_)
    {
        return false;
    }
    left = worldView_[0];
    top = worldView_[1];
    width = worldView_[2];
    height = worldView_[3];
    return true;
}

void Graphics::BindTexture(Texture* texture)
{
    BindTextureId(texture != nullptr ? texture->GetId() : 0u);
}

// Skips the device call when the texture is already bound. This holds only while boundTexture_
// agrees with the device, so code that changes the binding some other way must reset it, as
// CreateFramebuffer does.
void Graphics::BindTextureId(unsigned texture)
{
    if (texture != 0)
    {
        if (texture != boundTexture_)
        {
            GlDevice::Current().BindTexture(texture);
            boundTexture_ = texture;
        }
        return;
    }
    if (boundTexture_ != 0)
    {
        GlDevice::Current().BindTexture(0);
        boundTexture_ = 0;
    }
}

// Works like BindTextureId, but compares Shader pointers, not program numbers; null goes back to
// no program.
void Graphics::BindProgram(Shader* program)
{
    if (program != nullptr)
    {
        if (program != boundProgram_)
        {
            GlDevice::Current().UseProgram(program->GetProgram());
            boundProgram_ = program;
        }
        return;
    }
    if (boundProgram_ != nullptr)
    {
        GlDevice::Current().UseProgram(0);
        boundProgram_ = nullptr;
    }
}

// Only stores the colour. The shape, text and sprite helpers send it when they draw, while the
// framebuffer blit and the letterbox bars use colours of their own.
void Graphics::SetDrawColor(float r, float g, float b, float a)
{
    drawColor_[0] = r;
    drawColor_[1] = g;
    drawColor_[2] = b;
    drawColor_[3] = a;
}

// Walks a set that may change while renderables update. The next position is kept in walkNext_ so
// that Erase can move it on, and walkSet_ tells Erase which set is being walked. Hidden
// renderables are neither updated nor drawn.
void Graphics::DrawPass(RenderSet& set, float dt)
{
    walkSet_ = &set;
    for (RenderSet::iterator it = set.begin(); it != set.end(); it = walkNext_)
    {
        // Worked out before Update runs, because the current entry may be removed there and its
        // iterator with it. A renderable filed between the two positions meanwhile waits for the
        // next frame.
        walkNext_ = std::next(it);
        Renderable* renderable = it->renderable;
        walkCurrent_ = renderable;
        if (renderable->IsVisible())
        {
            renderable->Update(dt);
            // Taken out while it updated: it is no longer drawn (it may be gone).
            if (walkCurrent_ == renderable)
            {
                renderable->Draw();
            }
        }
    }
    walkSet_ = nullptr;
    walkCurrent_ = nullptr;
}

void Graphics::Update(float dt)
{
    ReadLayout();
    if (!paused_)
    {
        // Time advances by the scaled step: with a time scale of 0.5 and dt of 0.02, it grows by
        // 0.01.
        previousTime_ = time_;
        time_ += timeScale_ * dt;
        delta_ = time_ - previousTime_;
    }
    // While paused delta_ keeps its last value, so it cannot be passed on as it stands.
    const float step = paused_ ? 0.0f : delta_;
    GlDevice& device = GlDevice::Current();

    if (useFramebuffers_)
    {
        // Bound before the clear, so that the background colour fills the framebuffer and not the
        // window.
        device.BindFramebuffer(framebuffer_);
    }
    device.Clear(background_[0], background_[1], background_[2], 1.0f);

    if (camera_ != nullptr)
    {
        // A camera without an owner or a Transform looks from the origin.
        float x = 0.0f;
        float y = 0.0f;
        if (GameObject* owner = camera_->GetParent())
        {
            if (Transform* transform = owner->GetComponent<Transform>(Transform::kTypeId))
            {
                x = transform->GetPosition().x;
                y = transform->GetPosition().y;
            }
        }
        const float left = static_cast<float>(camera_->ViewLeft(x));
        const float top = static_cast<float>(camera_->ViewTop(y));
        const float width = static_cast<float>(camera_->Width);
        const float height = static_cast<float>(camera_->Height);
        device.SetProjection(left, left + width, top + height, top);

        const int s = layout_.fullScreen ? layout_.fullScreenScale : layout_.scale;
        int vx = camera_->Left * s;
        // The camera's edges are in unscaled units: with Left 0, Right 320 and a scale of 3, the
        // viewport is 960 wide. The height is Top minus Bottom, so here Top is the larger number.
        int vy = camera_->Bottom * s;
        if (layout_.fullScreen && !useFramebuffers_)
        {
            // Drawing straight into a full-screen window has to step past the bars. The
            // framebuffer has none; BlitFramebuffer adds the offset instead.
            vx += layout_.letterboxX;
            vy += layout_.letterboxY;
        }
        device.SetViewport(vx, vy, (camera_->Right - camera_->Left) * s,
                           (camera_->Top - camera_->Bottom) * s);

        worldView_[0] = left;
        worldView_[1] = top;
        worldView_[2] = width;
        worldView_[3] = height;
        worldViewValid_ = true;
        drawing_ = true;
        DrawPass(worldSet_, step);
        worldViewValid_ = false;
    }

    if (useFramebuffers_)
    {
        // The blit comes before the screen pass, so screen-space renderables are drawn over the
        // world at window resolution and do not pass through the post program.
        BlitFramebuffer();
    }
    SetScreenProjection();
    drawing_ = true;
    DrawPass(screenSet_, step);
    drawing_ = false;

    // Both lists keep their room from frame to frame.
    resorting_.swap(pendingResorts_);
    // The lists were swapped, so a sprite queued during Resort lands in pendingResorts_ for the
    // next frame and does not grow the vector being walked.
    for (Sprite* sprite : resorting_)
    {
        sprite->Resort();
    }
    resorting_.clear();

    if (core_ != nullptr)
    {
        core_->GetEvents().Send(kSceneComplete);
    }
    if (!useFramebuffers_ && layout_.fullScreen)
    {
        // Drawn after the scene-complete listeners, so the bars cover whatever they or the screen
        // pass put outside the picture.
        DrawLetterbox();
    }
    if (core_ != nullptr)
    {
        core_->GetEvents().Send(kBuffersFlipping);
    }
    device.SwapBuffers();
    if (useFramebuffers_)
    {
        // BlitFramebuffer left the window bound, so this blackens the back buffer for the next
        // frame. The blitted quad covers only the picture, and the black around it forms the
        // letterbox.
        device.Clear(0.0f, 0.0f, 0.0f, 1.0f);
    }
}

// Copies the finished world image to the window, through the post program if one is set.
void Graphics::BlitFramebuffer()
{
    GlDevice& device = GlDevice::Current();
    device.BindFramebuffer(0);
    const float cw = static_cast<float>(layout_.contentWidth);
    const float ch = static_cast<float>(layout_.contentHeight);
    device.SetProjection(0.0f, cw, ch, 0.0f);
    device.SetViewport(0, 0, layout_.windowedWidth, layout_.windowedHeight);
    BindTextureId(framebufferTexture_);
    if (postProgram_ != nullptr)
    {
        BindProgram(postProgram_);
    }
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = cw;
    float y1 = ch;
    // The viewport now spans the whole screen, so the quad is shrunk to leave the bars free. With
    // content 320 wide, a screen of 1920, a bar of 240 and a scaled width of 1440, it runs from x0
    // = 40 to x1 = 280.
    if (layout_.fullScreen && layout_.fullScreenWidth > 0 && layout_.fullScreenHeight > 0)
    {
        device.SetViewport(0, 0, layout_.fullScreenWidth, layout_.fullScreenHeight);
        const float fw = static_cast<float>(layout_.fullScreenWidth);
        const float fh = static_cast<float>(layout_.fullScreenHeight);
        x0 = static_cast<float>(layout_.letterboxX) / fw * cw;
        y0 = static_cast<float>(layout_.letterboxY) / fh * ch;
        x1 = x0 + cw * static_cast<float>(layout_.scaledWidth) / fw;
        y1 = y0 + ch * static_cast<float>(layout_.scaledHeight) / fh;
    }
    device.Begin(GlDevice::Primitive::Quads);
    device.Color(1.0f, 1.0f, 1.0f, 1.0f);
    // OpenGL textures have v = 0 at the bottom row, while y grows downwards here, so the top edge
    // takes v = 1.
    device.TexCoord(0.0f, 1.0f);
    device.Vertex(x0, y0);
    device.TexCoord(1.0f, 1.0f);
    device.Vertex(x1, y0);
    device.TexCoord(1.0f, 0.0f);
    device.Vertex(x1, y1);
    device.TexCoord(0.0f, 0.0f);
    device.Vertex(x0, y1);
    device.End();
}

// Replaces the camera's view and viewport with the whole content area, placed between the bars in
// full screen.
void Graphics::SetScreenProjection()
{
    GlDevice& device = GlDevice::Current();
    device.SetProjection(0.0f, static_cast<float>(layout_.contentWidth),
                         static_cast<float>(layout_.contentHeight), 0.0f);
    if (layout_.fullScreen)
    {
        device.SetViewport(layout_.letterboxX, layout_.letterboxY, layout_.scaledWidth, layout_.scaledHeight);
    }
    else
    {
        device.SetViewport(0, 0, layout_.windowedWidth, layout_.windowedHeight);
    }
}

// Blackens the margins when the scene went straight into a full-screen window. The size check also
// keeps the divisions below from dividing by zero.
void Graphics::DrawLetterbox()
{
    if (layout_.fullScreenWidth <= 0 || layout_.fullScreenHeight <= 0)
    {
        return;
    }
    GlDevice& device = GlDevice::Current();
    const float cw = static_cast<float>(layout_.contentWidth);
    const float ch = static_cast<float>(layout_.contentHeight);
    device.SetProjection(0.0f, cw, ch, 0.0f);
    device.SetViewport(0, 0, layout_.fullScreenWidth, layout_.fullScreenHeight);
    BindTextureId(0);
    BindProgram(nullptr);
    // Factors from screen pixels to content units. With content 320 on a screen of 1920, a bar of
    // 240 pixels becomes 40 units and a picture of 1440 becomes 240, so the side bars cover 0 to
    // 40 and 280 to 320. A margin of 0 gives bars with no area.
    const float s = cw / static_cast<float>(layout_.fullScreenWidth);
    const float t = ch / static_cast<float>(layout_.fullScreenHeight);
    const float bw = static_cast<float>(layout_.letterboxX) * s;
    const float pw = static_cast<float>(layout_.scaledWidth) * s;
    const float bh = static_cast<float>(layout_.letterboxY) * t;
    const float total = static_cast<float>(layout_.scaledHeight) * t + 2.0f * bh;
    const float bars[4][4] = {
        {0.0f, 0.0f, bw, total},
        {bw + pw, 0.0f, bw + pw + bw, total},
        {bw, 0.0f, bw + pw, bh},
        {bw, total - bh, bw + pw, total},
    };
    device.Begin(GlDevice::Primitive::Quads);
    device.Color(0.0f, 0.0f, 0.0f, 1.0f);
    for (const auto& bar : bars)
    {
        device.Vertex(bar[0], bar[1]);
        device.Vertex(bar[0], bar[3]);
        device.Vertex(bar[2], bar[3]);
        device.Vertex(bar[2], bar[1]);
    }
    device.End();
}

void Graphics::DrawPoint(const Vector3& point)
{
    // Plain shapes must drop the last sprite's texture and program, or they would be drawn with
    // them.
    BindTextureId(0);
    BindProgram(nullptr);
    GlDevice& device = GlDevice::Current();
    device.Begin(GlDevice::Primitive::Points);
    device.Color(drawColor_[0], drawColor_[1], drawColor_[2], drawColor_[3]);
    device.Vertex(point.x, point.y);
    device.End();
}

void Graphics::DrawLine(const Vector3& from, const Vector3& to)
{
    BindTextureId(0);
    BindProgram(nullptr);
    GlDevice& device = GlDevice::Current();
    device.Begin(GlDevice::Primitive::LineLoop);
    device.Color(drawColor_[0], drawColor_[1], drawColor_[2], drawColor_[3]);
    device.Vertex(from.x, from.y);
    device.Vertex(to.x, to.y);
    device.End();
}

void Graphics::DrawCircle(const Vector3& centre, float radius)
{
    BindTextureId(0);
    BindProgram(nullptr);
    GlDevice& device = GlDevice::Current();
    device.Begin(GlDevice::Primitive::LineLoop);
    device.Color(drawColor_[0], drawColor_[1], drawColor_[2], drawColor_[3]);
    // Steps of 0.3 radians from 0 to 6.0 give 21 points; the line loop closes the remaining gap of
    // about 0.28.
    for (float a = 0.0f; a < 6.282f; a += 0.3f)
    {
        device.Vertex(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
    }
    device.End();
}

void Graphics::DrawRect(float x, float y, float width, float height)
{
    Graphics* graphics = g_instance;
    if (graphics == nullptr)
    {
        return;
    }
    graphics->BindTextureId(0);
    graphics->BindProgram(nullptr);
    GlDevice& device = GlDevice::Current();
    const float* c = graphics->drawColor_;
    device.Begin(GlDevice::Primitive::LineLoop);
    device.Color(c[0], c[1], c[2], c[3]);
    device.Vertex(x, y);
    device.Vertex(x, y + height);
    device.Vertex(x + width, y + height);
    device.Vertex(x + width, y);
    device.Vertex(x, y);
    device.End();
}

// Fills the rectangle between two corners. The vertices go round the edge in order, as a quad
// would cross itself otherwise.
void Graphics::DrawFilledRect(const Vector3& min, const Vector3& max)
{
    Graphics* graphics = g_instance;
    if (graphics == nullptr)
    {
        return;
    }
    graphics->BindTextureId(0);
    graphics->BindProgram(nullptr);
    GlDevice& device = GlDevice::Current();
    const float* c = graphics->drawColor_;
    device.Begin(GlDevice::Primitive::Quads);
    device.Color(c[0], c[1], c[2], c[3]);
    device.Vertex(min.x, min.y);
    device.Vertex(min.x, max.y);
    device.Vertex(max.x, max.y);
    device.Vertex(max.x, min.y);
    device.End();
}

// Writes one row of text with its lower left corner at position. The font is looked up on first
// use and again on later calls while it is not found; until then nothing is drawn.
void Graphics::DrawText(const Vector3& position, const std::string& text)
{
    BindProgram(nullptr);
    if (debugFont_ == nullptr)
    {
        debugFont_ = RenderResources::GetTileSet(kDebugFont);
    }
    if (debugFont_ == nullptr)
    {
        return;
    }
    GlDevice& device = GlDevice::Current();
    device.Color(drawColor_[0], drawColor_[1], drawColor_[2], drawColor_[3]);
    BindTexture(debugFont_->GetTexture());
    const float tw = static_cast<float>(debugFont_->GetFrameWidth());
    const float th = static_cast<float>(debugFont_->GetFrameHeight());
    device.Begin(GlDevice::Primitive::Quads);
    for (size_t i = 0; i < text.size(); ++i)
    {
        // Character codes serve as frame numbers. The cast keeps bytes above 127 from turning
        // negative where char is signed.
        const int code = static_cast<unsigned char>(text[i]);
        // Only codes the font has a frame for are drawn; the others leave their cell empty.
        if (code >= 128 || !debugFont_->HasFrame(code))
        {
            continue;
        }
        const UvQuad& uv = debugFont_->GetFrame(code);
        // Cells are one unit wider than a frame: at width 8, the third character starts 18 to the
        // right.
        const float x0 = position.x + static_cast<float>(i) * (tw + 1.0f);
        const float x1 = x0 + tw;
        const float y0 = position.y - th;
        const float y1 = position.y;
        device.TexCoord(uv.corners[0].x, uv.corners[0].y);
        device.Vertex(x0, y0);
        device.TexCoord(uv.corners[1].x, uv.corners[1].y);
        device.Vertex(x1, y0);
        device.TexCoord(uv.corners[2].x, uv.corners[2].y);
        device.Vertex(x1, y1);
        device.TexCoord(uv.corners[3].x, uv.corners[3].y);
        device.Vertex(x0, y1);
    }
    device.End();
    BindTextureId(0);
}

// Pairs quad corner i with texture corner 3 - i, so bottom left takes corner 3 and top left corner
// 0. It binds nothing; the caller must have bound the texture and program.
void Graphics::DrawQuadUV(const UvQuad& uv, const Vector3 (&quad)[4])
{
    GlDevice& device = GlDevice::Current();
    device.Begin(GlDevice::Primitive::Quads);
    device.Color(drawColor_[0], drawColor_[1], drawColor_[2], drawColor_[3]);
    for (int i = 0; i < 4; ++i)
    {
        device.TexCoord(uv.corners[3 - i].x, uv.corners[3 - i].y);
        device.Vertex(quad[i].x, quad[i].y);
    }
    device.End();
}

// Draws a frame at its own size with its upper left corner at position. A missing instance, tile
// set or frame draws nothing.
void Graphics::DrawTileFrame(TileSet* tileSet, int frame, const Vector3& position, bool mirrored)
{
    Graphics* graphics = g_instance;
    if (graphics == nullptr || tileSet == nullptr || !tileSet->HasFrame(frame))
    {
        return;
    }
    graphics->BindTexture(tileSet->GetTexture());
    graphics->BindProgram(nullptr);
    const UvQuad& uv = tileSet->GetFrame(frame);
    const float tw = static_cast<float>(tileSet->GetFrameWidth());
    const float th = static_cast<float>(tileSet->GetFrameHeight());
    const float x = position.x;
    const float y = position.y;
    // Corners 0 and 3 are the frame's left edge, 1 and 2 its right.
    const int left[2] = {mirrored ? 1 : 0, mirrored ? 2 : 3};
    // Index 0 is the upper corner and 1 the lower. Mirroring swaps the sides: the left edge then
    // takes corners 1 and 2 and the right edge 0 and 3, while the vertices stay put.
    const int right[2] = {mirrored ? 0 : 1, mirrored ? 3 : 2};
    GlDevice& device = GlDevice::Current();
    const float* c = graphics->drawColor_;
    device.Begin(GlDevice::Primitive::Quads);
    device.Color(c[0], c[1], c[2], c[3]);
    device.TexCoord(uv.corners[left[1]].x, uv.corners[left[1]].y);
    device.Vertex(x, y + th);
    device.TexCoord(uv.corners[right[1]].x, uv.corners[right[1]].y);
    device.Vertex(x + tw, y + th);
    device.TexCoord(uv.corners[right[0]].x, uv.corners[right[0]].y);
    device.Vertex(x + tw, y);
    device.TexCoord(uv.corners[left[0]].x, uv.corners[left[0]].y);
    device.Vertex(x, y);
    device.End();
}

// Carries the unit quad through the matrix and draws the frame on it. The quad is one unit wide
// and centred on the origin, so size as well as position must come from the matrix.
void Graphics::DrawSpriteFrame(int frame, const Matrix3& matrix, Animation* animation)
{
    TileSet* tileSet = animation != nullptr ? animation->GetTileSet() : nullptr;
    if (tileSet == nullptr || !tileSet->HasFrame(frame))
    {
        return;
    }
    for (int i = 0; i < 4; ++i)
    {
        spriteQuad_[i] = Matrix3::Transform(matrix, unitQuad_[i]);
    }
    BindTexture(tileSet->GetTexture());
    BindProgram(nullptr);
    DrawQuadUV(tileSet->GetFrame(frame), spriteQuad_);
}

} // namespace Tamrik
