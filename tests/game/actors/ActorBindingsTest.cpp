/*
 * Builds the binding tables of the engine and game layers in one process and checks that a name
 * used by several of them has a single argument list. The first test takes an exception from a
 * builder as the sign of a clash; the second looks names up in the shared SignatureRegistry and
 * compares them with a table written out here. Both build the tables themselves, so either can run
 * alone.
 */
#include "game/actors/ActorBindings.h"

#include "engine/core/CoreBindings.h"
#include "engine/core/SignatureRegistry.h"
#include "engine/ui/UiBindings.h"
#include "engine/world/WorldBindings.h"
#include "game/flow/GameBindings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// One name carries one argument list in the whole program: every table of every layer
// built side by side in one process must agree.
TEST(ActorBindingsTest, EveryBindingTableOfTheProgramBuildsWithoutAClash)
{
    EXPECT_NO_THROW({
        Tamrik::BuildCoreBindingTables();
        Tamrik::BuildWorldBindingTables();
        Tamrik::BuildUiBindingTables();
        Morv::BuildGameFlowBindingTables();
        Morv::BuildActorBindingTables();
    });
    // Building again finds the tables made already.
    EXPECT_NO_THROW(Morv::BuildActorBindingTables());
}

TEST(ActorBindingsTest, SharedGameEventsCarryTheirOneArgumentList)
{
    using Tamrik::VariantType;
    const VariantType kPointer = VariantType::Pointer;
    const VariantType kKey = VariantType::SlotMapKey;
    const VariantType kInt = VariantType::Int;
    const VariantType kBool = VariantType::Bool;
    const VariantType kFloat = VariantType::Float;
    // An event whose arguments change on purpose must be changed here as well; the order of the
    // types counts, too.
    const struct
    {
        const char* name;
        std::vector<VariantType> arguments;
    } shared[] = {
        {"OnCollision", {kPointer}},
        {"OnPause", {kBool}},
        {"OnLevelLoaded", {}},
        {"OnLevelContinued", {}},
        {"OnTriggerTriggered", {}},
        {"OnPlayerAttemptCatch", {}},
        {"OnSwitchFlipped", {kKey, kBool}},
        {"SwitchTriggered", {kKey, kInt, kBool}},
        {"OnSwitchSet", {kKey, kInt, kBool}},
        {"SetSwitchEnabled", {kInt, kBool}},
        {"GetSwitchSwitched", {kInt, kPointer}},
        {"OnActionRemove", {kInt}},
        {"OnSeekActionTileReached", {kInt}},
        {"OnWallUpdateBegin", {kInt}},
        {"OnWallUpdateEnd", {kInt}},
        {"NotifyLinkedWallCount", {kInt, kInt}},
        {"OnCheckpoint", {kInt, kKey}},
        {"OnLoudNoise", {kFloat, kFloat}},
        {"OnActionEvent", {VariantType::UInt, kInt}},
    };
    // When the first test ran earlier in the same process, these are repeat builds and must leave
    // the lists as they were.
    Tamrik::BuildCoreBindingTables();
    Tamrik::BuildWorldBindingTables();
    Tamrik::BuildUiBindingTables();
    Morv::BuildGameFlowBindingTables();
    Morv::BuildActorBindingTables();
    // Only the names some class binds are known; each must carry the shared list.
    int checked = 0;
    for (const auto& event : shared)
    {
        const std::vector<VariantType>* known = Tamrik::SignatureRegistry::Instance().Find(event.name);
        if (known)
        {
            EXPECT_EQ(*known, event.arguments) << event.name;
            ++checked;
        }
    }
    // Unknown names are passed over, so an empty registry would get through the loop; at least 10
    // of the 19 must have been compared.
    EXPECT_GE(checked, 10);
}

} // namespace
