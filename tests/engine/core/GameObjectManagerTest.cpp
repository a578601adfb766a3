/*
 * Exercises the life of game objects under a real EngineCore: creation from prototypes, delayed
 * deletion, lookup, message fan-out, suspension, the palette and saved state. The fixture writes a
 * small resource tree, adds the manager, the resource manager and a recording system, and
 * initialises them before each test. Components and the recorder write to the shared g_log, so the
 * order of callbacks can be compared as text. Hooks let a test act from inside a callback, and a
 * count of live ScoreComponents shows whether objects were freed.
 */
#include "engine/core/GameObjectManager.h"
#include "engine/core/Brain.h"
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/HiResTimer.h"
#include "engine/core/IComponent.h"
#include "engine/core/ISystem.h"
#include "engine/core/PropertiesComponent.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/SerializerBase.h"

#include "tests/engine/core/ResTreeFixture.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Tamrik;

namespace
{

std::vector<std::string> g_log;
// Called from ScoreComponent::Uninitialize with the dying object, so a test can create or destroy
// objects in the middle of a deletion.
std::function<void(GameObject*)> g_onUninitialize;
// Called from ScoreComponent::OnPing, that is, while the manager is still walking its objects.
std::function<void(GameObject*)> g_onPing;
// Prototypes hold components as well, so tests compare this with baseline_ and not with zero.
int g_liveComponents = 0;

// A component with two fields, counting its instances.
class ScoreComponent : public IComponent
{
    TAMRIK_DECLARE_BINDINGS(ScoreComponent)

public:
    static constexpr TypeId kTypeId = MakeTypeId("tSco");

    ScoreComponent() { ++g_liveComponents; }
    // Clone comes through here. Without the increment the destructor of each clone would pull the
    // count below the true number.
    ScoreComponent(const ScoreComponent& other) : IComponent(other), score(other.score), label(other.label)
    {
        ++g_liveComponents;
    }
    ~ScoreComponent() override { --g_liveComponents; }

    void Initialize(EngineCore*) override { g_log.push_back("init score " + GetParent()->GetName()); }
    void Uninitialize() override
    {
        // Logged before the hook runs, so the lines the hook causes follow the death that caused
        // them.
        g_log.push_back("uninit score " + GetParent()->GetName());
        if (g_onUninitialize)
        {
            g_onUninitialize(GetParent());
        }
    }
    TypeId GetId() const override { return kTypeId; }
    // Serves loading and saving alike. When Enter fails the field keeps its value, which is how
    // child.gobj can override score with 9 and still have the label "base". Leave must be called
    // only after an Enter that succeeded.
    void Serialize(SerializerBase* serializer) override
    {
        if (serializer->Enter("score"))
        {
            serializer->SerializeInt(score);
            serializer->Leave();
        }
        if (serializer->Enter("label"))
        {
            serializer->SerializeString(label);
            serializer->Leave();
        }
    }
    IComponent* Clone() const override { return new ScoreComponent(*this); }

    void OnPing()
    {
        g_log.push_back("ping " + GetParent()->GetName());
        if (g_onPing)
        {
            g_onPing(GetParent());
        }
    }
    // Must never arrive: the manager stops this broadcast.
    void OnObjectInitialized(GSlotMapKey) { g_log.push_back("component saw OnGameObjectInitialized"); }

    int score = 0;
    std::string label;
};

TAMRIK_DEFINE_BINDINGS(ScoreComponent)

void ScoreComponent::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<ScoreComponent>(table);
    table.Bind<ScoreComponent>("OnManagerTestPing", &ScoreComponent::OnPing);
    // Bound on purpose under the name of the system event: if the manager passed that event on,
    // the handler would leave a line in the log.
    table.Bind<ScoreComponent>("OnGameObjectInitialized", &ScoreComponent::OnObjectInitialized);
}

// A second component type, needed to see the order of initialisation and to have a component that
// stays unchanged in a state dump. It is not counted in g_liveComponents and logs nothing when it
// goes.
class TagComponent : public IComponent
{
    TAMRIK_DECLARE_BINDINGS(TagComponent)

public:
    static constexpr TypeId kTypeId = MakeTypeId("tTag");

    void Initialize(EngineCore*) override { g_log.push_back("init tag " + GetParent()->GetName()); }
    void Uninitialize() override {}
    TypeId GetId() const override { return kTypeId; }
    void Serialize(SerializerBase* serializer) override
    {
        if (serializer->Enter("tag"))
        {
            serializer->SerializeString(tag);
            serializer->Leave();
        }
    }
    IComponent* Clone() const override { return new TagComponent(*this); }

    std::string tag;
};

TAMRIK_DEFINE_BINDINGS(TagComponent)

void TagComponent::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<TagComponent>(table);
}

