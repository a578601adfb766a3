#include "game/actors/GameComponents.h"

#include "engine/core/GameObjectManager.h"
#include "engine/core/IComponent.h"
#include "engine/world/WorldComponents.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

using namespace Tamrik;

namespace
{

// The game's component types by registration name, with the code each must answer.
const std::map<std::string, TypeId>& GameTypes()
{
    static const std::map<std::string, TypeId> types = {
        {"CharacterController", MakeTypeId("CCON")},
        {"GuardController", MakeTypeId("GCON")},
        {"GameCameraController", MakeTypeId("gcct")},
        {"WhipComponent", MakeTypeId("WhCp")},
        {"WhipCollisionComponent", MakeTypeId("WcCp")},
        {"DoorController", MakeTypeId("DoCt")},
        {"PopupComponent", MakeTypeId("PopC")},
        {"DogController", MakeTypeId("DCON")},
        {"SwitchSourceComponent", MakeTypeId("SwSC")},
        {"SwitchSinkComponent", MakeTypeId("SnkT")},
        {"SwitchBasicComponent", MakeTypeId("SwBC")},
        {"TorchComponent", MakeTypeId("ToCp")},
        {"MovableWallComponent", MakeTypeId("MWCp")},
        {"CheckpointComponent", MakeTypeId("ChPC")},
        {"AlarmBotController", MakeTypeId("AbCn")},
        {"SpiderController", MakeTypeId("SpCn")},
        {"SeekTileTargetComponent", MakeTypeId("STTC")},
        {"MummyController", MakeTypeId("MCON")},
        {"CollisionTriggerComponent", MakeTypeId("CTrC")},
        {"DeleteOnTriggerComponent", MakeTypeId("DOTC")},
        {"LavaSpawnController", MakeTypeId("LSPN")},
        {"LavaBallController", MakeTypeId("LBLL")},
        {"AlarmBoundaryComponent", MakeTypeId("AlBC")},
        {"AlarmTrapComponent", MakeTypeId("AlTC")},
        {"MonologueActivatorComponent", MakeTypeId("MlgC")},
        {"BatController", MakeTypeId("BtCn")},
        {"StatueController", MakeTypeId("StCn")},
        {"TallGrassController", MakeTypeId("TLGS")},
        {"RaptorController", MakeTypeId("RPCN")},
        {"EyeballController", MakeTypeId("EyCn")},
        {"EyeballSpawnerController", MakeTypeId("EsCn")},
    };
    return types;
}

std::set<std::string> Names(const GameObjectManager& manager)
{
    std::set<std::string> names;
    for (const auto& entry : manager.GetCreators())
    {
        names.insert(entry.first);
    }
    return names;
}

TEST(GameComponentsTest, EveryRegisteredGameTypeIsBuiltUnderItsClassNameWithItsCode)
{
    std::unique_ptr<GameObjectManager> manager(new GameObjectManager());
    RegisterWorldComponents(*manager);
    const std::set<std::string> engineNames = Names(*manager);
    for (const auto& type : GameTypes())
    {
        EXPECT_EQ(engineNames.count(type.first), 0u) << type.first << " clashes with an engine type";
    }

    Morv::RegisterGameComponents(*manager);
    const std::set<std::string> allNames = Names(*manager);
    EXPECT_GE(allNames.size(), engineNames.size());
    for (const std::string& name : allNames)
    {
        if (engineNames.count(name))
        {
            continue;
        }
        auto expected = GameTypes().find(name);
        ASSERT_NE(expected, GameTypes().end()) << name << " is no game component type";
        const IComponentCreatorBase* creator = manager->GetCreators().Find(name);
        ASSERT_NE(creator, nullptr);
        EXPECT_EQ(creator->GetTypeId(), expected->second) << name;
        std::unique_ptr<IComponent> made(creator->Create());
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(made->GetId(), expected->second) << name;
        EXPECT_EQ(made->GetParent(), nullptr) << name;
        EXPECT_EQ(manager->GetCreators().GetName(expected->second), name);
    }

    // A second registration keeps the first creators and adds nothing.
    Morv::RegisterGameComponents(*manager);
    EXPECT_EQ(Names(*manager), allNames);
}

TEST(GameComponentsTest, GameTypesAreUnknownBeforeRegistration)
{
    std::unique_ptr<GameObjectManager> manager(new GameObjectManager());
    RegisterWorldComponents(*manager);
    for (const auto& type : GameTypes())
    {
        EXPECT_EQ(manager->GetCreators().Create(type.first), nullptr) << type.first;
    }
}

} // namespace
