// Object files through the resource manager's walk, cloned and run for a few steps by
// the object manager with every game and world component registered and the systems
// that need no window.

#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/LogicSystem.h"
#include "engine/core/ResourceManager.h"
#include "engine/world/WorldComponents.h"
#include "engine/world/audio/SoundSystem.h"
#include "engine/world/physics/Physics.h"
#include "engine/world/physics/TileCollision.h"
#include "engine/world/tiles/TileSystem.h"
#include "game/actors/GameComponents.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = []
    {
        FuzzSupport::BuildBindingsOnce();
        FuzzSupport::WorkFolder();
        return true;
    }();
    (void)ready;
    FuzzSupport::WriteFile("res/prototypes/fuzz.gobj", data, size);

    Tamrik::EngineCore core;
    Tamrik::GameObjectManager* objects = new Tamrik::GameObjectManager();
    Tamrik::RegisterWorldComponents(*objects);
    Morv::RegisterGameComponents(*objects);
    core.AddSystem(objects);
    core.AddSystem(new Tamrik::ResourceManager());
    core.AddSystem(new Tamrik::Physics());
    core.AddSystem(new Tamrik::TileCollision());
    Tamrik::SoundSystem* sound = new Tamrik::SoundSystem();
    sound->SetOutputMode(Tamrik::Snd::OutputMode::Silent);
    core.AddSystem(sound);
    core.AddSystem(new Tamrik::LogicSystem());
    core.AddSystem(new Tamrik::TileSystem());
    core.Initialize();

    // Two clones, as a level places a prototype more than once; one is destroyed early.
    Tamrik::GameObject* first = objects->CreateObject("fuzz.gobj");
    Tamrik::GameObject* second = objects->CreateObject("fuzz.gobj");
    for (int step = 0; step < 3; ++step)
    {
        if (step == 1 && first != nullptr)
        {
            objects->DestroyObject(first);
        }
        for (Tamrik::ISystem* system : core.GetSystems())
        {
            system->Update(1.0f / 60.0f);
        }
    }
    (void)second;
    objects->DestroyAll();
    core.Shutdown();
    return 0;
}
