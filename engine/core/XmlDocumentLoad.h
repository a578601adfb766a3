#pragma once

#include <string>

class TiXmlDocument;

namespace Tamrik
{

// Loads an XML document from a regular file. Folders, devices and anything TinyXML
// cannot take (it throws on some of them) simply fail to load.
bool LoadXmlDocument(TiXmlDocument& document, const std::string& path);

} // namespace Tamrik
