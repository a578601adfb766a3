/*
 * Tests the slot map behind object keys, the way a game object runs, calls, refuses and copies its
 * components, and the XML form that objects and prototypes are stored in. The component tests work
 * through a log: test components add a line for each step of their life, and a test compares the
 * whole list, so order is checked along with content. The XML tests run an EngineCore with an
 * object manager and a resource manager over a temporary directory, read objects from text and
 * look at the tags written back.
 */
#include "ResTreeFixture.h"

#include "engine/core/EngineCore.h"
#include "engine/core/GSlotMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/IComponent.h"
#include "engine/core/IComponentCreator.h"
#include "engine/core/PropertiesComponent.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/SerializerBase.h"
#include "engine/core/XmlFile.h"
#include "engine/core/XmlReader.h"
#include "engine/core/XmlWriter.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

using namespace Tamrik;

namespace
{

typedef std::vector<std::string> Log;
// Null whenever no GameObjectTest is running. Note then drops its text, which lets GobjTest use
// the same components without a log.
Log* gLog = nullptr;

void Note(const std::string& text)
{
    if (gLog != nullptr)
    {
        gLog->push_back(text);
    }
}

// A component of any code, with two fields in files, that logs its life.
class TestComponent : public IComponent
{
    TAMRIK_DECLARE_BINDINGS(TestComponent)

public:
    // The id is chosen per instance, so one class can stand in for several component types in the
    // order and duplicate tests. The default matches the creator that GobjTest registers.
    explicit TestComponent(TypeId type = MakeTypeId("TEST")) : type_(type) {}
    ~TestComponent() override { Note("delete " + TypeIdToString(type_)); }

    void Initialize(EngineCore*) override { Note("init " + TypeIdToString(type_)); }
    void PostInitialize() override { Note("post " + TypeIdToString(type_)); }
    void Uninitialize() override { Note("uninit " + TypeIdToString(type_)); }
    TypeId GetId() const override { return type_; }
    void Serialize(SerializerBase* s) override
    {
        // A field whose tag is not found keeps its value. That is how a file giving only a speed
        // of 9 over the crate prototype ends with speed 9 and label "box". Leave belongs only to
        // an Enter that answered true.
        if (s->Enter("speed"))
        {
            s->SerializeInt(speed);
            s->Leave();
        }
        if (s->Enter("label"))
        {
            s->SerializeString(label);
            s->Leave();
        }
    }
    void OnDeserialized(EngineCore*) override { ++deserialized; }
    IComponent* Clone() const override
    {
        TestComponent* copy = new TestComponent(type_);
        copy->speed = speed;
        copy->label = label;
        // The flag decides whether the component is written, so a clone has to carry it. The
        // deserialized counter is left out: a clone starts at 0 and counts only its own loads.
        copy->serialized_ = serialized_;
        return copy;
    }

    int Ping(int value)
    {
        Note("ping " + TypeIdToString(type_) + " " + std::to_string(value));
        // The result differs from the argument, so a test can tell that it came back from here:
        // Ping(3) gives 4.
        return value + 1;
    }

    int speed = 1;
    std::string label = "none";
    int deserialized = 0;

private:
    TypeId type_;
};

TAMRIK_DEFINE_BINDINGS(TestComponent)

void TestComponent::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<TestComponent>(table);
    // Invoke finds the method by this string, not by its C++ name.
    table.Bind<TestComponent>("OnObjectTestPing", &TestComponent::Ping);
}

// A component type that logs but has no bindings beyond the basics.
class QuietComponent : public IComponent
{
    TAMRIK_DECLARE_BINDINGS(QuietComponent)

public:
    static constexpr TypeId kTypeId = MakeTypeId("QUIE");
    void Initialize(EngineCore*) override {}
    void Uninitialize() override {}
    TypeId GetId() const override { return kTypeId; }
    void Serialize(SerializerBase*) override {}
    IComponent* Clone() const override { return new QuietComponent(); }
};

TAMRIK_DEFINE_BINDINGS(QuietComponent)

