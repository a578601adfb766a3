#include "engine/world/physics/Physics.h"

#include "engine/core/AssetNames.h"
#include "engine/core/CoreEvents.h"
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/XmlConfig.h"
#include "engine/world/WorldEvents.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/Collider.h"
#include "engine/world/physics/CollisionSimd.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/render/DebugDraw.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Tamrik
{

namespace
{

const char* const kConfigName = RequireFile("Physics.cfg");
Physics* gInstance = nullptr;

const char* const kEvents[] = {Events::kOnPause, Events::kOnSuspendPhysics, Events::kOnSuspendGameplay};

const float kDebugDepth = 100.0f;

const int kMaxStepsPerUpdate = 3;
using CollisionSimd::kAhead;
using CollisionSimd::Prefetch;
// A part of a step that float rounding may take from time that holds whole steps.
const double kWholeStepTolerance = 1e-4;

Vector3 Cross(const Vector3& a, const Vector3& b)
{
    return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f);
}

float Dot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector3 Add(const Vector3& a, const Vector3& b)
{
    return Vector3(a.x + b.x, a.y + b.y, a.z + b.z, 0.0f);
}

Vector3 Sub(const Vector3& a, const Vector3& b)
{
    return Vector3(a.x - b.x, a.y - b.y, a.z - b.z, 0.0f);
}

Vector3 Scale(const Vector3& a, float s)
{
    return Vector3(a.x * s, a.y * s, a.z * s, 0.0f);
}

// n . (v - k) in the plane; the normals carry no z.
float Side(const Vector3& n, const Vector3& v, const Vector3& k)
{
    return n.x * (v.x - k.x) + n.y * (v.y - k.y);
}

// The smallest depth of b's vertices behind one of a's faces; false when some face of a
// has none of b's vertices behind it (the two are apart).
bool DeepestFace(const Collider& a, const Collider& b, float& depth, Vector3& normal, Vector3& vertex)
{
    const std::vector<Vector3>& normals = a.GetNormals();
    const std::vector<Vector3>& own = a.GetWorldVertices();
    const std::vector<Vector3>& other = b.GetWorldVertices();
    if (normals.empty() || other.empty())
    {
        return false;
    }
    depth = FLT_MAX;
    for (size_t k = 0; k < normals.size(); ++k)
    {
        float smallest = 0.0f;
        for (const Vector3& v : other)
        {
            smallest = std::min(smallest, Side(normals[k], v, own[k]));
        }
        if (!(smallest < 0.0f))
        {
            return false;
        }
        if (-smallest < depth)
        {
            depth = -smallest;
            normal = normals[k];
            vertex = own[k];
        }
    }
    return true;
}

// The velocity of a body's point at r from its centre: v + w x r, on either side of a
// contact. (r x w, the opposite sign, on A's side gave a pile energy at every contact
// where A spun, until its bodies flew out of the level.)
Vector3 PointVelocity(const RigidBody& body, const Vector3& r)
{
    return Add(body.Velocity, Cross(body.Angular_Velocity, r));
}

void ApplyAlong(RigidBody& a, RigidBody& b, const Vector3& rA, const Vector3& rB, const Vector3& impulse)
{
    a.Velocity = Sub(a.Velocity, Scale(impulse, a.Inverse_Mass));
    b.Velocity = Add(b.Velocity, Scale(impulse, b.Inverse_Mass));
    a.Angular_Velocity.z -= a.GetInverseInertia() * Cross(rA, impulse).z;
    b.Angular_Velocity.z += b.GetInverseInertia() * Cross(rB, impulse).z;
}

float LengthSquared(const Vector3& v)
{
    return Dot(v, v);
}

template <typename T> using KeyedList = std::vector<std::pair<GSlotMapKey, T*>>;

template <typename T> typename KeyedList<T>::iterator Seek(KeyedList<T>& list, const GSlotMapKey& key)
{
    return std::lower_bound(list.begin(), list.end(), key,
                            [](const std::pair<GSlotMapKey, T*>& entry, const GSlotMapKey& k)
                            { return entry.first < k; });
}

template <typename T> void Put(KeyedList<T>& list, const GSlotMapKey& key, T* value)
{
    auto it = Seek(list, key);
    if (it != list.end() && it->first == key)
    {
        it->second = value;
    }
    else
    {
        list.insert(it, std::make_pair(key, value));
    }
}

template <typename T> bool Drop(KeyedList<T>& list, const GSlotMapKey& key)
{
    auto it = Seek(list, key);
    if (it == list.end() || !(it->first == key))
    {
        return false;
    }
    list.erase(it);
    return true;
}

} // namespace