// Hears the two object events as every system does, and can act inside its update.
class RecorderSystem : public ISystem
{
    TAMRIK_DECLARE_BINDINGS(RecorderSystem)

public:
    // The fixture adds this system after the manager, so an object destroyed in onUpdate has
    // missed the manager's turn and waits for the next frame.
    void Update(float) override
    {
        if (onUpdate)
        {
            onUpdate();
        }
    }
    TypeId GetTypeId() const override { return MakeTypeId("tRec"); }
    std::string GetName() const override { return "Recorder"; }

    // Only the id half of the key is logged, not the slot: the key (2, 1) gives "system init 2".
    void OnInitialized(GSlotMapKey key) { g_log.push_back("system init " + std::to_string(key.id)); }
    // Looks the key up at the moment of the call. "resolves dead" therefore means that systems can
    // still reach the object, though it no longer counts as alive; "stale" would mean that it was
    // already gone.
    void OnUninitializing(GSlotMapKey key)
    {
        GameObjectManager* objects = GameObjectManager::GetInstance();
        GameObject* object = objects ? objects->GetObject(key) : nullptr;
        g_log.push_back("system uninit " + std::to_string(key.id) + (object ? " resolves" : " stale") +
                        (object && !object->IsAlive() ? " dead" : ""));
    }

    std::function<void()> onUpdate;
};

TAMRIK_DEFINE_BINDINGS(RecorderSystem)

void RecorderSystem::RegisterBindings(ClassBindings& table)
{
    table.Bind<RecorderSystem>("OnGameObjectInitialized", &RecorderSystem::OnInitialized);
    table.Bind<RecorderSystem>("OnGameObjectUninitializing", &RecorderSystem::OnUninitializing);
}

// One good entry for key 1 among odd ones. A pair with no key, with "abc" or with an empty key is
// dropped, as is the element not called pair and the number too large for an int. The second entry
// for 1 loses to the first. " 2" and "7x" are read as 2 and 7, and -6 is a valid key. Key 4 is
// kept with an empty name, and key 5 names a file that does not exist.
const char* const kPalette = "<Palette><PTypes>"
                             "<pair><key>1</key><value>scorer.gobj</value></pair>"
                             "<pair><value>plain.gobj</value></pair>"
                             "<pair><key>abc</key><value>plain.gobj</value></pair>"
                             "<pair><key></key><value>plain.gobj</value></pair>"
                             "<pair><key>1</key><value>plain.gobj</value></pair>"
                             "<other><key>3</key><value>plain.gobj</value></other>"
                             "<pair><key> 2</key><value>plain.gobj</value></pair>"
                             "<pair><key>7x</key><value>plain.gobj</value></pair>"
                             "<pair><key>99999999999</key><value>plain.gobj</value></pair>"
                             "<pair><key>-6</key><value>child.gobj</value></pair>"
                             "<pair><key>4</key></pair>"
                             "<pair><key>5</key><value>missing.gobj</value></pair>"
                             "</PTypes></Palette>";

class GameObjectManagerTest : public ResTreeTest::InTempDir
{
protected:
    void SetUp() override
    {
        InTempDir::SetUp();
        g_log.clear();
        g_onUninitialize = nullptr;
        g_onPing = nullptr;
        g_liveComponents = 0;

        // "base" walks before "objects", so child.gobj finds scorer.gobj already loaded.
        Write("res/base/scorer.gobj",
              "<Object><Name>scorer</Name><Score><score>5</score><label>base</label></Score>"
              "<Tag><tag>t0</tag></Tag></Object>");
        Write("res/objects/plain.gobj", "<Object><Name>plain</Name><Brain/></Object>");
        Write("res/objects/child.gobj", "<Object><Name>child</Name><Prototype>scorer.gobj</Prototype>"
                                        "<Score><score>9</score></Score></Object>");
        Write("res/scripts/palettes/PrototypePalette.pal", kPalette);

        // Each reading of the clock moves it on by 10 ticks of 1000, or 10 ms, so frame times do
        // not depend on the machine. The lambda uses now_, which is declared before core_ and so
        // is destroyed after it.
        core_.reset(
            new EngineCore(std::unique_ptr<HiResTimer>(new HiResTimer([this] { return now_ += 10; }, 1000))));
        objects_ = new GameObjectManager();
        // Creators have to be there before Initialize, which loads the prototypes. The names are
        // those of the Score and Tag elements in the files.
        objects_->RegisterComponentCreator("Score", new IComponentCreator<ScoreComponent>());
        objects_->RegisterComponentCreator("Tag", new IComponentCreator<TagComponent>());
        recorder_ = new RecorderSystem();
        // The order matters: the manager comes first and so deletes at the start of a frame, and
        // the recorder comes last and so acts after it.
        core_->AddSystem(objects_);
        core_->AddSystem(new ResourceManager());
        core_->AddSystem(recorder_);
        core_->Initialize();
        g_log.clear();
        baseline_ = g_liveComponents; // the prototypes' own
    }

