/*
 * Runs a whole engine core for six frames over a small resource tree written to disk and checks
 * the exact order in which things happen. DriverSystem plays the script: it makes a walker, posts
 * it a message, starts a timer, later destroys the object and stops the loop. The component, the
 * action and the driver append lines to g_events, stamped with g_frame, and the test compares that
 * list as a whole. The expected stamps depend on the order in which the systems are added.
 */
#include "engine/core/Brain.h"
#include "engine/core/EngineCore.h"
#include "engine/core/GameAction.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/HiResTimer.h"
#include "engine/core/ISystem.h"
#include "engine/core/LogicSystem.h"
#include "engine/core/ResourceManager.h"

#include "tests/engine/core/ResTreeFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Tamrik;

namespace
{

// Raised by the driver, so whatever runs earlier in a pass still sees the number of the pass
// before.
int g_frame = 0;
std::vector<std::string> g_events;

// Answers the delayed message the driver posts to its object.
class ArrivalComponent : public IComponent
{
    TAMRIK_DECLARE_BINDINGS(ArrivalComponent)

public:
    static constexpr TypeId kTypeId = MakeTypeId("tArr");

    void Initialize(EngineCore*) override {}
    void Uninitialize() override { g_events.push_back("uninit frame " + std::to_string(g_frame)); }
    TypeId GetId() const override { return kTypeId; }
    void Serialize(SerializerBase*) override {}
    IComponent* Clone() const override { return new ArrivalComponent(*this); }

    void OnArrived() { g_events.push_back("message frame " + std::to_string(g_frame)); }
};

TAMRIK_DEFINE_BINDINGS(ArrivalComponent)

void ArrivalComponent::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<ArrivalComponent>(table);
    table.Bind<ArrivalComponent>("OnLoopTestArrived", &ArrivalComponent::OnArrived);
}

// Update never reports that it is finished, so the end line in the log comes from the owner's
// deletion and not from the action running out.
class WalkAction : public GameAction
{
public:
    explicit WalkAction(const GSlotMapKey& owner) : GameAction(owner) {}
    int Update(float dt) override
    {
        g_events.push_back("step frame " + std::to_string(g_frame) + " dt " + std::to_string(dt));
        return kContinue;
    }
    void OnEnd() override { g_events.push_back("action end frame " + std::to_string(g_frame)); }
};

// Plays a short script, one step per frame, after the logic system has run.
class DriverSystem : public ISystem
{
    TAMRIK_DECLARE_BINDINGS(DriverSystem)

public:
    void Update(float) override
    {
        ++g_frame;
        GameObjectManager* objects = core_->GetSystem<GameObjectManager>(GameObjectManager::kTypeId);
        if (g_frame == 1)
        {
            GameObject* walker = objects->CreateFromPalette(3);
            // A fatal assertion returns from this Update alone. The loop goes on and still stops
            // at frame 6.
            ASSERT_NE(walker, nullptr);
            // The key is kept rather than the pointer, because the object is deleted during the
            // loop and the test looks the key up afterwards.
            key = walker->GetId();
            walker->GetComponent<Brain>(Brain::kTypeId)->GetActions().Add(new WalkAction(key));
            core_->GetDeferredMessages().Post(key, "OnLoopTestArrived");
            // Passes 2, 3 and 4 add 0.05 s each: 0.10 s is still short of 0.12, 0.15 s is past it.
            core_->GetTimerQueue().Add(0.12f, this);
        }
        else if (g_frame == 4)
        {
            objects->DestroyObject(key);
        }
        else if (g_frame == 6)
        {
            core_->SetRunning(false);
        }
    }
    TypeId GetTypeId() const override { return MakeTypeId("tDrv"); }
    std::string GetName() const override { return "Driver"; }

    void OnTimerExpired(int) { g_events.push_back("timer frame " + std::to_string(g_frame)); }

    GSlotMapKey key;
};

TAMRIK_DEFINE_BINDINGS(DriverSystem)

void DriverSystem::RegisterBindings(ClassBindings& table)
{
    // The timer reaches the driver through this bound name, so a renamed method must keep the
    // string.
    table.Bind<DriverSystem>("OnTimerExpired", &DriverSystem::OnTimerExpired);
}

class EngineLoopTest : public ResTreeTest::InTempDir
{
};

} // namespace

TEST_F(EngineLoopTest, RunsTheFrameLoopOverAResTree)
{
    Write("res/config/EngineCore.cfg", "<EngineCore><max-timestep>0.05</max-timestep></EngineCore>");
    Write("res/objects/walker.gobj", "<Object><Name>walker</Name><Brain/><Arrival/></Object>");
    Write("res/scripts/palettes/PrototypePalette.pal",
          "<Palette><PTypes><pair><key>3</key><value>walker.gobj</value></pair></PTypes></Palette>");
    // Would be met last, and win, were dot-folders walked.
    Write("res/zz/.svn/EngineCore.cfg", "<EngineCore><max-timestep>0.25</max-timestep></EngineCore>");
    g_frame = 0;
    g_events.clear();

    // Every pass seems to take half a second; the configuration clamps it to 0.05.
    uint64_t now = 0;
    // 500 ticks at 1000 ticks per second make the half second. The clock holds a reference to now,
    // which is declared first so that it outlives the core.
    EngineCore core(std::unique_ptr<HiResTimer>(new HiResTimer([&now] { return now += 500; }, 1000)));
    GameObjectManager* objects = new GameObjectManager();
    // Must come before Initialize, which loads walker.gobj and needs a creator under the name of
    // its Arrival element.
    objects->RegisterComponentCreator("Arrival", new IComponentCreator<ArrivalComponent>());
    core.AddSystem(objects);
    core.AddSystem(new ResourceManager());
    core.AddSystem(new LogicSystem());
    DriverSystem* driver = new DriverSystem();
    core.AddSystem(driver);

    core.Initialize();
    // A result of 0.25 would mean that the file under .svn had been read.
    EXPECT_FLOAT_EQ(core.GetMaxTimeStep(), 0.05f);
    ASSERT_NE(ResourceManager::GetInstance(), nullptr);
    EXPECT_NE(ResourceManager::GetInstance()->GetPrototype("walker.gobj"), nullptr);

    core.Run();
    // Stopping in frame 6 leaves pass 5 time to delete the object destroyed in pass 4.
    EXPECT_EQ(g_frame, 6);
    EXPECT_EQ(objects->GetObject(driver->key), nullptr);
    const std::string dt = std::to_string(0.05f);
    EXPECT_EQ(g_events, (std::vector<std::string>{
                            // g_frame counts the driver's updates, which come after the logic's
                            "step frame 1 dt " + dt,
                            "step frame 2 dt " + dt,
                            "timer frame 3",   // 0.15 s of clamped time passed the 0.12 s mark
                            "message frame 3", // posted in pass 1, delivered at the start of pass 4
                            "step frame 3 dt " + dt,
                            "uninit frame 4", // destroyed in pass 4, deleted first thing in pass 5
                            "action end frame 4",
                        }));

    // The raw pointers objects and driver are not used from here on, as the systems go away with
    // the shutdown.
    core.Shutdown();
    EXPECT_EQ(ResourceManager::GetInstance(), nullptr);
    EXPECT_EQ(GameObjectManager::GetInstance(), nullptr);
}
