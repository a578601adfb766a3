/*
 * Maps key codes to action names and, on a key event, invokes the mapped name on the owning
 * object. The map is filled through MapKey or from serialized data, and events arrive only while
 * the subscription made in Initialize lasts.
 */
#include "engine/world/demo/KeyController.h"

#include "engine/core/CoreEvents.h"
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/SerializerBase.h"

namespace Tamrik
{

TAMRIK_DEFINE_BINDINGS(KeyController)

void KeyController::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<KeyController>(table);
    table.Bind<KeyController>(Events::kOnKeyEvent, &KeyController::OnKeyEvent);
}

// The engine reference and the subscription belong to the original alone.
KeyController::KeyController(const KeyController& other) : IComponent(other), keyMap_(other.keyMap_) {}

KeyController::~KeyController()
{
    Unsubscribe();
}

void KeyController::Initialize(EngineCore* core)
{
    core_ = core;
    // Keeps a repeated Initialize from subscribing twice.
    if (core_ && !subscribed_)
    {
        core_->GetEvents().Subscribe(Events::kOnKeyEvent, this);
        subscribed_ = true;
    }
}

void KeyController::Uninitialize()
{
    Unsubscribe();
}

void KeyController::Unsubscribe()
{
    if (subscribed_ && core_)
    {
        core_->GetEvents().Unsubscribe(Events::kOnKeyEvent, this);
    }
    subscribed_ = false;
}

void KeyController::Serialize(SerializerBase* serializer)
{
    if (serializer->IsWriting())
    {
        if (!serializer->Enter("controls"))
        {
            return;
        }
        for (KeyMap::value_type& entry : keyMap_)
        {
            serializer->Enter("map");
            // The map's key is const, so a local int is handed to the serializer instead.
            int key = static_cast<int>(entry.first);
            serializer->Enter("key");
            serializer->SerializeInt(key);
            serializer->Leave();
            serializer->Enter("action");
            serializer->SerializeString(entry.second);
            serializer->Leave();
            serializer->Leave();
        }
        serializer->Leave();
        return;
    }

    // Without this element the map keeps the entries it already has.
    if (!serializer->Enter("controls"))
    {
        return;
    }
    // The element holds the whole map.
    keyMap_.clear();
    if (serializer->EnterFirstChild())
    {
        do
        {
            // In a do-while, continue jumps to the condition, so Next still moves on from a
            // skipped child. Nothing has been entered at this point, so no Leave is owed.
            if (serializer->GetName() != "map" || !serializer->Enter("key"))
            {
                continue;
            }
            int key = 0;
            serializer->SerializeInt(key);
            serializer->Leave();
            std::string action;
            SerializeField(serializer, "action", action);
            keyMap_[static_cast<KeyCode>(key)] = action; // a later entry replaces an earlier one
        } while (serializer->Next());
        serializer->Leave();
    }
    serializer->Leave();
}

IComponent* KeyController::Clone() const
{
    return new KeyController(*this);
}

void KeyController::OnKeyEvent(unsigned key, int state)
{
    KeyMap::const_iterator it = keyMap_.find(key);
    if (it == keyMap_.end() || !owner_)
    {
        return;
    }
    // Copied: the call may change the map.
    const std::string action = it->second;
    // State 1 becomes true and any other value false, so a state of 0 or 2 would both count as not
    // pressed.
    owner_->Invoke(action.c_str(), ReusedArgs{Variant(state == 1)});
}

} // namespace Tamrik