    void TearDown() override
    {
        // The hooks hold references to locals of a test body that has already returned. Shutdown
        // deletes the remaining objects and would call them, so they are cleared first.
        g_onUninitialize = nullptr;
        g_onPing = nullptr;
        if (core_)
        {
            core_->Shutdown();
            core_.reset();
        }
        // Zero and not baseline_, because with the core gone the prototypes must have been freed
        // too. This makes every test in the fixture a leak check.
        EXPECT_EQ(g_liveComponents, 0);
        InTempDir::TearDown();
    }

    // Returns an initialised object. A failure is reported with the prototype's name but does not
    // stop the test, and the caller then gets null.
    GameObject* Make(const char* prototype)
    {
        GameObject* object = objects_->CreateObject(prototype, true);
        EXPECT_NE(object, nullptr) << prototype;
        return object;
    }

    // Accepts null and returns null, so a failed Make can be passed straight in.
    static ScoreComponent* ScoreOf(GameObject* object)
    {
        return object ? object->GetComponent<ScoreComponent>(ScoreComponent::kTypeId) : nullptr;
    }

    uint64_t now_ = 0;
    int baseline_ = 0;
    // Declared as the owner; objects_ and recorder_ are plain pointers that are good only until
    // TearDown shuts the core down.
    std::unique_ptr<EngineCore> core_;
    GameObjectManager* objects_ = nullptr;
    RecorderSystem* recorder_ = nullptr;
};

// Picks the ping lines out of g_log, since objects made during a ping add their own init lines in
// between.
std::vector<std::string> Pings()
{
    std::vector<std::string> pings;
    for (const std::string& line : g_log)
    {
        if (line.compare(0, 5, "ping ") == 0)
        {
            pings.push_back(line);
        }
    }
    return pings;
}

// Names of the direct child elements in document order. Text is skipped, and a null element gives
// an empty list.
std::vector<std::string> ChildTags(const TiXmlElement* element)
{
    std::vector<std::string> tags;
    for (const TiXmlElement* child = element ? element->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement())
    {
        tags.push_back(child->ValueStr());
    }
    return tags;
}

} // namespace

TEST_F(GameObjectManagerTest, CreatesClonesWithGrowingIdsAndTellsTheSystems)
{
    EXPECT_EQ(GameObjectManager::GetInstance(), objects_);
    EXPECT_EQ(objects_->GetName(), "Game Object Manager");
    EXPECT_EQ(core_->GetSystem(MakeTypeId("gmgr")), objects_);

    GameObject* first = Make("scorer.gobj");
    GameObject* second = Make("child.gobj");
    ASSERT_TRUE(first && second);
    // A key pairs a growing id with a slot index: the first object gets id 1 in slot 0, the second
    // id 2 in slot 1.
    EXPECT_EQ(first->GetId(), GSlotMapKey(1, 0));
    EXPECT_EQ(second->GetId(), GSlotMapKey(2, 1));
    EXPECT_TRUE(first->IsAlive());
    EXPECT_TRUE(first->IsInitialized());
    EXPECT_EQ(first->GetName(), "scorer");
    EXPECT_EQ(first->GetPrototype(), "scorer.gobj");
    EXPECT_EQ(ScoreOf(first)->score, 5);

    // The child's own file: its name, its prototype, the base's components with its override.
    EXPECT_EQ(second->GetName(), "child");
    EXPECT_EQ(second->GetPrototype(), "child.gobj");
    ASSERT_NE(ScoreOf(second), nullptr);
    // The 9 comes from child.gobj, while the label it does not mention comes from scorer.gobj.
    EXPECT_EQ(ScoreOf(second)->score, 9);
    EXPECT_EQ(ScoreOf(second)->label, "base");
    EXPECT_NE(second->GetComponent(TagComponent::kTypeId), nullptr);

    // Components in TypeId order ('tSco' before 'tTag'), then the systems; never the components.
    EXPECT_EQ(g_log, (std::vector<std::string>{"init score scorer", "init tag scorer", "system init 1",
                                               "init score child", "init tag child", "system init 2"}));

    // A missing prototype gives null and not an empty object.
    EXPECT_EQ(objects_->CreateObject("missing.gobj"), nullptr);
    EXPECT_EQ(objects_->GetObject(GSlotMapKey()), nullptr);
    EXPECT_EQ(objects_->GetObject(GSlotMapKey(1, 1)), nullptr); // right slot count, wrong pairing
    EXPECT_EQ(objects_->GetObject(GSlotMapKey(1, 0)), first);
}

