#pragma once

#include "engine/core/GSlotMapKey.h"
#include "engine/core/IComponent.h"
#include "engine/core/Vector3.h"
#include "game/actors/GameComponentSupport.h"
#include "game/flow/PlayerCharacter.h"
#include "game/flow/InputActions.h"

namespace Tamrik
{
class Animation;
class Brain;
class EngineCore;
class RigidBody;
class Sprite;
class TileCollider;
class Transform;
struct Manifold;
} // namespace Tamrik

namespace Morv
{

class PlayerAIAction;

// The player character: its tuning, input and movement state, animations, and the handlers
// through which the rest of the game talks to it. Its PlayerAIAction runs the per-frame
// movement over this state; enemies only ask it to be caught.
class CharacterController : public Tamrik::IComponent, public IPlayerCharacter
{
    TAMRIK_DECLARE_BINDINGS(CharacterController)

public:
    static constexpr Tamrik::TypeId kTypeId = kCharacterControllerTypeId;

    // The alarm rules cool a full alert down faster while the player hides; guards do not see him.
    bool IsHiding() const override { return hiding; }

    // The input actions it reads, by the names the controller's rules use.
    static constexpr unsigned kActionUp = InputActions::kUp;
    static constexpr unsigned kActionDown = InputActions::kDown;
    static constexpr unsigned kActionLeft = InputActions::kLeft;
    static constexpr unsigned kActionRight = InputActions::kRight;
    static constexpr unsigned kActionJump = InputActions::kJump;

    // The picture's size standing, and going into and out of a hide spot, whose animations
    // are drawn larger and off its centre.
    static constexpr float kStandingSize = 16.0f;
    static constexpr float kHidingSize = 32.0f;
    // After a swing is let go, its target cannot be grabbed again for this long.
    static constexpr float kRegrabCooldown = 0.25f;

    enum AnimationIndex
    {
        kIdleRight,
        kIdleLeft,
        kRunRight,
        kRunLeft,
        kJumpRight,
        kJumpLeft,
        kClimb,
        kLookRight,
        kLookLeft,
        kHideLeft,
        kHideRight,
        kUnhideLeft,
        kUnhideRight,
        kCaught,
        kAnimationCount
    };
    static const char* const kAnimationNames[kAnimationCount];

    CharacterController();
    ~CharacterController() override;

    // IComponent
    void Initialize(Tamrik::EngineCore* core) override;
    void Uninitialize() override;
    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase* serializer) override;
    Tamrik::IComponent* Clone() const override;

    // Bound handlers.
    void OnLoudNoise(float x, float y);
    void OnAnimationFinish();
    void OnActionEvent(unsigned int action, int state);
    void OnCollision(const Tamrik::Manifold* manifold);
    void OnPause(bool paused);
    void OnPlayerCaught();
    void PlayerFailSoundComplete();
    void OnFullAlert();
    void OnFullAlertEnd();
    void OnLevelLoaded();
    void OnLevelContinued();
    void OnLevelWin();
    void OnPlayerAttemptCatch();
    bool OnPlayerSuperToggle();

    void Reset();
    void TakeArtifact(Tamrik::GSlotMapKey key);
    void CreateHideIcon();

    // The animation of an index; null when its file was not loaded.
    Tamrik::Animation* GetAnimation(int index) const;
    // Shows the animation from its start (nothing without a sprite).
    void ShowAnimation(int index);
    bool IsShowing(int index) const;
    int IdleAnimation() const { return facing == 1 ? kIdleRight : kIdleLeft; }

    Tamrik::EngineCore* GetCore() const { return core_; }
    Tamrik::RigidBody* GetBody() const { return body_; }
    Tamrik::Transform* GetTransform() const { return transform_; }
    Tamrik::TileCollider* GetCollider() const { return collider_; }
    Tamrik::Sprite* GetSprite() const { return sprite_; }
    Tamrik::Brain* GetBrain() const { return brain_; }
    // Body gravity := (0, Gravity, 0, 0).
    void GravityOn();
    // Gravity and velocity := 0.
    void StopBody();
    // Sends a name with no arguments on the core's event table.
    void SendEvent(const char* name);

    // Settings.
    float RunSpeed = 0.0f;
    float JumpPower = 0.0f;
    float Gravity = 0.0f;
    float SwingRange = 0.0f;
    float SwingDistanceScale = 0.0f;
    float SwingFrequency = 0.0f;
    float SwingLength = 0.0f;
    float SwingSnap = 0.0f;
    int HideLightLevel = 0;

    // Run-time state, read and written by the player's actions.
    float regrabCooldown = 0.0f;
    float hideTimer = 0.0f;
    float savedDepth = 0.0f;
    bool hiding = false;
    bool jumping = false;
    bool grounded = false;
    bool climbing = false;
    bool swinging = false;
    bool paused = false;
    bool lit = false;
    bool jumpArmed = true;
    bool caught = false;
    bool fullyHidden = false;
    bool downPressed = false;
    bool carryingArtifact = false;
    bool wasClimbing = false;
    bool leftHeld = false;
    bool rightHeld = false;
    bool upHeld = false;
    bool downHeld = false;
    bool jumpHeld = false;
    bool jumpPressedAirborne = false;
    bool fullAlert = false;
    bool invulnerable = false;
    int facing = 1;
    // Near the feet, at the feet, at the centre, below the right edge, below the left edge.
    int tileNearFeet = 0;
    int tileAtFeet = 0;
    int tileCentre = 0;
    int tileBelowRight = 0;
    int tileBelowLeft = 0;
    int lightValue = 0;
    Tamrik::Vector3 probePoint;
    Tamrik::GSlotMapKey hideIcon;
    Tamrik::GSlotMapKey artifact;

private:
    // The game's controls as the player's hands hold them, followed also while caught (when
    // the action states above ignore them), by the same rules: the later of Left and Right
    // wins, and letting go of it leaves neither.
    struct Hands
    {
        bool left = false;
        bool right = false;
        bool up = false;
        bool down = false;
        bool jump = false;
    };

    void LoadAnimations();
    void FindNeighbours();
    // A new control action for the owner, added to its brain.
    void StartAction();
    // After a continue's reset: the controls still held act again at once.
    void TakeUpHeldControls();

    Tamrik::EngineCore* core_ = nullptr;
    Tamrik::Animation* animations_[kAnimationCount] = {};
    Tamrik::RigidBody* body_ = nullptr;
    Tamrik::Transform* transform_ = nullptr;
    Tamrik::TileCollider* collider_ = nullptr;
    Tamrik::Sprite* sprite_ = nullptr;
    Tamrik::Brain* brain_ = nullptr;
    bool subscribed_ = false;
    Hands hands_;
};

} // namespace Morv
