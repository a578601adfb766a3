/*
 * Connects three stateless handlers to their scenes in the same way: Initialize subscribes to the
 * scene element's Activate event, whose binding leads to OnUiActivate, which acts on activation
 * and ignores deactivation. One handler pauses the background sound group; the other two ask the
 * game system for a level load through a shared helper.
 */
#include "game/flow/scenes/ShMenuHandlers.h"

#include "engine/ui/UiElement.h"
#include "engine/world/audio/SoundSystem.h"
#include "game/flow/GameSystem.h"

namespace
{

void SubscribeActivate(Tamrik::UiElement* owner, Tamrik::IInvocable* handler)
{
    if (owner != nullptr)
    {
        owner->GetEvents().Subscribe(Tamrik::UiEventName::Activate, handler);
    }
}

// No level id is passed, so the choice has to be in the game system beforehand, as ShLevelSelect
// arranges through SetCurrentLevel.
void RequestCurrentLevel()
{
    if (Morv::GameSystem* game = Morv::GameSystem::GetInstance())
    {
        game->RequestLevelLoad();
    }
}

} // namespace

namespace Tamrik
{

TAMRIK_DEFINE_BINDING_TABLE(ShMainMenu)

void ShMainMenu::RegisterBindings(ClassBindings& table)
{
    table.Bind<ShMainMenu>(UiEventName::Activate, &ShMainMenu::OnUiActivate);
}

void ShMainMenu::Initialize(UiElement* owner)
{
    SubscribeActivate(owner, this);
}

void ShMainMenu::OnUiActivate(bool active)
{
    if (!active)
    {
        return;
    }
    if (SoundSystem* sound = SoundSystem::GetInstance())
    {
        // Deactivation does not undo this: the early return above leaves the group paused.
        sound->GetBackgroundGroup().setPaused(true);
    }
}

TAMRIK_DEFINE_BINDING_TABLE(ShGameStart)

void ShGameStart::RegisterBindings(ClassBindings& table)
{
    table.Bind<ShGameStart>(UiEventName::Activate, &ShGameStart::OnUiActivate);
}

void ShGameStart::Initialize(UiElement* owner)
{
    SubscribeActivate(owner, this);
}

void ShGameStart::OnUiActivate(bool active)
{
    if (active)
    {
        RequestCurrentLevel();
    }
}

} // namespace Tamrik

namespace Morv
{

TAMRIK_DEFINE_BINDING_TABLE(ShLevelStart)

void ShLevelStart::RegisterBindings(Tamrik::ClassBindings& table)
{
    table.Bind<ShLevelStart>(Tamrik::UiEventName::Activate, &ShLevelStart::OnUiActivate);
}

void ShLevelStart::Initialize(Tamrik::UiElement* owner)
{
    SubscribeActivate(owner, this);
}

void ShLevelStart::OnUiActivate(bool active)
{
    if (active)
    {
        RequestCurrentLevel();
    }
}

} // namespace Morv