TEST_F(GameObjectManagerTest, DestroyedObjectStaysReachableButDeadUntilTheNextUpdate)
{
    GameObject* victim = Make("scorer.gobj");
    GameObject* bystander = Make("plain.gobj");
    const GSlotMapKey key = victim->GetId();
    g_log.clear();

    // Frame N: a later system destroys it after the manager has run.
    bool done = false;
    // Runs in each frame, hence the done flag: the requests are to be made in the first frame
    // only.
    recorder_->onUpdate = [&]
    {
        if (done)
        {
            return;
        }
        done = true;
        objects_->DestroyObject(key);
        objects_->DestroyObject(key);    // twice queues once
        objects_->DestroyObject(victim); // and by pointer too
    };
    core_->RunFrame();
    EXPECT_EQ(objects_->GetObject(key), victim);
    EXPECT_FALSE(victim->IsAlive());
    EXPECT_TRUE(bystander->IsAlive());
    // Nobody is told at the time of the request. Both the event to the systems and Uninitialize
    // wait for the deletion.
    EXPECT_TRUE(g_log.empty());

    // Frame N + 1: the manager, first in the frame, tells the systems and deletes it.
    core_->RunFrame();
    EXPECT_EQ(objects_->GetObject(key), nullptr);
    // One line of each kind, although three requests were made.
    EXPECT_EQ(g_log, (std::vector<std::string>{"system uninit 1 resolves dead", "uninit score scorer"}));
    EXPECT_EQ(objects_->GetObject(bystander->GetId()), bystander);

    // Stale handles and null change nothing.
    objects_->DestroyObject(key);
    objects_->DestroyObject(GSlotMapKey());
    objects_->DestroyObject(static_cast<GameObject*>(nullptr));
    // A further frame gives a wrongly queued request the chance to show itself.
    core_->RunFrame();
    EXPECT_TRUE(bystander->IsAlive());
}

TEST_F(GameObjectManagerTest, ObjectsDestroyedWhileDeletingGoInTheSameUpdate)
{
    GameObject* a = Make("scorer.gobj");
    GameObject* b = Make("child.gobj");
    // Taken now because b is deleted inside Update, after which its pointer may not be used.
    const GSlotMapKey keyB = b->GetId();
    GSlotMapKey spawned;
    // a's death takes b with it and spawns c, which dies at once as well.
    g_onUninitialize = [&](GameObject* dying)
    {
        // The hook runs for b and c as well. Without this test c would spawn another object when
        // it dies.
        if (dying == a)
        {
            objects_->DestroyObject(keyB);
            GameObject* c = objects_->CreateObject("scorer.gobj");
            // Renamed after CreateObject has already initialised it, so the log has "init score
            // scorer" for c at birth but "uninit score c" at its end.
            c->SetName("c");
            spawned = c->GetId();
            objects_->DestroyObject(c);
        }
    };
    objects_->DestroyObject(a);
    g_log.clear();
    // The queue grows while it is being worked through: a is deleted first, then b and c in the
    // order in which they were requested.
    objects_->Update(0.0f);

    EXPECT_EQ(objects_->GetObject(keyB), nullptr);
    EXPECT_EQ(objects_->GetObject(spawned), nullptr);
    EXPECT_EQ(objects_->GetObjects().GetObjectCount(), 0u);
    EXPECT_EQ(g_liveComponents, baseline_);
    EXPECT_EQ(g_log, (std::vector<std::string>{"system uninit 1 resolves dead", "uninit score scorer",
                                               "init score scorer", "init tag scorer", "system init 3",
                                               "system uninit 2 resolves dead", "uninit score child",
                                               "system uninit 3 resolves dead", "uninit score c"}));
}

TEST_F(GameObjectManagerTest, IdsKeepGrowingAcrossDestroyAllAndSlotsAreReused)
{
    Make("scorer.gobj");
    Make("plain.gobj");
    objects_->DestroyAll();
    EXPECT_EQ(objects_->GetObjects().GetObjectCount(), 0u);
    GameObject* next = Make("plain.gobj");
    // Ids 1 and 2 are spent for good, so the new object has id 3, but it goes into the freed slot
    // 0. An old key (1, 0) can therefore not be mistaken for it.
    EXPECT_EQ(next->GetId(), GSlotMapKey(3, 0));
    EXPECT_EQ(objects_->GetNextSerial(), 4u);
}

TEST_F(GameObjectManagerTest, FindsByNameAndComponentInSlotOrder)
{
    GameObject* s1 = Make("scorer.gobj"); // slot 0
    GameObject* p1 = Make("plain.gobj");  // slot 1
    GameObject* s2 = Make("scorer.gobj"); // slot 2
    GameObject* s3 = Make("scorer.gobj"); // slot 3
    objects_->DestroyObject(p1);
    objects_->Update(0.0f);
    GameObject* s4 = Make("scorer.gobj"); // reuses slot 1
    GameObject* p2 = Make("plain.gobj");  // slot 4

    std::vector<GSlotMapKey> keys;
    objects_->FindObjectsByName("scorer", keys);
    // s4 was made after s2 and s3 but sits in slot 1, so it comes second.
    EXPECT_EQ(keys, (std::vector<GSlotMapKey>{s1->GetId(), s4->GetId(), s2->GetId(), s3->GetId()}));

    keys.assign(1, GSlotMapKey(77, 77)); // appends, keeps what was there
    objects_->FindObjectsWithComponent(Brain::kTypeId, keys);
    // Only plain.gobj has a Brain, and p1 is gone, which leaves p2.
    EXPECT_EQ(keys, (std::vector<GSlotMapKey>{GSlotMapKey(77, 77), p2->GetId()}));

    keys.clear();
    // Names are compared with regard to case, so "Scorer" finds nothing.
    objects_->FindObjectsByName("Scorer", keys);
    objects_->FindObjectsWithComponent(MakeTypeId("none"), keys);
    EXPECT_TRUE(keys.empty());

    // The first of each list without building one: slot order, not the order of creation.
    objects_->DestroyObject(s1);
    objects_->Update(0.0f);
    // With s1 deleted slot 0 is empty, and the search moves on to s4 in slot 1.
    EXPECT_EQ(s4, objects_->FindFirstByName("scorer"));
    EXPECT_EQ(p2, objects_->FindFirstWithComponent(Brain::kTypeId));
    EXPECT_EQ(nullptr, objects_->FindFirstByName("Scorer"));
    EXPECT_EQ(nullptr, objects_->FindFirstByName(nullptr));
    EXPECT_EQ(nullptr, objects_->FindFirstWithComponent(MakeTypeId("none")));
}

