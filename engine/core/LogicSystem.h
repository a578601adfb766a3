/*
 * Keeps a list of brains, fed by object messages, and steps it in Update on a clock of its own.
 * The On methods are the message handlers; the accessors serve direct callers.
 */
#pragma once

#include "engine/core/Clock.h"
#include "engine/core/GSlotMapKey.h"
#include "engine/core/ISystem.h"

#include <vector>

namespace Tamrik
{

class Brain;

// Steps every live object's brain once a frame on its own pausable clock.
class LogicSystem : public ISystem
{
    TAMRIK_DECLARE_BINDINGS(LogicSystem)

public:
    static constexpr TypeId kTypeId = MakeTypeId("LgcS");

    LogicSystem() = default;
    ~LogicSystem() override;

    void Initialize(EngineCore* core) override;
    void Shutdown() override;
    void Update(float dt) override;
    TypeId GetTypeId() const override { return kTypeId; }
    std::string GetName() const override { return "Logic"; }

    void OnGameObjectInitialized(GSlotMapKey key);
    void OnGameObjectUninitializing(GSlotMapKey key);
    void OnPause(bool paused);
    void OnSuspendBrains(bool suspend);
    void OnSuspendGameplay(bool suspend);

    Clock& GetClock() { return clock_; }
    // Leaves out blanked entries and those still pending.
    size_t GetBrainCount() const;

private:
    struct Entry
    {
        GSlotMapKey key;
        // Not owned. Null once the object has left during a walk, until Update drops the entry.
        Brain* brain;
    };

    void SetBrainsActive(bool active);

    std::vector<Entry> brains_;
    // Filled only during a walk and emptied at its end.
    std::vector<Entry> pendingBrains_;
    // Chooses between blanking and erasing, and between the two lists.
    bool updating_ = false;
    bool subscribed_ = false;
    Clock clock_;
};

} // namespace Tamrik
