/*
 * Checks calls by name: RegisterBindings fills a table for each class, and Invoke looks the name
 * up there, converts the Variant arguments, runs the method and converts its result back. Small
 * classes stand for the cases: plain arguments and results, an override, and a reflected base that
 * is not at the front of the object. All tables share one signature registry, so a name bound here
 * must keep the same argument types wherever it is bound again, as "Sum" does in two classes.
 */
#include "engine/core/ClassBindings.h"
#include "engine/core/CoreBindings.h"
#include "engine/core/InvocableBase.h"

#include <gtest/gtest.h>

using namespace Tamrik;

namespace
{

struct Payload
{
    int value = 0;
};

class Base : public IInvocable
{
    TAMRIK_DECLARE_BINDINGS(Base)

    int calls = 0;
    bool lastFlag = false;
    GSlotMapKey lastKey;
    // A made-up address that is never followed. It is not null, so a null found later must have
    // been passed in by a call.
    Payload* lastPointer = reinterpret_cast<Payload*>(1);
    // Neither of the values the test passes (9 and the default 0), so it marks a call that never
    // came.
    int lastRef = -1;

    void Ping() { ++calls; }
    void Flag(bool b) { lastFlag = b; }
    int Sum(int a, int b) { return a + b; }
    unsigned int Code() const { return 42u; }
    void TakeKey(GSlotMapKey k) { lastKey = k; }
    void TakePointer(Payload* p) { lastPointer = p; }
    void TakeRef(const Payload& p) { lastRef = p.value; }
    virtual int Kind() { return 1; }
    Base* Self() { return this; }
};

TAMRIK_DEFINE_BINDINGS(Base)

void Base::RegisterBindings(ClassBindings& t)
{
    t.Bind<Base>("Ping", &Base::Ping);
    t.Bind<Base>("Flag", &Base::Flag);
    t.Bind<Base>("Sum", &Base::Sum);
    t.Bind<Base>("Code", &Base::Code);
    t.Bind<Base>("TakeKey", &Base::TakeKey);
    t.Bind<Base>("TakePointer", &Base::TakePointer);
    t.Bind<Base>("TakeRef", &Base::TakeRef);
    t.Bind<Base>("Kind", &Base::Kind);
    t.Bind<Base>("Self", &Base::Self);
}

// Re-registers one inherited name and adds one of its own; "Ping" is deliberately left out.
class Derived : public Base
{
    TAMRIK_DECLARE_BINDINGS(Derived)

    int Kind() override { return 2; }
    void Extra() { ++extra; }
    int extra = 0;
};

TAMRIK_DEFINE_BINDINGS(Derived)

void Derived::RegisterBindings(ClassBindings& t)
{
    // A pointer to a virtual member still dispatches on the object, so this entry runs Derived's
    // Kind although it names Base's.
    t.Bind<Derived>("Kind", &Base::Kind);
    t.Bind<Derived>("Extra", &Derived::Extra);
}

// A second base in front moves the reflected base away from offset 0.
struct Padding
{
    virtual ~Padding() = default;
    double pad[3] = {1, 2, 3};
};

class Multi : public Padding, public InvocableBase<Multi>
{
public:
    static ClassBindings& Bindings();
    static void RegisterBindings(ClassBindings& t) { t.Bind<Multi>("Sum", &Multi::Sum); }
    // Reads pad through this on purpose: pad[2] is 3 only if the call arrives with the exact
    // address of the Multi.
    int Sum(int a, int b) { return a * 100 + b + static_cast<int>(pad[2]); }
};

TAMRIK_DEFINE_BINDING_TABLE(Multi)

} // namespace

TEST(BindingsTest, CallsByNameFoundAndNotFound)
{
    Base b;
    EXPECT_TRUE(b.Invoke("Ping"));
    EXPECT_EQ(1, b.calls);
    EXPECT_FALSE(b.Invoke("ping")); // names are case-sensitive
    // Holds a text so that a failed call which wrote to its result would show.
    Variant untouched(std::string("keep"));
    EXPECT_FALSE(b.Invoke("Missing", untouched));
    EXPECT_EQ("keep", untouched.ToText());

    Variant r;
    // The text "40" is converted to the int the method takes: 2 + 40 = 42.
    ASSERT_TRUE(b.Invoke("Sum", ArgList{Variant(2), Variant(std::string("40"))}, r));
    EXPECT_EQ(VariantType::Int, r.GetType());
    EXPECT_EQ(42, r.ToInt());

    ASSERT_TRUE(b.Invoke("Code", r));
    EXPECT_EQ(VariantType::UInt, r.GetType());
    EXPECT_EQ(42u, r.ToUInt());

    ASSERT_TRUE(b.Invoke("Self", r));
    EXPECT_EQ(&b, r.ToPointer());

    // Near misses of bound names (same length and letters at the ends or the middle)
    // reach no method, and no bound name is turned away by the quick filter.
    for (const char* miss : {"", "TakeKez", "TakeKeyX", "Pin", "Pingg", "Cod", "SELF"})
    {
        SCOPED_TRACE(miss);
        EXPECT_FALSE(b.Invoke(miss, ArgList{Variant(1)}));
    }
    for (const char* bound : {"Ping", "Flag", "Code", "Kind", "Self"})
    {
        SCOPED_TRACE(bound);
        // The methods here without parameters accept the one argument too, since extras are
        // dropped.
        EXPECT_TRUE(b.Invoke(bound, ArgList{Variant(1)}));
    }

    // A void method called with a result leaves Int 0.
    r = Variant(std::string("x"));
    // The result held a text before, so the Int 0 must come from the call.
    ASSERT_TRUE(b.Invoke("Ping", EmptyArgs(), r));
    EXPECT_EQ(VariantType::Int, r.GetType());
    EXPECT_EQ(0, r.ToInt());
}

