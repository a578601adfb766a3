#pragma once

#include "engine/core/GSlotMapKey.h"
#include "engine/core/IComponent.h"

#include <vector>

namespace Tamrik
{

// Steps its own object, through its brain, from one object of a list to the next. Its
// handlers take the bool a KeyController passes (true on a press). The two lists belong
// to a demo system that hands them over with SetLists; without one every command does
// nothing.
class DemoController : public IComponent
{
    TAMRIK_DECLARE_BINDINGS(DemoController)

public:
    static constexpr TypeId kTypeId = MakeTypeId("DmoC");

    typedef std::vector<GSlotMapKey> ObjectList;

    DemoController() = default;
    DemoController(const DemoController& other);
    ~DemoController() override;

    // IComponent
    // Takes the engine's paused flag and listens for "OnPause".
    void Initialize(EngineCore* core) override;
    // Clears the brain and focuses the selected object in the brain's first step.
    void PostInitialize() override;
    void Uninitialize() override;
    TypeId GetId() const override { return kTypeId; }
    void Serialize(SerializerBase*) override {}
    IComponent* Clone() const override;

    void OnPause(bool paused);
    void ActionUp(bool pressed);
    void ActionDown(bool pressed);
    void ActionLeft(bool pressed);
    void ActionRight(bool pressed);
    void ActionSpace(bool pressed);
    void ActionZ(bool) {}
    void ActionX(bool) {}

    // Eases the own object toward the selected object, when there is one.
    void Focus();

    // The lists of the demo system; not owned, null for none.
    void SetLists(const ObjectList* list0, const ObjectList* list1)
    {
        lists_[0] = list0;
        lists_[1] = list1;
    }

    bool GetSelector() const { return selector_; }
    int GetIndex(int list) const { return list == 0 ? index0_ : index1_; }
    bool IsPaused() const { return paused_; }

private:
    DemoController& operator=(const DemoController&) = delete;

    const ObjectList* CurrentList() const { return lists_[selector_ ? 1 : 0]; }
    int& CurrentIndex() { return selector_ ? index1_ : index0_; }
    // The object the current index names, or none.
    GSlotMapKey Selected() const;
    void ClearBrain();
    void Unsubscribe();

    bool selector_ = false; // false: list 0
    int index0_ = 0;
    int index1_ = 0;
    EngineCore* core_ = nullptr;
    bool paused_ = false;
    bool subscribed_ = false;
    const ObjectList* lists_[2] = {nullptr, nullptr};
};

} // namespace Tamrik
