/*
 * Checks what Variant gives back for each kind of value it can hold. A table runs inputs through
 * the bool, int, unsigned and float conversions; the other tests check that keys, addresses and
 * text come back whole, and that EmptyArgs returns one shared list.
 */
#include "engine/core/Variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Tamrik;

namespace
{

struct ConversionCase
{
    const char* label;
    Variant value;
    bool asBool;
    int asInt;
    unsigned int asUInt;
    float asFloat;
};

// Only its address is used: a pointer that is not null still converts to false.
int g_object = 0;

} // namespace

TEST(VariantTest, ConversionTable)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Fractions are cut towards zero, and small negatives wrap when read as unsigned: -2.9 becomes
    // -2, then 4294967294. Values far out of range stop at the limit instead, so -1e20 gives 0 as
    // unsigned. The largest unsigned value has no exact float and rounds up to 4294967296.
    const ConversionCase cases[] = {
        {"default", Variant(), false, 0, 0u, 0.0f},
        {"nan", Variant(nan), true, 0, 0u, nan},
        {"minus one", Variant(-1.0f), true, -1, 4294967295u, -1.0f},
        {"2.9", Variant(2.9f), true, 2, 2u, 2.9f},
        {"-2.9", Variant(-2.9f), true, -2, 4294967294u, -2.9f},
        {"uint max", Variant(4294967295u), true, -1, 4294967295u, 4294967296.0f},
        // Text becomes a bool only as "0" or "1"; any other text fails the conversion.
        {"text 12", Variant(std::string("12")), false, 12, 12u, 12.0f},
        {"text abc", Variant(std::string("abc")), false, 0, 0u, 0.0f},
        {"text 1", Variant(std::string("1")), true, 1, 1u, 1.0f},
        {"text 0", Variant(std::string("0")), false, 0, 0u, 0.0f},
        {"pointer", Variant(static_cast<const void*>(&g_object)), false, 0, 0u, 0.0f},
        {"slot key", Variant(GSlotMapKey(7, 3)), false, 0, 0u, 0.0f},
        {"bool", Variant(true), true, 1, 1u, 1.0f},
        {"uchar", Variant(static_cast<unsigned char>(200)), true, 200, 200u, 200.0f},
        {"char", Variant(static_cast<char>(-5)), true, -5, static_cast<unsigned int>(-5), -5.0f},
        {"double", Variant(3.75), true, 3, 3u, 3.75f},
        {"huge float", Variant(1e20f), true, std::numeric_limits<int>::max(), 0xFFFFFFFFu, 1e20f},
        {"huge negative", Variant(-1e20f), true, std::numeric_limits<int>::min(), 0u, -1e20f},
    };
    for (const ConversionCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.asBool, c.value.ToBool());
        EXPECT_EQ(c.asInt, c.value.ToInt());
        EXPECT_EQ(c.asUInt, c.value.ToUInt());
        // NaN is not equal even to itself, so it needs its own check.
        if (std::isnan(c.asFloat))
            EXPECT_TRUE(std::isnan(c.value.ToFloat()));
        else
            EXPECT_FLOAT_EQ(c.asFloat, c.value.ToFloat());
    }
}

TEST(VariantTest, HandlesAndAddressesSurviveWhole)
{
    // The two halves differ, so a swapped or lost half would show.
    const GSlotMapKey key(0xDEADBEEFu, 0x12345678u);
    EXPECT_EQ(key, Variant(key).ToSlotMapKey());
    EXPECT_EQ(VariantType::SlotMapKey, Variant(key).GetType());

    // An address above 4 GiB must not lose its high word.
    const void* high = reinterpret_cast<const void*>(static_cast<uintptr_t>(0x00007F1234567890ull));
    EXPECT_EQ(high, Variant(high).ToPointer());

    // A number asked for as a pointer or key gives the empty value; its bits are not
    // reinterpreted.
    EXPECT_EQ(nullptr, Variant(5).ToPointer());
    EXPECT_EQ(GSlotMapKey(0, 0), Variant(5).ToSlotMapKey());
}

TEST(VariantTest, CopiesKeepTagValueAndText)
{
    Variant a(std::string("hello"));
    Variant b = a;
    EXPECT_EQ(VariantType::String, b.GetType());
    EXPECT_EQ("hello", b.ToText());
    // ToText does not format numbers: 3 gives no text, not "3".
    EXPECT_EQ("", Variant(3).ToText());
}

TEST(VariantTest, EmptyArgsIsShared)
{
    EXPECT_TRUE(EmptyArgs().empty());
    // Both calls must return the same object, not a new list each time.
    EXPECT_EQ(&EmptyArgs(), &EmptyArgs());
}