void QuietComponent::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<QuietComponent>(table);
}

struct Item
{
    GSlotMapKey key;
    GSlotMapKey GetId() const { return key; }
};

// Stores the returned key in the item, so that GetId answers the key the map knows it by. The map
// keeps the address it is given, and the tests pass items on the stack.
GSlotMapKey Put(GSlotMap<Item>& map, Item& item, unsigned id)
{
    item.key = map.Insert(&item, id);
    return item.key;
}

} // namespace

TEST(GSlotMapTest, FreedSlotsAreReusedOldestFirstAndOldKeysGoStale)
{
    GSlotMap<Item> map;
    Item items[6];
    // Ids 1, 2 and 3 take slots 0, 1 and 2. A key pairs the caller's id with the slot index, so k1
    // is (2, 1).
    GSlotMapKey k0 = Put(map, items[0], 1);
    GSlotMapKey k1 = Put(map, items[1], 2);
    GSlotMapKey k2 = Put(map, items[2], 3);
    EXPECT_EQ(GSlotMapKey(1, 0), k0);
    EXPECT_EQ(GSlotMapKey(3, 2), k2);

    // Slots are freed in the order 1, 0, 2 and the next three inserts must get 1, 0, 2. This order
    // tells the rule apart from taking the lowest free slot (0, 1, 2) or the last freed one (2, 0,
    // 1).
    map.Remove(k1);
    map.Remove(k0);
    map.Remove(k2);
    EXPECT_EQ(0u, map.GetObjectCount());
    EXPECT_EQ(GSlotMapKey(4, 1), Put(map, items[3], 4));
    EXPECT_EQ(GSlotMapKey(5, 0), Put(map, items[4], 5));
    EXPECT_EQ(GSlotMapKey(6, 2), Put(map, items[5], 6));

    EXPECT_EQ(nullptr, map.Get(k1)); // same slot, older id
    // Find answers the slot count, here 3, for a key that names nothing, since valid indices end
    // one below it.
    EXPECT_EQ(map.GetSlotCount(), map.Find(k1));
    EXPECT_EQ(&items[3], map.Get(GSlotMapKey(4, 1)));
    EXPECT_EQ(1u, map.Find(GSlotMapKey(4, 1)));
}

TEST(GSlotMapTest, KeysThatNameNothing)
{
    GSlotMap<Item> map;
    Item a;
    Put(map, a, 1);
    const GSlotMapKey stale[] = {
        GSlotMapKey(GSlotMapKey::kNone, 0), // the all-ones id, even with slot 0 taken
        GSlotMapKey(),                      // none
        GSlotMapKey(1, 7),                  // beyond the table
        GSlotMapKey(2, 0),                  // wrong id
        GSlotMapKey(0, 0),                  // what a null insert gives
    };
    for (const GSlotMapKey& key : stale)
    {
        EXPECT_EQ(nullptr, map.Get(key)) << key.id << "," << key.index;
        map.Remove(key); // changes nothing
    }
    // None of the removals above may have freed slot 0, although two of the keys point at it with
    // a wrong id.
    EXPECT_EQ(&a, map.Get(a.key));
    // A null insert takes no slot, so the count below stays 1. Its key (0, 0) does not match the
    // item in slot 0 either, because that one has id 1.
    EXPECT_EQ(GSlotMapKey(0, 0), map.Insert(nullptr, 9));
    EXPECT_EQ(1u, map.GetSlotCount());
}

TEST(GSlotMapTest, IterationVisitsOccupiedSlotsInOrder)
{
    GSlotMap<Item> map;
    Item items[4];
    for (unsigned i = 0; i < 4; ++i)
    {
        Put(map, items[i], i + 1);
    }
    // Leaves a hole at slot 1 that the iterator has to step over.
    map.Remove(items[1].key);
    std::vector<Item*> seen;
    for (Item* item : map)
    {
        seen.push_back(item);
    }
    EXPECT_EQ((std::vector<Item*>{&items[0], &items[2], &items[3]}), seen);
    map.Clear();
    EXPECT_TRUE(map.begin() == map.end());
    // After Clear the slots are handed out from 0 again.
    EXPECT_EQ(GSlotMapKey(9, 0), map.Insert(&items[0], 9));
}

