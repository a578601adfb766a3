#pragma once

#include "engine/ui/IUiUpdatable.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/elements/TextLayout.h"

#include <string>

namespace Tamrik
{

class Animation;
class Skin;

// A picture: an animation (a still image is a one-frame animation) drawn at the element's
// top left, shifted by its alignment, or else the centre tile of a skin object. Runs its
// animation once activated (it then joins the UI updatables). Answers UI events as the
// window family does.
class UiImage : public UiBaseProvider<UiImage, UiElement>, public IUiUpdatable
{
public:
    static constexpr const char* kTypeName = "UiImage";

    ~UiImage() override;

    // Common fields, "image", "align", "skin" and (with a skin) "tile-name", "handlers".
    void Serialize(SerializerBase* serializer) override;
    void Draw() override;
    bool OnUiEvent(int code, UiEventArgs* args) override { return SendWindowFamilyEvent(code, args); }
    UiElement* Clone() const override;
    // The first activation joins the UI updatables; nothing else.
    void SetActive(bool active) override;
    // Leaves the UI updatables, then releases children and handlers as every element does.
    void ReleaseTree() override;

    // IUiUpdatable: the animation time runs on, wrapping at the animation's length.
    void Update(float dt) override;

    // The resource manager's animation of that name (or the one-frame animation of the
    // image of that name); the element takes its frame size. An unknown name leaves no
    // animation and the size as it was.
    void SetImage(const std::string& name);
    // Stores both; with an object of that name the element takes its centre tile's size.
    void SetSkinTile(Skin* skin, const std::string& tileName);

    Animation* GetAnimation() const { return animation_; }
    void SetAnimation(Animation* animation);
    float GetTime() const { return time_; }
    void SetTime(float time) { time_ = time; }
    // Drawn left for right: a portrait that looks right looks left.
    bool IsMirrored() const { return mirrored_; }
    void SetMirrored(bool mirrored) { mirrored_ = mirrored; }
    int GetAlignment() const { return alignment_; }
    void SetAlignment(int alignment) { alignment_ = alignment; }
    bool IsRegisterPending() const { return registerPending_; }
    Skin* GetSkin() const { return skin_; }
    const std::string& GetTileName() const { return tileName_; }

private:
    void TakeAnimationSize();

    Animation* animation_ = nullptr;
    float time_ = 0.0f;
    int alignment_ = UiAlign::Left;
    bool mirrored_ = false;
    bool registerPending_ = true;
    Skin* skin_ = nullptr;
    std::string tileName_;
};

} // namespace Tamrik
