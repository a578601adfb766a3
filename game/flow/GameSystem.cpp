/*
 * Drives the game from level to level: it reads the level list and settings, builds or restarts
 * levels, keeps the tallies, records wins and steps the alarm. Most event handlers only set flags
 * or counters, and Update acts on them in a fixed order: load or continue, then the pause check,
 * deferred wins and the alarm. LoadLevel resets everything that belongs to one attempt at a level,
 * while ContinueLevel resets only the alarm and keeps the tallies. Events go either to the main
 * table's subscribers or, as broadcasts, to the systems.
 */
#include "game/flow/GameSystem.h"

#include "engine/core/AssetNames.h"
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/Input.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/XmlDocumentLoad.h"
#include "engine/platform/RefusedFile.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiScene.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/audio/SoundSystem.h"
#include "engine/world/tiles/TileSystem.h"
#include "game/flow/GameEvents.h"
#include "game/flow/InputActions.h"

#include <tinyxml.h>

#include <unistd.h>

namespace Morv
{

using namespace Tamrik;

namespace
{

GameSystem* g_instance = nullptr;

constexpr KeyCode kWinKey = ']';
constexpr KeyCode kSuperKey = kKeyF12;

const char* const kBackgroundMusicKey = "background-music";
const char* const kMainMenuScene = RequireFile("main-menu.scn");
const char* const kCreditsScene = RequireFile("credits.scn");

// The events the game system listens to on the main table, in subscription order.
const char* const kListenedEvents[] = {
    Events::kOnPause,          Events::kOnKeyEvent,          Events::kOnLevelWin,
    Events::kOnMlgLevelWin,    Events::kOnBossWin,           Events::kOnNoAlarmWin,
    Events::kOnMlgBossWin,     Events::kOnMlgNoAlarmWin,     Events::kOnMlgEpilogueWin,
    Events::kOnFullAlert,      Events::kOnPlayerCaught,      Events::kOnPlayerSeen,
    Events::kOnPlayerGetArtifact, Events::kOnPlayerGetCoin,  Events::kOnPlayerGetFact,
    Events::kOnPlayerLightChange, Events::kOnPlayerTurnOver, Events::kOnSuspendGame,
    Events::kOnSuspendGameplay, Events::kOnCrossedAlarmBoundary, Events::kOnCheckpoint,
};

} // namespace

const char* const GameSystem::kLevelListPath = RequirePath("res/scripts/levels/level-list.lvls");
const char* const GameSystem::kDefaultMusic = RequireSound("level-3.xm");
const char* const GameSystem::kAlarmMusic = RequireSound("alarm.xm");
const char* const GameSystem::kHudScene = RequireFile("hud.scn");
const char* const GameSystem::kAlarmBotPrototype = RequireFile("alarm-bot.gobj");

TAMRIK_DEFINE_BINDINGS(GameSystem)

void GameSystem::RegisterBindings(ClassBindings& table)
{
    table.Bind<GameSystem>(Events::kOnKeyEvent, &GameSystem::OnKeyEvent);
    table.Bind<GameSystem>(Events::kOnPause, &GameSystem::OnPause);
    table.Bind<GameSystem>(Events::kOnLevelWin, &GameSystem::OnLevelWin);
    // Boss and no-alarm wins are recorded exactly like ordinary ones, so the three names share a
    // handler. Their Mlg counterparts go to handlers that postpone the win.
    table.Bind<GameSystem>(Events::kOnBossWin, &GameSystem::OnLevelWin);
    table.Bind<GameSystem>(Events::kOnNoAlarmWin, &GameSystem::OnLevelWin);
    table.Bind<GameSystem>(Events::kOnMlgLevelWin, &GameSystem::OnMlgLevelWin);
    table.Bind<GameSystem>(Events::kOnMlgBossWin, &GameSystem::OnMlgBossWin);
    table.Bind<GameSystem>(Events::kOnMlgNoAlarmWin, &GameSystem::OnMlgNoAlarmWin);
    table.Bind<GameSystem>(Events::kOnMlgEpilogueWin, &GameSystem::OnMlgEpilogueWin);
    table.Bind<GameSystem>(Events::kOnPlayerCaught, &GameSystem::OnPlayerCaught);
    table.Bind<GameSystem>(Events::kOnPlayerGetCoin, &GameSystem::OnPlayerGetCoin);
    table.Bind<GameSystem>(Events::kOnPlayerGetFact, &GameSystem::OnPlayerGetFact);
    table.Bind<GameSystem>(Events::kOnPlayerTurnOver, &GameSystem::OnPlayerTurnOver);
    table.Bind<GameSystem>(Events::kOnSuspendGame, &GameSystem::OnSuspendGame);
    // Both names drive the same flag, so a release sent under either one ends a suspension begun
    // under the other.
    table.Bind<GameSystem>(Events::kOnSuspendGameplay, &GameSystem::OnSuspendGame);
    table.Bind<GameSystem>(Events::kOnFullAlert, &GameSystem::OnFullAlert);
    table.Bind<GameSystem>(Events::kOnPlayerSeen, &GameSystem::OnPlayerSeen);
    table.Bind<GameSystem>(Events::kOnPlayerGetArtifact, &GameSystem::OnPlayerGetArtifact);
    table.Bind<GameSystem>(Events::kOnPlayerLightChange, &GameSystem::OnPlayerLightChange);
    table.Bind<GameSystem>(Events::kOnCrossedAlarmBoundary, &GameSystem::OnCrossedAlarmBoundary);
    table.Bind<GameSystem>(Events::kOnCheckpoint, &GameSystem::OnCheckpoint);
    table.Bind<GameSystem>(Events::kOnGameObjectUninitializing, &GameSystem::OnGameObjectUninitializing);
    // Not among the listened events: EndFullAlert hands this name to the sound system together
    // with the object to notify.
    table.Bind<GameSystem>(Events::kOnAlarmFadeComplete, &GameSystem::OnAlarmFadeComplete);
}

GameSystem::GameSystem()
{
    g_instance = this;
    // Passes the addresses of the members. The list is still empty here and is filled by
    // Initialize, so both members must stay in place as long as levelInfo_ uses them.
    levelInfo_.AttachLevelList(&levelList_, &state_.currentLevel);
}

GameSystem::~GameSystem()
{
    // A fade may still hold this object as the one to notify, and its completion must not reach a
    // destroyed system.
    SoundSystem::CancelNotify(this);
    // A later instance may have taken over the pointer; only the object's own registration is
    // cleared.
    if (g_instance == this)
    {
        g_instance = nullptr;
    }
}

GameSystem* GameSystem::GetInstance()
{
    return g_instance;
}

void GameSystem::Initialize(EngineCore* core)
{
    ISystem::Initialize(core);

    // Each action gets keyboard keys as well as gamepad inputs, and any one of them triggers it.
    const KeyCode left[] = {'a', kKeyLeft, kKeyLeftStickLeft, kKeyPadDpadLeft};
    const KeyCode right[] = {'d', kKeyRight, kKeyLeftStickRight, kKeyPadDpadRight};
    const KeyCode up[] = {'w', kKeyUp, kKeyLeftStickUp, kKeyPadDpadUp};
    const KeyCode down[] = {'s', kKeyDown, kKeyLeftStickDown, kKeyPadDpadDown};
    const KeyCode jump[] = {kKeyPadA, 'z', 'x', kKeyPadX};
    for (KeyCode key : left)
    {
        Input::BindKey(InputActions::kLeft, key);
    }
    for (KeyCode key : right)
    {
        Input::BindKey(InputActions::kRight, key);
    }
    for (KeyCode key : up)
    {
        Input::BindKey(InputActions::kUp, key);
    }
    for (KeyCode key : down)
    {
        Input::BindKey(InputActions::kDown, key);
    }
    for (KeyCode key : jump)
    {
        Input::BindKey(InputActions::kJump, key);
    }

    std::string why;
    levelList_ = ReadLevelListFile(kLevelListPath, &why);
    // When levels are not required, start-up goes on with an empty list and LoadLevel returns
    // without building anything.
    if (levelList_.empty() && levelsRequired_)
    {
        // Play would wait for ever on a level that never comes. A file its loader refused
        // has been named already, with the reason.
        Platform::ReportRefusedFile(kLevelListPath, why + "; there is no level to play");
        if (core_ != nullptr)
        {
            core_->FailStartUp();
        }
        return;
    }
    for (const std::string& id : levelList_)
    {
        levelInfo_.Load(id);
    }

    settings_.Load();
    // Must follow the loading of the settings, which may change the delay. Starting at the full
    // delay makes the first robot due at once.
    spawnTimer_ = settings_.alarmBotSpawnDelay;

    if (SoundSystem* sound = SoundSystem::GetInstance())
    {
        SoundSystem::SetBackgroundVolume(kBackgroundVolume);
        sound->SFXVolume = 1.0f;
        sound->GetEffectsGroup().setVolume(sound->SFXVolume);
    }

    if (core_ != nullptr)
    {
        // Announces the current pause state, so that listeners start out in agreement with it.
        ArgList args;
        args.push_back(Variant(pauseFlag_));
        core_->GetEvents().SendWithArgs(Events::kOnPause, args);
    }
}

void GameSystem::Shutdown()
{
    RemoveListeners();
    SoundSystem::CancelNotify(this);
}

void GameSystem::ReadLevelList(const std::string& path)
{
    levelList_ = ReadLevelListFile(path);
}

// Expects a root element holding "Levels", whose children each carry one level id as text,
// whatever their tag. Any failure gives an empty list and a reason; on success the reason is left
// untouched.
std::vector<std::string> GameSystem::ReadLevelListFile(const std::string& path, std::string* why)
{
    std::string ignored;
    // A caller who wants no reason gets a local string instead, so the branches below need no null
    // check.
    std::string& reason = why != nullptr ? *why : ignored;
    std::vector<std::string> list;
    TiXmlDocument document;
    if (!LoadXmlDocument(document, path) || document.RootElement() == nullptr)
    {
        // The load fails alike for an absent and a malformed file; asking whether the path exists
        // tells the two apart.
        reason = access(path.c_str(), F_OK) == 0 ? "cannot be read" : "missing";
        return list;
    }
    const TiXmlElement* levels = document.RootElement()->FirstChildElement("Levels");
    if (levels == nullptr)
    {
        reason = "no \"Levels\" element";
        return list;
    }
    for (const TiXmlElement* level = levels->FirstChildElement(); level != nullptr;
         level = level->NextSiblingElement())
    {
        const char* text = level->GetText();
        // An element without text keeps its place as an empty id, so the indexes follow the order
        // of the file.
        list.push_back(text ? text : "");
    }
    if (list.empty())
    {
        reason = "\"Levels\" lists none";
    }
    return list;
}

void GameSystem::Update(float dt)
{
    // Handled before the pause check, so a load or restart requested while the game is paused or
    // suspended still goes through.
    if (loadPending_)
    {
        LoadLevel();
        // Cleared after the load, so boss robots wait until the zone is entered in the new level.
        bossZoneEntered_ = false;
    }
    else if (continuePending_)
    {
        ContinueLevel();
    }
    if (paused_ || suspended_)
    {
        return;
    }
    if (deferredLevelWin_)
    {
        // Cleared before the event goes out, so that a win requested by one of its handlers is
        // kept for the next frame. A deferred win also waits until the game is neither paused nor
        // suspended.
        deferredLevelWin_ = false;
        SendEvent(Events::kOnLevelWin);
    }
    if (deferredBossWin_)
    {
        deferredBossWin_ = false;
        SendEvent(Events::kOnBossWin);
    }
    if (deferredNoAlarmWin_)
    {
        deferredNoAlarmWin_ = false;
        SendEvent(Events::kOnNoAlarmWin);
    }
    // Runs before the clamp below, so a sighting that lifted the meter past 1 still counts as
    // full.
    UpdateAlarm(dt);
    // Written so that a NaN meter (no number compares with it) reads as empty.
    if (!(state_.meter >= 0.0f))
    {
        state_.meter = 0.0f;
    }
    else if (state_.meter > 1.0f)
    {
        state_.meter = 1.0f;
    }
}

void GameSystem::LoadLevel()
{
    // Cleared before the check, so a request that cannot be met is dropped instead of being tried
    // again every frame.
    loadPending_ = false;
    // Nothing to load: an empty list, or an index that does not name a level.
    if (state_.currentLevel >= levelList_.size())
    {
        return;
    }
    TileSystem* tiles = TileSystem::GetInstance();
    // The first load has no earlier map, objects or subscriptions to take down.
    if (!firstLoad_)
    {
        if (tiles != nullptr)
        {
            tiles->UnloadTileMap();
        }
        if (GameObjectManager* objects = GameObjectManager::GetInstance())
        {
            objects->DestroyAll();
        }
        RemoveListeners();
    }

    // Copied because handlers of the broadcast below may select another level, while this id is
    // needed again after it.
    const std::string id = levelList_[state_.currentLevel];
    // A file that cannot be read leaves an empty level.
    TileSystem::LoadTileMap(FindFile(id));
    levelMusic_ = tiles ? tiles->GetMapProperty(kBackgroundMusicKey) : std::string();
    if (levelMusic_.empty())
    {
        levelMusic_ = kDefaultMusic;
    }

    AddListeners();
    // Must follow the building of the map, since it counts the objects that now exist.
    CountCollectibles();

    state_.meter = 0.0f;
    state_.cooldown = 0.0f;
    firstLoad_ = false;
    // Cleared a second time: a request raised while the level was being exchanged is answered by
    // this load. One raised by the broadcast further down stays pending.
    loadPending_ = false;
    state_.timesCaught = 0;
    state_.alarmCount = 0;
    state_.timesSeen = 0;
    state_.perfect = true;
    state_.artifacts = 0;
    state_.coins = 0;
    state_.inLight = false;
    state_.fullAlert = false;
    state_.caught = false;
    state_.goalArtifactTaken = false;
    // A level starts armed and counts as armed at its checkpoint, so a restart before the first
    // checkpoint is armed too.
    armed_ = true;
    armedAtCheckpoint_ = true;
    // A suspension belongs to the sequence that sent it; the old level took that away.
    suspended_ = false;

    PushHud();

    // After the epilogue the HUD gives way to the main menu with the credits on top. The early
    // return skips the level-loaded broadcast, so the level behind them is not started.
    if (epilogue_)
    {
        if (UiSystem* ui = UiSystem::GetInstance())
        {
            ui->ClearScenes();
            ui->PushScene(UiFactory::GetInstance().CreateScene(kMainMenuScene));
            ui->PushScene(UiFactory::GetInstance().CreateScene(kCreditsScene));
        }
        epilogue_ = false;
        return;
    }

    if (core_ != nullptr)
    {
        core_->InvokeOnSystems(Events::kOnLevelLoaded, EmptyArgs());
    }
    SoundSystem::SetBackgroundVolume(kBackgroundVolume);
    // The flags of the level just built, whatever the broadcast's handlers chose next.
    const ILevelInfo* info = levelInfo_.GetLevelInfo(id);
    bossLevel_ = info != nullptr && info->IsBoss();
    noAlarmLevel_ = info != nullptr && info->IsNoAlarm();
    // Must follow the boss flag, which decides the track.
    PlayLevelMusic();
}

// Restarts the attempt after a catch without rebuilding the map: positions go back to the saved
// ones, while coins, artifacts, the number of catches and a lost perfect result remain.
void GameSystem::ContinueLevel()
{
    continuePending_ = false;
    TileSystem::RestoreSavedPositions();

    // The alarm is reset by hand and not through EndFullAlert, so no end event is sent and no fade
    // starts that would compete with the music below.
    SetLightTileSet(settings_.lightTileNormal);
    spawnTimer_ = settings_.alarmBotSpawnDelay;
    liveAlarmBots_ = 0;
    state_.meter = 0.0f;
    state_.inLight = false;
    state_.cooldown = 0.0f;
    state_.fullAlert = false;
    countdown_ = 0.0f;
    state_.caught = false;
    // Sequences restart with the continue; one cut short must not hold the game.
    suspended_ = false;

    PushHud();
    if (core_ != nullptr)
    {
        core_->InvokeOnSystems(Events::kOnLevelContinued, EmptyArgs());
    }
    // Set after the broadcast, so the checkpoint's value holds whatever the handlers did to the
    // zone.
    armed_ = armedAtCheckpoint_;
    SoundSystem::SetBackgroundVolume(kBackgroundVolume);
    PlayLevelMusic();
}

void GameSystem::AddListeners()
{
    // The flag keeps a repeated call from subscribing this object twice, which could deliver each
    // event twice.
    if (core_ == nullptr || listening_)
    {
        return;
    }
    for (const char* name : kListenedEvents)
    {
        core_->GetEvents().Subscribe(name, this);
    }
    listening_ = true;
}

void GameSystem::RemoveListeners()
{
    if (core_ == nullptr || !listening_)
    {
        return;
    }
    // Walks the same list as AddListeners, so an event added there is also released here.
    for (const char* name : kListenedEvents)
    {
        core_->GetEvents().Unsubscribe(name, this);
    }
    listening_ = false;
}

// Finds the collectibles by object name, so these names must match the ones the level objects
// carry. OnLevelWin compares the totals with what was collected to judge a perfect result.
void GameSystem::CountCollectibles()
{
    state_.coinTotal = 0;
    state_.artifactTotal = 0;
    if (GameObjectManager* objects = GameObjectManager::GetInstance())
    {
        std::vector<GSlotMapKey> keys;
        objects->FindObjectsByName("coin", keys);
        state_.coinTotal = static_cast<int>(keys.size());
        // Emptied so that no coin is counted among the artifacts.
        keys.clear();
        objects->FindObjectsByName("arti-fact", keys);
        state_.artifactTotal = static_cast<int>(keys.size());
    }
}

void GameSystem::PushHud()
{
    if (UiSystem* ui = UiSystem::GetInstance())
    {
        // Clears every scene, so a menu that was open over the old level goes as well.
        ui->ClearScenes();
        ui->PushScene(UiFactory::GetInstance().CreateScene(kHudScene));
    }
}

void GameSystem::PlayLevelMusic()
{
    // A boss level plays the alarm track throughout, whatever music its map names.
    SoundSystem::PlayMusic(bossLevel_ ? kAlarmMusic : levelMusic_);
}

void GameSystem::SendEvent(const char* name)
{
    if (core_ != nullptr)
    {
        core_->GetEvents().Send(name);
    }
}

void GameSystem::RequestLevelLoad()
{
    loadPending_ = true;
    // The latest request wins: a load cancels a waiting continue, and OnPlayerTurnOver does the
    // reverse.
    continuePending_ = false;
}

// Takes the first match in the list; an unknown id leaves the current level as it was.
void GameSystem::SetCurrentLevel(const std::string& id)
{
    for (size_t i = 0; i < levelList_.size(); ++i)
    {
        if (levelList_[i] == id)
        {
            state_.currentLevel = static_cast<unsigned int>(i);
            return;
        }
    }
}

std::string GameSystem::GetFirstLevelName() const
{
    return levelList_.empty() ? std::string() : levelList_.front();
}

void GameSystem::AdvanceLevel()
{
    ++state_.currentLevel;
    // Wraps to the start: with three levels, index 2 is followed by 0. An empty list stays at 0.
    if (state_.currentLevel >= levelList_.size())
    {
        state_.currentLevel = 0;
    }
}

void GameSystem::OnKeyEvent(unsigned int key, int state)
{
    if (state != 1 || core_ == nullptr)
    {
        return;
    }
    if (key == kWinKey && settings_.enableWinKey)
    {
        // The win key picks the event that suits the level and broadcasts it to the systems,
        // without going through the main table's subscribers.
        core_->InvokeOnSystems(bossLevel_ ? Events::kOnBossWin : Events::kOnLevelWin, EmptyArgs());
    }
    else if (key == kSuperKey && settings_.enableSuperKey)
    {
        SendEvent(Events::kOnPlayerSuperToggle);
    }
}

void GameSystem::OnPause(bool paused)
{
    paused_ = paused;
    // Remembered for Initialize, which announces this value.
    pauseFlag_ = paused;
}

void GameSystem::OnLevelWin()
{
    // Being caught, seen or lit has already cleared the flag during play; here missing
    // collectibles clear it too, so 9 of 10 coins is not perfect.
    if (state_.coins < state_.coinTotal)
    {
        state_.perfect = false;
    }
    if (state_.artifacts < state_.artifactTotal)
    {
        state_.perfect = false;
    }
    if (state_.currentLevel >= levelList_.size())
    {
        return;
    }
    levelInfo_.RecordResult(levelList_[state_.currentLevel], state_.coins, state_.artifacts, state_.perfect, true);
}

void GameSystem::OnMlgLevelWin()
{
    // Update turns this into the ordinary win event on the next running frame, and that event
    // leads to OnLevelWin.
    deferredLevelWin_ = true;
}

void GameSystem::OnMlgBossWin()
{
    deferredBossWin_ = true;
}

void GameSystem::OnMlgNoAlarmWin()
{
    deferredNoAlarmWin_ = true;
}

void GameSystem::OnMlgEpilogueWin()
{
    // Recorded at once, while the current level is still the one just won; the load that follows
    // resets the tallies and opens the credits.
    OnLevelWin();
    epilogue_ = true;
    loadPending_ = true;
}

void GameSystem::OnPlayerCaught()
{
    ++state_.timesCaught;
    // Stops UpdateAlarm until the level is loaded or continued.
    state_.caught = true;
    state_.perfect = false;
}

void GameSystem::OnPlayerGetCoin()
{
    ++state_.coins;
}

void GameSystem::OnPlayerGetFact()
{
    ++state_.artifacts;
}

void GameSystem::OnPlayerTurnOver()
{
    continuePending_ = true;
    loadPending_ = false;
}

void GameSystem::OnSuspendGame(bool suspended)
{
    // Holds back deferred wins and the alarm in Update, but not a pending load or continue; either
    // of those lifts the suspension.
    suspended_ = suspended;
}

} // namespace Morv