// The log is a member, so each test starts with an empty one, and gLog is reset before that member
// is destroyed.
class GameObjectTest : public ::testing::Test
{
protected:
    void SetUp() override { gLog = &log; }
    void TearDown() override { gLog = nullptr; }
    Log log;
};

TEST_F(GameObjectTest, ComponentsRunInTypeIdOrder)
{
    GameObject object;
    // Added in the reverse of the expected order, so the run order can only come from the ids: B
    // before S before T.
    object.AddComponent(new TestComponent(MakeTypeId("TRFM")));
    object.AddComponent(new TestComponent(MakeTypeId("SPRT")));
    object.AddComponent(new TestComponent(MakeTypeId("BrnC")));
    EXPECT_FALSE(object.IsAlive());
    object.Initialize(nullptr);
    EXPECT_TRUE(object.IsAlive());
    EXPECT_TRUE(object.IsInitialized());
    object.PostInitialize();
    // All components are uninitialized before the first is deleted, so during Uninitialize the
    // others still exist.
    object.Uninitialize();
    EXPECT_TRUE(object.GetComponents().empty());
    EXPECT_EQ((Log{"init BrnC", "init SPRT", "init TRFM", "post BrnC", "post SPRT", "post TRFM",
                   "uninit BrnC", "uninit SPRT", "uninit TRFM", "delete BrnC", "delete SPRT", "delete TRFM"}),
              log);
}

TEST_F(GameObjectTest, CallsByNameFanOutToComponents)
{
    GameObject object;
    object.SetId(GSlotMapKey(5, 2));
    TestComponent* a = new TestComponent(MakeTypeId("BBBB"));
    object.AddComponent(new TestComponent(MakeTypeId("AAAA")));
    object.AddComponent(a);
    object.AddComponent(new QuietComponent());

    Variant id;
    // The object answers this with its own key, not with a component's TypeId, although components
    // have a GetId too.
    EXPECT_TRUE(object.Invoke("GetId", id));
    EXPECT_EQ(VariantType::SlotMapKey, id.GetType());
    EXPECT_EQ(GSlotMapKey(5, 2), id.ToSlotMapKey());

    Variant found;
    EXPECT_TRUE(object.Invoke("GetComponent", ArgList{Variant(MakeTypeId("BBBB"))}, found));
    // The variant carries a bare address, so the comparison is made with that of the IComponent
    // base.
    EXPECT_EQ(static_cast<IComponent*>(a), found.ToPointer());
    // A type the object does not hold still counts as a handled call: Invoke answers true and the
    // result is null.
    EXPECT_TRUE(object.Invoke("GetComponent", ArgList{Variant(MakeTypeId("NONE"))}, found));
    EXPECT_EQ(nullptr, found.ToPointer());

    // Both components that bind the name are called, in TypeId order; the last result stays.
    Variant result;
    // QuietComponent does not bind this name. One component that does is enough for true.
    EXPECT_TRUE(object.Invoke("OnObjectTestPing", ArgList{Variant(3)}, result));
    EXPECT_EQ((Log{"ping AAAA 3", "ping BBBB 3"}), log);
    EXPECT_EQ(4, result.ToInt());
    EXPECT_FALSE(object.Invoke("NobodyHasThis"));
    EXPECT_FALSE(object.Invoke("NobodyHasThis", ArgList{Variant(1)}));
    object.RemoveAllComponents();
}

