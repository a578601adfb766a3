#include "engine/ui/UiRegistration.h"

#include "engine/core/ResourceManager.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiScene.h"

namespace Tamrik
{

void RegisterUiBuilders()
{
    UiFactory& elements = UiFactory::GetInstance();
    elements.Register<UiScene>(UiScene::kTypeName);
    RegisterUiElementBuilders(elements);
    RegisterUiHandlerBuilders(UiEventHandlerFactory::GetInstance());
}

void RegisterUiLoaders(ResourceManager& manager)
{
    // The walk hands over the path it found, so nothing walks res again per file; the
    // walk is sorted, so the last skin and font loaded (the current ones) are the same on
    // every machine.
    manager.RegisterLoader(".scn", [](const std::string& path, const std::string& leaf)
                           { UiFactory::GetInstance().LoadSceneFromPath(leaf, path); });
    manager.RegisterLoader(".skn", [](const std::string& path, const std::string& leaf)
                           { UiFactory::GetInstance().LoadSkinFromPath(leaf, path); });
    manager.RegisterLoader(".fnt", [](const std::string& path, const std::string& leaf)
                           { UiFactory::GetInstance().LoadFontFromPath(leaf, path); });
}

} // namespace Tamrik