TAMRIK_DEFINE_BINDINGS(Physics)

void Physics::RegisterBindings(ClassBindings& table)
{
    table.Bind<Physics>(Events::kOnGameObjectInitialized, &Physics::OnGameObjectInitialized);
    table.Bind<Physics>(Events::kOnGameObjectUninitializing, &Physics::OnGameObjectUninitializing);
    table.Bind<Physics>(Events::kOnPause, &Physics::OnPause);
    table.Bind<Physics>(Events::kOnSuspendPhysics, &Physics::OnSuspendPhysics);
    table.Bind<Physics>(Events::kOnSuspendGameplay, &Physics::OnSuspendGameplay);
}

Physics::Physics()
{
    gInstance = this;
}

Physics::~Physics()
{
    if (subscribed_ && core_)
    {
        for (const char* event : kEvents)
        {
            core_->GetEvents().Unsubscribe(event, this);
        }
    }
    if (gInstance == this)
    {
        gInstance = nullptr;
    }
}

Physics* Physics::GetInstance()
{
    return gInstance;
}

void Physics::Initialize(EngineCore* core)
{
    ISystem::Initialize(core);
    if (core_ && !subscribed_)
    {
        for (const char* event : kEvents)
        {
            core_->GetEvents().Subscribe(event, this);
        }
        subscribed_ = true;
    }
}

void Physics::LoadConfig()
{
    const ResourceManager* resources = ResourceManager::GetInstance();
    const XmlConfig* config = resources ? resources->GetConfig(kConfigName) : nullptr;
    if (config)
    {
        ApplyConfig(*config);
    }
}

void Physics::ApplyConfig(const XmlConfig& config)
{
    float timestep = timestep_;
    if (ReadFloatElement(config, "timestep", timestep))
    {
        SetTimestep(timestep);
    }
}

void Physics::SetTimestep(float timestep)
{
    if (timestep > 0.0f && std::isfinite(timestep))
    {
        timestep_ = timestep;
    }
}

void Physics::Shutdown()
{
    if (core_ && subscribed_)
    {
        for (const char* event : kEvents)
        {
            core_->GetEvents().Unsubscribe(event, this);
        }
        subscribed_ = false;
    }
}

void Physics::OnGameObjectInitialized(GSlotMapKey key)
{
    GameObject* object = GameObjectManager::Find(key);
    if (object)
    {
        Register(key, object->GetComponent<RigidBody>(RigidBody::kTypeId),
                 object->GetComponent<Collider>(Collider::kTypeId));
    }
}

void Physics::OnGameObjectUninitializing(GSlotMapKey key)
{
    Unregister(key);
}

void Physics::Register(const GSlotMapKey& key, RigidBody* body, Collider* collider)
{
    if (body)
    {
        Put(bodies_, key, body);
        listsChanged_ = true;
    }
    if (collider)
    {
        Put(colliders_, key, collider);
        listsChanged_ = true;
    }
    // The flat lists take their room here, as the object is made, not at the next step.
    bodyList_.reserve(bodies_.size());
    colliderList_.reserve(colliders_.size());
    paired_.reserve(colliders_.size());
    pairStarts_.reserve(colliders_.size() + 1);
    pairFill_.reserve(colliders_.size() + 1);
}

void Physics::Unregister(const GSlotMapKey& key)
{
    const bool body = Drop(bodies_, key);
    const bool collider = Drop(colliders_, key);
    if (body || collider)
    {
        listsChanged_ = true;
    }
}

