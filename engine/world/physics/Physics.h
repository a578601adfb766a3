#pragma once

#include "engine/core/Clock.h"
#include "engine/core/GSlotMapKey.h"
#include "engine/core/ISystem.h"
#include "engine/core/Vector3.h"

#include <utility>
#include <vector>

namespace Tamrik
{

class Collider;
class RigidBody;
class Transform;
class XmlConfig;

// One contact between two colliders; A holds the reference face.
struct Contact
{
    Collider* a = nullptr;
    Collider* b = nullptr;
    RigidBody* bodyA = nullptr;
    RigidBody* bodyB = nullptr;
    float restitution = 0.4f;
    float penetration = 0.0f;
    Vector3 normal;          // from A toward B, unit, z and w 0
    Vector3 referenceVertex; // on A's reference face
    Vector3 point;           // (0, 0, 0, 0) until found
};

// Moves rigid bodies at a fixed step: their own gravity, the integration into their
// transforms, and contacts between colliders resolved by impulses and a position correction.
class Physics : public ISystem
{
    TAMRIK_DECLARE_BINDINGS(Physics)

public:
    static constexpr TypeId kTypeId = MakeTypeId("phyx");
    static constexpr float kDefaultTimestep = 0.016f;
    static constexpr float kFallSpeedCap = 150.0f;

    Physics();
    ~Physics() override;

    // The one instance, or null.
    static Physics* GetInstance();

    // ISystem
    void Initialize(EngineCore* core) override;
    // "timestep" from "Physics.cfg".
    void LoadConfig() override;
    void Shutdown() override;
    void Update(float dt) override;
    TypeId GetTypeId() const override { return kTypeId; }
    std::string GetName() const override { return "Physics"; }

    // Bound handlers.
    void OnGameObjectInitialized(GSlotMapKey key);
    void OnGameObjectUninitializing(GSlotMapKey key);
    void OnPause(bool paused);
    void OnSuspendPhysics(bool suspend);
    void OnSuspendGameplay(bool suspend);

    void ApplyConfig(const XmlConfig& config);
    // Either may be null.
    void Register(const GSlotMapKey& key, RigidBody* body, Collider* collider);
    void Unregister(const GSlotMapKey& key);

    // One fixed step of length h.
    void Step(float h);

    float GetTimestep() const { return timestep_; }
    // A step that is not a positive number keeps the default (the loop would not end).
    void SetTimestep(float timestep);
    float GetAccumulator() const { return accumulator_; }
    int GetStepsLastUpdate() const { return stepsLastUpdate_; }
    Clock& GetClock() { return clock_; }

    // The separating-axis test of two colliders with current shapes; fills the contact
    // (A the reference) and answers whether they overlap.
    static bool FindContact(Collider& a, RigidBody& bodyA, Collider& b, RigidBody& bodyB, Contact& contact);
    static void FindContactPoint(Contact& contact);
    static void ApplyImpulse(const Contact& contact);
    static void CorrectPositions(const Contact& contact);

private:
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    void SetBodiesActive(bool active);
    void RebuildLists();
    // The pairs of entrants that may touch, in the order of the all-pairs search.
    void FindCandidatePairs();
    // The candidates into that order.
    void SortPairs();

    // A collider with a body and a transform, as the step's pair search sees it.
    struct Entrant
    {
        Collider* collider = nullptr;
        RigidBody* body = nullptr;
        const Transform* transform = nullptr;
    };
    struct Interval
    {
        double low = 0.0;
        double high = 0.0;
        double y = 0.0;
        double reach = 0.0;
        unsigned entrant = 0;
    };
    typedef std::pair<unsigned, unsigned> CandidatePair;
    // Sorts by the low end, by insertion; false, with the list left unsorted, when that
    // would take many more moves than there are intervals.
    static bool SortNearlySorted(std::vector<Interval>& intervals);

    float timestep_ = kDefaultTimestep;
    float accumulator_ = 0.0f;
    // Sorted by handle: no node a body, and most handles come in order.
    std::vector<std::pair<GSlotMapKey, RigidBody*>> bodies_;
    std::vector<std::pair<GSlotMapKey, Collider*>> colliders_;
    std::vector<Contact> contacts_;
    // The maps as lists, made again after a change.
    std::vector<RigidBody*> bodyList_;
    std::vector<Collider*> colliderList_;
    std::vector<std::pair<Collider*, RigidBody*>> paired_;
    bool listsChanged_ = true;
    // Kept from step to step for their room.
    std::vector<Entrant> entrants_;
    std::vector<Interval> intervals_;
    // The entrants in the order the last step's intervals were sorted into, when every
    // entrant had one; empty otherwise.
    std::vector<unsigned> sortedOrder_;
    std::vector<unsigned> wide_;
    std::vector<CandidatePair> candidates_;
    std::vector<CandidatePair> sortedPairs_;
    std::vector<unsigned> pairStarts_;
    std::vector<unsigned> pairFill_;
    Clock clock_;
    int stepsLastUpdate_ = 0;
    bool subscribed_ = false;
};

} // namespace Tamrik
