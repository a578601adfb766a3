/*
 * Links two clickable elements to two answers and carries out the one clicked. Serialize fills in
 * the answers, Initialize then looks up their names through the owner and subscribes to the
 * elements found, and a click is matched by the sender's name before Execute turns the answer into
 * a UI request. The element pointers serve only to subscribe and unsubscribe, and Uninitialize
 * checks them against the owner's tree, so it has to run while the owner is alive.
 */
#include "engine/ui/handlers/UiYesNoHandler.h"

#include "engine/core/SerializerBase.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiSystem.h"

namespace Tamrik
{

TAMRIK_DEFINE_BINDING_TABLE(UiYesNoHandler)

void UiYesNoHandler::RegisterBindings(ClassBindings& table)
{
    table.Bind<UiYesNoHandler>(UiEventName::MouseClick, &UiYesNoHandler::OnUiMouseClick);
}

void UiYesNoHandler::Initialize(UiElement* owner)
{
    owner_ = owner;
    if (owner == nullptr)
    {
        return;
    }
    yesElement_ = owner->FindByName(yes_.name);
    if (yesElement_ != nullptr)
    {
        yesElement_->GetEvents().Subscribe(UiEventName::MouseClick, this);
    }
    noElement_ = owner->FindByName(no_.name);
    if (noElement_ != nullptr)
    {
        noElement_->GetEvents().Subscribe(UiEventName::MouseClick, this);
    }
}

void UiYesNoHandler::Serialize(SerializerBase* serializer)
{
    if (serializer == nullptr || !serializer->IsReading())
    {
        return;
    }
    if (!serializer->Enter("yes"))
    {
        return;
    }
    ReadAnswer(serializer, yes_);
    serializer->Leave();
    if (serializer->Enter("no"))
    {
        ReadAnswer(serializer, no_);
        serializer->Leave();
    }
}

void UiYesNoHandler::Uninitialize()
{
    // Only elements still in the tree are known to be alive.
    for (UiElement* element : {yesElement_, noElement_})
    {
        if (element != nullptr && owner_ != nullptr &&
            (element == owner_ || owner_->ContainsDescendant(element)))
        {
            element->GetEvents().Unsubscribe(UiEventName::MouseClick, this);
        }
    }
    // Cleared so that a second call finds nothing to unsubscribe.
    yesElement_ = nullptr;
    noElement_ = nullptr;
    owner_ = nullptr;
}

void UiYesNoHandler::CopyFrom(const UiYesNoHandler& source)
{
    // The element pointers belong to the source's tree; the copy's Initialize finds its own.
    yes_ = source.yes_;
    no_ = source.no_;
}

void UiYesNoHandler::OnUiMouseClick(UiElement* sender, UiEventArgs*)
{
    if (sender == nullptr)
    {
        return;
    }
    // Yes is tested first, so if both answers share a name, a click means yes.
    if (sender->GetName() == yes_.name)
    {
        Execute(yes_);
    }
    else if (sender->GetName() == no_.name)
    {
        Execute(no_);
    }
}

void UiYesNoHandler::ReadAnswer(SerializerBase* serializer, Answer& answer)
{
    SerializeField(serializer, "name", answer.name);
    // Without an "action" element the answer keeps the action it had, which is goto by default.
    if (serializer->Enter("action"))
    {
        std::string word;
        serializer->SerializeString(word);
        answer.action = EqualsIgnoringCase(word, "goto") ? NavigateAction::Goto : NavigateAction::Pop;
        serializer->Leave();
    }
    SerializeField(serializer, "scene", answer.scene);
}

void UiYesNoHandler::Execute(const Answer& answer) const
{
    UiSystem* ui = UiSystem::GetInstance();
    if (ui == nullptr)
    {
        return;
    }
    if (answer.action == NavigateAction::Pop)
    {
        // Naming the owner ties the close to this question; the plain pop serves while no owner is
        // set, as before Initialize or after Uninitialize.
        if (owner_ != nullptr)
        {
            ui->RequestClose(owner_);
        }
        else
        {
            ui->RequestPop();
        }
    }
    else
    {
        ui->RequestGoto(answer.scene);
    }
}

} // namespace Tamrik
