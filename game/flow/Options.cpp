/*
 * Keeps one options record for the process and carries it to and from an XML file in the user's
 * data folder. Loading and saving use the same four field names, so a name changed in one must
 * change in the other.
 */
#include "game/flow/Options.h"

#include "engine/core/ResourceManager.h"
#include "engine/core/SerializerBase.h"
#include "engine/core/XmlFile.h"
#include "engine/core/XmlReader.h"
#include "engine/core/XmlWriter.h"
#include "game/flow/AtomicFile.h"

#include <tinyxml.h>

#include <cstdlib>

using namespace Tamrik;

namespace Morv
{

namespace
{

const char* const kFolder = "Brellomar";
const char* const kFileName = "morv.opt";

Options* gOptions = nullptr;

void DeleteOptions()
{
    delete gOptions;
    gOptions = nullptr;
}

} // namespace

Options& GetOptions()
{
    if (!gOptions)
    {
        gOptions = new Options();
        std::atexit(DeleteOptions);
    }
    return *gOptions;
}

std::string OptionsFilePath()
{
    return GetAppDataFilePath(kFolder, kFileName);
}

void LoadOptions(Options& options)
{
    CreateAppDataDirectory(kFolder);
    const std::string path = OptionsFilePath();
    XmlFile file(false, path);
    if (path.empty() || !file.IsLoaded())
    {
        // A fresh record resets all four fields, including values the caller had set before.
        options = Options();
        return;
    }
    XmlReader* reader = file.CreateReader();
    SerializeField(reader, "width", options.width);
    SerializeField(reader, "height", options.height);
    SerializeField(reader, "fullscreen", options.fullscreen);
    SerializeField(reader, "mute", options.mute);
}

bool SaveOptions(const Options& options)
{
    if (!CreateAppDataDirectory(kFolder))
    {
        return false;
    }
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    // The root element has to exist before the writer is made, which is given the document's first
    // element; the declaration does not count as one.
    document.LinkEndChild(new TiXmlElement("options"));
    XmlWriter writer(document.FirstChildElement());
    // SerializeField also fills fields when reading, so it is given a copy that can be changed,
    // not the const record.
    Options copy = options;
    SerializeField(&writer, "width", copy.width);
    SerializeField(&writer, "height", copy.height);
    SerializeField(&writer, "fullscreen", copy.fullscreen);
    SerializeField(&writer, "mute", copy.mute);
    return SaveXmlAtomically(document, GetAppDataFilePath(kFolder, kFileName));
}

} // namespace Morv
