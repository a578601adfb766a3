/*
 * Keeps a list of temporary outline shapes and lends them to Graphics until their time runs out.
 * The static Draw calls pass through Accepting(), build a renderable and hand it to AddShape,
 * which enters it both in shapes_ and in Graphics. Update ages the list, and Discard takes a shape
 * out of Graphics before freeing it. The list owns the renderables, so Graphics must not free
 * them. The hotkey works only after Initialize has subscribed to key events and a config has
 * allowed it.
 */
#include "engine/world/render/DebugDraw.h"

#include "engine/core/AssetNames.h"
#include "engine/core/CoreEvents.h"
#include "engine/core/EngineCore.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/XmlConfig.h"
#include "engine/world/render/Graphics.h"
#include "engine/world/render/RenderableCircle.h"
#include "engine/world/render/RenderableShape.h"

namespace Tamrik
{

namespace
{

const char* const kConfigName = RequireFile("DebugDraw.cfg");
// Set by the constructor and not owned. The static Draw calls find the list through it.
DebugDraw* g_instance = nullptr;

// The instance when shapes are being taken, else null.
DebugDraw* Accepting()
{
    return g_instance != nullptr && g_instance->IsEnabled() ? g_instance : nullptr;
}

} // namespace

TAMRIK_DEFINE_BINDINGS(DebugDraw)

void DebugDraw::RegisterBindings(ClassBindings& table)
{
    table.Bind<DebugDraw>(Events::kOnKeyEvent, &DebugDraw::OnKeyEvent);
}

DebugDraw::DebugDraw()
{
    g_instance = this;
}

DebugDraw::~DebugDraw()
{
    Clear();
    // After Shutdown the flag is already false, so the handler is not removed twice.
    if (subscribed_ && core_ != nullptr)
    {
        core_->GetEvents().Unsubscribe(Events::kOnKeyEvent, this);
    }
    // A later DebugDraw may have taken the slot; its pointer must survive this one's end.
    if (g_instance == this)
    {
        g_instance = nullptr;
    }
}

DebugDraw* DebugDraw::GetInstance()
{
    return g_instance;
}

void DebugDraw::Initialize(EngineCore* core)
{
    core_ = core;
    if (core_ != nullptr && !subscribed_)
    {
        core_->GetEvents().Subscribe(Events::kOnKeyEvent, this);
        subscribed_ = true;
    }
}

void DebugDraw::LoadConfig()
{
    ResourceManager* resources = ResourceManager::GetInstance();
    // Without a resource manager or a config the hotkey setting stays as it was, which is off at
    // start.
    XmlConfig* config = resources != nullptr ? resources->GetConfig(kConfigName) : nullptr;
    if (config != nullptr)
    {
        ApplyConfig(*config);
    }
}

void DebugDraw::ApplyConfig(const XmlConfig& config)
{
    bool allowed = false;
    ReadBoolElement(config, "enable-hotkey", allowed);
    hotkeyAllowed_ = allowed;
}

void DebugDraw::Shutdown()
{
    Clear();
    if (subscribed_ && core_ != nullptr)
    {
        core_->GetEvents().Unsubscribe(Events::kOnKeyEvent, this);
        subscribed_ = false;
    }
}

void DebugDraw::OnKeyEvent(unsigned key, int state)
{
    if (state == 1 && hotkeyAllowed_ && key == kHotKey)
    {
        enabled_ = !enabled_;
        // Cleared on both switches. Update does nothing while drawing is off, so shapes left in
        // Graphics would otherwise stay on screen without ageing.
        Clear();
    }
}

void DebugDraw::Discard(DebugShape* shape)
{
    if (Graphics* graphics = Graphics::GetInstance())
    {
        // Must come before the delete, or Graphics would be left with a pointer to a freed
        // renderable.
        graphics->RemoveRenderable(shape->renderable, shape->renderable->IsWorldSpace());
    }
    delete shape->renderable;
    delete shape;
}

void DebugDraw::Update(float dt)
{
    if (!enabled_)
    {
        return;
    }
    for (std::list<DebugShape*>::iterator it = shapes_.begin(); it != shapes_.end();)
    {
        DebugShape* shape = *it;
        shape->remaining -= dt;
        bool stays = false;
        if (shape->lifetime > 0.0f)
        {
            // With lifetime 0.05 and dt 0.02, remaining goes 0.03, 0.01, -0.01, so the third
            // update drops the shape.
            stays = shape->remaining > 0.0f;
        }
        else if (shape->lifetime == 0.0f && shape->oneFrame)
        {
            // A lifetime of 0 outlasts one update, so the shape can be seen for a frame, and goes
            // at the next. A negative lifetime matches neither branch and goes at the first
            // update.
            shape->oneFrame = false;
            stays = true;
        }
        if (stays)
        {
            ++it;
            continue;
        }
        // Erase gives the next position, so the loop goes on without touching the removed node.
        it = shapes_.erase(it);
        Discard(shape);
    }
}

void DebugDraw::Clear()
{
    std::list<DebugShape*> shapes;
    // Swapping empties shapes_ first, so the member list holds no pointer to a shape being freed.
    shapes.swap(shapes_);
    for (DebugShape* shape : shapes)
    {
        Discard(shape);
    }
}

void DebugDraw::AddShape(Renderable* renderable, float depth, float lifetime)
{
    renderable->SetColor(1.0f, 1.0f, 1.0f);
    renderable->SetDepth(depth);
    DebugShape* shape = new DebugShape();
    shape->depth = depth;
    shape->renderable = renderable;
    shape->lifetime = lifetime;
    shape->remaining = lifetime;
    shape->oneFrame = lifetime == 0.0f;
    shapes_.push_back(shape);
    if (Graphics* graphics = Graphics::GetInstance())
    {
        // Entered as world space here, while Discard asks the renderable itself, so a renderable
        // passed in must report world space too.
        graphics->AddRenderable(renderable, true);
    }
}

void DebugDraw::DrawLine(const Vector3& from, const Vector3& to, float depth, float lifetime)
{
    if (DebugDraw* debug = Accepting())
    {
        RenderableShape* shape = new RenderableShape(true);
        shape->AddLine(from, to);
        debug->AddShape(shape, depth, lifetime);
    }
}

void DebugDraw::DrawCircle(const Vector3& centre, float radius, float depth, float lifetime)
{
    if (DebugDraw* debug = Accepting())
    {
        debug->AddShape(new RenderableCircle(centre, radius), depth, lifetime);
    }
}

void DebugDraw::DrawQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, float depth,
                         float lifetime)
{
    if (DebugDraw* debug = Accepting())
    {
        RenderableShape* shape = new RenderableShape(true);
        shape->AddQuad(a, b, c, d);
        debug->AddShape(shape, depth, lifetime);
    }
}

bool DebugDraw::IsTaking()
{
    return Accepting() != nullptr;
}

void DebugDraw::DrawBox(const Vector3& cornerA, const Vector3& cornerB, float depth, float lifetime)
{
    if (DebugDraw* debug = Accepting())
    {
        RenderableShape* shape = new RenderableShape(true);
        shape->AddRect(cornerA, cornerB);
        debug->AddShape(shape, depth, lifetime);
    }
}

} // namespace Tamrik
