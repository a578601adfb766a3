/*
 * Compares the game after a frame with the view before it and the keys pressed in between, and
 * keeps the first rule found broken. Check runs the scene, player and object checks in that order,
 * so when several rules break in one frame the earliest of them is the one reported. States that
 * may last for a while are remembered between calls with the clock at which they began, so Check
 * has to see the frames in order. Time limits are measured on the game clock rather than in
 * frames, and so hold at any frame time.
 */
#include "tests/replay/Invariants.h"

#include "engine/core/Brain.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/ui/MenuKeys.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiEventArgs.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/render/Camera.h"
#include "engine/world/render/Graphics.h"
#include "engine/world/render/RenderableSprite.h"
#include "engine/world/render/Sprite.h"
#include "engine/world/tiles/TileLayer.h"
#include "engine/world/tiles/TileSystem.h"
#include "game/actors/player/CharacterController.h"
#include "game/flow/GameSystem.h"
#include "game/program/Program.h"
#include "tests/replay/FrameTime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Replay
{

namespace
{

using namespace Tamrik;

const int kSolid = 1;

bool Pressed(const std::vector<std::pair<KeyCode, bool>>& keys, bool (*kind)(KeyCode))
{
    // A pair whose second is false is a release and does not count.
    return std::any_of(keys.begin(), keys.end(), [kind](const std::pair<KeyCode, bool>& k) { return k.second && kind(k.first); });
}

bool IsEscape(KeyCode key)
{
    return key == kKeyEscape;
}

bool IsReturn(KeyCode key)
{
    return key == kKeyReturn;
}

bool IsSteering(KeyCode key)
{
    return MenuKeys::IsUp(key) || MenuKeys::IsDown(key) || MenuKeys::IsLeft(key) || MenuKeys::IsRight(key);
}


double Seconds(uint64_t from, uint64_t to)
{
    // Counts are unsigned: a start later than the end would wrap round to a huge span, so that
    // case gives 0.
    return to > from ? CountsToSeconds(to - from) : 0.0;
}

// The level's map: the first collision layer, which every body meets.
struct Map
{
    // Null when there is no collision layer or its first one has no cells. Inside, Solid and
    // Embedded use it without a check, so callers test it first.
    const TileLayer* layer = nullptr;

    explicit Map(const Morv::ProgramSystems& systems)
    {
        if (systems.tiles != nullptr && !systems.tiles->GetCollisionLayers().empty())
        {
            const TileLayer* first = systems.tiles->GetCollisionLayers().front();
            layer = first != nullptr && first->width > 0 && first->height > 0 ? first : nullptr;
        }
    }

    bool Inside(const Vector3& p) const
    {
        // The far edges are exclusive: in a map 20 cells wide, cell x 19.9 is inside and 20.0 is
        // outside.
        const Vector3 cell = layer->WorldToTile(p);
        return cell.x >= 0.0f && cell.y >= 0.0f && cell.x < float(layer->width) && cell.y < float(layer->height);
    }

    bool Solid(float x, float y) const
    {
        const Vector3 cell = layer->WorldToTile(Vector3(x, y, 0.0f));
        return cell.x >= 0.0f && cell.y >= 0.0f &&
               layer->GetTile(int(std::floor(cell.x)), int(std::floor(cell.y))) == kSolid;
    }

    // The centre and the points a margin from it all in solid cells.
    bool Embedded(const Vector3& p) const
    {
        // With a wall from x = 100 rightwards, a centre at 102 is not embedded, because the point
        // at 99 is still open. At 104 the nearest point is at 101, and the body counts as inside
        // once the points above and below are solid too.
        const float m = Invariants::kEmbedMargin;
        return Solid(p.x, p.y) && Solid(p.x - m, p.y) && Solid(p.x + m, p.y) && Solid(p.x, p.y - m) &&
               Solid(p.x, p.y + m);
    }
};

std::string Where(const Vector3& p)
{
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)", p.x, p.y);
    return text;
}

} // namespace

Invariants::Invariants() = default;

