#pragma once

#include <list>
#include <memory>
#include <string>

class TiXmlDocument;

namespace Tamrik
{

class SerializerBase;
class XmlReader;
class XmlWriter;

// One XML document opened for reading or for writing, owning the serializers made on
// it. A file opened for writing is saved to its path when destroyed (silently, should
// that fail).
class XmlFile
{
public:
    XmlFile(bool write, const std::string& path);
    ~XmlFile();

    // A reader at the root element; it stands nowhere when the document did not load
    // or has no element. Owned by the file.
    XmlReader* CreateReader();
    // Appends an element named rootName to the document and gives a writer at the
    // document's first element. Owned by the file.
    XmlWriter* CreateWriter(const std::string& rootName);

    bool IsLoaded() const { return loaded_; }
    bool IsWrite() const { return write_; }
    const std::string& GetPath() const { return path_; }

private:
    XmlFile(const XmlFile&) = delete;
    XmlFile& operator=(const XmlFile&) = delete;

    std::string path_;
    std::unique_ptr<TiXmlDocument> document_;
    bool write_;
    bool loaded_;
    std::list<std::unique_ptr<SerializerBase>> serializers_;
};

} // namespace Tamrik
