#pragma once

#include "engine/core/IComponent.h"
#include "engine/core/KeyCode.h"

#include <map>
#include <string>

namespace Tamrik
{

// Turns key events into calls by name on its object: a mapped key calls its action name
// with true on a press and false on a release.
class KeyController : public IComponent
{
    TAMRIK_DECLARE_BINDINGS(KeyController)

public:
    static constexpr TypeId kTypeId = MakeTypeId("KCtl");

    typedef std::map<KeyCode, std::string> KeyMap;

    KeyController() = default;
    KeyController(const KeyController& other);
    ~KeyController() override;

    // IComponent
    void Initialize(EngineCore* core) override;
    void Uninitialize() override;
    TypeId GetId() const override { return kTypeId; }
    // "controls" with one "map" (holding "key" and "action") per entry, in key order.
    void Serialize(SerializerBase* serializer) override;
    IComponent* Clone() const override;

    void OnKeyEvent(unsigned key, int state);

    const KeyMap& GetKeyMap() const { return keyMap_; }
    void MapKey(KeyCode key, const std::string& action) { keyMap_[key] = action; }

private:
    KeyController& operator=(const KeyController&) = delete;

    void Unsubscribe();

    EngineCore* core_ = nullptr;
    KeyMap keyMap_;
    bool subscribed_ = false;
};

} // namespace Tamrik