void Invariants::Fail(const GameView& view, const std::string& what)
{
    // Later faults are dropped until Clear empties the text, because they are often only
    // consequences of the first.
    if (violation_.empty())
    {
        violation_ = "frame " + std::to_string(view.frame) + ": " + what + "; at " + view.Describe();
    }
}

void Invariants::Check(const Morv::ProgramSystems& systems, const GameView& before, const GameView& after,
                       const std::vector<std::pair<KeyCode, bool>>& keys)
{
    // Once the program has stopped there may be no scene left, which would otherwise be reported
    // as a fault.
    if (systems.core == nullptr || !after.running)
    {
        return;
    }
    CheckScenes(systems, before, after, keys);
    CheckPlayer(systems, after);
    CheckObjects(systems, after);
}

void Invariants::CheckScenes(const Morv::ProgramSystems& systems, const GameView& before, const GameView& after,
                             const std::vector<std::pair<KeyCode, bool>>& keys)
{
    const UiSystem& ui = *systems.ui;
    UiElement* top = ui.GetTopScene();
    // Everything below reads the top scene, so an empty stack ends the check here.
    if (top == nullptr)
    {
        Fail(after, "no scene is on the stack, so no key gets out");
        return;
    }
    if (!ui.IsVisible() || !ui.IsInputEnabled())
    {
        Fail(after, "the UI is hidden or takes no input");
    }
    // A scene can take keys in two ways: through its navigation or through its own KeyDown
    // listener. Either is enough.
    const bool takesKeys = top->GetNavigation() != nullptr || top->GetEvents().HasListeners(UiEventName::KeyDown);
    if (takesKeys)
    {
        keyless_ = nullptr;
    }
    else if (keyless_ != top)
    {
        // The time starts anew for each keyless scene, so two short ones in a row do not add up.
        // One first seen at 10 s is reported once the clock passes 15 s. The pointer is only
        // compared, never followed.
        keyless_ = top;
        keylessSince_ = after.clock;
    }
    else if (Seconds(keylessSince_, after.clock) > kKeylessSeconds)
    {
        Fail(after, "the scene " + after.TopScene() + " on top takes no keys and has not given way");
    }
    if (after.TopScene() == "hud" && after.worldPaused)
    {
        Fail(after, "the HUD is on top of a paused world");
    }

    // The pause menu and the notices, by the keys pressed before this frame.
    const bool escape = Pressed(keys, &IsEscape);
    const bool confirm = Pressed(keys, &MenuKeys::IsConfirm);
    // Steering in the same frame may move the focus before the confirm key acts, and then
    // before.focus no longer tells which button was meant. The pause menu check below is skipped
    // in that case.
    const bool steering = Pressed(keys, &IsSteering);
    // A catch in the frame of the key (tile collision runs before input) takes the pause
    // key away as well: that frame is no longer play.
    if (before.TopScene() == "hud" && !before.worldPaused && !before.caught && !after.caught && before.player &&
        escape && after.TopScene() == "hud")
    {
        Fail(after, "Escape in play did not bring the pause menu up");
    }
    if (before.TopScene() == "pause" && !steering && (escape || (confirm && before.focus == "tbt_resume")))
    {
        // Confirm alone gets here only with the focus on tbt_resume. This is therefore true only
        // when Escape and a confirm key came together with the focus on tbt_menu, and then the
        // main menu is the expected result.
        const bool toMenu = confirm && before.focus == "tbt_menu";
        if (toMenu ? after.TopScene() != "main-menu" : (after.TopScene() != "hud" || after.worldPaused))
        {
            Fail(after, std::string(escape ? "Escape" : "Resume") + " in the pause menu did not get back to " +
                            (toMenu ? "the main menu" : "play"));
        }
    }
    // notice_ still holds the popup recorded after an earlier frame. It is updated only at the end
    // of this method, because the test needs the notice that was up when the key was pressed.
    const bool noticeUp = notice_ != nullptr && !before.scenes.empty() && before.TopScene() == "popup";
    if (noticeUp && (escape || Pressed(keys, &IsReturn)) && Seconds(noticeSince_, after.clock) >= kNoticeSeconds)
    {
        const std::vector<UiElement*> stack = ui.GetScenes();
        // Looking for this very element lets a second notice follow the first: only the old one
        // must be gone. If the HUD is on top, the world must run again as well.
        if (std::find(stack.begin(), stack.end(), notice_) != stack.end() ||
            (after.TopScene() == "hud" && after.worldPaused))
        {
            Fail(after, "Escape or Return on a notice did not get back to play");
        }
    }
    if (after.TopScene() == "popup")
    {
        // A different popup restarts the time, while the same one keeps its start, so
        // kNoticeSeconds counts from the first frame after which it was seen on top.
        if (notice_ != top)
        {
            notice_ = top;
            noticeSince_ = after.clock;
        }
    }
    else
    {
        notice_ = nullptr;
    }
}

