#pragma once

#include "engine/core/IComponent.h"
#include "engine/core/Vector3.h"

#include <memory>
#include <string>

namespace Tamrik
{

class Animation;
class RenderableSprite;
class Shader;

// Shows an animation at its object's Transform and advances it with the frame time.
// "Animation" names an ".anim" file, or an image whose one-frame animation is shown.
class Sprite : public IComponent
{
    TAMRIK_DECLARE_BINDINGS(Sprite)

public:
    static constexpr TypeId kTypeId = MakeTypeId("SPRT");

    Sprite();
    ~Sprite() override;

    // IComponent
    void Initialize(EngineCore* core) override;
    void Uninitialize() override;
    TypeId GetId() const override { return kTypeId; }
    void Serialize(SerializerBase* serializer) override;
    void OnDeserialized(EngineCore* core) override;
    IComponent* Clone() const override;

    // Bound: the owner's ZDepth is about to change / has changed; re-files the picture.
    void OnZDepthChanging();
    void OnZDepthChanged();

    // The renderable's update: moves the animation on, sending "OnAnimationFinish" to the
    // owner each time it reaches its end.
    void AdvanceAnimation(float dt);
    void SetAnimation(Animation* animation);
    // Re-files the picture in the drawing order after its texture may have changed
    // (after the drawing passes when asked during them).
    void Resort();

    Animation* GetAnimation() const { return animation_; }
    RenderableSprite* GetRenderable() const { return renderable_.get(); }
    Shader* GetProgram() const { return program_; }
    int GetFrame() const { return frame_; }
    // For game code that picks the frames of a paused sprite itself.
    void SetFrame(int frame) { frame_ = frame; }
    float GetTime() const { return time_; }
    unsigned GetTextureId() const { return textureId_; }
    // Z_Depth plus the owner's ZDepth value when it has one.
    float GetTotalDepth() const;

    bool animationPaused = false;
    Vector3 Offset;
    Vector3 Scale;
    float Angle = 0.0f;
    float Z_Depth = 0.0f;
    bool Visible = true;
    std::string AnimationName;
    std::string Fragment_File;
    std::string Vertex_File;

private:
    bool IsFiledWithOwner() const;

    Animation* animation_ = nullptr;
    std::unique_ptr<RenderableSprite> renderable_;
    int frame_ = 0;
    float time_ = 0.0f;
    Shader* program_ = nullptr;
    unsigned textureId_ = 0;
    bool refileAfterDepth_ = false;
};

} // namespace Tamrik
