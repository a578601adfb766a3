#include "game/actors/GameComponents.h"

#include "engine/core/GameObjectManager.h"
#include "engine/core/IComponent.h"
#include "engine/world/WorldComponents.h"

#include "tests/support/ComponentRegistration.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Tamrik;

namespace
{

std::set<std::string> Names(const GameObjectManager& manager)
{
    std::set<std::string> names;
    for (const auto& entry : manager.GetCreators())
    {
        names.insert(entry.first);
    }
    return names;
}

// Each game type is built under its class name with its code, and none takes the name or
// the code of an engine type.
TEST(GameComponentsTest, EveryListedGameTypeIsBuiltUnderItsClassNameWithItsCode)
{
    std::unique_ptr<GameObjectManager> manager(new GameObjectManager());
    RegisterWorldComponents(*manager);
    Morv::RegisterGameComponents(*manager);
    EXPECT_EQ(TestSupport::ComponentRegistrationFaults(
                  *manager, {&CoreComponentTypes(), &WorldComponentTypes(), &Morv::GameComponentTypes()}),
              std::vector<std::string>());
    for (const ComponentType& type : Morv::GameComponentTypes())
    {
        EXPECT_EQ(manager->GetCreators().GetName(type.typeId), type.name);
    }

    // A second registration keeps the first creators and adds nothing.
    const std::set<std::string> allNames = Names(*manager);
    Morv::RegisterGameComponents(*manager);
    EXPECT_EQ(Names(*manager), allNames);
}

TEST(GameComponentsTest, GameTypesAreUnknownBeforeRegistration)
{
    std::unique_ptr<GameObjectManager> manager(new GameObjectManager());
    RegisterWorldComponents(*manager);
    ASSERT_FALSE(Morv::GameComponentTypes().empty());
    for (const ComponentType& type : Morv::GameComponentTypes())
    {
        EXPECT_EQ(manager->GetCreators().Create(type.name), nullptr) << type.name;
    }
}

} // namespace
