/*
 * Builds tagged values and converts them by their stored type, giving zero, false or null where a
 * kind has no conversion. Numbers, addresses and keys share one eight-byte union, so type_ decides
 * which member may be read; text is kept beside it. The second half lends out argument lists kept
 * per thread: a ReusedArgs takes the list at the current depth and its destructor gives it back,
 * so nested sends each fill their own.
 */
#include "engine/core/Variant.h"
#include "engine/core/Numbers.h"

#include <boost/lexical_cast.hpp>

#include <cmath>
#include <deque>
#include <limits>

namespace Tamrik
{

namespace
{

// The whole text must convert: as an int "12" gives 12, while "12 " and "1.5" give the fallback.
template <typename T>
T LexicalOr(const std::string& text, T fallback)
{
    try
    {
        return boost::lexical_cast<T>(text);
    }
    catch (const boost::bad_lexical_cast&)
    {
        return fallback;
    }
}

} // namespace

// A default value is the Int 0, not a Void.
Variant::Variant() : type_(VariantType::Int) { value_.raw = 0; }
Variant::Variant(int v) : type_(VariantType::Int) { value_.raw = 0; value_.i32 = v; }
Variant::Variant(bool v) : type_(VariantType::Bool) { value_.raw = 0; value_.byte = v ? 1 : 0; }
Variant::Variant(unsigned int v) : type_(VariantType::UInt) { value_.raw = 0; value_.u32 = v; }
Variant::Variant(unsigned char v) : type_(VariantType::UChar) { value_.raw = 0; value_.byte = v; }
Variant::Variant(char v) : type_(VariantType::Char) { value_.raw = 0; value_.byte = static_cast<uint8_t>(v); }
Variant::Variant(float v) : type_(VariantType::Float) { value_.raw = 0; value_.f32 = v; }
Variant::Variant(double v) : type_(VariantType::Double) { value_.raw = 0; value_.f64 = v; }
Variant::Variant(const std::string& v) : type_(VariantType::String), text_(v) { value_.raw = 0; }
Variant::Variant(const char* v) : type_(VariantType::String), text_(v ? v : "") { value_.raw = 0; }
Variant::Variant(const void* p) : type_(VariantType::Pointer) { value_.raw = 0; value_.ptr = p; }
Variant::Variant(const GSlotMapKey& key) : type_(VariantType::SlotMapKey)
{
    // The two words fill the union, so raw needs no clearing; ToSlotMapKey reads them back in this
    // order.
    value_.words[0] = key.id;
    value_.words[1] = key.index;
}

bool Variant::ToBool() const
{
    switch (type_)
    {
    case VariantType::Bool:
    case VariantType::Char:
    case VariantType::UChar:
        return value_.byte != 0;
    case VariantType::Int:
    case VariantType::UInt:
        return value_.u32 != 0;
    case VariantType::Float:
        return value_.f32 != 0.0f; // NaN is not equal to 0, so it counts as true
    case VariantType::Double:
        return value_.f64 != 0.0;
    case VariantType::String:
        // "1" is true; "true" and "2" do not convert to bool and so give false.
        return LexicalOr<bool>(text_, false);
    default:
        return false;
    }
}

int Variant::ToInt() const
{
    switch (type_)
    {
    case VariantType::Bool:
    case VariantType::UChar:
        return value_.byte;
    case VariantType::Int:
    case VariantType::UInt:
        // Int and UInt share these four bytes, so a UInt of 4294967295 comes out as -1.
        return value_.i32;
    case VariantType::Char:
        // The byte is stored unsigned, so the sign is restored here: a Char of -1 is kept as 255
        // and gives -1, while a UChar of 255 stays 255.
        return static_cast<int8_t>(value_.byte);
    case VariantType::Float:
        return TruncateWithin<int32_t>(value_.f32);
    case VariantType::Double:
        return TruncateWithin<int32_t>(value_.f64);
    case VariantType::String:
        return LexicalOr<int>(text_, 0);
    default:
        return 0;
    }
}

unsigned int Variant::ToUInt() const
{
    switch (type_)
    {
    case VariantType::Float:
        // Through a 64-bit signed value, so -1.0 gives all ones.
        return static_cast<uint32_t>(TruncateWithin<int64_t>(value_.f32));
    case VariantType::Double:
        return static_cast<uint32_t>(TruncateWithin<int64_t>(value_.f64));
    case VariantType::String:
        // Boost accepts a minus sign for unsigned types, so "-1" gives 4294967295, not the
        // fallback.
        return LexicalOr<unsigned int>(text_, 0u);
    default:
        // The detour through int loses nothing: a UInt of 4294967295 becomes -1 and turns back
        // into 4294967295.
        return static_cast<unsigned int>(ToInt());
    }
}

float Variant::ToFloat() const
{
    switch (type_)
    {
    case VariantType::Bool:
    case VariantType::UChar:
        return static_cast<float>(value_.byte);
    case VariantType::Int:
        return static_cast<float>(value_.i32);
    case VariantType::UInt:
        // Needs its own case, unlike in ToInt: read as i32, 4294967295 would become -1.0.
        return static_cast<float>(value_.u32);
    case VariantType::Char:
        return static_cast<float>(static_cast<int8_t>(value_.byte));
    case VariantType::Float:
        return value_.f32;
    case VariantType::Double:
        return static_cast<float>(value_.f64);
    case VariantType::String:
        return LexicalOr<float>(text_, 0.0f);
    default:
        return 0.0f;
    }
}

void* Variant::ToPointer() const
{
    // The constructor took the address as const, so writing through the result is valid only if
    // the object itself is not const.
    return type_ == VariantType::Pointer ? const_cast<void*>(value_.ptr) : nullptr;
}

GSlotMapKey Variant::ToSlotMapKey() const
{
    if (type_ != VariantType::SlotMapKey)
        return GSlotMapKey(0, 0);
    return GSlotMapKey(value_.words[0], value_.words[1]);
}

const ArgList& EmptyArgs()
{
    static const ArgList empty;
    return empty;
}

namespace
{
// A deque: a deeper list added leaves the outer ones, still being sent, where they are.
thread_local std::deque<ArgList> tReused;
thread_local size_t tReusedDepth = 0;
} // namespace

ReusedArgs::ReusedArgs(std::initializer_list<Variant> values)
{
    if (tReused.empty())
    {
        // Sends nest a few deep in play (a key's event, the action it starts, what that
        // tells): the lists for them are made with the first send, at the start.
        for (int i = 0; i < 16; ++i)
        {
            tReused.emplace_back().reserve(4);
        }
    }
    // All lists are in use: at depth 16 with 16 lists a seventeenth is added, and it stays for
    // later sends.
    if (tReusedDepth == tReused.size())
    {
        tReused.emplace_back();
    }
    // The outermost send takes list 0 and leaves the depth at 1, so a send made inside it takes
    // list 1.
    args_ = &tReused[tReusedDepth++];
    args_->assign(values);
}

ReusedArgs::~ReusedArgs()
{
    args_->clear(); // keeps the room, lets go of any text
    // Only the count goes down, so lists must be given back last taken first and on the thread
    // that took them. Scoped objects do this by themselves; out of order, the next send would
    // overwrite a list still in use.
    --tReusedDepth;
}

} // namespace Tamrik
