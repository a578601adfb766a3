#pragma once

// Shared by the UI tests: a fixture in a fresh temporary folder that leaves both UI
// factories empty afterwards, a test element kind and a test handler kind that write what
// reaches them into one log, a GL device that records the quads drawn, and a tiny PNG
// writer for skin images.
#include "engine/ui/UiEventHandlerFactory.h"
#include "engine/ui/UiFactory.h"
#include "engine/world/render/GlDevice.h"

#include "tests/engine/core/ResTreeFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace UiTest
{

// What the test kinds saw, in order ("name:event" lines).
std::vector<std::string>& Log();
std::string JoinLog();

// "TestElement": answers true to the codes in answerCodes; logs "<name>:code<n>" for every
// OnUiEvent and "<name>:draw" for every Draw. Reads the common fields, nested "elements"
// and "handlers", and an "answer" int (a code it answers true to).
class TestElement : public Tamrik::UiBaseProvider<TestElement, Tamrik::UiElement>
{
public:
    void Draw() override;
    bool OnUiEvent(int code, Tamrik::UiEventArgs* args) override;
    Tamrik::UiElement* Clone() const override;
    void Serialize(Tamrik::SerializerBase* serializer) override;

    std::vector<int> answerCodes;
    std::vector<Tamrik::UiEventArgs> received;
    // Runs inside OnUiEvent, before the answer (tests change the tree from here).
    std::function<void(TestElement&, int code)> onEvent;
};

// "TestHandler": subscribes to its owner's "OnUiMouseDown", "OnUiKeyDown",
// "OnUiMouseClick" and "OnUiActivate"; logs "<tag>:<event>" (activation as
// "<tag>:activate1" / "activate0"), timer expiries as "<tag>:timer", and "<tag>:ping" for
// the by-name call "OnTestPing". Reads "tag".
class TestHandler
    : public Tamrik::UiGenericProvider<TestHandler, Tamrik::UiEventHandlerBase, Tamrik::UiEventHandlerFactory>
{
public:
    static Tamrik::ClassBindings& Bindings();
    static void RegisterBindings(Tamrik::ClassBindings& table);

    ~TestHandler() override;
    void Initialize(Tamrik::UiElement* owner) override;
    void Serialize(Tamrik::SerializerBase* serializer) override;
    void Uninitialize() override;
    void CopyFrom(const TestHandler& source);

    void OnUiMouseDown(Tamrik::UiElement* sender, Tamrik::UiEventArgs* args);
    void OnUiKeyDown(Tamrik::UiElement* sender, Tamrik::UiEventArgs* args);
    void OnUiMouseClick(Tamrik::UiElement* sender, Tamrik::UiEventArgs* args);
    void OnUiActivate(bool active);
    void OnUiTimerExpired(int id);
    void OnTestPing();

    std::string tag;
    Tamrik::UiElement* owner = nullptr;
    bool initialized = false;
    // Runs after each logged event (tests change the tree or the stack from here).
    static std::function<void(TestHandler&, const std::string& event)>& Hook();

private:
    void Note(const std::string& event);
};

// Registers the two test kinds once ("TestElement", "TestHandler"; "UiScene" too).
void RegisterTestKinds();

// Each test in a fresh temporary working folder; both factories emptied afterwards.
class UiFixture : public ResTreeTest::InTempDir
{
protected:
    void SetUp() override;
    void TearDown() override;

    TestElement* MakeElement(const std::string& name, int left, int top, int width, int height);
};

// Records every immediate-mode quad: its rectangle, texture coordinates and colour.
class QuadRecorder : public Tamrik::NullGlDevice
{
public:
    struct Quad
    {
        float left = 0, top = 0, right = 0, bottom = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float color[4] = {0, 0, 0, 0};
        unsigned texture = 0;
    };

    QuadRecorder();
    ~QuadRecorder() override;

    void BindTexture(unsigned texture) override { texture_ = texture; }
    void Begin(Primitive) override;
    void End() override;
    void Color(float r, float g, float b, float a) override;
    void TexCoord(float u, float v) override;
    void Vertex(float x, float y) override;

    std::vector<Quad> quads;

private:
    Tamrik::GlDevice* previous_;
    std::vector<float> xs_, ys_, us_, vs_;
    float color_[4] = {0, 0, 0, 0};
    unsigned texture_ = 0;
};

// An 8-bit RGBA PNG of one colour.
bool WriteSolidPng(const std::string& path, int width, int height, uint8_t r, uint8_t g, uint8_t b,
                   uint8_t a = 255);

} // namespace UiTest
