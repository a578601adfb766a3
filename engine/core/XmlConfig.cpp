/*
 * Loads an XML settings file and turns the text of its root's child elements into typed values.
 * Open keeps the parsed tree, FindValue looks a key up in it, and the Read functions convert the
 * text found. They write to value after their checks pass, so a caller can preset a default.
 */
#include "engine/core/XmlConfig.h"

#include "engine/core/XmlDocumentLoad.h"

#include <tinyxml.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <strings.h>

namespace Tamrik
{

XmlConfig::XmlConfig() : root_(nullptr) {}

XmlConfig::~XmlConfig() {}

bool XmlConfig::Open(const std::string& path)
{
    Close();
    document_.reset(new TiXmlDocument());
    if (LoadXmlDocument(*document_, path))
    {
        root_ = document_->RootElement();
    }
    return root_ != nullptr;
}

void XmlConfig::Close()
{
    // root_ points into document_ and must not outlive it. Text returned by FindValue lies in the
    // same tree and dangles after this.
    root_ = nullptr;
    document_.reset();
}

const char* XmlConfig::FindValue(const char* name) const
{
    if (!root_ || !name)
    {
        return nullptr;
    }
    const TiXmlElement* element = root_->FirstChildElement(name);
    if (!element)
    {
        return nullptr;
    }
    return element->GetText();
}

bool ReadFloatElement(const XmlConfig& config, const char* name, float& value)
{
    const char* text = config.FindValue(name);
    if (!text)
    {
        return false;
    }
    // strtod leaves errno alone on success, so an ERANGE left by an earlier call would reject a
    // good number.
    errno = 0;
    double parsed = std::strtod(text, nullptr);
    // A finite double beyond float range is as much a range error for a float setting;
    // NaN and the infinities are no setting at all.
    if (errno == ERANGE || !std::isfinite(parsed) || std::fabs(parsed) > FLT_MAX)
    {
        return false;
    }
    value = static_cast<float>(parsed);
    return true;
}

bool ReadIntElement(const XmlConfig& config, const char* name, int& value)
{
    const char* text = config.FindValue(name);
    if (!text)
    {
        return false;
    }
    // strtol into a long, since atoi silently wraps what does not fit an int.
    errno = 0;
    // Parsing stops at the first character that is no digit: "12.9" gives 12. With a 64-bit long,
    // "3000000000" parses but exceeds INT_MAX and is refused.
    long parsed = std::strtol(text, nullptr, 10);
    if (errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX)
    {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

bool ReadBoolElement(const XmlConfig& config, const char* name, bool& value)
{
    const char* text = config.FindValue(name);
    if (!text)
    {
        return false;
    }
    value = strcasecmp(text, "true") == 0;
    return true;
}

bool ReadStringElement(const XmlConfig& config, const char* name, std::string& value)
{
    const char* text = config.FindValue(name);
    if (!text)
    {
        return false;
    }
    value = text;
    return true;
}

} // namespace Tamrik
