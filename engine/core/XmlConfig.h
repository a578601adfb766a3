#pragma once

#include <memory>
#include <string>

class TiXmlDocument;
class TiXmlElement;

namespace Tamrik
{

// A configuration document: the root's child elements hold one setting each, as text.
class XmlConfig
{
public:
    XmlConfig();
    ~XmlConfig();

    // Loads the document and takes its root; answers whether there is a root. Any
    // document opened before is closed first.
    bool Open(const std::string& path);
    void Close();

    // Null when the document did not load or is empty.
    const TiXmlElement* GetRoot() const { return root_; }

    // The text of the root's first child element named name, or null when the key is
    // absent (no root, no such element, or an element without text).
    const char* FindValue(const char* name) const;

private:
    XmlConfig(const XmlConfig&) = delete;
    XmlConfig& operator=(const XmlConfig&) = delete;

    std::unique_ptr<TiXmlDocument> document_;
    TiXmlElement* root_;
};

// Typed readers of one key. Each answers whether a value was taken; otherwise value keeps
// its default. Numbers that do not fit their type (a range error), NaN and the infinities
// are not taken; text that is no number reads as 0. A boolean is true exactly for "true" in any case, so
// "1" reads as false.
bool ReadFloatElement(const XmlConfig& config, const char* name, float& value);
bool ReadIntElement(const XmlConfig& config, const char* name, int& value);
bool ReadBoolElement(const XmlConfig& config, const char* name, bool& value);
bool ReadStringElement(const XmlConfig& config, const char* name, std::string& value);

} // namespace Tamrik
