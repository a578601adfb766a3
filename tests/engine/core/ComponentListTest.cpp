/*
 * Runs good and faulty component lists through registration and compares the reported faults word
 * for word. Each case fills a fresh manager from one list, builds the binding tables and then
 * checks the manager against a second list, so that the two can be made to disagree. The small
 * component classes supply the faults that a class itself can carry, such as a wrong code or an
 * empty binding table. A second test covers a name that is registered twice.
 */
#include "engine/core/ComponentList.h"

#include "engine/core/ClassBindings.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/IComponent.h"

#include "tests/support/ComponentRegistration.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Tamrik;

namespace
{

// Components of their own codes with the two names every component answers.
class Plain : public IComponent
{
    TAMRIK_DECLARE_BINDINGS(Plain)

public:
    static constexpr TypeId kTypeId = MakeTypeId("tPln");

    void Initialize(EngineCore*) override {}
    void Uninitialize() override {}
    TypeId GetId() const override { return kTypeId; }
    void Serialize(SerializerBase*) override {}
    IComponent* Clone() const override { return new Plain(); }
};

TAMRIK_DEFINE_BINDINGS(Plain)

void Plain::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<Plain>(table);
}

class Other : public Plain
{
    TAMRIK_DECLARE_BINDINGS(Other)

public:
    static constexpr TypeId kTypeId = MakeTypeId("tOtr");
    // Overridden together with the new kTypeId, since the inherited GetId would go on returning
    // Plain's code.
    TypeId GetId() const override { return kTypeId; }
    IComponent* Clone() const override { return new Other(); }
};

TAMRIK_DEFINE_BINDINGS(Other)

void Other::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<Other>(table);
}

// Claims one code and answers another.
class Liar : public Plain
{
public:
    // GetId is inherited from Plain, so a component made for this type answers 'tPln' while the
    // type claims 'tLia'.
    static constexpr TypeId kTypeId = MakeTypeId("tLia");
    IComponent* Clone() const override { return new Liar(); }
};

// Its table left out the two basic names.
class Unbound : public Other
{
    TAMRIK_DECLARE_BINDINGS(Unbound)

public:
    static constexpr TypeId kTypeId = MakeTypeId("tUnb");
    // Answers its own code correctly, so the empty binding table is the one fault its case
    // reports.
    TypeId GetId() const override { return kTypeId; }
    IComponent* Clone() const override { return new Unbound(); }
};

TAMRIK_DEFINE_BINDINGS(Unbound)

void Unbound::RegisterBindings(ClassBindings&) {}

// Builds an entry by hand, so that a name can be paired with another class's code: "Copy" gets
// Plain's code, creator and table this way.
ComponentType Entry(const char* name, TypeId code, IComponentCreatorBase* (*make)(),
                    ClassBindings& (*bindings)())
{
    return ComponentType{name, code, make, bindings};
}

TEST(ComponentListTest, RegistrationFromAListIsCheckedAgainstTheListAndRefusesEachFault)
{
    const ComponentType plain = TAMRIK_COMPONENT(Plain);
    const ComponentType other = TAMRIK_COMPONENT(Other);
    const struct Case
    {
        const char* what;
        ComponentList registered;
        ComponentList listed;
        // Runs before `registered` goes in, for creators put there by hand; null when the case
        // needs none. The Copy case uses it so that Copy is not reported as missing on top of
        // sharing a code.
        std::function<void(GameObjectManager&)> alsoRegister;
        const char* fault; // "" for none
    } cases[] = {
        {"a list registered as it is", {plain, other}, {plain, other}, nullptr, ""},
        {"one type listed twice", {plain, other}, {plain, other, plain}, nullptr, "Plain is listed twice"},
        {"two types with one code",
         {plain},
         {plain, Entry("Copy", Plain::kTypeId, &MakeComponentCreator<Plain>, &Plain::Bindings)},
         [](GameObjectManager& manager)
         { manager.RegisterComponentCreator("Copy", new IComponentCreator<Plain>()); },
         "Copy has the code 'tPln' of Plain"},
        {"a component answering another code than its type's",
         {TAMRIK_COMPONENT(Liar)},
         {TAMRIK_COMPONENT(Liar)},
         nullptr,
         "Liar makes a component answering 'tPln', not 'tLia'"},
        {"a binding table without the basic names", {TAMRIK_COMPONENT(Unbound)}, {TAMRIK_COMPONENT(Unbound)},
         nullptr, "Unbound's binding table Unbound does not answer GetId and GetParent"},
        {"a listed type the manager never got", {plain}, {plain, other}, nullptr, "Other is not registered"},
        {"a type registered outside every list", {plain, other}, {plain}, nullptr,
         "Other is registered but in no list"},
        {"a creator of another code under a listed name", {}, {plain},
         [](GameObjectManager& manager)
         { manager.RegisterComponentCreator("Plain", new IComponentCreator<Plain>(MakeTypeId("tElz"))); },
         "Plain is registered with the code 'tElz', not 'tPln'"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<GameObjectManager> manager(new GameObjectManager());
        if (c.alsoRegister)
        {
            c.alsoRegister(*manager);
        }
        RegisterComponents(*manager, c.registered);
        BuildComponentBindingTables(c.registered);
        // The core types are passed as a list of their own, so that creators the manager holds for
        // them are not taken for types outside every list.
        const std::vector<std::string> faults =
            TestSupport::ComponentRegistrationFaults(*manager, {&CoreComponentTypes(), &c.listed});
        if (c.fault[0] == '\0')
        {
            EXPECT_EQ(faults, std::vector<std::string>());
            ASSERT_NE(manager->GetCreators().Find("Plain"), nullptr);
            EXPECT_EQ(manager->GetCreators().Find("Plain")->GetTypeId(), Plain::kTypeId);
        }
        else
        {
            // The whole vector is compared, so a case fails on a second, unexpected fault as well
            // as on a missing one.
            EXPECT_EQ(faults, std::vector<std::string>{c.fault});
        }
    }
}

// A name already registered keeps its first creator, as a second registration of the
// same list adds nothing.
TEST(ComponentListTest, ANameRegisteredAgainKeepsItsFirstCreator)
{
    std::unique_ptr<GameObjectManager> manager(new GameObjectManager());
    manager->RegisterComponentCreator("Plain", new IComponentCreator<Other>());
    const size_t before = manager->GetCreators().Size();
    RegisterComponents(*manager, {TAMRIK_COMPONENT(Plain), TAMRIK_COMPONENT(Other)});
    // Plain is already taken, so of the two entries only Other adds a creator.
    EXPECT_EQ(manager->GetCreators().Size(), before + 1);
    // The name Plain still leads to the creator that makes Other, so the code found is 'tOtr' and
    // not 'tPln'.
    EXPECT_EQ(manager->GetCreators().Find("Plain")->GetTypeId(), Other::kTypeId);
    EXPECT_EQ(manager->GetCreators().Find("Other")->GetTypeId(), Other::kTypeId);
}

} // namespace