void Physics::RebuildLists()
{
    // The maps as flat lists in handle order, and the colliders that have a body.
    bodyList_.clear();
    for (const auto& entry : bodies_)
    {
        bodyList_.push_back(entry.second);
    }
    colliderList_.clear();
    paired_.clear();
    for (const auto& entry : colliders_)
    {
        colliderList_.push_back(entry.second);
        auto body = Seek(bodies_, entry.first);
        if (body != bodies_.end() && body->first == entry.first)
        {
            paired_.push_back(std::make_pair(entry.second, body->second));
        }
    }
    listsChanged_ = false;
}

void Physics::OnPause(bool paused)
{
    clock_.SetPaused(paused);
}

void Physics::OnSuspendPhysics(bool suspend)
{
    SetBodiesActive(!suspend);
}

void Physics::OnSuspendGameplay(bool suspend)
{
    SetBodiesActive(!suspend);
}

void Physics::SetBodiesActive(bool active)
{
    for (auto& entry : bodies_)
    {
        entry.second->SetActive(active);
    }
}

void Physics::Update(float dt)
{
    clock_.Update(dt);
    stepsLastUpdate_ = 0;
    if (clock_.IsPaused())
    {
        return;
    }
    // Whole steps are counted in double with a small tolerance: three steps' worth of time
    // taken away a step at a time in float leaves a hair under one step, which would lose
    // the third step of a slow frame and carry the dropped time into the next frame.
    const double step = timestep_;
    double available = static_cast<double>(accumulator_) + static_cast<double>(dt);
    if (!(available > 0.0))
    {
        available = 0.0; // no time, or a frame time that is no number
    }
    const double whole = available / step + kWholeStepTolerance;
    int steps = 0;
    // At most three steps a frame, so one slow frame cannot snowball; the rest is dropped.
    if (whole >= kMaxStepsPerUpdate)
    {
        steps = kMaxStepsPerUpdate;
        available = steps * step;
    }
    else
    {
        steps = static_cast<int>(std::floor(whole));
    }
    const double left = available - steps * step;
    accumulator_ = left > 0.0 ? static_cast<float>(left) : 0.0f;
    for (int i = 0; i < steps; ++i)
    {
        Step(timestep_);
        ++stepsLastUpdate_;
    }
    if (listsChanged_)
    {
        RebuildLists();
    }
    if (!DebugDraw::IsTaking())
    {
        return;
    }
    for (const Collider* collider : colliderList_)
    {
        const std::vector<Vector3>& v = collider->GetWorldVertices();
        if (v.size() >= 4)
        {
            DebugDraw::DrawQuad(v[0], v[1], v[2], v[3], kDebugDepth, 0.0f);
        }
    }
}

