#pragma once

#include "engine/ui/UiEventHandlerFactory.h"
#include "engine/ui/handlers/NavigateAction.h"

#include <string>

namespace Tamrik
{

struct UiEventArgs;

// A yes/no question: a click on the element named for yes (or for no) goes to that
// answer's scene or pops one scene.
class UiYesNoHandler : public UiGenericProvider<UiYesNoHandler, UiEventHandlerBase, UiEventHandlerFactory>
{
public:
    static ClassBindings& Bindings();
    static void RegisterBindings(ClassBindings& table);

    // One answer: the element whose clicks mean it, and what it does.
    struct Answer
    {
        int action = NavigateAction::Goto; // Pop pops one scene, anything else goes to scene
        std::string scene;
        std::string name;
    };

    // "OnUiMouseClick" of the owner's elements named for yes and for no; a name that
    // finds nothing is skipped.
    void Initialize(UiElement* owner) override;
    // "yes" and, only after a "yes", "no": each with "name", "action" ("goto" ignoring
    // case goes to the scene, any other word pops) and "scene".
    void Serialize(SerializerBase* serializer) override;
    // Leaves the answer elements' tables while they are still in the owner's tree.
    void Uninitialize() override;
    void CopyFrom(const UiYesNoHandler& source);

    void OnUiMouseClick(UiElement* sender, UiEventArgs* args);

    const Answer& GetYes() const { return yes_; }
    const Answer& GetNo() const { return no_; }

private:
    static void ReadAnswer(SerializerBase* serializer, Answer& answer);
    void Execute(const Answer& answer) const;

    Answer yes_;
    Answer no_;
    UiElement* owner_ = nullptr;
    UiElement* yesElement_ = nullptr;
    UiElement* noElement_ = nullptr;
};

} // namespace Tamrik