TEST_F(GameObjectTest, AHandlerMayRemoveComponentsDuringTheFanOut)
{
    GameObject object;
    object.AddComponent(new TestComponent(MakeTypeId("AAAA")));
    object.AddComponent(new TestComponent(MakeTypeId("BBBB")));
    log.clear();
    // Called on the first component, which takes every component away.
    struct Remover : public IComponent
    {
        void Initialize(EngineCore*) override {}
        void Uninitialize() override {}
        // '0' sorts before 'A', so this component is called first and the other two are gone
        // before their turn comes.
        TypeId GetId() const override { return MakeTypeId("0000"); }
        void Serialize(SerializerBase*) override {}
        IComponent* Clone() const override { return nullptr; }
        // Overriding Invoke itself bypasses the binding table, so this component reacts to
        // whatever name is called.
        bool Invoke(const char*, const ArgList&) override
        {
            // This removes the running component as well, so nothing after it may use the object's
            // members.
            GetParent()->RemoveAllComponents();
            return true;
        }
    };
    object.AddComponent(new Remover());
    EXPECT_TRUE(object.Invoke("OnObjectTestPing", ArgList{Variant(1)}));
    EXPECT_TRUE(object.GetComponents().empty());
}

TEST_F(GameObjectTest, AHandlerMayAddComponentsDuringTheFanOut)
{
    GameObject object;
    // Called on the middle component, which adds one before it and one after it: the fan-out
    // goes on in TypeId order and reaches the later one only.
    struct Adder : public IComponent
    {
        void Initialize(EngineCore*) override {}
        void Uninitialize() override {}
        // Sorts between BBBB and ZZZZ, the two components added below, and after AAAA, which has
        // been called by then.
        TypeId GetId() const override { return MakeTypeId("MMMM"); }
        void Serialize(SerializerBase*) override {}
        IComponent* Clone() const override { return nullptr; }
        bool Invoke(const char*, const ArgList&) override
        {
            GetParent()->AddComponent(new TestComponent(MakeTypeId("ZZZZ")));
            GetParent()->AddComponent(new TestComponent(MakeTypeId("BBBB")));
            return true;
        }
    };
    object.AddComponent(new TestComponent(MakeTypeId("AAAA")));
    object.AddComponent(new Adder());
    log.clear();
    EXPECT_TRUE(object.Invoke("OnObjectTestPing", ArgList{Variant(1)}));
    // Going on by plain index would fail here: with BBBB put in at index 1, MMMM moves from 1 to 2
    // and would be called a second time. BBBB itself is not called, because its place in the order
    // has already passed.
    EXPECT_EQ((Log{"ping AAAA 1", "ping ZZZZ 1"}), log);
    EXPECT_EQ(4u, object.GetComponents().size());
    object.RemoveAllComponents();
}

TEST_F(GameObjectTest, SecondComponentOfATypeIsRefused)
{
    GameObject object;
    TestComponent* first = new TestComponent();
    // On the stack on purpose: a refused component stays with the caller, and the object must
    // neither keep nor delete it.
    TestComponent second;
    EXPECT_TRUE(object.AddComponent(first));
    EXPECT_FALSE(object.AddComponent(&second));
    EXPECT_FALSE(object.AddComponent(nullptr));
    EXPECT_EQ(first, object.GetComponent(MakeTypeId("TEST")));
    EXPECT_EQ(&object, first->GetParent());
    EXPECT_EQ(nullptr, second.GetParent());
    object.RemoveAllComponents();
}