void Physics::Step(float h)
{
    // Walking the maps' scattered nodes several times a step costs more than the bodies.
    if (listsChanged_)
    {
        RebuildLists();
    }
    // Each body moves by itself, so one walk gives it its gravity and then its step. The
    // bodies, colliders and transforms lie all over the heap: those a few places on are
    // asked for ahead, so that the waits overlap.
    for (size_t i = 0; i < bodyList_.size(); ++i)
    {
        if (i + kAhead < bodyList_.size())
        {
            Prefetch(bodyList_[i + kAhead], 2);
        }
        if (i + kAhead / 2 < bodyList_.size())
        {
            Prefetch(bodyList_[i + kAhead / 2]->GetTransform());
        }
        RigidBody& body = *bodyList_[i];
        if (body.IsActive() && body.Inverse_Mass != 0.0f)
        {
            body.Velocity.x += body.Gravity.x * h;
            body.Velocity.y += body.Gravity.y * h;
            body.Velocity.z += body.Gravity.z * h;
            // The cap is the fall speed under gravity (toward +y); a body that gravity pulls
            // up (a bat's swoop) or not at all keeps the speed it was given.
            if (body.Gravity.y > 0.0f)
            {
                body.Velocity.y = std::min(body.Velocity.y, kFallSpeedCap);
            }
        }
        if (body.IsActive() && body.GetTransform())
        {
            body.GetTransform()->Translate(Scale(body.Velocity, h));
        }
    }
    for (size_t i = 0; i < colliderList_.size(); ++i)
    {
        if (i + kAhead < colliderList_.size())
        {
            Prefetch(colliderList_[i + kAhead], 2);
        }
        colliderList_[i]->UpdateShape();
    }

    contacts_.clear();
    FindCandidatePairs();
    for (const CandidatePair& pair : candidates_)
    {
        const Entrant& a = entrants_[pair.first];
        const Entrant& b = entrants_[pair.second];
        // The exact test of the all-pairs search, on the pairs the sweep let through.
        const Vector3& pa = a.transform->GetPosition();
        const Vector3& pb = b.transform->GetPosition();
        const Vector3& sa = a.transform->GetScale();
        const Vector3& sb = b.transform->GetScale();
        const float dx = pa.x - pb.x;
        const float dy = pa.y - pb.y;
        if (!(dx * dx + dy * dy < (sa.x * sa.x + sa.y * sa.y) / 2.0f + (sb.x * sb.x + sb.y * sb.y) / 2.0f))
        {
            continue;
        }
        Contact contact;
        if (FindContact(*a.collider, *a.body, *b.collider, *b.body, contact))
        {
            contacts_.push_back(contact);
        }
    }
    for (Contact& contact : contacts_)
    {
        FindContactPoint(contact);
    }
    for (const Contact& contact : contacts_)
    {
        ApplyImpulse(contact);
    }
    for (const Contact& contact : contacts_)
    {
        CorrectPositions(contact);
    }
    contacts_.clear();
}

bool Physics::SortNearlySorted(std::vector<Interval>& intervals)
{
    // Insertion, while the moves stay few; a list far from sorted goes back to the full
    // sort, unfinished, which sorts it from wherever this left it.
    const size_t budget = 8 * intervals.size() + 64;
    size_t moves = 0;
    for (size_t i = 1; i < intervals.size(); ++i)
    {
        if (!(intervals[i].low < intervals[i - 1].low))
        {
            continue;
        }
        const Interval held = intervals[i];
        size_t j = i;
        while (j > 0 && held.low < intervals[j - 1].low)
        {
            intervals[j] = intervals[j - 1];
            --j;
            if (++moves > budget)
            {
                intervals[j] = held;
                return false;
            }
        }
        intervals[j] = held;
    }
    return true;
}

