#pragma once

// Shared by the navigation and handler tests: a fresh temporary folder as the working
// directory (scene files are written into its res tree), a visible UI system without an
// engine, the UI builders, a plain recording element kind "TestBox", and a sleep that
// costs no wall time.

#include "engine/ui/UiElement.h"
#include "engine/ui/UiFactory.h"

#include "tests/engine/core/ResTreeFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Tamrik
{
class UiScene;
class UiSystem;
} // namespace Tamrik

namespace UiHandlerTest
{

using namespace Tamrik;

// A window-like element that announces the window family's events and writes what it
// receives to a shared log: "+name" / "-name" for a focus on / off naming it, "!name" for
// an activation reaching it.
class TestBox : public UiBaseProvider<TestBox, UiElement>
{
public:
    static constexpr const char* kTypeName = "TestBox";
    static std::vector<std::string> log;

    void Draw() override {}
    bool OnUiEvent(int code, UiEventArgs* args) override;
    UiElement* Clone() const override;
    void Serialize(SerializerBase* serializer) override;
};

// Sleeps recorded instead of slept.
struct SleepLog
{
    static int calls;
    static unsigned totalMs;
    static void Record(unsigned ms);
};

class UiHandlerFixture : public ResTreeTest::InTempDir
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes res/ui/<file> holding the scene: the root's inner XML as given.
    static void WriteScene(const std::string& file, const std::string& inner);
    // An element entry of kind TestBox (a 10 by 10 box at the given place) with extra XML.
    static std::string Box(const std::string& name, int left = 0, int top = 0, const std::string& extra = "");
    static std::string Handler(const std::string& type, const std::string& fields = "");
    static std::string Connection(const std::string& from, const std::string& to,
                                  const std::string& direction);

    // A fresh clone of the scene file (handlers initialised), pushed as the new top.
    UiElement* Push(const std::string& file);
    // A key pressed and released through the UI system's input path.
    void Key(unsigned key);
    // A mouse press (or release) at content point (x, y), dispatched as input is.
    void Mouse(int x, int y, bool released = false);
    // One UI update: updatables, timers, scene requests.
    void Frame(float dt);
    // The file of the top scene, "" when the stack is empty.
    std::string TopFile() const;
    UiElement* Top() const;
    // The first handler of the top scene's root.
    template <class T> T* TopHandler() const
    {
        UiElement* top = Top();
        if (top == nullptr)
        {
            return nullptr;
        }
        for (UiEventHandlerBase* handler : top->GetHandlers())
        {
            if (T* typed = dynamic_cast<T*>(handler))
            {
                return typed;
            }
        }
        return nullptr;
    }

    std::unique_ptr<UiSystem> ui;
};

} // namespace UiHandlerTest