TEST_F(GameObjectTest, CloneAndCopyFrom)
{
    GameObject source;
    source.SetName("guard");
    source.SetPrototype("guard.gobj");
    source.SetId(GSlotMapKey(3, 0));
    TestComponent* c = new TestComponent();
    c->speed = 7;
    c->SetSerialized(false);
    source.AddComponent(c);
    // Sets state on the source that the clone must not take over: its flags are expected to be 0
    // below, and its id none, since no map holds it.
    source.Initialize(nullptr);

    std::unique_ptr<GameObject> clone(source.Clone());
    EXPECT_EQ("guard", clone->GetName());
    EXPECT_EQ("guard.gobj", clone->GetPrototype());
    EXPECT_TRUE(clone->GetId().IsNone());
    EXPECT_EQ(0u, clone->GetFlags());
    auto* cc = clone->GetComponent<TestComponent>(MakeTypeId("TEST"));
    ASSERT_NE(nullptr, cc);
    EXPECT_NE(c, cc);
    EXPECT_EQ(7, cc->speed);
    EXPECT_FALSE(cc->IsSerialized());
    EXPECT_EQ(clone.get(), cc->GetParent());

    // A source without components leaves the target's in place.
    GameObject empty;
    empty.SetName("other");
    clone->CopyFrom(empty);
    EXPECT_EQ("other", clone->GetName());
    EXPECT_EQ(cc, clone->GetComponent(MakeTypeId("TEST")));
    // A value that neither side had before, so the 7 below can only have come from the source.
    cc->speed = 99;
    // This source has components, so they take the place of the target's. The test then looks the
    // component up again, because cc may no longer be valid.
    clone->CopyFrom(source);
    EXPECT_EQ("guard", clone->GetName());
    EXPECT_EQ(7, clone->GetComponent<TestComponent>(MakeTypeId("TEST"))->speed);

    clone->RemoveAllComponents();
    source.RemoveAllComponents();
}

// The ".gobj" form, with prototypes loaded from a temporary res tree.
class GobjTest : public ResTreeTest::InTempDir
{
protected:
    void SetUp() override
    {
        InTempDir::SetUp();
        // Components made here outlive no log: Note stays silent for the whole fixture.
        gLog = nullptr;
        Write("res/objects/crate.gobj", "<?xml version=\"1.0\"?>\n"
                                        "<Object><Name>crate</Name>"
                                        "<TestComp><speed>3</speed><label>box</label></TestComp>"
                                        "<PropertiesComponent/></Object>");
        // The fixture keeps these pointers only to reach the systems. It does not delete them, it
        // hands them to the core.
        manager_ = new GameObjectManager();
        // Ties a tag name to a type, for reading and for writing. TestComponent has no fixed id,
        // so the creator is told which one to use. PropertiesComponent loads from the crate
        // without an entry here.
        manager_->RegisterComponentCreator("TestComp",
                                           new IComponentCreator<TestComponent>(MakeTypeId("TEST")));
        manager_->RegisterComponentCreator("Quiet", new IComponentCreator<QuietComponent>());
        resources_ = new ResourceManager();
        core_.AddSystem(manager_);
        core_.AddSystem(resources_);
        core_.Initialize();
    }
    void TearDown() override
    {
        // The systems stop while the directory they load from is still there.
        core_.Shutdown();
        InTempDir::TearDown();
    }

    // Writes the object and answers the tags of the root's children, in order.
    std::vector<std::string> WriteTags(GameObject& object, const std::string& path)
    {
        {
            // The inner block ends the writer's life before the same path is opened for reading,
            // so the output is complete by then.
            XmlFile file(true, path);
            object.Serialize(file.CreateWriter("Object"));
        }
        // Read with TinyXML directly, so the check does not lean on the project's own XmlReader.
        TiXmlDocument document;
        EXPECT_TRUE(document.LoadFile(path.c_str()));
        std::vector<std::string> tags;
        if (document.RootElement() != nullptr)
        {
            for (TiXmlElement* e = document.RootElement()->FirstChildElement(); e;
                 e = e->NextSiblingElement())
            {
                tags.push_back(e->Value());
            }
        }
        return tags;
    }

    // The object is made by hand, not by the manager, so it belongs to the caller.
    GameObject* Read(const std::string& text)
    {
        Write("form.xml", text);
        XmlFile file(false, "form.xml");
        GameObject* object = new GameObject();
        // The same Serialize reads and writes; the serializer passed in sets the direction.
        object->Serialize(file.CreateReader());
        return object;
    }

    EngineCore core_;
    GameObjectManager* manager_ = nullptr;
    ResourceManager* resources_ = nullptr;
};