void Physics::FindCandidatePairs()
{
    // Every collider with a body and a transform, in handle order: a pair is always listed
    // as (earlier, later), so sorting the pairs gives the all-pairs loop's order.
    entrants_.clear();
    for (size_t i = 0; i < paired_.size(); ++i)
    {
        if (i + kAhead < paired_.size())
        {
            Prefetch(paired_[i + kAhead].first);
        }
        if (i + kAhead / 2 < paired_.size())
        {
            Prefetch(paired_[i + kAhead / 2].first->GetTransform());
        }
        const auto& entry = paired_[i];
        const Transform* transform = entry.first->GetTransform();
        if (!transform)
        {
            continue;
        }
        Entrant entrant;
        entrant.collider = entry.first;
        entrant.body = entry.second;
        entrant.transform = transform;
        entrants_.push_back(entrant);
    }

    // Sort and sweep along x. The exact test asks dx^2 + dy^2 < ra^2 + rb^2 with
    // r^2 = (sx^2 + sy^2) / 2; it implies |dx| and |dy| below ra + rb, so boxes of half
    // width r (a little wider, for the float rounding of the exact test) lose no pair.
    // A body too large for that (or of infinite size) is paired with every other; one at
    // a position or size that is no number never passes the exact test.
    // The bodies move little from step to step: taken in the order the last step sorted
    // them into, the intervals are nearly sorted already. Ties fall either way, which the
    // pairs do not show: they are sorted by their entrants below.
    const bool coherent = sortedOrder_.size() == entrants_.size();
    intervals_.clear();
    wide_.clear();
    for (size_t k = 0; k < entrants_.size(); ++k)
    {
        const size_t i = coherent ? sortedOrder_[k] : k;
        const Vector3& p = entrants_[i].transform->GetPosition();
        const Vector3& scale = entrants_[i].transform->GetScale();
        const double squared =
            (static_cast<double>(scale.x) * scale.x + static_cast<double>(scale.y) * scale.y) / 2.0;
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::isnan(squared))
        {
            continue;
        }
        const double reach = std::sqrt(squared) * (1.0 + 1e-4) + 1e-3;
        if (!(reach < 1e15))
        {
            wide_.push_back(static_cast<unsigned>(i));
            continue;
        }
        Interval interval;
        interval.low = p.x - reach;
        interval.high = p.x + reach;
        interval.y = p.y;
        interval.reach = reach;
        interval.entrant = static_cast<unsigned>(i);
        intervals_.push_back(interval);
    }
    if (!(coherent && intervals_.size() == entrants_.size() && SortNearlySorted(intervals_)))
    {
        std::sort(intervals_.begin(), intervals_.end(),
                  [](const Interval& a, const Interval& b) { return a.low < b.low; });
    }
    sortedOrder_.clear();
    if (intervals_.size() == entrants_.size())
    {
        for (const Interval& interval : intervals_)
        {
            sortedOrder_.push_back(interval.entrant);
        }
    }

    candidates_.clear();
    for (size_t i = 0; i < intervals_.size(); ++i)
    {
        const Interval& a = intervals_[i];
        for (size_t j = i + 1; j < intervals_.size() && intervals_[j].low <= a.high; ++j)
        {
            const Interval& b = intervals_[j];
            if (std::fabs(a.y - b.y) <= a.reach + b.reach)
            {
                candidates_.push_back(std::minmax(a.entrant, b.entrant));
            }
        }
    }
    for (unsigned w : wide_)
    {
        for (size_t i = 0; i < entrants_.size(); ++i)
        {
            const unsigned other = static_cast<unsigned>(i);
            // Two wide ones meet once, from the earlier of them.
            const bool otherWide = std::find(wide_.begin(), wide_.end(), other) != wide_.end();
            if (other != w && (!otherWide || w < other))
            {
                candidates_.push_back(std::minmax(w, other));
            }
        }
    }
    SortPairs();
}

void Physics::SortPairs()
{
    // Into the all-pairs loop's order: by the earlier entrant, counted out into its place,
    // then by the later among the few pairs of each (a pair is listed once).
    const size_t count = entrants_.size();
    pairStarts_.assign(count + 1, 0u);
    for (const CandidatePair& pair : candidates_)
    {
        ++pairStarts_[pair.first + 1];
    }
    for (size_t i = 0; i < count; ++i)
    {
        pairStarts_[i + 1] += pairStarts_[i];
    }
    sortedPairs_.resize(candidates_.size());
    pairFill_.assign(pairStarts_.begin(), pairStarts_.end() - 1);
    for (const CandidatePair& pair : candidates_)
    {
        sortedPairs_[pairFill_[pair.first]++] = pair;
    }
    for (size_t i = 0; i < count; ++i)
    {
        const unsigned end = pairStarts_[i + 1];
        for (unsigned k = pairStarts_[i] + 1; k < end; ++k)
        {
            const CandidatePair held = sortedPairs_[k];
            unsigned j = k;
            while (j > pairStarts_[i] && held.second < sortedPairs_[j - 1].second)
            {
                sortedPairs_[j] = sortedPairs_[j - 1];
                --j;
            }
            sortedPairs_[j] = held;
        }
    }
    candidates_.swap(sortedPairs_);
}

