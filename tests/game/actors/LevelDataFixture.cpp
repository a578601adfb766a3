// The level-data fixture's one-time parts: the contact log's bindings, and the per-level
// suites instantiated over the listed levels (their tests are in the LevelData*Test files).
#include "tests/game/actors/LevelDataFixture.h"

namespace Morv
{

namespace LevelDataTest
{

TAMRIK_DEFINE_BINDINGS(TouchLog)

void TouchLog::RegisterBindings(ClassBindings& table)
{
    IComponent::BindComponentBasics<TouchLog>(table);
    table.Bind<TouchLog>("OnCollision", &TouchLog::OnCollision);
}

INSTANTIATE_TEST_SUITE_P(LevelData, EachLevel, ::testing::ValuesIn(TestSupport::ListedLevels()),
                         TestSupport::LevelTestName);
INSTANTIATE_TEST_SUITE_P(LevelData, WalkedLevel, ::testing::ValuesIn(WalkedLevels()), TestSupport::LevelTestName);

} // namespace LevelDataTest

} // namespace Morv