TEST_F(GameObjectManagerTest, FanOutReachesEveryObjectOnlyForNamesItDoesNotBind)
{
    Make("scorer.gobj");
    GameObject* queued = Make("child.gobj");
    Make("plain.gobj");
    objects_->DestroyObject(queued); // still called until it is deleted
    g_log.clear();

    EXPECT_TRUE(objects_->Invoke("OnManagerTestPing"));
    // The plain object has no component that binds the name and so adds no line.
    EXPECT_EQ(g_log, (std::vector<std::string>{"ping scorer", "ping child"}));
    // The return value tells whether anything answered the call.
    EXPECT_FALSE(objects_->Invoke("OnNothingBindsThis"));

    // The broadcast to the systems reaches the components through the manager...
    g_log.clear();
    core_->InvokeOnSystems("OnManagerTestPing", EmptyArgs());
    // One line each from scorer and child. No update has run since the request, so the queued
    // child still takes part.
    EXPECT_EQ(g_log.size(), 2u);

    // ...except for the two object events, which the manager answers itself.
    g_log.clear();
    Variant result;
    EXPECT_TRUE(objects_->Invoke("OnGameObjectInitialized", ArgList{Variant(GSlotMapKey(1, 0))}, result));
    // The direct Invoke above is only half of the check; creating an object sends the event
    // through the real broadcast.
    Make("scorer.gobj");
    for (const std::string& line : g_log)
    {
        EXPECT_NE(line, "component saw OnGameObjectInitialized");
    }
}

TEST_F(GameObjectManagerTest, ObjectsCreatedDuringTheFanOutAreNotCalledInIt)
{
    // Its only purpose is to leave a hole before the other two. A new object placed there lies
    // behind the walk, while one appended at the end lies ahead of it, and neither may be called.
    GameObject* doomed = Make("plain.gobj"); // slot 0, freed below
    Make("scorer.gobj");                     // slot 1
    Make("scorer.gobj");                     // slot 2
    objects_->DestroyObject(doomed);
    objects_->Update(0.0f);

    int created = 0;
    g_onPing = [&](GameObject*)
    {
        GameObject* fresh = objects_->CreateObject("scorer.gobj"); // first fills slot 0, then appends
        fresh->SetName("fresh");
        ++created;
    };
    g_log.clear();
    EXPECT_TRUE(objects_->Invoke("OnManagerTestPing", EmptyArgs()));
    // One new object for each of the two scorers. If new ones were called too, the hook would go
    // on creating more.
    EXPECT_EQ(created, 2);
    EXPECT_EQ(Pings(), (std::vector<std::string>{"ping scorer", "ping scorer"}));
    EXPECT_EQ(objects_->GetObjects().GetObjectCount(), 4u);

    // The next call reaches them all, in slot order.
    g_onPing = nullptr;
    g_log.clear();
    objects_->Invoke("OnManagerTestPing");
    // The first new object is in slot 0 and the second in slot 3, with the two old ones between
    // them.
    EXPECT_EQ(Pings(), (std::vector<std::string>{"ping fresh", "ping scorer", "ping scorer", "ping fresh"}));
}

TEST_F(GameObjectManagerTest, SuspensionNeverRevivesQueuedObjects)
{
    GameObject* queued = Make("scorer.gobj");
    GameObject* late = Make("scorer.gobj");
    GameObject* other = Make("plain.gobj");
    objects_->DestroyObject(queued);

    core_->GetEvents().SendWithArgs("OnSuspendGameObjects", ArgList{Variant(true)});
    // Suspension clears the same IsAlive state that a destroy request does, so the manager has to
    // tell the two apart when it resumes.
    EXPECT_FALSE(other->IsAlive());
    EXPECT_FALSE(late->IsAlive());
    // Suspended is not queued: destroying it now still counts.
    objects_->DestroyObject(late);

    core_->GetEvents().SendWithArgs("OnSuspendGameObjects", ArgList{Variant(false)});
    EXPECT_TRUE(other->IsAlive());
    // Resuming must leave both alone: queued was requested before the suspension and late during
    // it.
    EXPECT_FALSE(queued->IsAlive());
    EXPECT_FALSE(late->IsAlive());

    g_log.clear();
    objects_->Update(0.0f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"system uninit 1 resolves dead", "uninit score scorer",
                                               "system uninit 2 resolves dead", "uninit score scorer"}));
    // Only other remains.
    EXPECT_EQ(objects_->GetObjects().GetObjectCount(), 1u);
}

