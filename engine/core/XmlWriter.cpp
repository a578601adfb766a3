/*
 * Builds an element tree at a cursor, current_: Enter adds a child and steps into it, and the
 * serialize calls turn values into text for AppendText. Leave must follow each entered element, or
 * the next one nests inside it.
 */
#include "engine/core/XmlWriter.h"

#include <tinyxml.h>

#include <locale>
#include <sstream>

namespace Tamrik
{

XmlWriter::XmlWriter(TiXmlElement* root) : SerializerBase(WriteMode, root) {}

bool XmlWriter::Enter(const std::string& name)
{
    if (!current_)
    {
        return false;
    }
    TiXmlElement* child = new TiXmlElement(name);
    // The tree takes over this very node, not a copy, so child stays valid as the cursor.
    current_->LinkEndChild(child);
    current_ = child;
    return true;
}

bool XmlWriter::EnterFirstChild()
{
    return MoveToFirstChild();
}

bool XmlWriter::Leave()
{
    return MoveToParent();
}

bool XmlWriter::Next()
{
    return MoveToNextSibling();
}

bool XmlWriter::AppendText(const std::string& text)
{
    if (!current_)
    {
        return false;
    }
    current_->LinkEndChild(new TiXmlText(text));
    return true;
}

bool XmlWriter::SerializeInt(int& value)
{
    return AppendText(std::to_string(value));
}

bool XmlWriter::SerializeFloat(float& value)
{
    std::ostringstream text;
    text.imbue(std::locale::classic()); // files read the same on every machine
    // Default precision keeps six significant digits: 1234567 is written as "1.23457e+06".
    text << value;
    return AppendText(text.str());
}

bool XmlWriter::SerializeString(std::string& value)
{
    return AppendText(value);
}

std::string XmlWriter::GetName()
{
    return CurrentName();
}

} // namespace Tamrik
