/*
 * Runs a win scene from start to exit: the labels are filled once, the two buttons are listened
 * to, and the first click on either becomes a scene request. The element pointers taken in
 * Initialize are what OnUiMouseClick compares the sender with and what Uninitialize unsubscribes
 * from, so a click counts only between those two calls.
 */
#include "game/flow/scenes/ShWin.h"

#include "engine/core/AssetNames.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameSystem.h"
#include "game/flow/scenes/SceneSupport.h"

#include <string>

namespace Morv
{

using Tamrik::UiElement;

const char* const ShWin::kLevelStartScene = Tamrik::RequireFile("level-start.scn");

TAMRIK_DEFINE_BINDING_TABLE(ShWin)

void ShWin::RegisterBindings(Tamrik::ClassBindings& table)
{
    table.Bind<ShWin>(Tamrik::UiEventName::MouseClick, &ShWin::OnUiMouseClick);
}

void ShWin::Initialize(UiElement* owner)
{
    owner_ = owner;
    FillStats(owner);
    next_ = FindElement(owner, "tbt_next");
    if (next_ != nullptr)
    {
        next_->GetEvents().Subscribe(Tamrik::UiEventName::MouseClick, this);
    }
    retry_ = FindElement(owner, "tbt_retry");
    if (retry_ != nullptr)
    {
        retry_->GetEvents().Subscribe(Tamrik::UiEventName::MouseClick, this);
    }
}

void ShWin::Uninitialize()
{
    for (UiElement* button : {next_, retry_})
    {
        // A button is followed only while the owner's tree still holds it; one that has left the
        // tree is skipped.
        if (button != nullptr && owner_ != nullptr &&
            (button == owner_ || owner_->ContainsDescendant(button)))
        {
            button->GetEvents().Unsubscribe(Tamrik::UiEventName::MouseClick, this);
        }
    }
    next_ = retry_ = owner_ = nullptr;
}

void ShWin::FillStats(UiElement* owner)
{
    GameSystem* game = GameSystem::GetInstance();
    if (game == nullptr)
    {
        return;
    }
    const LevelState& state = game->GetLevelState();
    SetElementText(owner, "lbl_capture", std::to_string(state.timesCaught));
    SetElementText(owner, "lbl_seen", std::to_string(state.timesSeen));
    SetElementText(owner, "lbl_alarm", std::to_string(state.alarmCount));
    SetElementVisible(owner, "lbl_perfect", state.perfect);
}

void ShWin::OnUiMouseClick(UiElement* sender, Tamrik::UiEventArgs*)
{
    // Past this test the sender is not null, so a button that was not found, and is kept as null,
    // cannot match it.
    if (sender == nullptr)
    {
        return;
    }
    const bool next = sender == next_;
    if (!next && sender != retry_)
    {
        return;
    }
    Tamrik::UiSystem* ui = Tamrik::UiSystem::GetInstance();
    // The first choice of a frame holds: two activate keys must not skip a level.
    if (ui != nullptr && ui->GetGotoRequest() == kLevelStartScene)
    {
        return;
    }
    // Retry skips this step and asks for the same scene. Without a game system, next still leads
    // there too.
    if (next)
    {
        if (GameSystem* game = GameSystem::GetInstance())
        {
            game->AdvanceLevel();
        }
    }
    if (ui != nullptr)
    {
        ui->RequestGoto(kLevelStartScene);
    }
}

} // namespace Morv