void Invariants::CheckPlayer(const Morv::ProgramSystems& systems, const GameView& after)
{
    const Map map(systems);
    std::vector<GSlotMapKey> keys;
    systems.objects->FindObjectsByName("player", keys);
    const GameObject* player = keys.empty() ? nullptr : systems.objects->GetObject(keys.front());
    const Morv::CharacterController* c =
        player != nullptr ? player->GetComponent<Morv::CharacterController>(Morv::CharacterController::kTypeId)
                          : nullptr;
    const Transform* transform = player != nullptr ? player->GetComponent<Transform>(Transform::kTypeId) : nullptr;
    // Without a level, a map or a player there is nothing to judge. Forgetting the capture here
    // keeps one that a level change cut short from being checked against the next level's saved
    // positions.
    if (!after.levelLoaded || map.layer == nullptr || c == nullptr || transform == nullptr)
    {
        caught_ = false;
        return;
    }
    const Vector3& p = transform->GetPosition();
    // While caught he may be anywhere, so the position and drawing checks are skipped and only the
    // length of the capture is watched.
    if (c->caught)
    {
        if (!caught_)
        {
            caught_ = true;
            caughtSince_ = after.clock;
        }
        else if (Seconds(caughtSince_, after.clock) > kCaughtSeconds)
        {
            Fail(after, "the caught sequence has not ended after " + std::to_string(int(kCaughtSeconds)) + " s");
        }
        return;
    }
    if (caught_)
    {
        // The continue puts him back where the level saved him: its start or a checkpoint.
        caught_ = false;
        // Reached once, in the first frame after a capture. He must stand within one unit of his
        // saved position on each axis, and having no saved position is a fault too.
        const auto& saved = systems.tiles->GetSavedPositions();
        const auto at = saved.find(player->GetId());
        if (at == saved.end() || std::fabs(at->second.x - p.x) > 1.0f || std::fabs(at->second.y - p.y) > 1.0f)
        {
            Fail(after, "after the capture the player stands at " + Where(p) + ", not at the start or a checkpoint" +
                            (at != saved.end() ? " " + Where(at->second) : std::string()));
        }
    }
    if (!map.Inside(p))
    {
        Fail(after, "the player is outside the map at " + Where(p));
        return;
    }
    // Unlike leaving the map, this does not end the check: the drawing rules below still apply to
    // him.
    if (map.Embedded(p))
    {
        Fail(after, "the player is inside a solid tile at " + Where(p));
    }

    // Drawn whenever a level is in play and he is not hiding.
    if (after.TopScene() != "hud" || after.worldPaused || c->hiding)
    {
        // Time spent hiding, paused or under another scene does not count as being out of view, so
        // the period starts over.
        unseen_ = false;
        return;
    }
    const Sprite* sprite = player->GetComponent<Sprite>(Sprite::kTypeId);
    const RenderableSprite* renderable = sprite != nullptr ? sprite->GetRenderable() : nullptr;
    if (sprite == nullptr || !sprite->Visible || renderable == nullptr ||
        !const_cast<RenderableSprite*>(renderable)->IsVisible() || !renderable->IsFiled() ||
        sprite->GetAnimation() == nullptr)
    {
        Fail(after, "the player is in play but not drawn: his sprite is hidden, unfiled or has no animation");
        return;
    }
    const Vector3& scale = transform->GetScale();
    // The absolute value lets a mirrored sprite with scale -1 pass. Written as a negated
    // comparison, the test also catches NaN, which a plain "less than 1" would let through.
    if (!(std::fabs(scale.x) >= 1.0f) || !(std::fabs(scale.y) >= 1.0f))
    {
        Fail(after, "the player is in play but drawn with no size");
    }
    if (const TileLayer* ground = TileSystem::FindLayerByName("ground"))
    {
        // A greater depth is nearer the viewer, and a depth equal to the ground's counts as behind
        // it.
        if (!(sprite->GetTotalDepth() > ground->depth))
        {
            Fail(after, "the player is in play but drawn behind the ground");
        }
    }
    const Camera* camera = systems.graphics->GetCamera();
    const Transform* eye = camera != nullptr && camera->GetParent() != nullptr
                               ? camera->GetParent()->GetComponent<Transform>(Transform::kTypeId)
                               : nullptr;
    // With no camera position to measure from, or with the game suspended, the view cannot be
    // judged, so the time out of view starts over.
    if (eye == nullptr || systems.game->IsSuspended())
    {
        unseen_ = false;
    }
    else
    {
        const Vector3& e = eye->GetPosition();
        const float left = float(camera->ViewLeft(e.x));
        const float top = float(camera->ViewTop(e.y));
        // He is outside only when a box 10 wide and 16 high around his position lies wholly past
        // an edge. With the left edge at 100, x = 94 is outside since 99 < 100, while x = 96 still
        // reaches 101 and is in view.
        const bool outside = p.x + 5.0f < left || p.x - 5.0f > left + float(camera->Width) || p.y + 8.0f < top ||
                             p.y - 8.0f > top + float(camera->Height);
        // The camera eases back from a wall it showed.
        if (!outside)
        {
            unseen_ = false;
        }
        else if (!unseen_)
        {
            // The first frame out of view only starts the time. A single frame back in view clears
            // it, so separate short absences never add up to the limit.
            unseen_ = true;
            unseenSince_ = after.clock;
        }
        else if (Seconds(unseenSince_, after.clock) > kUnseenSeconds)
        {
            Fail(after, "the player has been in play but outside the camera's view for " +
                            std::to_string(int(kUnseenSeconds)) + " s");
        }
    }
}

