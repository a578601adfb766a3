#pragma once

// Shared by the element tests: a fresh temporary folder as the working directory with a
// small res tree (one image, a skin, a tiny font, a sound list), a recording GL device, the
// graphics, resource and UI systems standing alone, and helpers to load scene fixtures
// and read back the quads that were drawn.

#include "engine/core/ResourceManager.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiScene.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/audio/SoundSystem.h"
#include "engine/world/render/Graphics.h"
#include "tests/engine/core/ResTreeFixture.h"
#include "tests/engine/world/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ElementTest
{

using namespace Tamrik;

// One drawn quad: destination (left, top, right, bottom), source top-left in pixels of the
// bound texture, and the colour it was drawn in.
struct Quad
{
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float sourceX = 0.0f;
    float sourceY = 0.0f;
    float color[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    bool textured = false;

    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
};

// The image every fixture draws from is 64 by 64 pixels.
constexpr int kImageSize = 64;
// The tiny font: every glyph 10 wide (space 4), 10 high, no trailing, leading 12.
constexpr int kGlyphAdvance = 10;
constexpr int kSpaceAdvance = 4;
constexpr int kFontHeight = 10;
constexpr int kLeading = 12;

// Records every name invoked on it.
class Listener : public IInvocable
{
public:
    bool Invoke(const char* name, const ArgList& args, Variant&) override { return Record(name, args); }
    bool Invoke(const char* name, const ArgList& args) override { return Record(name, args); }
    bool Invoke(const char* name, Variant&) override { return Record(name, EmptyArgs()); }
    bool Invoke(const char* name) override { return Record(name, EmptyArgs()); }

    int Count(const std::string& name) const;
    void Clear()
    {
        names.clear();
        arguments.clear();
        records.clear();
        hadRecord.clear();
    }

    std::vector<std::string> names;
    std::vector<ArgList> arguments;
    // For (sender, args) events: a copy of the args record taken during the call (the
    // sender owns it only for that long), and whether there was one.
    std::vector<UiEventArgs> records;
    std::vector<bool> hadRecord;

private:
    bool Record(const char* name, const ArgList& args)
    {
        names.push_back(name);
        arguments.push_back(args);
        const UiEventArgs* record =
            args.size() == 2 ? static_cast<const UiEventArgs*>(args[1].ToPointer()) : nullptr;
        records.push_back(record != nullptr ? *record : UiEventArgs());
        hadRecord.push_back(record != nullptr);
        return true;
    }
};

class ElementFixture : public ResTreeTest::InTempDir
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A scene template from a ".scn" text written under res; the fixture's skin and font
    // unless the text names others. Answers a fresh clone of it, activated and pushed on
    // the UI system's stack.
    UiScene* LoadScene(const std::string& body, const std::string& file = "test.scn");
    // The scene root text around element entries: skin "ui.skn", font "tiny.fnt".
    static std::string SceneText(const std::string& elements);

    // Draws the element's subtree (after making the fixture's skin and font current; a
    // scene with its own) and answers the quads drawn.
    std::vector<Quad> Draw(UiElement* element);
    std::vector<Quad> Quads() const;

    // Sends a UI event as input would.
    bool Mouse(int code, int x, int y, int buttons = 1, bool released = false);

    // Starts the sound system (manual output) with "click.xm" at level 1000 and
    // "hover.xm" at 3000 as the UI sounds; Heard() is then the level of the mix.
    void StartSound();
    int Heard();

    RenderTest::RecordingDevice device;
    std::unique_ptr<Graphics> graphics;
    std::unique_ptr<ResourceManager> resources;
    std::unique_ptr<UiSystem> ui;
    std::unique_ptr<SoundSystem> sound;
    Skin* skin = nullptr;
    Font* font = nullptr;
};

} // namespace ElementTest
