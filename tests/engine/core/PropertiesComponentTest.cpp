/*
 * Checks a component that stores its properties as text and converts them when they are read. The
 * plain getters answer a missing key with a fixed fallback, while the Try forms report it and
 * leave the caller's variable alone. The last test clones a whole GameObject to show that the
 * properties and flags go along and that the copy answers Invoke for its new owner.
 */
#include "engine/core/PropertiesComponent.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Tamrik;

TEST(PropertiesComponentTest, ReadersOfPresentKeys)
{
    PropertiesComponent p;
    p.AddProperty("a", "12abc");
    p.AddProperty("b", "abc");
    p.AddProperty("c", "2.5");
    p.AddProperty("empty", "");
    p.AddProperty("huge", "99999999999999999999");

    struct IntCase
    {
        const char* key;
        int expected;
    } ints[] = {{"a", 12}, {"b", 0}, {"c", 2}, {"empty", 0}, {"missing", -1}, {"huge", 2147483647}};
    // Conversion takes the leading number and stops at the first character that does not fit:
    // "12abc" gives 12 and "2.5" gives 2. Text without a number gives 0, which differs from the -1
    // of a missing key, and a value too large holds at the largest int.
    for (const IntCase& c : ints)
    {
        EXPECT_EQ(c.expected, p.GetInt(c.key)) << c.key;
    }
    EXPECT_FLOAT_EQ(2.5f, p.GetFloat("c"));
    EXPECT_FLOAT_EQ(0.0f, p.GetFloat("b"));
    EXPECT_EQ("abc", p.GetString("b"));
    EXPECT_EQ("", p.GetString("missing"));
}

TEST(PropertiesComponentTest, BoolReadsOnlyAnInitialT)
{
    struct Case
    {
        const char* value;
        bool expected;
    } cases[] = {{"true", true}, {"True", true}, {"TRUE", true}, {"t", true},
                 {"yes", false}, {"1", false},   {"", false},    {"false", false}};
    // Only the first letter counts, in either case, so "1" and "yes" read as false.
    for (const Case& c : cases)
    {
        PropertiesComponent p;
        p.AddProperty("k", c.value);
        EXPECT_EQ(c.expected, p.GetBool("k")) << c.value;
    }
    PropertiesComponent none;
    EXPECT_FALSE(none.GetBool("k"));
}

TEST(PropertiesComponentTest, MissingFloatIsNaN)
{
    PropertiesComponent p;
    float f = p.GetFloat("missing");
    EXPECT_TRUE(std::isnan(f));
    // Every ordered comparison with NaN is false, so a caller that tests a missing value against a
    // limit takes neither side.
    EXPECT_FALSE(f < 1.0f);
    EXPECT_FALSE(f >= 1.0f);
}

TEST(PropertiesComponentTest, TryFormsKeepDefaults)
{
    PropertiesComponent p;
    p.AddProperty("empty", "");
    p.AddProperty("n", "7");
    p.AddProperty("f", "0.5");
    p.AddProperty("b", "True");

    std::string s = "default";
    // For strings an empty value counts as missing and the default stays.
    EXPECT_FALSE(p.TryGetString("empty", s));
    EXPECT_EQ("default", s);
    EXPECT_FALSE(p.TryGetString("missing", s));
    EXPECT_EQ("default", s);
    EXPECT_TRUE(p.TryGetString("n", s));
    EXPECT_EQ("7", s);

    int i = 42;
    // Unlike the string form, an empty value counts as present here: the call succeeds and
    // overwrites the 42 with 0.
    EXPECT_TRUE(p.TryGetInt("empty", i));
    EXPECT_EQ(0, i);
    i = 42;
    EXPECT_FALSE(p.TryGetInt("missing", i));
    EXPECT_EQ(42, i);
    EXPECT_TRUE(p.TryGetInt("n", i));
    EXPECT_EQ(7, i);

    float f = 3.0f;
    EXPECT_FALSE(p.TryGetFloat("missing", f));
    EXPECT_EQ(3.0f, f);
    EXPECT_TRUE(p.TryGetFloat("f", f));
    EXPECT_EQ(0.5f, f);

    bool b = false;
    EXPECT_FALSE(p.TryGetBool("missing", b));
    EXPECT_FALSE(b);
    EXPECT_TRUE(p.TryGetBool("b", b));
    EXPECT_TRUE(b);
}

TEST(PropertiesComponentTest, FirstValueOfAKeyStays)
{
    PropertiesComponent p;
    p.AddProperty("k", "first");
    // Adding a key again neither replaces the value nor fails loudly.
    p.AddProperty("k", "second");
    EXPECT_EQ("first", p.GetString("k"));
}

TEST(PropertiesComponentTest, CloneKeepsPropertiesAndAnswersItsId)
{
    GameObject object;
    PropertiesComponent* p = new PropertiesComponent();
    p->AddProperty("switch-sink-id", "3");
    p->SetSerialized(false);
    ASSERT_TRUE(object.AddComponent(p));

    std::unique_ptr<GameObject> copy(object.Clone());
    auto* q = copy->GetComponent<PropertiesComponent>(PropertiesComponent::kTypeId);
    ASSERT_NE(nullptr, q);
    EXPECT_NE(p, q);
    // The copied component must point at the copied object, not at the one it was cloned from.
    EXPECT_EQ(copy.get(), q->GetParent());
    EXPECT_EQ(3, q->GetInt("switch-sink-id"));
    EXPECT_FALSE(q->IsSerialized());

    Variant id;
    EXPECT_TRUE(q->Invoke("GetId", id));
    EXPECT_EQ(VariantType::UInt, id.GetType());
    EXPECT_EQ(MakeTypeId("prpC"), id.ToUInt());
    Variant parent;
    EXPECT_TRUE(q->Invoke("GetParent", parent));
    EXPECT_EQ(copy.get(), parent.ToPointer());
    copy->RemoveAllComponents();
    object.RemoveAllComponents();
}
