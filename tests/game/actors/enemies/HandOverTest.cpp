// When each enemy hands its behaviour to the brain decides where it runs among the
// actions the object's other components hand over: the guard, the dog, the mummy, the
// raptor and the tall grass hand theirs over as they are made (Initialize), ahead of any
// component's PostInitialize; the bat, the statue, the spider, the eyeball and the alarm
// robot once every component is there (PostInitialize).
#include "tests/game/actors/enemies/EnemyTestSupport.h"

#include "engine/core/GameAction.h"
#include "game/actors/enemies/AlarmBotAIAction.h"
#include "game/actors/enemies/AlarmBotController.h"
#include "game/actors/enemies/BatAIAction.h"
#include "game/actors/enemies/BatController.h"
#include "game/actors/enemies/DogAIAction.h"
#include "game/actors/enemies/DogController.h"
#include "game/actors/enemies/EyeballAIAction.h"
#include "game/actors/enemies/EyeballController.h"
#include "game/actors/enemies/GuardAIAction.h"
#include "game/actors/enemies/GuardController.h"
#include "game/actors/enemies/MummyAiAction.h"
#include "game/actors/enemies/MummyController.h"
#include "game/actors/enemies/RaptorAiAction.h"
#include "game/actors/enemies/RaptorController.h"
#include "game/actors/enemies/SpiderAIAction.h"
#include "game/actors/enemies/SpiderController.h"
#include "game/actors/enemies/StatueAIAction.h"
#include "game/actors/enemies/StatueController.h"
#include "game/actors/enemies/TallGrassAiAction.h"
#include "game/actors/enemies/TallGrassController.h"

#include <functional>
#include <vector>

using namespace Tamrik;

namespace
{

class Mark : public GameAction
{
public:
    explicit Mark(const GSlotMapKey& owner) : GameAction(owner) {}
    int Update(float) override { return kContinue; }
};

// A component whose code comes before every enemy's, handing its action over once all the
// object's components are there.
class LateHandOver : public IComponent
{
public:
    static constexpr TypeId kTypeId = MakeTypeId("AAAA");

    void Initialize(EngineCore*) override {}
    void PostInitialize() override
    {
        GetParent()->GetComponent<Brain>(Brain::kTypeId)->GetActions().Add(new Mark(GetParent()->GetId()));
    }
    void Uninitialize() override {}
    TypeId GetId() const override { return kTypeId; }
    void Serialize(SerializerBase*) override {}
    IComponent* Clone() const override { return new LateHandOver(); }
};

template <class Ai> bool IsA(const GameAction* action)
{
    return dynamic_cast<const Ai*>(action) != nullptr;
}

class HandOverTest : public EnemyTest::EnemyWorldTest
{
};

TEST_F(HandOverTest, EachEnemyHandsItsBehaviourOverWhereItsKindDoes)
{
    Start();
    const struct Case
    {
        const char* name;
        std::function<IComponent*()> controller;
        std::function<bool(const GameAction*)> isItsBehaviour;
        bool beforeThePostInitializeOfOthers;
    } cases[] = {
        {"guard", [] { return new Morv::GuardController(); }, IsA<Morv::GuardAIAction>, true},
        {"dog", [] { return new Morv::DogController(); }, IsA<Morv::DogAIAction>, true},
        {"mummy", [] { return new Morv::MummyController(); }, IsA<Morv::MummyAiAction>, true},
        {"raptor", [] { return new Morv::RaptorController(); }, IsA<Morv::RaptorAiAction>, true},
        {"tall-grass", [] { return new Morv::TallGrassController(); }, IsA<Morv::TallGrassAiAction>, true},
        {"bat", [] { return new Morv::BatController(); }, IsA<Morv::BatAIAction>, false},
        {"statue", [] { return new Morv::StatueController(); }, IsA<Morv::StatueAIAction>, false},
        {"spider", [] { return new Morv::SpiderController(); }, IsA<Morv::SpiderAIAction>, false},
        {"eyeball", [] { return new Morv::EyeballController(); }, IsA<Morv::EyeballAIAction>, false},
        {"alarm-bot", [] { return new Morv::AlarmBotController(); }, IsA<Morv::AlarmBotAIAction>, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject* enemy = Make(c.name, 0.0f, 0.0f, {new Brain(), new LateHandOver(), c.controller()});
        const std::vector<GameAction*>& actions = Get<Brain>(enemy)->GetActions().GetActions();
        ASSERT_GE(actions.size(), 2u);
        size_t mark = actions.size();
        size_t behaviour = actions.size();
        for (size_t i = 0; i < actions.size(); ++i)
        {
            mark = IsA<Mark>(actions[i]) ? i : mark;
            behaviour = c.isItsBehaviour(actions[i]) ? i : behaviour;
        }
        ASSERT_LT(mark, actions.size());
        ASSERT_LT(behaviour, actions.size());
        EXPECT_EQ(behaviour < mark, c.beforeThePostInitializeOfOthers);
    }
}

} // namespace
