#include "engine/core/ClassBindings.h"

#include <cstring>
#include <string_view>

namespace Tamrik
{

namespace
{

// A name's length and a hash of its length and first, middle and last letters: cheap
// enough for every call, and names that share only a length and last letter
// ("SetPosition", "OnCollision") still differ.
struct NameKey
{
    size_t length = 0;
    uint64_t hash = 0;
};

NameKey HashName(const char* name)
{
    NameKey key;
    key.length = std::strlen(name);
    if (key.length > 0)
    {
        const uint64_t first = static_cast<unsigned char>(name[0]);
        const uint64_t middle = static_cast<unsigned char>(name[key.length / 2]);
        const uint64_t last = static_cast<unsigned char>(name[key.length - 1]);
        key.hash = (key.length | first << 8 | middle << 16 | last << 24) * 0x9E3779B97F4A7C15ull;
    }
    return key;
}

// Two bits of the table's 256 from the name's hash: a name without both is in no entry,
// which most calls that fan out to every component are.
bool FilterHolds(const uint64_t (&bits)[4], uint64_t hash)
{
    const unsigned first = static_cast<unsigned>(hash >> 56);
    const unsigned second = static_cast<unsigned>(hash >> 48) & 255u;
    return ((bits[first >> 6] >> (first & 63u)) & 1u) != 0 && ((bits[second >> 6] >> (second & 63u)) & 1u) != 0;
}

void FilterAdd(uint64_t (&bits)[4], uint64_t hash)
{
    const unsigned first = static_cast<unsigned>(hash >> 56);
    const unsigned second = static_cast<unsigned>(hash >> 48) & 255u;
    bits[first >> 6] |= uint64_t(1) << (first & 63u);
    bits[second >> 6] |= uint64_t(1) << (second & 63u);
}

} // namespace

MethodBinding* ClassBindings::Find(std::string_view name) const
{
    auto it = bindings_.find(name);
    return it == bindings_.end() ? nullptr : it->second.get();
}

void ClassBindings::Add(MethodBinding* binding)
{
    std::unique_ptr<MethodBinding> owned(binding);
    SignatureRegistry::Instance().Register(owned->GetName(), owned->GetArgTypes());
    const std::string name = owned->GetName();
    FilterAdd(nameBits_, HashName(name.c_str()).hash);
    bindings_[name] = std::move(owned);
}

bool ClassBindings::Call(void* self, const char* name, const ArgList& args, Variant* result) const
{
    if (!name)
        return false;
    const NameKey key = HashName(name);
    if (!FilterHolds(nameBits_, key.hash))
        return false;
    auto it = bindings_.find(std::string_view(name, key.length));
    if (it == bindings_.end())
        return false;
    const Variant selfValue(static_cast<const void*>(self));
    if (result)
        it->second->Invoke(selfValue, args, *result);
    else
        it->second->Invoke(selfValue, args);
    return true;
}

} // namespace Tamrik