void Invariants::CheckObjects(const Morv::ProgramSystems& systems, const GameView& after)
{
    if (!after.levelLoaded)
    {
        return;
    }
    // The counters need no map, so they are checked before the test for one.
    if (after.coins > after.coinTotal || after.facts > after.factTotal || after.coins < 0 || after.facts < 0)
    {
        Fail(after, "a counter exceeds the level's total");
    }
    const Map map(systems);
    if (map.layer == nullptr)
    {
        return;
    }
    for (const GameObject* object : systems.objects->GetObjects())
    {
        const std::string& name = object->GetName();
        if (name == "player" || !object->IsAlive())
        {
            continue;
        }
        // Pickups are known by name, enemies by having a Brain and a collider that is not a
        // StaticGhost. Objects that tiles do not push may overlap walls and are left out. A new
        // kind of pickup has to be added here to be watched.
        const bool pickup = name == "coin" || name == "arti-fact" || name == "artifact";
        const TileCollider* collider = object->GetComponent<TileCollider>(TileCollider::kTypeId);
        const bool enemy = object->GetComponent<Brain>(Brain::kTypeId) != nullptr && collider != nullptr &&
                           !collider->StaticGhost;
        const Transform* transform = object->GetComponent<Transform>(Transform::kTypeId);
        if ((!pickup && !enemy) || transform == nullptr)
        {
            continue;
        }
        const Vector3& p = transform->GetPosition();
        // The map test comes first, so an object outside is reported as such and its tiles are not
        // looked up.
        if (!map.Inside(p))
        {
            Fail(after, "the " + name + " is outside the map at " + Where(p));
        }
        else if (map.Embedded(p))
        {
            Fail(after, "the " + name + " is inside a solid tile at " + Where(p));
        }
    }
}

} // namespace Replay
