#include "tests/engine/world/actions/ActionTestSupport.h"

#include "engine/core/IComponentCreator.h"
#include "engine/core/ResourceManager.h"
#include "engine/world/WorldComponents.h"
#include "engine/world/base/ZDepth.h"

#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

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

bool TestTileSets(const std::string& name, TileSetMetrics& metrics)
{
    if (name != "tiles16.ts")
    {
        return false;
    }
    metrics.tileWidth = 16;
    metrics.tileHeight = 16;
    metrics.tileCount = 128;
    return true;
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

void WorldTest::SetUp()
{
    ResTreeTest::InTempDir::SetUp();
    MakeFolders("res");
}

void WorldTest::Start()
{
    core_.reset(new EngineCore());
    objects_ = new GameObjectManager();
    RegisterWorldComponents(*objects_);
    objects_->RegisterComponentCreator("Recorder", new IComponentCreator<Recorder>());
    core_->AddSystem(objects_);
    core_->AddSystem(new ResourceManager());
    tiles_ = new TileSystem();
    tiles_->SetTileSetLookup(&TestTileSets);
    core_->AddSystem(tiles_);
    core_->Initialize();
}

void WorldTest::TearDown()
{
    if (core_)
    {
        core_->Shutdown();
        core_.reset();
    }
    ResTreeTest::InTempDir::TearDown();
}

GameObject* WorldTest::Make(const std::string& name, float x, float y, std::vector<IComponent*> extra)
{
    Transform* transform = new Transform();
    transform->SetPosition(Vector3(x, y, 1.0f, 0.0f));
    extra.insert(extra.begin(), transform);
    return MakeBare(name, extra);
}

GameObject* WorldTest::MakeBare(const std::string& name, std::vector<IComponent*> components)
{
    GameObject* object = new GameObject();
    object->SetName(name);
    for (IComponent* component : components)
    {
        EXPECT_TRUE(object->AddComponent(component));
    }
    objects_->InitializeObject(object);
    return object;
}

void WorldTest::LoadCollision(int width, int height, const std::vector<int>& values)
{
    std::ostringstream level;
    level << "Collision walls tiles16.ts 0 0 0 0 " << width << ' ' << height;
    for (int i = 0; i < width * height; ++i)
    {
        level << ' ' << (i < static_cast<int>(values.size()) ? values[i] : 0);
    }
    level << '\n';
    std::istringstream input(level.str());
    ASSERT_TRUE(tiles_->LoadTileMapFrom(input));
    ASSERT_EQ(tiles_->GetCollisionLayers().size(), 1u);
}

} // namespace ActionTest
