#pragma once

#include "engine/ui/UiEventHandlerFactory.h"

// The three handlers that connect the menu scenes to the sound and to the game system;
// none has settings or state.
namespace Tamrik
{

// Silences the music when the main menu comes up.
class ShMainMenu : public UiGenericProvider<ShMainMenu, UiEventHandlerBase, UiEventHandlerFactory>
{
public:
    static ClassBindings& Bindings();
    static void RegisterBindings(ClassBindings& table);

    void Initialize(UiElement* owner) override;
    void Serialize(SerializerBase*) override {}
    void OnUiActivate(bool active);
};

// Starts the current level as soon as the game-start scene is activated.
class ShGameStart : public UiGenericProvider<ShGameStart, UiEventHandlerBase, UiEventHandlerFactory>
{
public:
    static ClassBindings& Bindings();
    static void RegisterBindings(ClassBindings& table);

    void Initialize(UiElement* owner) override;
    void Serialize(SerializerBase*) override {}
    void OnUiActivate(bool active);
};

} // namespace Tamrik

namespace Morv
{

// Starts the current level as soon as the level-start scene is activated.
class ShLevelStart : public Tamrik::UiGenericProvider<ShLevelStart, Tamrik::UiEventHandlerBase,
                                                      Tamrik::UiEventHandlerFactory>
{
public:
    static Tamrik::ClassBindings& Bindings();
    static void RegisterBindings(Tamrik::ClassBindings& table);

    void Initialize(Tamrik::UiElement* owner) override;
    void Serialize(Tamrik::SerializerBase*) override {}
    void OnUiActivate(bool active);
};

} // namespace Morv
