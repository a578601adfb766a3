#pragma once

#include "engine/core/BoundCall.h"
#include "engine/core/IComponent.h"
#include "engine/core/Vector3.h"

namespace Tamrik
{

class Transform;

// An axis-aligned box around the object's position with which tile collision pushes the
// object out of the level's walls and finds its contacts with other colliders.
class TileCollider : public IComponent
{
    TAMRIK_DECLARE_BINDINGS(TileCollider)

public:
    static constexpr TypeId kTypeId = MakeTypeId("TCLD");

    TileCollider();
    ~TileCollider() override;

private:
    // The transform found last, for the owner and removal count it was found with: looked
    // up for every box and tile contact, it is searched for again only when those change.
    // The count of all objects' component changes when it was last found valid. First, and
    // the fields below next to it, as tile collision reads them all every frame.
    mutable Transform* transform_ = nullptr;
    mutable const GameObject* transformOwner_ = nullptr;
    mutable unsigned transformRemovals_ = 0;
    mutable unsigned transformChanges_ = 0;

public:
    // IComponent
    void Initialize(EngineCore* core) override;
    void Uninitialize() override {}
    TypeId GetId() const override { return kTypeId; }
    // "Width" is the whole box: read into the extents and halved, written doubled.
    void Serialize(SerializerBase* serializer) override;
    IComponent* Clone() const override;

    // The owner's transform, or null.
    Transform* GetTransform() const;
    // Box from the transform's position and the extents.
    void UpdateBox();

    Vector3 boxMin;
    Vector3 boxMax;
    Vector3 extents = Vector3(8.0f, 8.0f, 0.0f, 0.0f);
    int layerIndex = 0;       // which collision grid tests it
    bool StaticGhost = false; // never pushed by tiles, no tile contacts
    bool Ghost = false;       // not read here; receivers of contacts may
    // Where tile collision left the centre at the end of its last frame: a wall sends a
    // collider back out on the side it came from.
    Vector3 lastCentre;
    bool hasLastCentre = false;

    EngineCore* GetCore() const { return core_; }
    // The owner's handlers of its contacts ("OnCollision"), found when tile collision
    // registers the collider.
    BoundCall& GetContactCall() { return contactCall_; }

private:
    BoundCall contactCall_;
    EngineCore* core_ = nullptr;
};

} // namespace Tamrik
