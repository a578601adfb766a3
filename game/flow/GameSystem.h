#pragma once

#include "engine/core/GSlotMapKey.h"
#include "engine/core/ISystem.h"
#include "engine/core/Vector3.h"
#include "game/flow/AlarmSettings.h"
#include "game/flow/LevelInfoProvider.h"
#include "game/flow/LevelState.h"

#include <string>
#include <vector>

namespace Morv
{

// The game's own system, registered last: the sequence of levels, the state of the level
// being played, the game events the actors send, the wins recorded in the save file, the
// music, and the alarm rules run once a frame. Levels load and continue only inside
// Update, so no handler changes the world under another system's walk.
class GameSystem : public Tamrik::ISystem
{
    TAMRIK_DECLARE_BINDINGS(GameSystem)

public:
    static constexpr Tamrik::TypeId kTypeId = Tamrik::MakeTypeId("game");
    static const char* const kLevelListPath; // "res/scripts/levels/level-list.lvls"
    static const char* const kDefaultMusic;  // "level-3.xm"
    static const char* const kAlarmMusic;    // "alarm.xm"
    static const char* const kHudScene;      // "hud.scn"
    static const char* const kAlarmBotPrototype; // "alarm-bot.gobj"
    static constexpr float kBackgroundVolume = 0.25f;

    GameSystem();
    ~GameSystem() override;

    // The one game system, or null.
    static GameSystem* GetInstance();

    // ISystem
    void Initialize(Tamrik::EngineCore* core) override;
    void Shutdown() override;
    void Update(float dt) override;
    Tamrik::TypeId GetTypeId() const override { return kTypeId; }
    std::string GetName() const override { return "Game"; }

    LevelState& GetLevelState() { return state_; }
    const LevelState& GetLevelState() const { return state_; }
    LevelInfoProvider& GetLevelInfoProvider() { return levelInfo_; }
    const std::vector<std::string>& GetLevelList() const { return levelList_; }
    const AlarmSettings& GetAlarmSettings() const { return settings_; }

    bool IsBossLevel() const { return bossLevel_; }
    bool IsNoAlarmLevel() const { return noAlarmLevel_; }
    void SetBossZoneEntered(bool entered) { bossZoneEntered_ = entered; }
    bool IsBossZoneEntered() const { return bossZoneEntered_; }

    // Scene handlers' steering.
    void RequestLevelLoad();
    void SetCurrentLevel(const std::string& id);
    std::string GetFirstLevelName() const;
    void AdvanceLevel();

    // Reads the level list file; a missing or malformed file leaves the list empty.
    void ReadLevelList(const std::string& path);
    // The same list, read without a game system (the tests name one test per level with it);
    // why, when given, says why a list came out empty.
    static std::vector<std::string> ReadLevelListFile(const std::string& path, std::string* why = nullptr);
    // Nothing can be played without a level: when set, a list that holds none (missing, not
    // XML, no "Levels", no entry) ends the start-up as failed, after one line on stderr that
    // names the file and why. The program sets it; a game system alone starts without.
    void SetLevelsRequired(bool required) { levelsRequired_ = required; }

    bool IsLoadPending() const { return loadPending_; }
    bool IsContinuePending() const { return continuePending_; }
    bool IsPaused() const { return paused_; }
    bool IsSuspended() const { return suspended_; }
    bool IsFirstLoad() const { return firstLoad_; }
    bool IsArmed() const { return armed_; }
    bool IsArmedAtCheckpoint() const { return armedAtCheckpoint_; }
    float GetCountdown() const { return countdown_; }
    int GetLiveAlarmBots() const { return liveAlarmBots_; }
    float GetSpawnTimer() const { return spawnTimer_; }
    const std::string& GetLevelMusic() const { return levelMusic_; }

    // Bound handlers.
    void OnKeyEvent(unsigned int key, int state);
    void OnPause(bool paused);
    void OnLevelWin();
    void OnMlgLevelWin();
    void OnMlgBossWin();
    void OnMlgNoAlarmWin();
    void OnMlgEpilogueWin();
    void OnPlayerCaught();
    void OnPlayerGetCoin();
    void OnPlayerGetFact();
    void OnPlayerTurnOver();
    void OnSuspendGame(bool suspended);
    void OnFullAlert();
    void OnPlayerSeen();
    void OnPlayerGetArtifact();
    void OnPlayerLightChange(bool lit);
    void OnCrossedAlarmBoundary(bool zone);
    void OnCheckpoint(int checkpoint, Tamrik::GSlotMapKey player);
    void OnGameObjectUninitializing(Tamrik::GSlotMapKey key);
    void OnAlarmFadeComplete();

    // The alarm rules of one frame (Update runs them unless paused or suspended).
    void UpdateAlarm(float dt);
    void EndFullAlert();
    // Clones the alarm-bot prototype next to the view; nothing without the prototype.
    void SpawnAlarmBot();

    // Where a robot appears: a corner just outside a w by h view around (cx, cy), each
    // sign chosen by the parity of one random number.
    static Tamrik::Vector3 AlarmBotCorner(float cx, float cy, float cz, float width, float height, int firstRandom,
                                          int secondRandom);

private:
    GameSystem(const GameSystem&) = delete;
    GameSystem& operator=(const GameSystem&) = delete;

    void LoadLevel();
    void ContinueLevel();
    void AddListeners();
    void RemoveListeners();
    void CountCollectibles();
    void PushHud();
    void PlayLevelMusic();
    void SetLightTileSet(const std::string& name);
    void SendEvent(const char* name);

    bool loadPending_ = false;
    std::vector<std::string> levelList_;
    bool firstLoad_ = true;
    bool levelsRequired_ = false;
    bool pauseFlag_ = true;
    bool paused_ = false;
    LevelState state_;
    AlarmSettings settings_;
    bool continuePending_ = false;
    int liveAlarmBots_ = 0;
    float spawnTimer_ = 0.0f;
    bool suspended_ = false;
    bool armed_ = false;
    bool armedAtCheckpoint_ = false;
    float countdown_ = 0.0f;
    std::string levelMusic_;
    LevelInfoProvider levelInfo_;
    bool bossLevel_ = false;
    bool bossZoneEntered_ = false;
    bool noAlarmLevel_ = false;
    bool deferredLevelWin_ = false;
    bool deferredBossWin_ = false;
    bool deferredNoAlarmWin_ = false;
    bool epilogue_ = false;
    bool listening_ = false;
};

} // namespace Morv