TEST_F(GameObjectManagerTest, PaletteSkipsBadPairsAndKeepsTheFirstName)
{
    const std::map<int, std::string> expected = {
        {-6, "child.gobj"},  {1, "scorer.gobj"}, {2, "plain.gobj"}, {4, ""},
        {5, "missing.gobj"}, {7, "plain.gobj"},
    };
    // The whole map is compared, so an entry that should have been skipped would show up here.
    EXPECT_EQ(objects_->GetPalette(), expected);

    GameObject* fromPalette = objects_->CreateFromPalette(1);
    ASSERT_NE(fromPalette, nullptr);
    EXPECT_EQ(fromPalette->GetName(), "scorer");
    EXPECT_TRUE(fromPalette->IsInitialized());
    // An unreadable key turned into 0 by a number conversion would be found here.
    EXPECT_EQ(objects_->CreateFromPalette(0), nullptr); // "abc" and "" made no 0 entry
    // Key 3 stands only in the element that is not a pair.
    EXPECT_EQ(objects_->CreateFromPalette(3), nullptr);
    EXPECT_EQ(objects_->CreateFromPalette(4), nullptr);
    EXPECT_EQ(objects_->CreateFromPalette(5), nullptr);

    // With false the object is created but not put into the table, so it has no key yet.
    GameObject* unplaced = objects_->CreateFromPalette(2, false);
    ASSERT_NE(unplaced, nullptr);
    EXPECT_FALSE(unplaced->IsInitialized());
    EXPECT_TRUE(unplaced->GetId().IsNone());
}

TEST_F(GameObjectManagerTest, MissingOrBrokenPaletteGivesAnEmptyOne)
{
    // Makes sure there is something to lose: the checks below mean little if the palette was empty
    // from the start.
    ASSERT_FALSE(objects_->GetPalette().empty());
    for (const char* content : {"", "<Palette><PTypes><pair><key>1</key>", "<Palette><Other/></Palette>"})
    {
        // The empty string stands for a file that is not there. The other two are XML that breaks
        // off and XML without a PTypes element.
        if (content[0] == '\0')
        {
            ::remove("res/scripts/palettes/PrototypePalette.pal");
        }
        else
        {
            Write("res/scripts/palettes/PrototypePalette.pal", content);
        }
        // A second Initialize must also drop the entries of the first, even when there is nothing
        // to read in their place.
        objects_->Initialize(core_.get()); // reads the palette anew
        EXPECT_TRUE(objects_->GetPalette().empty()) << content;
        EXPECT_EQ(objects_->CreateFromPalette(1), nullptr);
    }
}

TEST_F(GameObjectManagerTest, UninitialisedObjectsAreStillDeletedByDestroyAll)
{
    GameObject* never = objects_->CreateObject("scorer.gobj", false);
    GameObject* later = objects_->CreateObject("scorer.gobj", false);
    ASSERT_TRUE(never && later);
    // Uninitialised objects are not in the table, yet their components exist, as the next line
    // shows with one ScoreComponent each.
    EXPECT_EQ(objects_->GetObjects().GetObjectCount(), 0u);
    EXPECT_EQ(g_liveComponents, baseline_ + 2);
    // Not in the table, so destroying it is no request.
    objects_->DestroyObject(never);

    objects_->InitializeObject(later);
    objects_->InitializeObject(later); // once only
    // The id is given on initialisation and not on creation: never was created first but has used
    // none up.
    EXPECT_EQ(later->GetId(), GSlotMapKey(1, 0));
    EXPECT_EQ(objects_->GetObjects().GetObjectCount(), 1u);

    objects_->DestroyAll();
    // Both are freed, including the one that never entered the table.
    EXPECT_EQ(g_liveComponents, baseline_);
}

TEST_F(GameObjectManagerTest, DestroyAllTakesObjectsMadeWhileItRuns)
{
    Make("scorer.gobj");
    Make("scorer.gobj");
    int spawned = 0;
    g_onUninitialize = [&](GameObject* dying)
    {
        // Limits the spawning to the two scorers. The child has a ScoreComponent too, and without
        // the name check it could spawn more.
        if (dying->GetName() == "scorer")
        {
            objects_->CreateObject("plain.gobj");        // initialised: the next round
            objects_->CreateObject("child.gobj", false); // never initialised
            ++spawned;
        }
    };
    objects_->DestroyAll();
    // One call for each scorer, so the objects they made did not set off another round of
    // spawning.
    EXPECT_EQ(spawned, 2);
    EXPECT_EQ(objects_->GetObjects().GetObjectCount(), 0u);
    EXPECT_EQ(g_liveComponents, baseline_);
}

