#pragma once

#include <string>

class TiXmlDocument;

namespace Morv
{

// Replaces the file at path with contents so that a crash or a full disk never leaves a
// truncated file behind: the text goes to a temporary file in the same folder, is
// flushed to the disk, and only then renamed over the old file. On any failure the old
// file stays as it was, the temporary file is removed and the answer is false.
// Temporary files of this path that an earlier, interrupted write left behind are removed
// first.
bool WriteFileAtomically(const std::string& path, const std::string& contents);

// The document as text, written the same way.
bool SaveXmlAtomically(const TiXmlDocument& document, const std::string& path);

} // namespace Morv