TEST_F(GobjTest, PrototypeComponentsLoadWithTheirFlagClear)
{
    GameObject* prototype = resources_->GetPrototype("crate.gobj");
    ASSERT_NE(nullptr, prototype);
    EXPECT_EQ("crate", prototype->GetName());
    auto* c = prototype->GetComponent<TestComponent>(MakeTypeId("TEST"));
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(3, c->speed);
    EXPECT_EQ("box", c->label);
    EXPECT_EQ(1, c->deserialized);
    // A clear flag marks a component that comes from the prototype, which keeps it out of the
    // files of objects made from it.
    EXPECT_FALSE(c->IsSerialized());
    EXPECT_NE(nullptr, prototype->GetComponent(PropertiesComponent::kTypeId));
}

TEST_F(GobjTest, UnchangedCloneWritesNameAndPrototypeOnly)
{
    GameObject* object = manager_->CreateObject("crate.gobj", true);
    ASSERT_NE(nullptr, object);
    // The crate's two components are not written, since loading the prototype again restores them.
    EXPECT_EQ((std::vector<std::string>{"Name", "Prototype"}), WriteTags(*object, "out.xml"));
}

TEST_F(GobjTest, AnOverrideMarksOnlyItsComponentAndKeepsTheObjectsName)
{
    // The name stands before the prototype, so a plain copy of the prototype would put "crate"
    // over "crate7". The unknown tag has no creator and is skipped; its speed of 5 must not reach
    // TestComp.
    std::unique_ptr<GameObject> object(
        Read("<Object><Name>crate7</Name><Prototype>crate.gobj</Prototype>"
             "<TestComp><speed>9</speed></TestComp><Unknown><speed>5</speed></Unknown></Object>"));
    EXPECT_EQ("crate7", object->GetName());
    EXPECT_EQ("crate.gobj", object->GetPrototype());
    auto* c = object->GetComponent<TestComponent>(MakeTypeId("TEST"));
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(9, c->speed);
    EXPECT_EQ("box", c->label); // from the prototype
    EXPECT_TRUE(c->IsSerialized());
    // Counts the load from this text only, not the one the prototype's component went through.
    EXPECT_EQ(1, c->deserialized);
    IComponent* props = object->GetComponent(PropertiesComponent::kTypeId);
    ASSERT_NE(nullptr, props);
    // Not mentioned in the text, so it stays as the prototype gave it and is missing from the tags
    // below.
    EXPECT_FALSE(props->IsSerialized());

    EXPECT_EQ((std::vector<std::string>{"Name", "Prototype", "TestComp"}), WriteTags(*object, "out.xml"));

    // And the written form reads back the same.
    XmlFile file(false, "out.xml");
    std::unique_ptr<GameObject> again(new GameObject());
    again->Serialize(file.CreateReader());
    EXPECT_EQ("crate7", again->GetName());
    EXPECT_EQ(9, again->GetComponent<TestComponent>(MakeTypeId("TEST"))->speed);
    EXPECT_EQ("box", again->GetComponent<TestComponent>(MakeTypeId("TEST"))->label);
    object->RemoveAllComponents();
    again->RemoveAllComponents();
}

TEST_F(GobjTest, UnknownPrototypeCopiesNothing)
{
    std::unique_ptr<GameObject> object(
        Read("<Object><Name>x</Name><Prototype>missing.gobj</Prototype><Quiet/></Object>"));
    // The name is kept even though it leads to no prototype, and the object's own components still
    // load.
    EXPECT_EQ("missing.gobj", object->GetPrototype());
    EXPECT_EQ(1u, object->GetComponents().size());
    EXPECT_NE(nullptr, object->GetComponent(QuietComponent::kTypeId));
    object->RemoveAllComponents();
}

TEST_F(GobjTest, ComponentWithoutRegisteredNameIsNotWritten)
{
    GameObject object;
    object.SetName("odd");
    object.AddComponent(new TestComponent(MakeTypeId("ZZZZ"))); // no creator makes this type
    object.AddComponent(new QuietComponent());
    // A component is written under the tag registered for its type, so one without a tag is left
    // out. No Prototype tag appears either, as none was set.
    EXPECT_EQ((std::vector<std::string>{"Name", "Quiet"}), WriteTags(object, "odd.xml"));
    object.RemoveAllComponents();
}
