#include "engine/core/XmlReader.h"

#include <tinyxml.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace Tamrik
{

namespace
{

// A double beyond float range becomes an infinity of its sign, as the hardware would
// round it, without the undefined narrowing conversion.
float NarrowToFloat(double value)
{
    if (value > FLT_MAX)
    {
        return HUGE_VALF;
    }
    if (value < -FLT_MAX)
    {
        return -HUGE_VALF;
    }
    return static_cast<float>(value);
}

} // namespace

XmlReader::XmlReader(TiXmlElement* root) : SerializerBase(ReadMode, root) {}

bool XmlReader::Enter(const std::string& name)
{
    if (!current_)
    {
        return false;
    }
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
        value = NarrowToFloat(std::atof(text));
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
