#pragma once

#include <cstddef>
#include <string>

class TiXmlDocument;

namespace Tamrik
{

// Far beyond any XML file the game reads; larger files are refused unread.
constexpr std::size_t MaxXmlFileBytes = 16u * 1024u * 1024u;

// Far deeper than any XML file the game reads. TinyXML parses (and deletes) nested
// elements by recursion, so a deeper document would overflow the stack; it is refused.
constexpr int MaxXmlDepth = 256;

// Parses size bytes of XML text (no terminator needed). TinyXML can step a few bytes past
// the end of its text (inside a multi-byte character cut off by the end), so the text is
// copied with a run of NUL bytes behind it. Line ends are normalised to '\n' as TinyXML's
// own file loading does. A document that fails to parse, has text outside its elements
// (where TinyXML would stop without a word and keep what came before), has no element at
// all, or nests elements deeper than MaxXmlDepth, is left empty, and reason (if given)
// says why.
bool ParseXmlDocument(TiXmlDocument& document, const char* data, std::size_t size, std::string* reason = nullptr);

// Loads an XML document from a regular file of at most MaxXmlFileBytes. Folders, devices
// and anything TinyXML cannot take fail to load; a file that is there but fails is named
// once on stderr with the reason (a missing one says nothing: many files are optional).
bool LoadXmlDocument(TiXmlDocument& document, const std::string& path);

} // namespace Tamrik
