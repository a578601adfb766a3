/*
 * Fills the binding tables that let the test components' methods be reached by name, so a call
 * sent to an object is left behind as text for a test to compare. The recording component is also
 * registered under its name, which lets an object file such as the spawn tests' prototype include
 * it. Objects can also be built here from a bare list of components.
 */
#include "tests/engine/world/actions/ActionTestSupport.h"

#include "engine/core/IComponentCreator.h"
#include "engine/world/base/ZDepth.h"

#include <sstream>

using namespace Tamrik;

namespace ActionTest
{

TAMRIK_DEFINE_BINDINGS(Recorder)

void Recorder::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<Recorder>(table);
    table.Bind<Recorder>("Jump", &Recorder::Jump);
    table.Bind<Recorder>("Fire", &Recorder::Fire);
    table.Bind<Recorder>("Enter", &Recorder::Enter);
    table.Bind<Recorder>("OnTimerComplete", &Recorder::OnTimerComplete);
    table.Bind<Recorder>("OnTriggerTriggered", &Recorder::OnTriggerTriggered);
    table.Bind<Recorder>("OnObjectSpawned", &Recorder::OnObjectSpawned);
    table.Bind<Recorder>("OnZDepthChanging", &Recorder::OnZDepthChanging);
    table.Bind<Recorder>("OnZDepthChanged", &Recorder::OnZDepthChanged);
}

namespace
{

// Gives "none" without an owner or a depth component. The stream prints a depth of 3.0 as "3", the
// short form that the spawn test's expected strings rely on.
std::string DepthText(const GameObject* owner)
{
    const ZDepth* depth = owner ? owner->GetComponent<ZDepth>(ZDepth::kTypeId) : nullptr;
    if (!depth)
    {
        return "none";
    }
    std::ostringstream text;
    text << depth->Value;
    return text.str();
}

} // namespace

void Recorder::OnZDepthChanging()
{
    calls.push_back("OnZDepthChanging " + DepthText(owner_));
}

void Recorder::OnZDepthChanged()
{
    calls.push_back("OnZDepthChanged " + DepthText(owner_));
}

TAMRIK_DEFINE_BINDINGS(ArrivalListener)

void ArrivalListener::RegisterBindings(ClassBindings& table)
{
    table.Bind<ArrivalListener>("OnSeekActionTileReached", &ArrivalListener::OnSeekActionTileReached);
}

void WorldTest::RegisterComponents(GameObjectManager& objects)
{
    objects.RegisterComponentCreator("Recorder", new IComponentCreator<Recorder>());
}

GameObject* WorldTest::MakeBare(const std::string& name, std::vector<IComponent*> components)
{
    GameObject* object = new GameObject();
    object->SetName(name);
    for (IComponent* component : components)
    {
        EXPECT_TRUE(object->AddComponent(component));
    }
    // Initialised last, with its components already attached; an empty list gives an object
    // without even a transform.
    objects_->InitializeObject(object);
    return object;
}

} // namespace ActionTest
