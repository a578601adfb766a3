#pragma once

#include "engine/core/IComponent.h"

#include <map>
#include <string>

namespace Tamrik
{

// Per-tile key and value texts of a placed object, read by other components in their
// Initialize. Never part of an object file.
class PropertiesComponent : public IComponent
{
    TAMRIK_DECLARE_BINDINGS(PropertiesComponent)

public:
    static constexpr TypeId kTypeId = MakeTypeId("prpC");
    typedef std::map<std::string, std::string> PropertyMap;

    PropertiesComponent() = default;
    ~PropertiesComponent() override;

    void Initialize(EngineCore* core) override { core_ = core; }
    void Uninitialize() override {}
    TypeId GetId() const override { return kTypeId; }
    void Serialize(SerializerBase*) override {}
    IComponent* Clone() const override;

    // Enters a property; a key already present keeps its first value.
    void AddProperty(const std::string& key, const std::string& value);
    bool HasProperty(const std::string& key) const;
    const PropertyMap& GetProperties() const { return properties_; }

    // Missing keys: "", -1, NaN and false.
    const std::string& GetString(const std::string& key) const;
    int GetInt(const std::string& key) const;
    float GetFloat(const std::string& key) const;
    bool GetBool(const std::string& key) const;

    // Leave out unchanged when the key is missing (TryGetString also when the value is empty).
    bool TryGetInt(const std::string& key, int& out) const;
    bool TryGetFloat(const std::string& key, float& out) const;
    bool TryGetBool(const std::string& key, bool& out) const;
    bool TryGetString(const std::string& key, std::string& out) const;

    EngineCore* GetCore() const { return core_; }

private:
    EngineCore* core_ = nullptr;
    PropertyMap properties_;
};

} // namespace Tamrik
