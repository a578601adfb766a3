#include "tests/game/actors/enemies/EnemyTestSupport.h"

#include "engine/core/IComponentCreator.h"
#include "engine/core/ResourceManager.h"
#include "engine/world/WorldComponents.h"
#include "game/actors/GameComponents.h"

#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace Tamrik;

namespace EnemyTest
{

TAMRIK_DEFINE_BINDINGS(CallRecorder)

void CallRecorder::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<CallRecorder>(table);
    table.Bind<CallRecorder>("OnPlayerAttemptCatch", &CallRecorder::OnPlayerAttemptCatch);
    table.Bind<CallRecorder>("OnTriggerTriggered", &CallRecorder::OnTriggerTriggered);
}

namespace
{

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return ::remove(path);
}

void MakeFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    {
        ::mkdir(path.substr(0, slash).c_str(), 0755);
    }
    ::mkdir(path.c_str(), 0755);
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

void EnemyWorldTest::SetUp()
{
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    previous_ = cwd;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/brellomar-enemies-XXXXXX";
    ASSERT_NE(::mkdtemp(&pattern[0]), nullptr);
    temp_ = pattern;
    ASSERT_EQ(::chdir(temp_.c_str()), 0);
    MakeFolders("res");
}

void EnemyWorldTest::Start()
{
    core_.reset(new EngineCore());
    objects_ = new GameObjectManager();
    RegisterWorldComponents(*objects_);
    Morv::RegisterGameComponents(*objects_);
    objects_->RegisterComponentCreator("CallRecorder", new IComponentCreator<CallRecorder>());
    core_->AddSystem(objects_);
    core_->AddSystem(new TileCollision());
    core_->AddSystem(new ResourceManager());
    tiles_ = new TileSystem();
    tiles_->SetTileSetLookup(&TestTileSets);
    core_->AddSystem(tiles_);
    core_->Initialize();
}

void EnemyWorldTest::TearDown()
{
    if (core_)
    {
        core_->Shutdown();
        core_.reset();
    }
    ASSERT_EQ(::chdir(previous_.c_str()), 0);
    ::nftw(temp_.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

void EnemyWorldTest::Write(const std::string& path, const std::string& text)
{
    size_t slash = path.rfind('/');
    if (slash != std::string::npos)
    {
        MakeFolders(path.substr(0, slash));
    }
    std::ofstream out(path.c_str(), std::ios::binary);
    out << text;
}

GameObject* EnemyWorldTest::Make(const std::string& name, float x, float y, std::vector<IComponent*> extra)
{
    Transform* transform = new Transform();
    transform->SetPosition(Vector3(x, y, 1.0f, 0.0f));
    extra.insert(extra.begin(), transform);
    GameObject* object = new GameObject();
    object->SetName(name);
    for (IComponent* component : extra)
    {
        EXPECT_TRUE(object->AddComponent(component));
    }
    objects_->InitializeObject(object);
    if (TileCollider* collider = Get<TileCollider>(object))
    {
        collider->UpdateBox();
    }
    return object;
}

GameObject* EnemyWorldTest::MakeActor(const std::string& name, float x, float y)
{
    return Make(name, x, y, {new TileCollider(), new CallRecorder()});
}

void EnemyWorldTest::Place(GameObject* object, float x, float y)
{
    Get<Transform>(object)->SetPosition(Vector3(x, y, 1.0f, 0.0f));
    if (TileCollider* collider = Get<TileCollider>(object))
    {
        collider->UpdateBox();
    }
}

void EnemyWorldTest::LoadCollision(int width, int height, const std::vector<int>& values)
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

void EnemyWorldTest::Think(GameObject* object, float seconds)
{
    Brain* brain = Get<Brain>(object);
    ASSERT_NE(brain, nullptr);
    const float frame = 1.0f / 60.0f;
    while (seconds > 1e-6f)
    {
        const float dt = seconds < frame ? seconds : frame;
        brain->GetActions().Update(dt);
        seconds -= dt;
    }
}

Manifold EnemyWorldTest::TileContact(GameObject* self, int tileValue, const Vector3& normal)
{
    Manifold manifold;
    manifold.colliding = true;
    manifold.normal = normal;
    manifold.penetration = 1.0f;
    manifold.tileValue = tileValue;
    manifold.self = Get<TileCollider>(self);
    return manifold;
}

Manifold EnemyWorldTest::ObjectContact(GameObject* self, GameObject* other)
{
    Manifold manifold;
    manifold.colliding = true;
    manifold.normal = Vector3(1.0f, 0.0f);
    manifold.penetration = 1.0f;
    manifold.self = Get<TileCollider>(self);
    manifold.other = Get<TileCollider>(other);
    return manifold;
}

} // namespace EnemyTest
