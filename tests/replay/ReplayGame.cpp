/*
 * Runs the whole program in this process, one frame per call, on a clock that moves only when a
 * frame is played. Start gives the program a new user-data folder, hooks up the clock and
 * subscribes to the win events; Key queues key changes and Frame delivers them, moves the clock,
 * runs the program's frame and calls Observe. Observe copies the game's state into view_, adds its
 * line to the trace hash and has the invariants checked. Finish takes all of it down again and
 * also serves a Start that stopped half-way.
 */
#include "tests/replay/ReplayGame.h"

#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/HiResTimer.h"
#include "engine/core/IInvocable.h"
#include "engine/core/Input.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Window.h"
#include "engine/core/XmlConfig.h"
#include "engine/platform/Clock.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/handlers/UiNavigation.h"
#include "engine/world/audio/SoundSystem.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/render/Graphics.h"
#include "game/actors/enemies/DogController.h"
#include "game/actors/enemies/GuardController.h"
#include "game/actors/enemies/MummyController.h"
#include "game/actors/player/CharacterController.h"
#include "game/flow/GameSystem.h"
#include "game/flow/LevelInfo.h"
#include "tests/support/ClippedPictures.h"
#include "tests/support/RealProgram.h"

#include <SDL.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace Replay
{

namespace
{

using namespace Tamrik;

// The events that end a level with a win.
const char* const kWinEvents[] = {"OnLevelWin", "OnBossWin", "OnNoAlarmWin", "OnMlgEpilogueWin"};

// The program's time in counts. Start sets it to 0 and Frame adds each frame's length. It is
// shared by the whole process, so two games running at once would move each other's clock.
uint64_t gCounts = 0;

uint64_t FrameCounter()
{
    return gCounts;
}

// The frame loop must not wait for anything but its own work.
void NoSleep(unsigned) {}

// The pads of a machine without any.
class NoPads : public PadSource
{
public:
    void Scan() override {}
    Platform::PadResult Read(unsigned, Platform::PadState&) override { return Platform::PadResult::NotConnected; }
    void Release() override {}
};

// The scenes a win of that kind shows.
bool ShowsWin(const std::string& kind, const std::vector<std::string>& scenes)
{
    // The epilogue is matched by the whole scene list, since credits must lie right on the main
    // menu. The other kinds look at the top scene alone, and an empty list matches none of them.
    if (kind == "epilogue")
    {
        return scenes == std::vector<std::string>{"main-menu", "credits"};
    }
    const std::string top = scenes.empty() ? std::string() : scenes.back();
    return (kind == "boss" && top == "boss-win") || (kind == "no-alarm" && top == "no-alarm-win") ||
           (kind == "level" && top == "win");
}

// Mixes in one byte at a time, so the order of the text counts. Passing the last result back in
// goes on where it stopped: hashing line by line gives the same as hashing the joined text. The
// unsigned char keeps bytes above 127 from being sign-extended.
uint64_t Fnv(uint64_t hash, const std::string& text)
{
    for (unsigned char c : text)
    {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

} // namespace

// Counts the level wins that the game announces on its event table.
class ReplayGame::WinListener : public IInvocable
{
public:
    explicit WinListener(ReplayGame& game) : game_(game) {}

    // The event table may call any of the four forms, depending on arguments and result. They all
    // go to Handle, so a win counts whichever form announces it.
    bool Invoke(const char* name, const ArgList&, Variant&) override { return Handle(name); }
    bool Invoke(const char* name, const ArgList&) override { return Handle(name); }
    bool Invoke(const char* name, Variant&) override { return Handle(name); }
    bool Invoke(const char* name) override { return Handle(name); }

    // Frame clears this before it runs the program, and Handle uses it to tell a second event of
    // the same frame from a new win.
    bool won = false; // in the frame that runs now

private:
    // Runs in the middle of the program's frame, when view_ still shows the frame before. Returns
    // false for names that are no win.
    bool Handle(const char* name)
    {
        const char* kind = std::strcmp(name, "OnLevelWin") == 0        ? "level"
                           : std::strcmp(name, "OnBossWin") == 0        ? "boss"
                           : std::strcmp(name, "OnNoAlarmWin") == 0     ? "no-alarm"
                           : std::strcmp(name, "OnMlgEpilogueWin") == 0 ? "epilogue"
                                                                         : nullptr;
        if (kind == nullptr)
        {
            return false;
        }
        GameView& v = game_.view_;
        // A boss level reached with the idol sends the level win and then the boss win
        // in one frame: one win, shown by the boss win scene.
        if (!won)
        {
            ++v.wins;
            // Frame raises the frame number only after the program's frame, so the frame running
            // now is one more. With view_ at 99, the win belongs to frame 100.
            v.lastWinFrame = v.frame + 1;
            v.winKind = kind;
        }
        else if (v.winKind == "level")
        {
            // Only a plain level win gives way to a later event. Level and then boss makes one win
            // of kind boss; boss and then level stays boss.
            v.winKind = kind;
        }
        won = true;
        if (v.winKind == "epilogue")
        {
            // The epilogue reloads the level before the frame ends: keep its counters now.
            game_.atWin_ = v;
            game_.atWin_.frame = v.frame + 1;
            // The copy above still has the counters of the frame before, so they are read anew
            // from the game.
            game_.ReadLevel(game_.atWin_);
        }
        return true;
    }

    ReplayGame& game_;
};

ReplayGame::ReplayGame() = default;

ReplayGame::~ReplayGame()
{
    Finish();
}

// The order matters: folder, clock and sleep hooks come first, then video and the program, then
// the listeners. On false the caller gets the reason, and Finish (also run by the destructor)
// cleans up what was made so far.
bool ReplayGame::Start(const std::string& resRoot, int scale, std::string& error)
{
    // A user-data folder of its own: no options, no save file, nothing left behind.
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/brellomar-replay-XXXXXX";
    // mkdtemp replaces the six X in the string itself, so it gets the writable buffer. A TMPDIR
    // that is not an absolute path is passed over for /tmp.
    if (mkdtemp(&folder[0]) == nullptr)
    {
        error = "cannot make a user-data folder like " + folder;
        return false;
    }
    // Set only once the folder exists, because Finish removes whatever folder is named here.
    dataHome_ = folder;
    setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);

    if (!pictures_)
    {
        TestSupport::DrawOnThisThread();
    }

    // The platform clock and the program's timer below both read FrameCounter, so they start at 0
    // together and cannot drift apart.
    gCounts = 0;
    Platform::SetCounterSource(&FrameCounter, FrameTime::kCountsPerSecond);
    UiNavigation::SetSleepFunction(&NoSleep);

    const int status = TestSupport::StartVideo();
    if (status != 0)
    {
        error = std::string("no X display: ") + SDL_GetError();
        return false;
    }

    Morv::ProgramSetup setup;
    setup.pads.reset(new NoPads());
    setup.resRoot = resRoot;
    systems_ = TestSupport::BuildTestProgram(
        std::unique_ptr<HiResTimer>(new HiResTimer(&FrameCounter, FrameTime::kCountsPerSecond)),
        std::move(setup));
    // The sound follows the time that Frame sets and not real time, so it keeps step with the
    // frames however fast they are played.
    systems_.sound->SetOutputMode(Snd::OutputMode::Manual);
    // Set before Initialize, so that Finish also stops a program whose start-up fails in one of
    // the steps below.
    started_ = true;

    systems_.core->Initialize();
    if (systems_.core->HasStartUpFailed())
    {
        error = "the program ended its start-up as failed (its entry ends with status 1)";
        return false;
    }
    if (systems_.window->GetScreen() == nullptr)
    {
        error = "no video mode: is the X display usable?";
        return false;
    }
    // A scale of 0 or less keeps the window as the program made it, and so does the scale it
    // already has.
    if (scale > 0 && scale != systems_.window->GetScale() && !Rescale(scale, error))
    {
        return false;
    }
    TestSupport::ClipPictures(!pictures_);
    SDL_SetEventFilter(&TestSupport::DropServerEvents);
    SDL_Event stale;
    // Empties the queue of events left from the start-up, so that they do not reach the first
    // frame along with its keys.
    while (SDL_PollEvent(&stale))
    {
    }

    // Owned by this object as a plain pointer; Finish unsubscribes it before deleting it.
    winListener_ = new WinListener(*this);
    for (const char* name : kWinEvents)
    {
        systems_.core->GetEvents().Subscribe(name, winListener_);
    }
    systems_.core->GetEvents().Subscribe("OnSceneComplete", &capture_);
    // Fills the view for frame 0, so that it can be read before the first Frame. Its line goes
    // into the trace hash as well.
    Observe();
    return true;
}

// May be called more than once, and without a Start that worked: each part is undone only if it is
// there, and its mark is cleared.
void ReplayGame::Finish()
{
    if (trace_ != nullptr)
    {
        std::fclose(trace_);
        trace_ = nullptr;
    }
    if (started_)
    {
        started_ = false;
        EngineCore* core = systems_.core;
        // The listeners leave the event table while the core still exists; StopTestProgram
        // follows, and the pointers into the program are cleared after it.
        core->GetEvents().Unsubscribe("OnSceneComplete", &capture_);
        for (const char* name : kWinEvents)
        {
            core->GetEvents().Unsubscribe(name, winListener_);
        }
        TestSupport::StopTestProgram(core);
        systems_ = Morv::ProgramSystems();
    }
    delete winListener_;
    winListener_ = nullptr;
    // The hooks point at functions in this file and live outside this object, so they are taken
    // back even when the program itself never started.
    Platform::SetCounterSource(nullptr, 0);
    UiNavigation::SetSleepFunction(nullptr);
    if (!dataHome_.empty())
    {
        std::error_code ignored;
        // This form reports errors through its argument and not by exception, which matters
        // because the destructor comes through here.
        std::filesystem::remove_all(dataHome_, ignored);
        dataHome_.clear();
    }
}

// The way the options scene changes the mode: the window takes its new settings, sets
// the mode again, and graphics builds its device anew.
bool ReplayGame::Rescale(int scale, std::string& error)
{
    // The inner block closes the stream, which writes the text to disk before config opens the
    // same file. The folder is the game's own temporary one, so the settings file goes away with
    // it in Finish.
    const std::string path = dataHome_ + "/Window.cfg";
    {
        std::ofstream out(path);
        out << "<?xml version=\"1.0\" ?>\n<Window><Scale>" << scale << "</Scale></Window>\n";
    }
    XmlConfig config;
    if (!config.Open(path))
    {
        error = "cannot write " + path;
        return false;
    }
    systems_.window->ReadConfig(config);
    systems_.window->Resize(0, 0);
    systems_.graphics->RestoreDevice();
    // The window may refuse a scale or lose its screen, so the result is read back and not taken
    // for granted.
    if (systems_.window->GetScreen() == nullptr || systems_.window->GetScale() != scale)
    {
        error = "the window cannot be drawn at scale " + std::to_string(scale);
        return false;
    }
    return true;
}

bool ReplayGame::Running() const
{
    // started_ is tested first because there is no core to ask before Start and after Finish.
    return started_ && systems_.core->IsRunning();
}

// The name must match an entry of the level list exactly, file ending included. The level is set
// before the level-start scene is asked for.
bool ReplayGame::StartAtLevel(const std::string& level, std::string& error)
{
    const std::vector<std::string>& levels = systems_.game->GetLevelList();
    if (!started_ || std::find(levels.begin(), levels.end(), level) == levels.end())
    {
        error = "the level list holds no " + level;
        return false;
    }
    systems_.game->SetCurrentLevel(level);
    systems_.ui->RequestGoto("level-start.scn");
    return true;
}

// Presses down, up and return from the main menu, with two frames after each press and each
// release: 12 frames in all. Then it waits at most 600 frames more, 10 s at 60 frames a second,
// for the HUD, and stops early when the program ends.
bool ReplayGame::EnterFirstLevel(std::string& error)
{
    for (KeyCode key : {kKeyDown, kKeyUp, kKeyReturn})
    {
        for (bool pressed : {true, false})
        {
            Key(key, pressed);
            Frame();
            Frame();
        }
    }
    for (int i = 0; i < 600 && Running() && View().TopScene() != "hud"; ++i)
    {
        Frame();
    }
    if (View().TopScene() != "hud")
    {
        error = "the first level's HUD never came: " + View().Describe();
        return false;
    }
    return true;
}

bool ReplayGame::StartToHud(std::string& error)
{
    return Start(SourceRoot(), 1, error) && EnterFirstLevel(error);
}

std::string ReplayGame::SourceRoot()
{
    const char* source = std::getenv("BRELLOMAR_SOURCE_DIR");
    // A variable that is set but empty counts as not set; the current folder is used then.
    return source != nullptr && source[0] != '\0' ? source : ".";
}

// Nothing reaches the program until the next Frame, which delivers the changes in the order of the
// calls. held_ lists each key that is down once, while a repeated press is still queued as a
// change of its own.
void ReplayGame::Key(KeyCode key, bool pressed)
{
    pending_.push_back({key, pressed});
    auto at = std::find(held_.begin(), held_.end(), key);
    if (pressed && at == held_.end())
    {
        held_.push_back(key);
    }
    else if (!pressed && at != held_.end())
    {
        held_.erase(at);
    }
}

void ReplayGame::ShotNextFrame(const std::string& path)
{
    // Holds one path, cleared once the frame has been played; a second call before that frame
    // replaces the first.
    shotPath_ = path;
}

// The picture costs a real frame: pending keys are delivered and the clock moves on. The number in
// the name is read before that frame runs. Returns an empty path if the program has ended;
// otherwise the path comes back even when writing failed, which Frame reports on stderr.
std::string ReplayGame::ShootNextFrame(const std::string& folder, const std::string& why)
{
    if (!Running())
    {
        return std::string();
    }
    const char* tmp = std::getenv("TMPDIR");
    const std::string dir = !folder.empty() ? folder : (tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp");
    const std::string path = dir + "/" + why + "-at-" + std::to_string(FrameNumber()) + ".png";
    ShotNextFrame(path);
    Frame();
    return path;
}

// Plays one frame and returns true, or does nothing and returns false when the program is not
// running; queued keys then stay queued.
bool ReplayGame::Frame()
{
    if (!Running())
    {
        return false;
    }
    for (const auto& change : pending_)
    {
        SDL_Event event;
        // Fields that are not set below, such as the scan code and the modifiers, are zero and not
        // whatever was on the stack.
        std::memset(&event, 0, sizeof event);
        event.type = change.second ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.type = event.type;
        event.key.state = change.second ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = static_cast<SDLKey>(change.first);
        SDL_PushEvent(&event);
    }
    // Observe hands delivered_ to the invariants, so it must hold just this frame's changes. The
    // swap leaves the older list in pending_, which is cleared for the next calls of Key.
    delivered_.swap(pending_);
    pending_.clear();

    // The number of the frame about to run is view_.frame + 1. The clock moves before the program
    // runs, so frame 1 already sees Counts(1) and not 0.
    gCounts += frameTime_.Counts(view_.frame + 1);
    systems_.sound->GetSoundLayer().setManualTime(CountsToSeconds(gCounts));
    const bool shot = !shotPath_.empty() || pictureNext_;
    pictureNext_ = false;
    // Both ends belong to the range: frames wholeFirst_ to wholeLast_ are drawn in full, even when
    // pictures are off.
    const bool whole = view_.frame + 1 >= wholeFirst_ && view_.frame + 1 <= wholeLast_;
    if (shot || whole)
    {
        TestSupport::ClipPictures(false);
    }
    if (shot)
    {
        // Must come before RunFrame, as the capture is triggered by the OnSceneComplete event
        // during that frame.
        capture_.Arm(systems_.window->GetWindowedWidth(), systems_.window->GetWindowedHeight());
    }
    // Left true from the frame before, it would make Handle take a new win for a second event of
    // the old one.
    winListener_->won = false;
    systems_.core->RunFrame();
    ++view_.frame;
    Observe();
    // Handle has already kept the state of an epilogue win, and by now the level is loaded again.
    // For the other kinds the view after the frame is the one to keep.
    if (winListener_->won && view_.winKind != "epilogue")
    {
        atWin_ = view_;
    }
    if (shot || whole)
    {
        TestSupport::ClipPictures(!pictures_);
    }
    if (!shotPath_.empty())
    {
        // A picture that fails is reported but does not stop play, so the run and its trace stay
        // the same.
        if (capture_.Last().Empty() || !Headless::WritePng(shotPath_, capture_.Last()))
        {
            std::fprintf(stderr, "frame %d: the picture could not be written to %s\n", view_.frame, shotPath_.c_str());
        }
        shotPath_.clear();
    }
    return true;
}

// Called once by Start for frame 0 and then after each frame. It only reads the program's state,
// and the old view is kept in before_ so that the invariants can compare the two.
void ReplayGame::Observe()
{
    before_ = view_;
    GameView& v = view_;
    v.clock = gCounts;
    // Whole ticks that have passed; the division drops a tick that has just begun.
    v.tick = int(gCounts / FrameTime::kCountsPerTick);
    v.running = systems_.core->IsRunning();
    v.worldPaused = systems_.core->IsPaused();
    v.scenes.clear();
    for (UiElement* scene : systems_.ui->GetScenes())
    {
        // A null scene keeps its place as an empty name, so the positions in the list still match
        // the stack.
        v.scenes.push_back(scene != nullptr ? scene->GetName() : std::string());
    }
    UiElement* top = systems_.ui->GetTopScene();
    UiElement* focus = top != nullptr && top->GetNavigation() != nullptr ? top->GetNavigation()->GetFocus() : nullptr;
    v.focus = focus != nullptr ? focus->GetName() : std::string();
    // Records the first frame in which the fitting win scene is seen. 0 means not yet, and later
    // wins do not change it.
    if (winSceneFrame_ == 0 && v.wins > 0 && ShowsWin(v.winKind, v.scenes))
    {
        winSceneFrame_ = v.frame;
    }

    ReadLevel(v);

    // Cleared first and set only by an object named "player" that has both a controller and a
    // transform. The first such object counts, and others of that name are passed over.
    v.player = false;
    std::vector<GSlotMapKey> keys;
    systems_.objects->FindObjectsByName("player", keys);
    for (const GSlotMapKey& key : keys)
    {
        GameObject* object = systems_.objects->GetObject(key);
        const Morv::CharacterController* c =
            object != nullptr ? object->GetComponent<Morv::CharacterController>(Morv::CharacterController::kTypeId)
                              : nullptr;
        const Transform* t = object != nullptr ? object->GetComponent<Transform>(Transform::kTypeId) : nullptr;
        if (c == nullptr || t == nullptr)
        {
            continue;
        }
        v.player = true;
        v.x = t->GetPosition().x;
        v.y = t->GetPosition().y;
        v.grounded = c->grounded;
        v.climbing = c->climbing;
        v.jumping = c->jumping;
        v.swinging = c->swinging;
        v.hiding = c->hiding;
        v.lit = c->lit;
        v.caught = c->caught;
        v.carrying = c->carryingArtifact;
        break;
    }
    // Lists the objects other than the player that have a position. Velocity is filled in only
    // where there is a body, and the facing only for guards, dogs and mummies; elsewhere the Thing
    // keeps its defaults.
    v.things.clear();
    for (GameObject* object : systems_.objects->GetObjects())
    {
        const Transform* t = object != nullptr ? object->GetComponent<Transform>(Transform::kTypeId) : nullptr;
        if (t != nullptr && object->GetName() != "player")
        {
            GameView::Thing thing;
            thing.name = object->GetName();
            thing.x = t->GetPosition().x;
            thing.y = t->GetPosition().y;
            if (const auto* body = object->GetComponent<RigidBody>(RigidBody::kTypeId))
            {
                thing.vx = body->GetVelocity().x;
                thing.vy = body->GetVelocity().y;
            }
            if (const auto* guard = object->GetComponent<Morv::GuardController>(Morv::GuardController::kTypeId))
            {
                thing.facing = guard->facing;
            }
            else if (const auto* dog = object->GetComponent<Morv::DogController>(Morv::DogController::kTypeId))
            {
                thing.facing = dog->facing;
            }
            else if (const auto* mummy = object->GetComponent<Morv::MummyController>(Morv::MummyController::kTypeId))
            {
                thing.facing = mummy->facing;
            }
            v.things.push_back(thing);
        }
    }
    // Without this the values of the last player seen would stay in the view and go into the trace
    // of scenes that have none.
    if (!v.player)
    {
        v.x = v.y = 0.0f;
        v.grounded = v.climbing = v.jumping = v.swinging = v.hiding = v.lit = v.caught = v.carrying = false;
    }

    const std::string line = v.TraceLine();
    // The line break is hashed too, so the hash runs over the same text that the trace file gets,
    // and it is the same whether or not a file is open.
    traceHash_ = Fnv(traceHash_, line + "\n");
    if (trace_ != nullptr)
    {
        std::fprintf(trace_, "%s\n", line.c_str());
    }
    // Frame 0 has no frame before it to compare with.
    if (v.frame > 0)
    {
        invariants_.Check(systems_, before_, v, delivered_);
    }
}

// Fills the level part of a view and leaves the rest alone. Observe uses it after each frame, and
// Handle uses it in the middle of one.
void ReplayGame::ReadLevel(GameView& v) const
{
    const Morv::GameSystem& game = *systems_.game;
    const Morv::LevelState& state = game.GetLevelState();
    v.levelLoaded = !game.IsFirstLoad();
    // An index past the end of the list gives an empty name and is not used to read the list.
    v.level = state.currentLevel < game.GetLevelList().size() ? game.GetLevelList()[state.currentLevel] : "";
    v.coins = state.coins;
    v.coinTotal = state.coinTotal;
    v.facts = state.artifacts;
    v.factTotal = state.artifactTotal;
    v.captures = state.timesCaught;
    v.perfect = state.perfect;
    v.meter = state.meter;
    v.fullAlert = state.fullAlert;
}

// Lines are written from the next Observe on, so the line of frame 0 is in the file only when this
// is called before Start. Finish closes the file.
bool ReplayGame::TraceTo(const std::string& path)
{
    trace_ = std::fopen(path.c_str(), "w");
    return trace_ != nullptr;
}

// The counts the level's own data gives, not those of play. On false, coins and facts are left as
// they were.
bool ReplayGame::LevelCounts(const std::string& level, int& coins, int& facts) const
{
    if (!started_)
    {
        return false;
    }
    const Morv::ILevelInfo* info = systems_.game->GetLevelInfoProvider().GetLevelInfo(level);
    if (info == nullptr)
    {
        return false;
    }
    coins = info->GetCoinCount();
    facts = info->GetArtifactCount();
    return true;
}

// Reads the save file from disk, so it sees what the game has written and not what it holds in
// memory. False when the file, the level's record or its Complete entry is not there.
bool ReplayGame::ReadSave(const std::string& level, int& coins, int& facts, bool& perfect, bool& complete) const
{
    TiXmlDocument doc(Tamrik::GetAppDataFilePath("Brellomar", "morv.sav").c_str());
    if (!doc.LoadFile())
    {
        return false;
    }
    const TiXmlElement* root = doc.RootElement();
    // The level's file name is itself the element name, as in <level-1.map>.
    const TiXmlElement* record = root != nullptr ? root->FirstChildElement(level.c_str()) : nullptr;
    if (record == nullptr)
    {
        return false;
    }
    // A missing or empty element reads as "", which turns into 0 for the counts and false for the
    // flags below.
    const auto text = [record](const char* name) {
        const TiXmlElement* e = record->FirstChildElement(name);
        return std::string(e != nullptr && e->GetText() != nullptr ? e->GetText() : "");
    };
    coins = std::atoi(text("Coins").c_str());
    facts = std::atoi(text("Artifacts").c_str());
    perfect = text("Perfect") == "True";
    complete = text("Complete") == "True";
    // A record without Complete does not count as a save, though the four outputs have been set by
    // then.
    return !text("Complete").empty();
}

} // namespace Replay
