/*
 * Checks the helpers that game components use to read their settings, find the player and judge
 * contacts. Most settings tests are table driven: a row's value goes onto a fresh LooseObject
 * through Place, a ComponentProperties is built over that object, and a field preset to the
 * prototype's value is read and compared. The player lookup runs against a live GameObjectManager,
 * which FindPlayer() reaches without being handed it. The contact test fills in Manifold structs
 * by hand, so no physics step is involved.
 */
#include "game/actors/GameComponentSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/PropertiesComponent.h"
#include "engine/world/audio/SoundSystem.h"
#include "engine/world/physics/Manifold.h"
#include "engine/world/physics/TileCollider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Tamrik;
using namespace Morv;

namespace
{

// A component that only carries a code, standing in for a game type.
class MarkerComponent : public IComponent
{
public:
    explicit MarkerComponent(TypeId id) : id_(id) {}
    void Initialize(EngineCore*) override {}
    void Uninitialize() override {}
    TypeId GetId() const override { return id_; }
    void Serialize(SerializerBase*) override {}
    IComponent* Clone() const override { return new MarkerComponent(id_); }

private:
    TypeId id_;
};

// An object on the stack that deletes its components.
struct LooseObject
{
    // The name matters only to the contact test, which tells the player from others by it; the
    // settings tests take the default.
    explicit LooseObject(const std::string& name = "thing") { object.SetName(name); }
    // This body runs before the member object is destroyed, so the components go while their owner
    // is still whole. Whatever is added must therefore come from new and must not be deleted by
    // the test.
    ~LooseObject() { object.RemoveAllComponents(); }
    // The returned pointer is for filling in values only; it stays owned by the object and dies
    // with this struct.
    PropertiesComponent* AddProperties()
    {
        PropertiesComponent* properties = new PropertiesComponent();
        object.AddComponent(properties);
        return properties;
    }
    GameObject object;
};

const char* const kKey = "setting";

// nullptr: the object has no PropertiesComponent; kAbsent: it has one without the key.
const char* const kAbsent = "<absent>";

// Sets up one of three states: null adds nothing, kAbsent adds a PropertiesComponent without the
// key, and any other text, "" included, is stored under kKey.
void Place(LooseObject& placed, const char* value)
{
    if (value == nullptr)
    {
        return;
    }
    PropertiesComponent* properties = placed.AddProperties();
    if (std::string(value) != kAbsent)
    {
        properties->AddProperty(kKey, value);
    }
}

struct IntCase
{
    const char* what;
    const char* value;
    // Chooses ReadOr, with the fall-back, over plain Read.
    bool withFallback;
    int expected;
};

// The field starts at 7 and the fall-back is 3. Without a PropertiesComponent even ReadOr leaves
// 7; with one that lacks the key, ReadOr writes 3 and Read leaves 7. A key that is there wins in
// both calls, so "12" gives 12, and "" gives 0 even when a fall-back is offered.
TEST(ComponentPropertiesTest, IntSettingsFollowThePrecedenceOfPrototypePropertyAndFallback)
{
    const int prototype = 7;
    const int fallback = 3;
    const IntCase cases[] = {
        {"no properties keeps the prototype", nullptr, false, prototype},
        {"no properties writes no fall-back", nullptr, true, prototype},
        {"absent key keeps the prototype", kAbsent, false, prototype},
        {"absent key takes the fall-back over the prototype", kAbsent, true, fallback},
        {"a value overrides the prototype", "12", false, 12},
        {"a value beats the fall-back", "12", true, 12},
        {"negative", "-4", false, -4},
        {"leading number as atoi", "42px", false, 42},
        {"unparsable reads 0", "abc", false, 0},
        {"empty reads 0, not the fall-back", "", true, 0},
    };
    for (const IntCase& c : cases)
    {
        LooseObject placed;
        Place(placed, c.value);
        ComponentProperties properties(&placed.object);
        // Presence is about the component, not the key, so the kAbsent rows expect true here.
        EXPECT_EQ(properties.IsPresent(), c.value != nullptr) << c.what;
        int field = prototype;
        if (c.withFallback)
        {
            properties.ReadOr(kKey, field, fallback);
        }
        else
        {
            // Read reports whether the key was found, not whether its text parsed: "abc" returns
            // true and writes 0. Comparing pointers with kAbsent works because the table rows hold
            // that very pointer.
            EXPECT_EQ(properties.Read(kKey, field), c.value != nullptr && c.value != kAbsent) << c.what;
        }
        EXPECT_EQ(field, c.expected) << c.what;
    }
}

struct StringCase
{
    const char* what;
    const char* value;
    bool withFallback;
    const char* expected;
};

// Unlike the numbers, an empty string counts as not set: Read leaves "proto" and ReadOr writes
// "fb". A single space is a value and is kept untrimmed.
TEST(ComponentPropertiesTest, StringSettingsTreatAnEmptyValueAsAbsent)
{
    const StringCase cases[] = {
        {"no properties", nullptr, true, "proto"},
        {"absent key keeps the prototype", kAbsent, false, "proto"},
        {"absent key takes the fall-back", kAbsent, true, "fb"},
        {"empty value keeps the prototype", "", false, "proto"},
        {"empty value takes the fall-back", "", true, "fb"},
        {"a value overrides", "level.scn", true, "level.scn"},
        {"spaces are a value", " ", false, " "},
    };
    for (const StringCase& c : cases)
    {
        LooseObject placed;
        Place(placed, c.value);
        ComponentProperties properties(&placed.object);
        std::string field = "proto";
        if (c.withFallback)
        {
            properties.ReadOr(kKey, field, "fb");
        }
        else
        {
            properties.Read(kKey, field);
        }
        EXPECT_EQ(field, c.expected) << c.what;
    }
}

struct BoolCase
{
    const char* value;
    bool withFallback;
    bool expected;
};

// Only the first letter decides, in either case, so "1" and "yes" read false. An empty value is
// still a value here: it turns the field false, where a string field would have kept its own.
TEST(ComponentPropertiesTest, BoolSettingsAreTrueOnlyForTextBeginningWithT)
{
    const BoolCase cases[] = {
        {"True", false, true}, {"t", false, true},   {"TRUE", false, true},
        {"False", false, false}, {"1", false, false}, {"yes", false, false},
        {"", false, false},      {kAbsent, false, true}, // prototype kept
        {kAbsent, true, false},  {nullptr, true, true},
    };
    for (const BoolCase& c : cases)
    {
        LooseObject placed;
        Place(placed, c.value);
        ComponentProperties properties(&placed.object);
        // Starting from true means that a false result shows the read really wrote the field.
        bool field = true; // the prototype's value
        if (c.withFallback)
        {
            properties.ReadOr(kKey, field, false);
        }
        else
        {
            properties.Read(kKey, field);
        }
        EXPECT_EQ(field, c.expected) << (c.value ? c.value : "(no properties)");
    }
}

// The prototype is 9 and the fall-back 1.5. Unparsable "x" writes 0 rather than keeping 9, and an
// object without properties keeps 9 even through ReadOr.
TEST(ComponentPropertiesTest, FloatSettingsParseAsAtof)
{
    const struct
    {
        const char* value;
        bool withFallback;
        float expected;
    } cases[] = {
        {"2.5", false, 2.5f}, {"-0.25", true, -0.25f}, {"3", false, 3.0f},
        {"x", false, 0.0f},   {kAbsent, false, 9.0f},  {kAbsent, true, 1.5f},
        {nullptr, true, 9.0f},
    };
    for (const auto& c : cases)
    {
        LooseObject placed;
        Place(placed, c.value);
        ComponentProperties properties(&placed.object);
        float field = 9.0f;
        if (c.withFallback)
        {
            properties.ReadOr(kKey, field, 1.5f);
        }
        else
        {
            properties.Read(kKey, field);
        }
        EXPECT_FLOAT_EQ(field, c.expected) << (c.value ? c.value : "(no properties)");
    }
}

TEST(ComponentPropertiesTest, ReadsThroughTheComponentsOwnerAndSurvivesNone)
{
    LooseObject placed;
    placed.AddProperties()->AddProperty(kKey, "5");
    // Made with new because the LooseObject deletes it; the one below lives on the stack and is
    // never added to an object.
    MarkerComponent* component = new MarkerComponent(MakeTypeId("test"));
    placed.object.AddComponent(component);
    int field = 0;
    EXPECT_TRUE(ComponentProperties(*component).Read(kKey, field));
    EXPECT_EQ(field, 5);

    MarkerComponent ownerless(MakeTypeId("test"));
    ComponentProperties none(ownerless);
    EXPECT_FALSE(none.IsPresent());
    // An ownerless component behaves like an object without properties, so the fall-back of 1 is
    // not written and 8 stays.
    field = 8;
    none.ReadOr(kKey, field, 1);
    EXPECT_EQ(field, 8);
    // The cast gives the null a type, which selects the constructor taking an object.
    EXPECT_FALSE(ComponentProperties(static_cast<const GameObject*>(nullptr)).IsPresent());
}

TEST(ComponentPropertiesTest, EmptyStringFallbackAppliesOnlyToEmptyFields)
{
    std::string empty;
    FallbackIfEmpty(empty, "switch-basic-on.anim");
    EXPECT_EQ(empty, "switch-basic-on.anim");
    std::string set = "lever-on.anim";
    FallbackIfEmpty(set, "switch-basic-on.anim");
    EXPECT_EQ(set, "lever-on.anim");
}

TEST(PlayerLookupTest, PlayerIsTheFirstObjectWithACharacterController)
{
    // The lookup and the sound system's listener must agree on one component code.
    EXPECT_EQ(kCharacterControllerTypeId, SoundSystem::kListenerComponentId);
    EXPECT_EQ(kCharacterControllerTypeId, MakeTypeId("CCON"));
    {
        std::unique_ptr<GameObjectManager> manager(new GameObjectManager());
        EXPECT_EQ(FindPlayer(), nullptr);

        // Named "player" but without the component: not the player by this rule.
        GameObject* impostor = new GameObject();
        impostor->SetName("player");
        manager->InitializeObject(impostor);
        EXPECT_EQ(FindPlayer(), nullptr);

        GameObject* first = new GameObject();
        first->SetName("hero");
        first->AddComponent(new MarkerComponent(kCharacterControllerTypeId));
        manager->InitializeObject(first);
        GameObject* second = new GameObject();
        second->AddComponent(new MarkerComponent(kCharacterControllerTypeId));
        manager->InitializeObject(second);

        // No Update has run since the two were initialized, so the lookup must see objects at
        // once. Of two holders of the component, the one initialized earlier wins.
        EXPECT_EQ(FindPlayer(), first);
        EXPECT_EQ(FindPlayer(*manager), first);

        manager->DestroyObject(first);
        // The lookup is checked only after an Update, here with a zero time step; nothing is
        // claimed about the time between DestroyObject and that Update.
        manager->Update(0.0f);
        EXPECT_EQ(FindPlayer(), second);
    }
    // No manager at all.
    EXPECT_EQ(FindPlayer(), nullptr);
}

// Here the owner's exact name decides, not a component: none of these objects has a character
// controller, and "Player" with a capital is refused.
TEST(ContactTest, OnlyAnotherColliderOwnedByThePlayerCounts)
{
    LooseObject player("player");
    TileCollider* playerCollider = new TileCollider();
    player.object.AddComponent(playerCollider);
    LooseObject guard("guard");
    TileCollider* guardCollider = new TileCollider();
    guard.object.AddComponent(guardCollider);
    LooseObject almost("Player");
    TileCollider* almostCollider = new TileCollider();
    almost.object.AddComponent(almostCollider);
    TileCollider ownerless;

    Manifold withPlayer;
    withPlayer.colliding = true;
    withPlayer.other = playerCollider;
    // The copies keep colliding set and change only the other collider.
    Manifold withGuard = withPlayer;
    withGuard.other = guardCollider;
    Manifold withAlmost = withPlayer;
    withAlmost.other = almostCollider;
    // A contact with a tile has a tile value but no other collider, so it leads to no object.
    Manifold withTile;
    withTile.colliding = true;
    withTile.tileValue = 1;
    Manifold withOwnerless = withPlayer;
    withOwnerless.other = &ownerless;

    EXPECT_EQ(GetContactPlayer(&withPlayer), &player.object);
    EXPECT_EQ(GetContactPlayer(&withPlayer, true), &player.object);
    EXPECT_EQ(GetContactPlayer(&withGuard), nullptr);
    EXPECT_EQ(GetContactPlayer(&withAlmost), nullptr);
    EXPECT_EQ(GetContactPlayer(&withTile), nullptr);
    EXPECT_EQ(GetContactPlayer(&withOwnerless), nullptr);
    EXPECT_EQ(GetContactPlayer(nullptr), nullptr);

    // Without the player rule, any owner of the other collider is returned, whatever its name.
    EXPECT_EQ(GetContactObject(&withGuard), &guard.object);
    EXPECT_EQ(GetContactObject(&withTile), nullptr);
    EXPECT_EQ(GetContactObjectNamed(&withGuard, "guard"), &guard.object);

    // The manifold points at this collider, so the flag shows through withPlayer without
    // rebuilding it. A ghost still counts by default and is refused only when the second argument
    // is true.
    playerCollider->Ghost = true;
    EXPECT_EQ(GetContactPlayer(&withPlayer), &player.object);
    EXPECT_EQ(GetContactPlayer(&withPlayer, true), nullptr);
}

} // namespace
