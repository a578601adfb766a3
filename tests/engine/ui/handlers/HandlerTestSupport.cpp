/*
 * Builds the scenes that the UI tests run on and drives them through a real UI system. Tests
 * compose XML from string helpers, write it to disk, and Push turns the file into a live scene.
 * Key, Mouse and Frame then feed that scene, and what reaches its boxes ends up in one static log.
 * The log, the sleep counters and the factories outlive a fixture, so SetUp and TearDown must
 * reset them around every test.
 */
#include "tests/engine/ui/handlers/HandlerTestSupport.h"

#include "engine/core/SerializerBase.h"
#include "engine/ui/UiEventHandlerFactory.h"
#include "engine/ui/UiRegistration.h"
#include "engine/ui/UiScene.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/handlers/UiKeyDownNavigateHandler.h"
#include "engine/ui/handlers/UiNavigation.h"

#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace UiHandlerTest
{

std::vector<std::string> TestBox::log;
int SleepLog::calls = 0;
unsigned SleepLog::totalMs = 0;

void SleepLog::Record(unsigned ms)
{
    ++calls;
    totalMs += ms;
}

// Only the box named as target logs a focus, so moving from a to b leaves "-a", "+b" and nothing
// from other boxes that hear it. Activation has no such check: each box it reaches adds an entry.
// Logging precedes the forwarding call, so a box's entry comes before any that call causes.
bool TestBox::OnUiEvent(int code, UiEventArgs* args)
{
    if (code == UiEventCode::Focus && args != nullptr && args->target == this)
    {
        log.push_back((args->on ? "+" : "-") + GetName());
    }
    else if (code == UiEventCode::Activate)
    {
        log.push_back("!" + GetName());
    }
    return SendWindowFamilyEvent(code, args);
}

UiElement* TestBox::Clone() const
{
    UiElement* clone = UiFactory::GetInstance().Create(kTypeName, false);
    CopyTo(clone);
    return clone;
}

void TestBox::Serialize(SerializerBase* serializer)
{
    ReadCommonAttributes(serializer);
    ReadElements(serializer);
    ReadHandlers(serializer);
}

void UiHandlerFixture::SetUp()
{
    // Must come first: the paths below are relative and have to land in the temporary folder.
    ResTreeTest::InTempDir::SetUp();
    MakeFolders("res/ui");

    RegisterUiBuilders();
    UiFactory::GetInstance().Register<TestBox>(TestBox::kTypeName);
    TestBox::log.clear();
    SleepLog::calls = 0;
    SleepLog::totalMs = 0;
    UiNavigation::SetSleepFunction(&SleepLog::Record);

    ui.reset(new UiSystem());
    // A scene pushed while the UI is hidden takes its default focus without announcing it, so the
    // log would stay empty.
    ui->SetVisible(true);
}

void UiHandlerFixture::TearDown()
{
    if (ui)
    {
        ui->ClearScenes();
    }
    ui.reset();
    UiFactory::GetInstance().Clear();
    UiEventHandlerFactory::GetInstance().DeleteCreated();
    UiNavigation::SetSleepFunction(nullptr);
    UiKeyDownNavigateHandler::SetStopwatchCounter(HiResTimer::Counter(), 0);
    ResTreeTest::InTempDir::TearDown();
}

void UiHandlerFixture::WriteScene(const std::string& file, const std::string& inner)
{
    // The inner text goes in unescaped, so it must already be well-formed XML.
    Write("res/ui/" + file, "<?xml version=\"1.0\"?>\n<scene>" + inner + "</scene>\n");
}

std::string UiHandlerFixture::Box(const std::string& name, int left, int top, const std::string& extra)
{
    return "<element><type>TestBox</type><name>" + name + "</name><left>" + std::to_string(left) +
           "</left><top>" + std::to_string(top) + "</top><width>10</width><height>10</height>" + extra +
           "</element>";
}

std::string UiHandlerFixture::Handler(const std::string& type, const std::string& fields)
{
    return "<handler><type>" + type + "</type>" + fields + "</handler>";
}

std::string UiHandlerFixture::Connection(const std::string& from, const std::string& to,
                                         const std::string& direction)
{
    return "<connection><from>" + from + "</from><to>" + to + "</to><direction>" + direction +
           "</direction></connection>";
}

// Pushing activates the scene, so a default focus is already logged on return. If no scene could
// be created, the stack stays as it was and the result is null.
UiElement* UiHandlerFixture::Push(const std::string& file)
{
    UiScene* scene = UiFactory::GetInstance().CreateScene(file);
    if (scene != nullptr)
    {
        ui->PushScene(scene);
    }
    return scene;
}

void UiHandlerFixture::Key(unsigned key)
{
    ui->OnKeyEvent(key, 1);
    ui->OnKeyEvent(key, 0);
}

void UiHandlerFixture::Mouse(int x, int y, bool released)
{
    UiEventArgs args = UiEventArgs::Mouse(x, y, 1, released);
    ui->DispatchEvent(released ? UiEventCode::MouseUp : UiEventCode::MouseDown, &args);
}

void UiHandlerFixture::Frame(float dt)
{
    ui->Update(dt);
}

std::string UiHandlerFixture::TopFile() const
{
    // The cast also yields null for a top element that is not a UiScene, which then reads as ""
    // too.
    UiScene* top = dynamic_cast<UiScene*>(Top());
    return top != nullptr ? top->GetFile() : "";
}

UiElement* UiHandlerFixture::Top() const
{
    return ui->GetTopScene();
}

} // namespace UiHandlerTest