// Each deletion leaves a new scorer behind, so waiting for an empty table would never end.
// DestroyAll has to stop by itself and still free the last object made.
TEST_F(GameObjectManagerTest, DestroyAllEndsWhenEveryDyingObjectMakesAnother)
{
    Make("scorer.gobj");
    int spawned = 0;
    g_onUninitialize = [&](GameObject* dying)
    {
        if (dying->GetName() == "scorer")
        {
            objects_->CreateObject("scorer.gobj");
            ++spawned;
        }
    };
    objects_->DestroyAll();
    g_onUninitialize = nullptr;
    // More than one shows that new objects were taken in a further round. The exact number of
    // rounds is left open.
    EXPECT_GT(spawned, 1);
    EXPECT_EQ(objects_->GetObjects().GetObjectCount(), 0u);
    EXPECT_EQ(g_liveComponents, baseline_);
}

TEST_F(GameObjectManagerTest, DestructorFreesWhatShutdownDidNotReach)
{
    // A manager never initialised nor shut down, and objects of every state in it.
    {
        GameObjectManager loose;
        loose.RegisterComponentCreator("Score", new IComponentCreator<ScoreComponent>());
        GameObject* a = loose.CreateObject("scorer.gobj");
        loose.CreateObject("scorer.gobj", false);
        loose.DestroyObject(a);
        // One ScoreComponent in the queued object and one in the uninitialised one. No update
        // runs, so only the destructor can free them.
        EXPECT_EQ(g_liveComponents, baseline_ + 2);
        // The newest manager takes over as the instance. After the block the instance is null and
        // does not go back to objects_, so nothing later in this test may count on it.
        EXPECT_EQ(GameObjectManager::GetInstance(), &loose);
    }
    EXPECT_EQ(g_liveComponents, baseline_);
    EXPECT_EQ(GameObjectManager::GetInstance(), nullptr);
}

TEST_F(GameObjectManagerTest, CoreCreatorsAreRegisteredAndFirstOneWins)
{
    const ComponentCreatorMap& creators = objects_->GetCreators();
    // Brain and PropertiesComponent were not registered by the fixture; the manager brings them
    // along.
    ASSERT_NE(creators.Find("Brain"), nullptr);
    EXPECT_EQ(creators.Find("Brain")->GetTypeId(), Brain::kTypeId);
    ASSERT_NE(creators.Find("PropertiesComponent"), nullptr);
    EXPECT_EQ(creators.Find("PropertiesComponent")->GetTypeId(), PropertiesComponent::kTypeId);
    EXPECT_EQ(creators.GetName(PropertiesComponent::kTypeId), "PropertiesComponent");
    EXPECT_EQ(creators.GetName(MakeTypeId("none")), "");
    EXPECT_EQ(creators.Create("NoSuchComponent"), nullptr);

    // A name already taken is refused with false. Creating a Score below still gives a
    // ScoreComponent and not a TagComponent.
    EXPECT_FALSE(objects_->RegisterComponentCreator("Score", new IComponentCreator<TagComponent>()));
    IComponent* made = creators.Create("Score");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetId(), ScoreComponent::kTypeId);
    // A component made by a creator counts as changed from the start, unlike one copied from a
    // prototype, which is unmarked until SetSerialized or a state file marks it.
    EXPECT_TRUE(made->IsSerialized());
    EXPECT_EQ(made->GetParent(), nullptr);
    // It belongs to no object, so the caller has to delete it. Left alone, it would be counted in
    // TearDown.
    delete made;
    EXPECT_FALSE(objects_->RegisterComponentCreator("Nothing", nullptr));
}

