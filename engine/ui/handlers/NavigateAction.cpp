/*
 * Turns a scene request written in data into a call on the UI system. Serialize fills the fields,
 * mapping the action word through KindOfWord, and Execute later switches on the stored kind.
 */
#include "engine/ui/handlers/NavigateAction.h"

#include "engine/core/SerializerBase.h"
#include "engine/ui/UiSystem.h"

#include <cctype>
#include <cstring>

namespace Tamrik
{

bool EqualsIgnoringCase(const std::string& text, const char* word)
{
    // Equal lengths are settled first, so the loop can index both strings with one counter. A null
    // word equals nothing, not even an empty text.
    if (word == nullptr || text.size() != std::strlen(word))
    {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i)
    {
        // The casts matter: tolower is undefined for negative values other than EOF, which a plain
        // char above 127 can give.
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(word[i])))
        {
            return false;
        }
    }
    return true;
}

int NavigateAction::KindOfWord(const std::string& word)
{
    if (EqualsIgnoringCase(word, "goto"))
    {
        return Goto;
    }
    if (EqualsIgnoringCase(word, "push"))
    {
        return Push;
    }
    if (EqualsIgnoringCase(word, "pop"))
    {
        return Pop;
    }
    return ReplaceTop;
}

void NavigateAction::Serialize(SerializerBase* serializer)
{
    if (serializer == nullptr || !serializer->IsReading())
    {
        return;
    }
    SerializeField(serializer, "target-name", targetName);
    // Without an "action" the kind keeps its value, Goto by default. One that is present but
    // unknown gives ReplaceTop instead; "POP" gives Pop.
    if (serializer->Enter("action"))
    {
        std::string word;
        serializer->SerializeString(word);
        action = KindOfWord(word);
        serializer->Leave();
    }
    SerializeField(serializer, "scene", scene);
}

void NavigateAction::Execute(const UiElement* from) const
{
    UiSystem* ui = UiSystem::GetInstance();
    if (ui == nullptr)
    {
        return;
    }
    switch (action)
    {
    case Pop:
        if (from != nullptr)
        {
            ui->RequestClose(from);
        }
        else
        {
            ui->RequestPop();
        }
        break;
    case Push:
        ui->RequestPush(scene);
        break;
    case Goto:
        ui->RequestGoto(scene);
        break;
    // Takes ReplaceTop and, as action is a plain int, values outside the enum too.
    default:
        ui->RequestReplaceTop(scene);
        break;
    }
}

} // namespace Tamrik
