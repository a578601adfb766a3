/*
 * Moves a focus between named elements by keys and makes it known only through UI events.
 * HandleEvent takes a key, looks up a connection by the focused element's name, sends the loss of
 * focus, resolves the target name through the owner and sends the gain. While a focus is held, a
 * focus announcement can replace it too. The focus is a raw pointer into the owner's tree, so
 * GetFocus checks it before it is relied on, and a send may run handlers that destroy the
 * navigation.
 */
#include "engine/ui/MenuKeys.h"
#include "engine/ui/handlers/UiNavigation.h"

#include "engine/core/SerializerBase.h"
#include "engine/platform/Sleep.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiEventArgs.h"
#include "engine/ui/UiSystem.h"

namespace Tamrik
{

namespace
{

UiNavigation::SleepFunction gSleep = nullptr;

int DirectionOfWord(const std::string& word)
{
    if (word == "up")
    {
        return UiNavConnection::Up;
    }
    if (word == "down")
    {
        return UiNavConnection::Down;
    }
    if (word == "left")
    {
        return UiNavConnection::Left;
    }
    // Any other word, the empty one included, means right; the comparison is case-sensitive, so
    // "Up" gives right as well.
    return UiNavConnection::Right;
}

} // namespace

int UiNavigation::DirectionOfKey(KeyCode key)
{
    if (MenuKeys::IsUp(key))
    {
        return UiNavConnection::Up;
    }
    if (MenuKeys::IsDown(key))
    {
        return UiNavConnection::Down;
    }
    if (MenuKeys::IsLeft(key))
    {
        return UiNavConnection::Left;
    }
    if (MenuKeys::IsRight(key))
    {
        return UiNavConnection::Right;
    }
    return -1;
}

bool UiNavigation::IsActivateKey(KeyCode key)
{
    return MenuKeys::IsConfirm(key);
}

void UiNavigation::SetSleepFunction(SleepFunction sleep)
{
    gSleep = sleep;
}

UiNavigation::UiNavigation(UiElement* owner) : owner_(owner), alive_(std::make_shared<bool>(true)) {}

// Owner and focus belong to the source's tree and stay unset. The flag is new, since a shared one
// would mark this copy dead when the source is destroyed.
UiNavigation::UiNavigation(const UiNavigation& source)
    : IUiUpdatable(), owner_(nullptr), defaultFocus_(source.defaultFocus_), connections_(source.connections_),
      focus_(nullptr), registerPending_(true), alive_(std::make_shared<bool>(true))
{
}

UiNavigation::~UiNavigation()
{
    *alive_ = false;
    if (UiSystem* ui = UiSystem::GetInstance())
    {
        ui->RemoveUpdatable(this);
    }
}

void UiNavigation::Serialize(SerializerBase* serializer)
{
    if (serializer == nullptr || !serializer->IsReading())
    {
        return;
    }
    SerializeField(serializer, "default-focus", defaultFocus_);
    if (!serializer->Enter("connections"))
    {
        return;
    }
    if (serializer->Enter("connection"))
    {
        // One record serves every entry, so a missing "from" or "to" repeats the last one.
        UiNavConnection record;
        do
        {
            SerializeField(serializer, "from", record.from);
            SerializeField(serializer, "to", record.to);
            std::string word;
            SerializeField(serializer, "direction", word);
            record.direction = DirectionOfWord(word);
            connections_.push_back(record);
        } while (serializer->Next());
        serializer->Leave();
    }
    serializer->Leave();
}

UiElement* UiNavigation::GetFocus()
{
    // The focused element may have been taken out of the tree (and deleted) since.
    if (focus_ != nullptr && focus_ != owner_ && (owner_ == nullptr || !owner_->ContainsDescendant(focus_)))
    {
        focus_ = nullptr;
    }
    return focus_;
}

void UiNavigation::OnActivate(bool active)
{
    if (!active)
    {
        if (UiElement* focus = GetFocus())
        {
            SendFocus(false, focus);
        }
        return;
    }
    // Only a copy starts out pending. The flag is cleared once there is a UI system to join, so a
    // failed try is repeated at the next activation and a successful one is not.
    if (registerPending_)
    {
        if (UiSystem* ui = UiSystem::GetInstance())
        {
            registerPending_ = false;
            ui->AddUpdatable(this);
        }
    }
    if (GetFocus() == nullptr)
    {
        focus_ = owner_ != nullptr ? owner_->FindByName(defaultFocus_) : nullptr;
        if (focus_ == nullptr)
        {
            return;
        }
    }
    SendFocus(true, focus_);
}

bool UiNavigation::HandleEvent(int code, UiEventArgs* args)
{
    UiElement* focus = GetFocus();
    // Without a focus every event is ignored, focus announcements included, so only OnActivate or
    // SetFocus can supply the first one.
    if (focus == nullptr || args == nullptr)
    {
        return false;
    }
    if (code == UiEventCode::KeyDown)
    {
        const int direction = DirectionOfKey(args->key);
        // Up is 0, so only a negative result means no direction.
        if (direction >= 0)
        {
            const UiNavConnection* connection = FindConnection(focus->GetName(), direction);
            if (connection == nullptr)
            {
                return false;
            }
            // The connection lives in connections_, which dies with the navigation if a handler
            // deletes it during the send, so the name and the flag are held locally.
            const std::string to = connection->to;
            std::shared_ptr<bool> alive = alive_;
            SendFocus(false, focus);
            if (!*alive)
            {
                return false;
            }
            // The loss has already been sent, so a target name that finds nothing leaves the
            // navigation without a focus.
            focus_ = owner_ != nullptr ? owner_->FindByName(to) : nullptr;
            if (focus_ != nullptr)
            {
                SendFocus(true, focus_);
            }
        }
        else if (IsActivateKey(args->key))
        {
            Send(UiEventCode::Activate, nullptr);
        }
    }
    else if (code == UiEventCode::Focus && args->on)
    {
        // A target outside the owner's tree clears the focus, so this navigation stops answering
        // keys once an element elsewhere has it.
        focus_ = owner_ != nullptr && owner_->ContainsDescendant(args->target) ? args->target : nullptr;
    }
    return false;
}

const UiNavConnection* UiNavigation::FindConnection(const std::string& from, int direction) const
{
    for (const UiNavConnection& connection : connections_)
    {
        if (connection.from == from && connection.direction == direction)
        {
            return &connection;
        }
    }
    return nullptr;
}

// The pause blocks the caller, so two registered navigations updated in turn cost 20 ms.
void UiNavigation::Update(float)
{
    if (gSleep != nullptr)
    {
        gSleep(kUpdatePauseMs);
    }
    else
    {
        Platform::Sleep(kUpdatePauseMs);
    }
}

void UiNavigation::Send(int code, UiEventArgs* args)
{
    if (UiSystem* ui = UiSystem::GetInstance())
    {
        ui->DispatchEvent(code, args);
    }
}

void UiNavigation::SendFocus(bool on, UiElement* target)
{
    // The arguments live on this stack frame, so the pointer handed to the handlers is good only
    // during the send.
    UiEventArgs args = UiEventArgs::Focus(on, target);
    Send(UiEventCode::Focus, &args);
}

} // namespace Tamrik
