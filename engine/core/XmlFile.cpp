#include "engine/core/XmlFile.h"

#include "engine/core/XmlDocumentLoad.h"
#include "engine/core/XmlReader.h"
#include "engine/core/XmlWriter.h"

#include <tinyxml.h>

namespace Tamrik
{

XmlFile::XmlFile(bool write, const std::string& path)
    : path_(path), document_(new TiXmlDocument()), write_(write), loaded_(false)
{
    if (write_)
    {
        document_->LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
        loaded_ = true;
    }
    else
    {
        loaded_ = LoadXmlDocument(*document_, path_);
    }
}

XmlFile::~XmlFile()
{
    serializers_.clear();
    if (write_)
    {
        document_->SaveFile(path_);
    }
}

XmlReader* XmlFile::CreateReader()
{
    // A document that failed to parse may still hold the elements read before the
    // fault; a reader must not see half a file.
    TiXmlElement* root = loaded_ ? document_->FirstChildElement() : nullptr;
    XmlReader* reader = new XmlReader(root);
    serializers_.emplace_back(reader);
    return reader;
}

XmlWriter* XmlFile::CreateWriter(const std::string& rootName)
{
    document_->LinkEndChild(new TiXmlElement(rootName));
    XmlWriter* writer = new XmlWriter(document_->FirstChildElement());
    serializers_.emplace_back(writer);
    return writer;
}

} // namespace Tamrik
