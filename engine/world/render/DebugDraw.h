#pragma once

#include "engine/core/ISystem.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Vector3.h"

#include <list>

namespace Tamrik
{

class Renderable;
class XmlConfig;

// One shape in the debug list.
struct DebugShape
{
    float depth = 0.0f;
    Renderable* renderable = nullptr; // owned
    float lifetime = 0.0f;
    float remaining = 0.0f;
    bool oneFrame = false; // lifetime 0 and the first update not yet passed
};

// Outlines any code can draw into the world for a while. Off at start; F11 switches it
// when "DebugDraw.cfg" allows. While off, or when there is no DebugDraw at all, every
// drawing call does nothing, so the calls can stay in the code.
class DebugDraw : public ISystem
{
    TAMRIK_DECLARE_BINDINGS(DebugDraw)

public:
    static constexpr TypeId kTypeId = MakeTypeId("dbgd");
    static constexpr KeyCode kHotKey = kKeyF11;

    DebugDraw();
    ~DebugDraw() override;

    static DebugDraw* GetInstance();

    // ISystem
    void Initialize(EngineCore* core) override;
    void LoadConfig() override;
    void Shutdown() override;
    void Update(float dt) override;
    TypeId GetTypeId() const override { return kTypeId; }
    std::string GetName() const override { return "Debug Draw"; }

    void ApplyConfig(const XmlConfig& config);
    void OnKeyEvent(unsigned key, int state);

    static void DrawLine(const Vector3& from, const Vector3& to, float depth, float lifetime);
    static void DrawCircle(const Vector3& centre, float radius, float depth, float lifetime);
    static void DrawQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, float depth,
                         float lifetime);
    static void DrawBox(const Vector3& cornerA, const Vector3& cornerB, float depth, float lifetime);
    // Whether the Draw calls above take shapes now (a debug drawing is there and on), so that
    // a system that would draw thousands a frame can pass them all by at once.
    static bool IsTaking();
    void Clear();

    bool IsEnabled() const { return enabled_; }
    bool IsHotKeyAllowed() const { return hotkeyAllowed_; }
    const std::list<DebugShape*>& GetShapes() const { return shapes_; }

private:
    void AddShape(Renderable* renderable, float depth, float lifetime);
    static void Discard(DebugShape* shape);

    std::list<DebugShape*> shapes_;
    bool enabled_ = false;
    bool hotkeyAllowed_ = false;
    bool subscribed_ = false;
};

} // namespace Tamrik