TEST(BindingsTest, WrongKindsAndShortListsGiveDefaults)
{
    Base b;
    b.Invoke("TakeKey", ArgList{Variant(5)});
    EXPECT_EQ(GSlotMapKey(0, 0), b.lastKey);
    b.Invoke("TakeKey", ArgList{Variant(GSlotMapKey(9, 4))});
    EXPECT_EQ(GSlotMapKey(9, 4), b.lastKey);

    // An Int must not be turned into an address: the method runs and receives null instead of 7.
    b.Invoke("TakePointer", ArgList{Variant(7)});
    EXPECT_EQ(nullptr, b.lastPointer);
    Payload p;
    b.Invoke("TakePointer", ArgList{Variant(static_cast<const void*>(&p))});
    EXPECT_EQ(&p, b.lastPointer);

    p.value = 9;
    // The Variant carries only the address; the binding follows it to give the method its
    // reference.
    b.Invoke("TakeRef", ArgList{Variant(static_cast<const void*>(&p))});
    EXPECT_EQ(9, b.lastRef);
    b.Invoke("TakeRef", ArgList{Variant(3)}); // not a Pointer: a default object, never null
    EXPECT_EQ(0, b.lastRef);

    // Set first, so that false afterwards proves the missing argument was passed as false.
    b.lastFlag = true;
    b.Invoke("Flag"); // shorter than the signature
    EXPECT_FALSE(b.lastFlag);
    Variant r;
    // The missing second argument counts as 0: 5 + 0 = 5.
    ASSERT_TRUE(b.Invoke("Sum", ArgList{Variant(5)}, r));
    EXPECT_EQ(5, r.ToInt());
    ASSERT_TRUE(b.Invoke("Sum", ArgList{Variant(1), Variant(2), Variant(100)}, r)); // extras ignored
    EXPECT_EQ(3, r.ToInt());
}

TEST(BindingsTest, EachClassLooksOnlyInItsOwnTable)
{
    Derived d;
    Variant r;
    // There is no fallback to the base's table: an inherited method that Derived does not bind
    // again cannot be reached by name.
    EXPECT_FALSE(d.Invoke("Ping")); // bound in the base only
    EXPECT_EQ(0, d.calls);
    ASSERT_TRUE(d.Invoke("Kind", r));
    EXPECT_EQ(2, r.ToInt()); // the override runs

    Base b;
    EXPECT_FALSE(b.Invoke("Extra"));
    ASSERT_TRUE(b.Invoke("Kind", r));
    EXPECT_EQ(1, r.ToInt());

    // Through the base interface a Derived still answers from its own table.
    IInvocable& asInterface = d;
    EXPECT_TRUE(asInterface.Invoke("Extra"));
    EXPECT_EQ(1, d.extra);
}

TEST(BindingsTest, SelfPointerIsExactUnderMultipleInheritance)
{
    Multi m;
    // The reference points past the Padding part, so the call has to find its way back to the
    // start of the Multi.
    IInvocable& i = m;
    Variant r;
    ASSERT_TRUE(i.Invoke("Sum", ArgList{Variant(1), Variant(2)}, r));
    // 1 * 100 + 2 + 3 from pad[2] = 105.
    EXPECT_EQ(105, r.ToInt());
}

TEST(BindingsTest, SignatureRegistryKeepsOneSignaturePerName)
{
    SignatureRegistry& reg = SignatureRegistry::Instance();
    reg.Register("TestOnPause", {VariantType::Bool});
    // Repeating the same signature is fine, as many classes may bind one name. Another type, a
    // longer list and an empty one are each refused below.
    EXPECT_NO_THROW(reg.Register("TestOnPause", {VariantType::Bool}));
    EXPECT_THROW(reg.Register("TestOnPause", {VariantType::Int}), TypeMismatch);
    EXPECT_THROW(reg.Register("TestOnPause", {VariantType::Bool, VariantType::Bool}), TypeMismatch);
    EXPECT_THROW(reg.Register("TestOnPause", {}), TypeMismatch);

    // Same arguments with another return type are accepted.
    ClassBindings a("A");
    struct R
    {
        int F(int) { return 0; }
        void G(int) {}
    };
    EXPECT_NO_THROW(a.Bind<R>("TestSameArgs", &R::F));
    ClassBindings b("B");
    EXPECT_NO_THROW(b.Bind<R>("TestSameArgs", &R::G));
    ClassBindings c("C");
    struct S
    {
        void H(float) {}
    };
    // The clash is found although "C" is a table of its own: the registry already has the name
    // with an int, and a float does not match.
    EXPECT_THROW(c.Bind<S>("TestSameArgs", &S::H), TypeMismatch);
}

TEST(BindingsTest, EngineTablesBuildWithoutMismatch)
{
    // Two core classes that bind one name with different arguments would throw here.
    EXPECT_NO_THROW(BuildCoreBindingTables());
}
