/*
 * Collapses the reports of the listed switches into one value and invokes a named event on the
 * owner when that value changes. Reports arrive from the main event table through SwitchTriggered,
 * which may send, and OnSwitchSet, which does not; both end in Update. There the value comes from
 * the stored states or, when an expression is set, from asking the switches for their current
 * state. Notify records the value in lastSent_, and later results are compared with it. states_
 * runs parallel to ids_, so whatever changes the ids must resize it too.
 */
#include "game/actors/objects/SwitchSinkComponent.h"

#include "engine/core/EngineCore.h"
#include "engine/core/EventTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Numbers.h"
#include "engine/core/PropertiesComponent.h"
#include "engine/core/SerializerBase.h"
#include "engine/core/StringUtils.h"
#include "game/actors/objects/SwitchExpressionParser.h"
#include "game/flow/GameEvents.h"

#include <climits>
#include <cstdlib>
#include <cstring>

using namespace Tamrik;

namespace Morv
{

namespace
{
const char* const kIdKey = "switch-sink-id";
const char* const kEventKey = "switch-sink-event";
const char* const kRequireAllKey = "switch-sink-require-all";
const char* const kDisableOnActivateKey = "switch-sink-disable-on-activate";
const char* const kExpressionKey = "switch-sink-expression";
// TorchComponent binds this same event, so a sink without a name of its own can drive a torch on
// its object.
const char* const kDefaultEvent = Events::kOnSwitchFlipped;
} // namespace

TAMRIK_DEFINE_BINDINGS(SwitchSinkComponent)

void SwitchSinkComponent::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<SwitchSinkComponent>(table);
    table.Bind<SwitchSinkComponent>(Events::kSwitchTriggered, &SwitchSinkComponent::SwitchTriggered);
    table.Bind<SwitchSinkComponent>(Events::kOnSwitchSet, &SwitchSinkComponent::OnSwitchSet);
    // Bound here but, unlike the two handlers above, not subscribed on the main event table in
    // Initialize.
    table.Bind<SwitchSinkComponent>(Events::kOnLevelLoaded, &SwitchSinkComponent::OnLevelLoaded);
}

SwitchSinkComponent::~SwitchSinkComponent() = default;

void SwitchSinkComponent::Initialize(EngineCore* core)
{
    core_ = core;
    // Subscribing comes before the properties are looked up, because the early return below must
    // still leave a sink without properties listening.
    if (core_)
    {
        core_->GetEvents().Subscribe(Events::kSwitchTriggered, this);
        core_->GetEvents().Subscribe(Events::kOnSwitchSet, this);
    }
    const PropertiesComponent* properties =
        owner_ ? owner_->GetComponent<PropertiesComponent>(PropertiesComponent::kTypeId) : nullptr;
    if (!properties)
    {
        FallBackToDefaultEvent();
        return;
    }
    std::string idText;
    if (properties->TryGetString(kIdKey, idText))
    {
        SetIds(idText);
    }
    properties->TryGetBool(kRequireAllKey, requireAll);
    properties->TryGetString(kEventKey, eventName);
    FallBackToDefaultEvent();
    // A missing key puts back false, so a value set before Initialize does not survive it. The
    // expression below is treated the same way.
    if (!properties->TryGetBool(kDisableOnActivateKey, disableOnActivate))
    {
        disableOnActivate = false;
    }
    if (!properties->TryGetString(kExpressionKey, expression))
    {
        expression.clear();
    }
}

void SwitchSinkComponent::FallBackToDefaultEvent()
{
    // Also for a sink placed without properties: a switch's own display listens for the
    // default name, and a sink without a name would never tell anyone.
    if (eventName.empty())
    {
        eventName = kDefaultEvent;
    }
}

void SwitchSinkComponent::Uninitialize()
{
    if (core_)
    {
        core_->GetEvents().Unsubscribe(Events::kSwitchTriggered, this);
        core_->GetEvents().Unsubscribe(Events::kOnSwitchSet, this);
    }
}

void SwitchSinkComponent::Serialize(SerializerBase* serializer)
{
    if (serializer->IsWriting())
    {
        if (serializer->Enter(kIdKey))
        {
            for (int id : ids_)
            {
                serializer->Enter("value");
                serializer->SerializeInt(id);
                serializer->Leave();
            }
            serializer->Leave();
        }
    }
    else if (serializer->Enter(kIdKey))
    {
        // Reading walks the children whatever their names are. The inner Leave undoes
        // EnterFirstChild and the outer one undoes Enter; an unpaired call would leave the fields
        // below reading from the wrong level.
        if (serializer->EnterFirstChild())
        {
            do
            {
                int id = 0;
                serializer->SerializeInt(id);
                ids_.push_back(id);
            } while (serializer->Next());
            serializer->Leave();
        }
        serializer->Leave();
    }
    SerializeField(serializer, kEventKey, eventName);
    SerializeField(serializer, kRequireAllKey, requireAll);
    SerializeField(serializer, kDisableOnActivateKey, disableOnActivate);
    SerializeField(serializer, kExpressionKey, expression);
    // Update uses one index for both lists, so states_ must be exactly as long as ids_.
    states_.assign(ids_.size(), false);
}

