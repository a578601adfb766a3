#pragma once

// Shared by the scene handler tests: a fresh temporary folder (res tree and app data), an
// engine core for the main event table, a visible UI system without an engine, a game
// system that was never initialised, the UI builders and the game's scene handlers.

#include "engine/core/EngineCore.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameSystem.h"
#include "tests/game/flow/FlowTestDir.h"

#include <memory>
#include <string>
#include <vector>

namespace SceneTest
{

// Remembers every call it receives by name, with its arguments.
class EventRecorder : public Tamrik::IInvocable
{
public:
    struct Call
    {
        std::string name;
        Tamrik::ArgList args;
    };

    bool Invoke(const char* name, const Tamrik::ArgList& args, Tamrik::Variant&) override;
    bool Invoke(const char* name, const Tamrik::ArgList& args) override;
    bool Invoke(const char* name, Tamrik::Variant& result) override;
    bool Invoke(const char* name) override;

    std::vector<bool> BoolsOf(const std::string& name) const;

    std::vector<Call> calls;
};

class SceneFixture : public FlowTest::InTempDir
{
protected:
    void SetUp() override;
    void TearDown() override;

    // res/ui/<file> with the given inner XML of the scene's root.
    void WriteScene(const std::string& file, const std::string& inner);
    // A scene whose root carries one handler of that type with the given fields.
    void WriteHandlerScene(const std::string& file, const std::string& type, const std::string& elements,
                           const std::string& fields = "");
    // One element entry; extra is inner XML (children, text, ...).
    static std::string Element(const std::string& type, const std::string& name, int left = 0, int top = 0,
                               int width = 10, int height = 10, const std::string& extra = "");
    // The level list and one header per level (name "Level <n>", coin-count 5,
    // arti-fact-count 1), read into the game system.
    void WriteLevels(const std::vector<std::string>& ids);

    Tamrik::UiElement* Push(const std::string& file);
    void Key(unsigned key);
    void Frame(float dt);
    void Send(const char* event);
    Tamrik::UiElement* Find(const std::string& name) const;
    template <class T> T* TopHandler() const
    {
        Tamrik::UiElement* top = ui->GetTopScene();
        if (top == nullptr)
        {
            return nullptr;
        }
        for (Tamrik::UiEventHandlerBase* handler : top->GetHandlers())
        {
            if (T* typed = dynamic_cast<T*>(handler))
            {
                return typed;
            }
        }
        return nullptr;
    }

    std::unique_ptr<Tamrik::EngineCore> core;
    std::unique_ptr<Tamrik::UiSystem> ui;
    std::unique_ptr<Morv::GameSystem> game;
    EventRecorder recorder;
};

} // namespace SceneTest
