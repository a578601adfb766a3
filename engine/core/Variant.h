#pragma once

#include "engine/core/GSlotMapKey.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace Tamrik
{

enum class VariantType : int32_t
{
    Bool = 0,
    Int = 1,
    UInt = 2,
    Char = 3,
    UChar = 4,
    Float = 5,
    Double = 6,
    String = 7,
    Pointer = 8,
    SlotMapKey = 9,
    Void = 10,
};

// The tagged value of every call by name. A Pointer never owns what it points at.
class Variant
{
public:
    Variant();
    Variant(int v);
    Variant(bool v);
    Variant(unsigned int v);
    Variant(unsigned char v);
    Variant(char v);
    Variant(float v);
    Variant(double v);
    Variant(const std::string& v);
    Variant(const char* v);
    Variant(const void* p);
    Variant(const GSlotMapKey& key);

    VariantType GetType() const { return type_; }

    bool ToBool() const;
    int ToInt() const;
    unsigned int ToUInt() const;
    float ToFloat() const;

    // The address for a Pointer, null for every other kind.
    void* ToPointer() const;
    // Both words for a SlotMapKey; otherwise id 0 and index 0, which names no object.
    GSlotMapKey ToSlotMapKey() const;
    // The text of a String; empty for every other kind.
    const std::string& ToText() const { return text_; }

private:
    VariantType type_;
    union
    {
        uint8_t byte;
        int32_t i32;
        uint32_t u32;
        float f32;
        double f64;
        const void* ptr; // the whole address: 64-bit on this platform
        uint32_t words[2];
        uint64_t raw;
    } value_;
    std::string text_;
};

typedef std::vector<Variant> ArgList;

// The one shared empty argument list, made on first use.
const ArgList& EmptyArgs();

// The argument list of one send, taken from lists this thread keeps for reuse (one for each
// depth of sends within sends), so that events sent in play allocate nothing once the
// lists have grown: Send("OnKeyEvent", ReusedArgs{Variant(key), Variant(state)}).
class ReusedArgs
{
public:
    ReusedArgs(std::initializer_list<Variant> values);
    ~ReusedArgs();
    ReusedArgs(const ReusedArgs&) = delete;
    ReusedArgs& operator=(const ReusedArgs&) = delete;

    operator const ArgList&() const { return *args_; }

private:
    ArgList* args_;
};

} // namespace Tamrik