IComponent* SwitchSinkComponent::Clone() const
{
    return new SwitchSinkComponent(*this);
}

void SwitchSinkComponent::SetSingleSource(int id)
{
    SetIds(std::vector<int>(1, id));
}

void SwitchSinkComponent::SetIds(const std::string& text)
{
    std::vector<std::string> pieces;
    Tokenize(text, ";, ", pieces);
    std::vector<int> ids;
    for (const std::string& piece : pieces)
    {
        ids.push_back(ParseIntClamped(piece));
    }
    SetIds(ids);
}

void SwitchSinkComponent::SetIds(const std::vector<int>& ids)
{
    ids_ = ids;
    states_.assign(ids_.size(), false);
}

void SwitchSinkComponent::SwitchTriggered(GSlotMapKey source, int id, bool state)
{
    Update(source, id, state, true);
}

void SwitchSinkComponent::OnSwitchSet(GSlotMapKey source, int id, bool state)
{
    Update(source, id, state, false);
}

void SwitchSinkComponent::OnLevelLoaded()
{
    // Forgets what was sent but keeps the stored states. The next true result is therefore sent
    // even if true was the last value before the load, while a false result stays silent.
    lastSent_ = false;
}

void SwitchSinkComponent::Update(GSlotMapKey source, int id, bool state, bool notify)
{
    size_t place = 0;
    while (place < ids_.size() && ids_[place] != id)
    {
        ++place;
    }
    // The event table carries the reports of other switches too; an id that is not listed ends
    // here and changes nothing.
    if (place == ids_.size())
    {
        return;
    }
    bool value = state;
    if (!expression.empty())
    {
        // The reported state is not used here: the expression is worked out from what the switches
        // answer now, and states_ stays untouched.
        value = EvaluateExpression();
    }
    else
    {
        // Stored before the notify test, so a silent OnSwitchSet still counts when another switch
        // is triggered later.
        states_[place] = state;
    }
    if (!notify || eventName.empty())
    {
        return;
    }
    // With ids 3 and 4, turning 3 on sends nothing because 4 is off; turning 4 on then sends true.
    // Turning 3 off sends false once, since lastSent_ is false from then on. With a single id, or
    // without requireAll, this block is skipped and the reporting switch's own state is the value.
    if (expression.empty() && ids_.size() > 1 && requireAll)
    {
        bool anyOff = false;
        for (bool stored : states_)
        {
            anyOff = anyOff || !stored;
        }
        if (anyOff)
        {
            if (lastSent_)
            {
                Notify(source, false);
            }
            return;
        }
    }
    // Repeats stop here, for example a switch that cannot reset and reports on at every touch.
    if (value == lastSent_)
    {
        return;
    }
    Notify(source, value);
    if (disableOnActivate && core_)
    {
        // A copy: the handlers of the event may give this sink other ids.
        const std::vector<int> ids = ids_;
        for (int listed : ids)
        {
            core_->GetEvents().SendWithArgs(Events::kSetSwitchEnabled, ReusedArgs{Variant(listed), Variant(false)});
        }
    }
}

bool SwitchSinkComponent::EvaluateExpression() const
{
    SwitchExpressionParser& parser = parser_;
    for (int id : ids_)
    {
        bool answer = false;
        if (core_)
        {
            // The switch with this id writes through the pointer during the send, so the answer
            // can be read on the next line. If no switch answers, it stays off.
            core_->GetEvents().SendWithArgs(Events::kGetSwitchSwitched,
                                            ReusedArgs{Variant(id), Variant(static_cast<const void*>(&answer))});
        }
        // The states have to be in the parser before Evaluate runs; an id used in the expression
        // but missing from ids_ is not asked for here.
        parser.SetState(id, answer);
    }
    return parser.Evaluate(expression);
}

void SwitchSinkComponent::Notify(GSlotMapKey source, bool value)
{
    // Set before the event goes out, so a handler that leads back into Update is compared with the
    // new value and does not send it again.
    lastSent_ = value;
    if (owner_)
    {
        // A copy: a handler may change the event name of this sink. Names are short, so
        // the copy lives on the stack.
        char shortName[64];
        std::string longName;
        const char* name = shortName;
        // The test leaves room for the terminator: a name of 63 characters takes 64 bytes and
        // fits, one of 64 goes to the string.
        if (eventName.size() < sizeof shortName)
        {
            std::memcpy(shortName, eventName.c_str(), eventName.size() + 1);
        }
        else
        {
            longName = eventName;
            name = longName.c_str();
        }
        owner_->Invoke(name, ReusedArgs{Variant(source), Variant(value)});
    }
}

} // namespace Morv
