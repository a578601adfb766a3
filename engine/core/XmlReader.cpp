/*
 * Walks a cursor, current_, through an element tree it does not own and reads fields from the
 * element it stands on. A failed Enter leaves the cursor in place, so Leave belongs after a
 * successful Enter. The serialize calls return whether there is an element, not whether value
 * changed.
 */
#include "engine/core/XmlReader.h"

#include <tinyxml.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace Tamrik
{

XmlReader::XmlReader(TiXmlElement* root) : SerializerBase(ReadMode, root) {}

bool XmlReader::Enter(const std::string& name)
{
    if (!current_)
    {
        return false;
    }
    // The search starts at the first child each time, so entering a repeated name again from the
    // same parent finds the same element.
    TiXmlElement* child = current_->FirstChildElement(name);
    if (!child)
    {
        return false;
    }
    current_ = child;
    return true;
}

bool XmlReader::EnterFirstChild()
{
    return MoveToFirstChild();
}

bool XmlReader::Leave()
{
    return MoveToParent();
}

bool XmlReader::Next()
{
    return MoveToNextSibling();
}

bool XmlReader::SerializeInt(int& value)
{
    if (!current_)
    {
        return false;
    }
    const char* text = current_->GetText();
    if (text)
    {
        value = std::atoi(text);
    }
    return true;
}

bool XmlReader::SerializeFloat(float& value)
{
    if (!current_)
    {
        return false;
    }
    const char* text = current_->GetText();
    if (text)
    {
        // NaN, an infinity or a number beyond float range is no value for any field: the
        // field keeps what it had, as for a missing one.
        const double parsed = std::atof(text);
        // "1e39" is finite as a double but above FLT_MAX (about 3.4e38), so it is dropped before
        // the cast.
        if (std::isfinite(parsed) && std::fabs(parsed) <= FLT_MAX)
        {
            value = static_cast<float>(parsed);
        }
    }
    return true;
}

bool XmlReader::SerializeString(std::string& value)
{
    if (!current_)
    {
        return false;
    }
    const char* text = current_->GetText();
    if (text)
    {
        value = text;
    }
    return true;
}

std::string XmlReader::GetName()
{
    return CurrentName();
}

} // namespace Tamrik
