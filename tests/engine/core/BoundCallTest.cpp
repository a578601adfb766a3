// A bound call must do exactly what the call by name does, whatever the object's
// components do meanwhile: each case is played on two objects made alike, one called
// through BoundCall and one through GameObject::Invoke, and the two logs must match.
#include "engine/core/BoundCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/IComponent.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

using namespace Tamrik;

namespace
{

typedef std::vector<std::string> Log;

// Answers "OnHit" through its table; may change its object when hit. Every one alive is
// known, so a call that reaches one already deleted says so instead of reading it; and the
// memory of a deleted one is never handed out again, so no component made after it (in the
// same case or the next) takes its address and hides such a call.
class Hearing : public IComponent
{
    TAMRIK_DECLARE_BINDINGS(Hearing)

public:
    Hearing(TypeId type, Log* log) : type_(type), log_(log) { Alive().insert(this); }
    ~Hearing() override { Alive().erase(this); }

    // From an arena that is never handed back: each Hearing has an address of its own.
    static void* operator new(std::size_t size)
    {
        alignas(std::max_align_t) static unsigned char arena[1 << 16];
        static std::size_t used = 0;
        const std::size_t step = (size + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
                                 alignof(std::max_align_t);
        if (step > sizeof(arena) - used)
        {
            throw std::bad_alloc();
        }
        void* memory = arena + used;
        used += step;
        return memory;
    }
    static void operator delete(void*) {}

    void Initialize(EngineCore*) override {}
    void Uninitialize() override {}
    TypeId GetId() const override { return type_; }
    void Serialize(SerializerBase*) override {}
    IComponent* Clone() const override { return new Hearing(type_, log_); }

    void OnHit(int value)
    {
        if (Alive().count(this) == 0)
        {
            ADD_FAILURE() << "a deleted component was called";
            return;
        }
        log_->push_back(TypeIdToString(type_) + " " + std::to_string(value));
        if (onHit)
        {
            std::function<void(GameObject&)> act = onHit;
            onHit = nullptr; // once
            act(*owner_);
        }
    }

    std::function<void(GameObject&)> onHit;

private:
    static std::set<const Hearing*>& Alive()
    {
        static std::set<const Hearing*> alive;
        return alive;
    }
    TypeId type_;
    Log* log_;
};

TAMRIK_DEFINE_BINDINGS(Hearing)

void Hearing::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<Hearing>(table);
    table.Bind<Hearing>("OnHit", &Hearing::OnHit);
}

// Has no "OnHit".
class Deaf : public IComponent
{
    TAMRIK_DECLARE_BINDINGS(Deaf)

public:
    explicit Deaf(TypeId type) : type_(type) {}
    void Initialize(EngineCore*) override {}
    void Uninitialize() override {}
    TypeId GetId() const override { return type_; }
    void Serialize(SerializerBase*) override {}
    IComponent* Clone() const override { return new Deaf(type_); }

private:
    TypeId type_;
};

TAMRIK_DEFINE_BINDINGS(Deaf)

void Deaf::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<Deaf>(table);
}

// Answers every name itself, as a relay to scripts would.
class Relay : public IComponent
{
    TAMRIK_DECLARE_BINDINGS(Relay)

public:
    Relay(TypeId type, Log* log) : type_(type), log_(log) {}
    void Initialize(EngineCore*) override {}
    void Uninitialize() override {}
    TypeId GetId() const override { return type_; }
    void Serialize(SerializerBase*) override {}
    IComponent* Clone() const override { return new Relay(type_, log_); }

private:
    TypeId type_;
    Log* log_;
};

TAMRIK_DEFINE_BINDING_TABLE(Relay)
TAMRIK_DEFINE_OWN_INVOKE(Relay)

void Relay::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<Relay>(table);
}

// Its table holds only the basics; its own Invoke answers every name.
const bool kRelayTableMade = &Relay::Bindings() != nullptr;

bool Relay::Invoke(const char* name, const ArgList& args, Variant&)
{
    return Relay::Invoke(name, args);
}

bool Relay::Invoke(const char* name, const ArgList& args)
{
    log_->push_back(TypeIdToString(type_) + " relays " + name + " " + std::to_string(args.empty() ? -1 : args[0].ToInt()));
    return true;
}

bool Relay::Invoke(const char* name, Variant& result)
{
    return Relay::Invoke(name, EmptyArgs(), result);
}

bool Relay::Invoke(const char* name)
{
    return Relay::Invoke(name, EmptyArgs());
}

