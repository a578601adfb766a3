/*
 * Stores properties as text and converts them each time they are read. The plain getters answer a
 * missing key with a fixed value, while the TryGet forms report whether there was something to
 * read. AddProperty does not replace an entry, so the order of calls decides which value of a
 * duplicate key counts.
 */
#include "engine/core/PropertiesComponent.h"
#include "engine/core/Numbers.h"

#include <climits>
#include <cstdlib>
#include <limits>

namespace Tamrik
{

namespace
{

const std::string& SharedEmpty()
{
    // Static, because GetString returns a reference that must outlive the call.
    static const std::string empty;
    return empty;
}

} // namespace

TAMRIK_DEFINE_BINDINGS(PropertiesComponent)

void PropertiesComponent::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<PropertiesComponent>(table);
}

PropertiesComponent::~PropertiesComponent() = default;

IComponent* PropertiesComponent::Clone() const
{
    // The caller receives a raw pointer to a new object with its own copy of the texts.
    PropertiesComponent* clone = new PropertiesComponent();
    clone->core_ = core_;
    clone->properties_ = properties_;
    clone->serialized_ = serialized_;
    return clone;
}

void PropertiesComponent::AddProperty(const std::string& key, const std::string& value)
{
    properties_.emplace(key, value);
}

bool PropertiesComponent::HasProperty(const std::string& key) const
{
    return properties_.find(key) != properties_.end();
}

const std::string& PropertiesComponent::GetString(const std::string& key) const
{
    auto it = properties_.find(key);
    return it != properties_.end() ? it->second : SharedEmpty();
}

int PropertiesComponent::GetInt(const std::string& key) const
{
    auto it = properties_.find(key);
    // A stored "-1" looks the same as a missing key; TryGetInt tells them apart. Text without a
    // leading number reads as 0.
    return it != properties_.end() ? ParseIntClamped(it->second) : -1;
}

float PropertiesComponent::GetFloat(const std::string& key) const
{
    auto it = properties_.find(key);
    if (it == properties_.end())
    {
        // NaN never compares equal, even to itself, so test it with isnan.
        return std::numeric_limits<float>::quiet_NaN();
    }
    return static_cast<float>(std::atof(it->second.c_str()));
}

bool PropertiesComponent::GetBool(const std::string& key) const
{
    auto it = properties_.find(key);
    if (it == properties_.end() || it->second.empty())
    {
        return false;
    }
    // Only the first character counts: "True" and "t" are true, "1" and "yes" are false.
    return it->second[0] == 'T' || it->second[0] == 't';
}

bool PropertiesComponent::TryGetInt(const std::string& key, int& out) const
{
    if (!HasProperty(key))
    {
        return false;
    }
    out = GetInt(key);
    return true;
}

bool PropertiesComponent::TryGetFloat(const std::string& key, float& out) const
{
    if (!HasProperty(key))
    {
        return false;
    }
    out = GetFloat(key);
    return true;
}

bool PropertiesComponent::TryGetBool(const std::string& key, bool& out) const
{
    if (!HasProperty(key))
    {
        return false;
    }
    out = GetBool(key);
    return true;
}

bool PropertiesComponent::TryGetString(const std::string& key, std::string& out) const
{
    auto it = properties_.find(key);
    // TryGetInt, by contrast, accepts an empty value and yields 0.
    if (it == properties_.end() || it->second.empty())
    {
        return false;
    }
    out = it->second;
    return true;
}

} // namespace Tamrik