bool Physics::FindContact(Collider& a, RigidBody& bodyA, Collider& b, RigidBody& bodyB, Contact& contact)
{
    float depthA = 0.0f;
    Vector3 normalA;
    Vector3 vertexA;
    if (!DeepestFace(a, b, depthA, normalA, vertexA))
    {
        return false;
    }
    float depthB = 0.0f;
    Vector3 normalB;
    Vector3 vertexB;
    if (!DeepestFace(b, a, depthB, normalB, vertexB))
    {
        return false;
    }
    contact = Contact();
    if (depthB < depthA || (depthB == depthA && bodyB.Inverse_Mass < bodyA.Inverse_Mass))
    {
        contact.a = &b;
        contact.b = &a;
        contact.bodyA = &bodyB;
        contact.bodyB = &bodyA;
        contact.penetration = depthB;
        contact.normal = normalB;
        contact.referenceVertex = vertexB;
    }
    else
    {
        contact.a = &a;
        contact.b = &b;
        contact.bodyA = &bodyA;
        contact.bodyB = &bodyB;
        contact.penetration = depthA;
        contact.normal = normalA;
        contact.referenceVertex = vertexA;
    }
    return true;
}

void Physics::FindContactPoint(Contact& contact)
{
    // The middle of B's vertices at the contact's depth: both ends of a face that lies flat
    // in the other body, a lone corner otherwise.
    Vector3 sum;
    int found = 0;
    for (const Vector3& v : contact.b->GetWorldVertices())
    {
        if (contact.penetration == -Side(contact.normal, v, contact.referenceVertex))
        {
            sum = Add(sum, v);
            ++found;
        }
    }
    if (found > 0)
    {
        contact.point = Scale(sum, 1.0f / static_cast<float>(found));
    }
}

void Physics::ApplyImpulse(const Contact& contact)
{
    RigidBody& a = *contact.bodyA;
    RigidBody& b = *contact.bodyB;
    const Transform* ta = contact.a->GetTransform();
    const Transform* tb = contact.b->GetTransform();
    if (!ta || !tb)
    {
        return;
    }
    const Vector3& n = contact.normal;
    const Vector3 rA = Sub(contact.point, ta->GetPosition());
    const Vector3 rB = Sub(contact.point, tb->GetPosition());
    const float mA = a.Inverse_Mass;
    const float mB = b.Inverse_Mass;
    const float iA = a.GetInverseInertia();
    const float iB = b.GetInverseInertia();

    Vector3 relative = Sub(PointVelocity(b, rB), PointVelocity(a, rA));
    const float approach = Dot(relative, n);
    if (approach > 0.0f)
    {
        return; // separating already
    }
    const float normalMass = mA + mB + LengthSquared(Cross(rA, n)) * iA + LengthSquared(Cross(rB, n)) * iB;
    if (normalMass == 0.0f)
    {
        return; // two immovable bodies
    }
    const float j = -(1.0f + contact.restitution) * approach / normalMass;
    ApplyAlong(a, b, rA, rB, Scale(n, j));

    // Friction along the sliding direction, the full impulse.
    relative = Sub(PointVelocity(b, rB), PointVelocity(a, rA));
    Vector3 tangent = Sub(relative, Scale(n, Dot(relative, n)));
    tangent.Normalize();
    const float tangentMass =
        mA + mB + LengthSquared(Cross(rA, tangent)) * iA + LengthSquared(Cross(rB, tangent)) * iB;
    if (tangentMass == 0.0f)
    {
        return;
    }
    const float jt = -Dot(relative, tangent) / tangentMass;
    ApplyAlong(a, b, rA, rB, Scale(tangent, jt));
}

void Physics::CorrectPositions(const Contact& contact)
{
    const float mA = contact.bodyA->Inverse_Mass;
    const float mB = contact.bodyB->Inverse_Mass;
    const float m = mA + mB;
    Transform* ta = contact.a->GetTransform();
    Transform* tb = contact.b->GetTransform();
    if (m == 0.0f || !ta || !tb)
    {
        return;
    }
    const float share = contact.penetration / m;
    ta->Translate(Scale(contact.normal, -mA * share));
    tb->Translate(Scale(contact.normal, mB * share));
}

} // namespace Tamrik