struct Owned
{
    std::unique_ptr<GameObject> object{new GameObject()};
    ~Owned() { object->RemoveAllComponents(); }
};

// One case: the components, a change between binding and the calls, and what the
// direct binding should have found.
struct Case
{
    const char* name;
    std::function<void(GameObject&, Log&)> build;
    std::function<void(GameObject&, Log&)> afterBind;
    int targets;   // -1: not checked
    bool byName;
};

Hearing* AddHearing(GameObject& object, const char (&type)[5], Log& log)
{
    Hearing* hearing = new Hearing(MakeTypeId(type), &log);
    object.AddComponent(hearing);
    return hearing;
}

const Case kCases[] = {
    {"handlers of several components, in type order, and one without",
     [](GameObject& o, Log& log) {
         AddHearing(o, "CCCC", log);
         AddHearing(o, "AAAA", log);
         o.AddComponent(new Deaf(MakeTypeId("BBBB")));
         AddHearing(o, "DDDD", log);
     },
     nullptr, 3, false},
    {"a component that answers by name in its own way",
     [](GameObject& o, Log& log) {
         AddHearing(o, "AAAA", log);
         o.AddComponent(new Relay(MakeTypeId("BBBB"), &log));
         AddHearing(o, "CCCC", log);
     },
     nullptr, 3, false},
    {"more handlers than a binding holds",
     [](GameObject& o, Log& log) {
         AddHearing(o, "AAAA", log);
         AddHearing(o, "BBBB", log);
         AddHearing(o, "CCCC", log);
         AddHearing(o, "DDDD", log);
         AddHearing(o, "EEEE", log);
     },
     nullptr, -1, true},
    {"a component added after binding",
     [](GameObject& o, Log& log) { AddHearing(o, "BBBB", log); },
     [](GameObject& o, Log& log) { AddHearing(o, "AAAA", log); }, -1, false},
    // The new component cannot take the old one's address (see Hearing): a call still bound
    // to the old one would reach a deleted component, not the new one.
    {"all components taken away and others added after binding",
     [](GameObject& o, Log& log) { AddHearing(o, "BBBB", log); },
     [](GameObject& o, Log& log) {
         o.RemoveAllComponents();
         AddHearing(o, "CCCC", log);
     },
     -1, false},
    {"a handler that adds components before and after its own",
     [](GameObject& o, Log& log) {
         AddHearing(o, "BBBB", log)->onHit = [&log](GameObject& self) {
             AddHearing(self, "AAAA", log);
             AddHearing(self, "CCCC", log);
         };
         AddHearing(o, "DDDD", log);
     },
     nullptr, 2, false},
    {"a handler that takes every component away",
     [](GameObject& o, Log& log) {
         AddHearing(o, "AAAA", log);
         AddHearing(o, "BBBB", log)->onHit = [](GameObject& self) { self.RemoveAllComponents(); };
         AddHearing(o, "CCCC", log);
     },
     nullptr, 3, false},
    {"no components", [](GameObject&, Log&) {}, nullptr, 0, false},
};

} // namespace

TEST(BoundCallTest, DoesWhatTheCallByNameDoes)
{
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        Log bound;
        Log byName;
        Owned a;
        Owned b;
        c.build(*a.object, bound);
        c.build(*b.object, byName);
        BoundCall call("OnHit");
        call.Bind(a.object.get());
        if (c.targets >= 0)
        {
            EXPECT_EQ(c.targets, call.GetTargetCount());
        }
        EXPECT_EQ(c.byName, call.IsByName());
        if (c.afterBind)
        {
            c.afterBind(*a.object, bound);
            c.afterBind(*b.object, byName);
        }
        ArgList args(1);
        for (int round = 1; round <= 3; ++round)
        {
            args[0] = Variant(round);
            call.Call(a.object.get(), args);
            b.object->Invoke("OnHit", args);
        }
        EXPECT_FALSE(bound.empty() && c.targets > 0);
        EXPECT_EQ(byName, bound);
    }
}

TEST(BoundCallTest, FollowsTheObjectItIsCalledOnAndAnswersNoneForNull)
{
    Log log;
    Owned first;
    Owned second;
    AddHearing(*first.object, "AAAA", log);
    AddHearing(*second.object, "BBBB", log);
    BoundCall call("OnHit");
    call.Bind(first.object.get());
    ArgList args(1, Variant(7));
    call.Call(second.object.get(), args);
    call.Call(nullptr, args);
    call.Call(first.object.get(), args);
    EXPECT_EQ((Log{"BBBB 7", "AAAA 7"}), log);
}
