/*
 * Builds the small world that scene handler tests run in, and takes it down again. SetUp creates
 * the engine core, UI system and game system afresh, with the recorder listening to OnPause. The
 * helpers then write scene and level files, push scenes and feed in keys, frames and events. The
 * scene and handler factories are shared by the whole process, so both SetUp and TearDown empty
 * them.
 */
#include "tests/game/flow/scenes/SceneTestSupport.h"

#include "engine/ui/UiEventHandlerFactory.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiRegistration.h"
#include "engine/ui/UiScene.h"
#include "game/flow/scenes/SceneHandlers.h"

namespace SceneTest
{

using namespace Tamrik;

bool EventRecorder::Invoke(const char* name, const ArgList& args, Variant&)
{
    return Invoke(name, args);
}

// The other three overloads end here, so a call is recorded once whichever of them the sender
// uses. A result variant is left untouched.
bool EventRecorder::Invoke(const char* name, const ArgList& args)
{
    calls.push_back(Call{name, args});
    return true;
}

bool EventRecorder::Invoke(const char* name, Variant& result)
{
    return Invoke(name, EmptyArgs(), result);
}

bool EventRecorder::Invoke(const char* name)
{
    return Invoke(name, EmptyArgs());
}

// Values keep the order of the calls. A call without arguments is skipped, so the list can be
// shorter than the number of calls.
std::vector<bool> EventRecorder::BoolsOf(const std::string& name) const
{
    std::vector<bool> values;
    for (const Call& call : calls)
    {
        if (call.name == name && !call.args.empty())
        {
            values.push_back(call.args[0].ToBool());
        }
    }
    return values;
}

void SceneFixture::SetUp()
{
    InTempDir::SetUp();
    ResTreeTest::MakeFolders("res/ui");
    // Templates other tests left behind would stand in for this test's files.
    UiFactory::GetInstance().Clear();
    UiEventHandlerFactory::GetInstance().DeleteCreated();
    RegisterUiBuilders();
    Morv::RegisterGameSceneHandlers();
    core.reset(new EngineCore());
    // Nothing but OnPause is subscribed here; a test that wants another event recorded has to
    // subscribe it.
    core->GetEvents().Subscribe("OnPause", &recorder);
    ui.reset(new UiSystem());
    ui->SetVisible(true);
    game.reset(new Morv::GameSystem());
}

void SceneFixture::TearDown()
{
    // Scenes go first, while the core and the game system still exist for handlers that react to
    // being cleared.
    if (ui)
    {
        ui->ClearScenes();
    }
    UiFactory::GetInstance().Clear();
    UiEventHandlerFactory::GetInstance().DeleteCreated();
    game.reset();
    ui.reset();
    core.reset();
    InTempDir::TearDown();
}

void SceneFixture::WriteScene(const std::string& file, const std::string& inner)
{
    Write("res/ui/" + file, "<?xml version=\"1.0\"?>\n<scene>" + inner + "</scene>\n");
}

void SceneFixture::WriteHandlerScene(const std::string& file, const std::string& type,
                                     const std::string& elements, const std::string& fields)
{
    WriteScene(file, "<elements>" + elements + "</elements><handlers><handler><type>" + type + "</type>" +
                         fields + "</handler></handlers>");
}

std::string SceneFixture::Element(const std::string& type, const std::string& name, int left, int top,
                                  int width, int height, const std::string& extra)
{
    return "<element><type>" + type + "</type><name>" + name + "</name><left>" + std::to_string(left) +
           "</left><top>" + std::to_string(top) + "</top><width>" + std::to_string(width) +
           "</width><height>" + std::to_string(height) + "</height>" + extra + "</element>";
}

// Each id becomes a file name, while the titles count from 1: {"a", "b"} gives "Level 1" and
// "Level 2".
void SceneFixture::WriteLevels(const std::vector<std::string>& ids)
{
    std::string list = "<?xml version=\"1.0\"?>\n<root><Levels>";
    int n = 1;
    for (const std::string& id : ids)
    {
        list += "<level>" + id + "</level>";
        Write("res/levels/" + id,
              "BEGIN level-name [[ Level " + std::to_string(n) +
                  " ]] level-summary [[ About it ]] coin-count 5 arti-fact-count 1 END\n");
        ++n;
    }
    list += "</Levels></root>\n";
    Write("res/scripts/levels/level-list.lvls", list);
    game->ReadLevelList("res/scripts/levels/level-list.lvls");
}

// The scene is on the stack on return, with no frame needed. Null means the factory gave no scene
// and nothing was pushed.
UiElement* SceneFixture::Push(const std::string& file)
{
    UiScene* scene = UiFactory::GetInstance().CreateScene(file);
    if (scene != nullptr)
    {
        ui->PushScene(scene);
    }
    return scene;
}

void SceneFixture::Key(unsigned key)
{
    ui->OnKeyEvent(key, 1);
    ui->OnKeyEvent(key, 0);
}

void SceneFixture::Frame(float dt)
{
    ui->Update(dt);
}

void SceneFixture::Send(const char* event)
{
    core->GetEvents().Send(event);
}

// Searches the top scene alone: once a pause scene covers the HUD, the HUD's elements are no
// longer found.
UiElement* SceneFixture::Find(const std::string& name) const
{
    UiElement* top = ui->GetTopScene();
    return top != nullptr ? top->FindByName(name) : nullptr;
}

} // namespace SceneTest
