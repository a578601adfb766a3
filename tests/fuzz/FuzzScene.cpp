// Scene files through the file system, made into a template and cloned as the UI does,
// with the shipped skin and font beside them.

#include "engine/ui/UiEventHandlerFactory.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiScene.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = []
    {
        FuzzSupport::BuildBindingsOnce();
        FuzzSupport::CopyFromRes("ui/ui-skin.skn", "res/ui/ui-skin.skn");
        FuzzSupport::CopyFromRes("fonts/brellomar.fnt", "res/fonts/brellomar.fnt");
        return true;
    }();
    (void)ready;
    FuzzSupport::WriteFile("res/ui/fuzz.scn", data, size);
    Tamrik::UiFactory& factory = Tamrik::UiFactory::GetInstance();
    if (factory.LoadSceneFromPath("fuzz.scn", "res/ui/fuzz.scn") == nullptr)
    {
        std::abort(); // a broken file still gives an (empty) scene
    }
    // A clone of the template, shown and taken down as the UI does.
    factory.DestroyScene(factory.CreateScene("fuzz.scn"));
    // The next input is a new template under the same name; every run starts from the
    // same empty factory, so anything a run keeps shows as a leak.
    factory.Clear();
    // The template's own handlers stay with their factory until exit; they go with it.
    Tamrik::UiEventHandlerFactory::GetInstance().DeleteCreated();
    return 0;
}
