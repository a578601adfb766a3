/*
 * Ties an animation to a picture that Graphics keeps in its drawing order. Loading goes in two
 * steps: Serialize reads names, then OnDeserialized looks up the animation and shader they stand
 * for; Initialize makes the renderable and may replace the animation by one named in the owner's
 * properties. Resort and the two depth handlers take the picture out of the order before a change
 * and put it back afterwards, only if it was filed.
 */
#include "engine/world/render/Sprite.h"

#include "engine/core/GameObject.h"
#include "engine/core/PropertiesComponent.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/SerializerBase.h"
#include "engine/world/WorldEvents.h"
#include "engine/world/base/Transform.h"
#include "engine/world/render/Animation.h"
#include "engine/world/render/Graphics.h"
#include "engine/world/render/RenderResources.h"
#include "engine/world/render/RenderableSprite.h"
#include "engine/world/render/Shader.h"
#include "engine/world/render/TileSet.h"
#include "engine/world/render/ZDepthLookup.h"

namespace Tamrik
{

namespace
{

// "0" and an empty name both mean no shader.
bool NamesShader(const std::string& name)
{
    return !name.empty() && name != "0";
}

} // namespace

TAMRIK_DEFINE_BINDINGS(Sprite)

void Sprite::RegisterBindings(ClassBindings& table)
{
    IComponent::BindComponentBasics<Sprite>(table);
    table.Bind<Sprite>(Events::kOnZDepthChanging, &Sprite::OnZDepthChanging);
    table.Bind<Sprite>(Events::kOnZDepthChanged, &Sprite::OnZDepthChanged);
}

Sprite::Sprite() : Offset(0.0f, 0.0f, 1.0f, 0.0f), Scale(1.0f, 1.0f, 1.0f, 0.0f) {}

// Graphics may still hold this pointer from QueueResort, so it is withdrawn before the memory
// goes.
Sprite::~Sprite()
{
    if (Graphics* graphics = Graphics::GetInstance())
    {
        graphics->ForgetResort(this);
    }
}

// The renderable comes first since it is made even without an owner or properties. A
// "sprite-animation" property then overrides the animation set while loading and starts it from
// frame 0.
void Sprite::Initialize(EngineCore*)
{
    renderable_.reset(new RenderableSprite(this));
    if (owner_ == nullptr)
    {
        return;
    }
    PropertiesComponent* properties = owner_->GetComponent<PropertiesComponent>(PropertiesComponent::kTypeId);
    if (properties == nullptr)
    {
        return;
    }
    std::string name;
    if (properties->TryGetString("sprite-animation", name))
    {
        animation_ = RenderResources::GetAnimation(name);
        time_ = 0.0f;
        frame_ = 0;
        Resort();
    }
}

void Sprite::Uninitialize()
{
    if (Graphics* graphics = Graphics::GetInstance())
    {
        graphics->ForgetResort(this);
    }
    renderable_.reset();
}

void Sprite::Serialize(SerializerBase* serializer)
{
    if (serializer->IsReading())
    {
        SerializeField(serializer, "Animation", AnimationName);
        SerializeField(serializer, "Vertex_File", Vertex_File);
        SerializeField(serializer, "Fragment_File", Fragment_File);
    }
    else
    {
        // Written from the live animation, so a change made through SetAnimation is saved rather
        // than the name once loaded.
        std::string name = animation_ != nullptr ? animation_->GetName() : std::string();
        SerializeField(serializer, "Animation", name);
        std::string vertex = program_ != nullptr ? program_->GetVertexFile() : std::string("0");
        std::string fragment = program_ != nullptr ? program_->GetFragmentFile() : std::string("0");
        SerializeField(serializer, "Vertex_File", vertex);
        SerializeField(serializer, "Fragment_File", fragment);
    }
    SerializeField(serializer, "Offset", Offset);
    SerializeField(serializer, "Scale", Scale);
    SerializeField(serializer, "Angle", Angle);
    SerializeField(serializer, "Z_Depth", Z_Depth);
    SerializeField(serializer, "Visible", Visible);
}

void Sprite::OnDeserialized(EngineCore*)
{
    // The text may stand anywhere in the name, and the test is case-sensitive; other names are
    // taken as images.
    if (AnimationName.find(".anim") != std::string::npos)
    {
        animation_ = RenderResources::GetAnimation(AnimationName);
    }
    else
    {
        animation_ = RenderResources::GetTextureAnimation(AnimationName);
    }
    program_ = nullptr;
    // Both files must be named: with "0" or nothing for either, the sprite has no program.
    if (NamesShader(Vertex_File) && NamesShader(Fragment_File))
    {
        program_ = RenderResources::GetShaderProgram(Fragment_File, Vertex_File);
    }
    Resort();
}

// The copy shares the animation and program pointers but has no renderable until its own
// Initialize; its clock and frame start at 0.
IComponent* Sprite::Clone() const
{
    Sprite* copy = new Sprite();
    copy->serialized_ = serialized_;
    copy->owner_ = owner_;
    copy->animation_ = animation_;
    copy->program_ = program_;
    copy->Z_Depth = Z_Depth;
    copy->Visible = Visible;
    copy->Offset = Offset;
    copy->Scale = Scale;
    copy->Angle = Angle;
    copy->textureId_ = textureId_;
    copy->AnimationName = AnimationName;
    copy->Fragment_File = Fragment_File;
    copy->Vertex_File = Vertex_File;
    return copy;
}

float Sprite::GetTotalDepth() const
{
    float value = 0.0f;
    if (owner_ != nullptr && FindZDepthValue(*owner_, value))
    {
        return Z_Depth + value;
    }
    return Z_Depth;
}

bool Sprite::IsFiledWithOwner() const
{
    return owner_ != nullptr && owner_->IsInitialized() && renderable_ != nullptr;
}

void Sprite::OnZDepthChanging()
{
    if (!IsFiledWithOwner())
    {
        return;
    }
    // Noted before the removal, so that OnZDepthChanged does not file a picture that was not in
    // the order.
    refileAfterDepth_ = renderable_->IsFiled();
    if (Graphics* graphics = Graphics::GetInstance())
    {
        graphics->RemoveRenderable(renderable_.get(), true);
    }
}

void Sprite::OnZDepthChanged()
{
    if (!IsFiledWithOwner() || !refileAfterDepth_)
    {
        return;
    }
    refileAfterDepth_ = false;
    if (Graphics* graphics = Graphics::GetInstance())
    {
        graphics->AddRenderable(renderable_.get(), true);
    }
}

void Sprite::AdvanceAnimation(float dt)
{
    if (animationPaused || animation_ == nullptr)
    {
        return;
    }
    time_ += dt;
    // With a length of 0.5 and a time of 0.45, a step of 0.1 gives 0.55, so time_ becomes 0, not
    // 0.05.
    if (animation_->GetLength() <= time_)
    {
        // The rest of the step is dropped: the animation starts again from its beginning.
        time_ = 0.0f;
        if (owner_ != nullptr)
        {
            owner_->Invoke(Events::kOnAnimationFinish);
        }
    }
    // A handler of the finish event may have paused the sprite or taken its animation away, so
    // both are checked again.
    if (!animationPaused && animation_ != nullptr)
    {
        frame_ = animation_->GetFrame(time_);
    }
}

void Sprite::SetAnimation(Animation* animation)
{
    animation_ = animation;
    time_ = 0.0f;
    frame_ = 0;
    Resort();
}

void Sprite::Resort()
{
    Graphics* graphics = Graphics::GetInstance();
    const bool withOwner = IsFiledWithOwner();
    bool wasFiled = false;
    if (withOwner && graphics != nullptr)
    {
        // During a drawing pass the request is only queued, and textureId_ keeps its old value
        // until Resort runs again.
        if (graphics->IsDrawing())
        {
            graphics->QueueResort(this);
            return;
        }
        wasFiled = renderable_->IsFiled();
        graphics->RemoveRenderable(renderable_.get(), true);
    }
    TileSet* tileSet = animation_ != nullptr ? animation_->GetTileSet() : nullptr;
    textureId_ = tileSet != nullptr ? tileSet->GetTextureId() : 0u;
    // Only a picture that was in the drawing order goes back into it: one taken out as its
    // object goes away stays out.
    if (withOwner && graphics != nullptr && wasFiled)
    {
        graphics->AddRenderable(renderable_.get(), true);
    }
}

} // namespace Tamrik