TEST_F(GameObjectManagerTest, StateDumpWritesOnlyChangedComponentsAndReadsBack)
{
    GameObject* unchanged = Make("scorer.gobj");
    GameObject* changed = Make("scorer.gobj");
    changed->SetName("changed");
    ScoreOf(changed)->score = 42;
    // Setting the field does not mark the component by itself. Without this flag the 42 would not
    // be written.
    ScoreOf(changed)->SetSerialized(true);
    GameObject* child = Make("child.gobj");
    // Built without a prototype, so its components have no other source than the dump and must be
    // written out.
    GameObject* byHand = new GameObject();
    byHand->SetName("by hand");
    TagComponent* tag = new TagComponent();
    tag->tag = "own";
    byHand->AddComponent(tag);
    objects_->InitializeObject(byHand);
    GameObject* dying = Make("plain.gobj");
    objects_->DestroyObject(dying); // queued objects are written as well
    (void)unchanged;
    (void)child;

    objects_->SaveState();
    {
        TiXmlDocument document;
        ASSERT_TRUE(document.LoadFile("STATE.lvl"));
        const TiXmlElement* root = document.RootElement();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->ValueStr(), "Level");
        // The elements are numbered in slot order, which here is also the order of creation.
        EXPECT_EQ(ChildTags(root),
                  (std::vector<std::string>{"Object0", "Object1", "Object2", "Object3", "Object4"}));
        const TiXmlElement* object = root->FirstChildElement();
        // An unchanged object needs only its name and prototype, as its components can be copied
        // again on loading.
        EXPECT_EQ(ChildTags(object), (std::vector<std::string>{"Name", "Prototype"}));
        object = object->NextSiblingElement();
        // Score is written because it was marked; the Tag of the same object was not and is left
        // out.
        EXPECT_EQ(ChildTags(object), (std::vector<std::string>{"Name", "Prototype", "Score"}));
        // A marked component is written whole, with the label that did not change as well.
        EXPECT_EQ(ChildTags(object->FirstChildElement("Score")),
                  (std::vector<std::string>{"score", "label"}));
        object = object->NextSiblingElement();
        EXPECT_EQ(ChildTags(object), (std::vector<std::string>{"Name", "Prototype"}));
        object = object->NextSiblingElement();
        // No Prototype element, since this object has none.
        EXPECT_EQ(ChildTags(object), (std::vector<std::string>{"Name", "Tag"}));
        object = object->NextSiblingElement();
        EXPECT_EQ(ChildTags(object), (std::vector<std::string>{"Name", "Prototype"}));
    }

    objects_->DestroyAll();
    EXPECT_EQ(g_liveComponents, baseline_);
    objects_->LoadState();
    ASSERT_EQ(objects_->GetObjects().GetObjectCount(), 5u);

    std::vector<GameObject*> loaded;
    for (GameObject* object : objects_->GetObjects())
    {
        loaded.push_back(object);
    }
    // Five ids were used before the dump, so loading starts at 6, again from slot 0. Keys held
    // from before do not find the loaded objects.
    EXPECT_EQ(loaded[0]->GetId(), GSlotMapKey(6, 0)); // new keys
    EXPECT_EQ(loaded[0]->GetName(), "scorer");
    EXPECT_EQ(loaded[0]->GetPrototype(), "scorer.gobj");
    ASSERT_NE(ScoreOf(loaded[0]), nullptr);
    EXPECT_EQ(ScoreOf(loaded[0])->score, 5);
    EXPECT_FALSE(ScoreOf(loaded[0])->IsSerialized());

    EXPECT_EQ(loaded[1]->GetName(), "changed");
    ASSERT_NE(ScoreOf(loaded[1]), nullptr);
    EXPECT_EQ(ScoreOf(loaded[1])->score, 42);
    EXPECT_EQ(ScoreOf(loaded[1])->label, "base");
    // The mark comes back with the component read from the file, so another dump would write it
    // again.
    EXPECT_TRUE(ScoreOf(loaded[1])->IsSerialized());
    ASSERT_NE(loaded[1]->GetComponent(TagComponent::kTypeId), nullptr);
    // This one was not in the file and is a fresh copy from the prototype.
    EXPECT_FALSE(loaded[1]->GetComponent(TagComponent::kTypeId)->IsSerialized());

    EXPECT_EQ(loaded[2]->GetName(), "child");
    EXPECT_EQ(loaded[2]->GetPrototype(), "child.gobj");
    EXPECT_EQ(ScoreOf(loaded[2])->score, 9);

    EXPECT_EQ(loaded[3]->GetName(), "by hand");
    EXPECT_EQ(loaded[3]->GetPrototype(), "");
    // Nothing but the saved Tag, as there is no prototype to add more.
    ASSERT_EQ(loaded[3]->GetComponents().size(), 1u);
    EXPECT_EQ(loaded[3]->GetComponent<TagComponent>(TagComponent::kTypeId)->tag, "own");

    EXPECT_EQ(loaded[4]->GetName(), "plain");
    EXPECT_NE(loaded[4]->GetComponent(Brain::kTypeId), nullptr);
    for (GameObject* object : loaded)
    {
        // This includes the plain object that was queued when the state was saved: the dump does
        // not keep the destroy request, so it returns alive.
        EXPECT_TRUE(object->IsAlive());
    }
}

TEST_F(GameObjectManagerTest, LoadStateWithoutAFileAddsNothing)
{
    Make("scorer.gobj");
    // No STATE.lvl exists yet. The call adds nothing and also leaves the object already there
    // alone.
    objects_->LoadState();
    EXPECT_EQ(objects_->GetObjects().GetObjectCount(), 1u);
    // The XML breaks off inside the first object. Nothing is taken from it, not even an object
    // with half a name.
    Write("STATE.lvl", "<Level><Object0><Name>half");
    objects_->LoadState();
    EXPECT_EQ(objects_->GetObjects().GetObjectCount(), 1u);
}
