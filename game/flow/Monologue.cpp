/*
 * Turns a dialogue script's XML into a list of lines and hands them out by index. Load empties the
 * script, finds the file and passes its reader to Parse, which appends a line per scene and then
 * reads the closing event's name. GetLine serves those lines afterwards.
 */
#include "game/flow/Monologue.h"

#include "engine/core/EngineCore.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/SerializerBase.h"
#include "engine/core/XmlFile.h"
#include "engine/core/XmlReader.h"
#include "engine/ui/elements/TextLayout.h"

namespace Morv
{

using Tamrik::SerializeField;
using Tamrik::SerializerBase;

Monologue::Monologue(const std::string& fileName)
{
    Load(fileName);
}

void Monologue::Load(const std::string& fileName)
{
    // Cleared before the lookup, so a file that is not found leaves an empty script instead of the
    // previous one.
    lines_.clear();
    atEnd_.clear();
    const std::string path = Tamrik::FindFile(fileName);
    if (path.empty())
    {
        return;
    }
    Tamrik::XmlFile file(false, path);
    Parse(file.CreateReader());
}

void Monologue::Parse(SerializerBase* reader)
{
    if (!reader || !reader->IsReading())
    {
        return;
    }
    // The scenes run from the first "scene" through its siblings, whatever their names,
    // up to the first without a portrait.
    if (reader->Enter("scene"))
    {
        do
        {
            if (!reader->Enter("portrait"))
            {
                break;
            }
            MonologueLine line;
            SerializeField(reader, "image", line.image);
            // No alignment word reads as left.
            std::string alignment;
            SerializeField(reader, "alignment", alignment);
            line.alignment = Tamrik::ParseAlignmentName(alignment);
            reader->Leave();
            SerializeField(reader, "text", line.text);
            lines_.push_back(line);
        } while (reader->Next());
        // Pairs with entering "scene"; the break above also ends here, still at scene level.
        reader->Leave();
    }
    SerializeField(reader, "at-end", atEnd_);
}

const MonologueLine* Monologue::GetLine(int index) const
{
    // With 3 lines, both 3 and -1 fail this test and go on to the event.
    if (index >= 0 && index < GetLineCount())
    {
        return &lines_[static_cast<size_t>(index)];
    }
    if (!atEnd_.empty())
    {
        if (Tamrik::EngineCore* core = Tamrik::EngineCore::GetInstance())
        {
            core->GetEvents().Send(atEnd_);
        }
    }
    return nullptr;
}

} // namespace Morv
