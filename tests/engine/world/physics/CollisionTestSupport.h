#pragma once

// Objects for the collision and physics tests, built by hand without an engine core.

#include "engine/core/GameObject.h"
#include "engine/core/IComponent.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/Manifold.h"
#include "engine/world/tiles/TileLayer.h"

#include <memory>
#include <vector>

namespace CollisionTest
{

// Keeps a copy of every manifold its object receives.
class ContactRecorder : public Tamrik::IComponent
{
    TAMRIK_DECLARE_BINDINGS(ContactRecorder)

public:
    static constexpr Tamrik::TypeId kTypeId = Tamrik::MakeTypeId("zRec");

    void Initialize(Tamrik::EngineCore*) override {}
    void Uninitialize() override {}
    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase*) override {}
    Tamrik::IComponent* Clone() const override { return new ContactRecorder(*this); }

    void OnCollision(const Tamrik::Manifold* manifold)
    {
        if (manifold)
        {
            received.push_back(*manifold);
        }
    }

    std::vector<Tamrik::Manifold> received;
};

// A game object that deletes its components with itself.
struct TestObject
{
    std::unique_ptr<Tamrik::GameObject> object{new Tamrik::GameObject()};
    Tamrik::Transform* transform = nullptr;

    TestObject() : transform(new Tamrik::Transform()) { object->AddComponent(transform); }
    ~TestObject() { object->RemoveAllComponents(); }

    template <class T> T* Add(T* component)
    {
        object->AddComponent(component);
        return component;
    }
    void Place(float x, float y) { transform->SetPosition(Tamrik::Vector3(x, y, 1.0f, 0.0f)); }
};

// A layer of 16-unit tiles with the given values, row 0 first.
inline Tamrik::TileLayer MakeLayer(int width, int height, const std::vector<int>& values,
                                   const Tamrik::Vector3& origin = Tamrik::Vector3())
{
    Tamrik::TileSetMetrics metrics;
    metrics.tileWidth = 16;
    metrics.tileHeight = 16;
    metrics.tileCount = 128;
    Tamrik::TileLayer layer;
    layer.Init("collision.ts", width, height, metrics);
    layer.origin = origin;
    for (size_t i = 0; i < layer.tiles.size(); ++i)
    {
        layer.tiles[i] = i < values.size() ? values[i] : 0;
    }
    return layer;
}

} // namespace CollisionTest
