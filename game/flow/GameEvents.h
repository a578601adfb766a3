#pragma once

#include "engine/core/CoreEvents.h"
#include "engine/world/WorldEvents.h"

// The names of the events the game sends and handles. One name has one argument list in
// the whole program (the signature registry refuses a second); the list is noted beside
// each shared name, and every handler of it takes exactly those parameter types.
namespace Morv
{
namespace Events
{

// Engine events the game handles.
using Tamrik::Events::kOnCollision;                       // const Tamrik::Manifold*
using Tamrik::Events::kOnPause;                           // bool paused
constexpr const char* kOnLevelLoaded = "OnLevelLoaded";   // none; systems broadcast
constexpr const char* kOnLevelContinued = "OnLevelContinued"; // none; systems broadcast
using Tamrik::Events::kOnActionEvent;                         // unsigned action, int state
using Tamrik::Events::kOnActionRemove;                        // int request id
using Tamrik::Events::kOnAnimationFinish;
using Tamrik::Events::kOnGameObjectUninitializing;
using Tamrik::Events::kOnKeyEvent;
using Tamrik::Events::kOnObjectSpawned;
using Tamrik::Events::kOnPauseMenu;             // bool
using Tamrik::Events::kOnSeekActionTileReached; // int request id
using Tamrik::Events::kOnSuspendBrains;
using Tamrik::Events::kOnSuspendGameplay;
using Tamrik::Events::kOnTimerComplete;
using Tamrik::Events::kOnZDepthChanged;
using Tamrik::Events::kOnZDepthChanging;

// The player and the catch.
constexpr const char* kOnPlayerAttemptCatch = "OnPlayerAttemptCatch"; // none
constexpr const char* kOnPlayerCaught = "OnPlayerCaught";
constexpr const char* kOnPlayerTurnOver = "OnPlayerTurnOver";
constexpr const char* kPlayerFailSoundComplete = "PlayerFailSoundComplete";
constexpr const char* kOnPlayerGetArtifact = "OnPlayerGetArtifact";
constexpr const char* kOnPlayerGetCoin = "OnPlayerGetCoin";
constexpr const char* kOnPlayerGetFact = "OnPlayerGetFact";
constexpr const char* kOnPlayerSuperToggle = "OnPlayerSuperToggle";
constexpr const char* kOnPlayerLightChange = "OnPlayerLightChange";
constexpr const char* kOnJumpActionStop = "OnJumpActionStop";
constexpr const char* kOnLoudNoise = "OnLoudNoise"; // float x, float y

// Level results.
constexpr const char* kOnLevelWin = "OnLevelWin";
constexpr const char* kOnBossWin = "OnBossWin";
constexpr const char* kOnNoAlarmWin = "OnNoAlarmWin";
constexpr const char* kOnMlgLevelWin = "OnMlgLevelWin";
constexpr const char* kOnMlgBossWin = "OnMlgBossWin";
constexpr const char* kOnMlgNoAlarmWin = "OnMlgNoAlarmWin";
constexpr const char* kOnMlgEpilogueWin = "OnMlgEpilogueWin";
constexpr const char* kOnSuspendGame = "OnSuspendGame";

// Alarm.
constexpr const char* kOnPlayerSeen = "OnPlayerSeen";
constexpr const char* kOnFullAlert = "OnFullAlert";
constexpr const char* kOnFullAlertEnd = "OnFullAlertEnd";
constexpr const char* kOnAlarmFadeComplete = "OnAlarmFadeComplete";
constexpr const char* kOnCrossedAlarmBoundary = "OnCrossedAlarmBoundary";
constexpr const char* kOnAlarmBotDestroyed = "OnAlarmBotDestroyed";
constexpr const char* kOnGuardAlert = "OnGuardAlert";
constexpr const char* kOnGuardAlertEnd = "OnGuardAlertEnd";

// Enemies.
constexpr const char* kOnPlayerVisible = "OnPlayerVisible";
constexpr const char* kOnPlayerEscaped = "OnPlayerEscaped";
constexpr const char* kOnAlertEnd = "OnAlertEnd";
constexpr const char* kOnGuardFound = "OnGuardFound";
constexpr const char* kOnStun = "OnStun";
constexpr const char* kOnNotGrounded = "OnNotGrounded";
constexpr const char* kOnRaptorReturned = "OnRaptorReturned";
constexpr const char* kOnNewProximity = "OnNewProximity";

// Level objects.
using Tamrik::Events::kOnTriggerTriggered;            // none
constexpr const char* kOnCheckpoint = "OnCheckpoint"; // int checkpoint, GSlotMapKey player
using Tamrik::Events::kOnSwitchFlipped;               // GSlotMapKey source, bool state
constexpr const char* kSwitchTriggered = "SwitchTriggered"; // GSlotMapKey, int switch id, bool
constexpr const char* kOnSwitchSet = "OnSwitchSet";         // GSlotMapKey, int switch id, bool
constexpr const char* kSetSwitchEnabled = "SetSwitchEnabled"; // int switch id, bool enabled
constexpr const char* kGetSwitchSwitched = "GetSwitchSwitched"; // int switch id, bool* answer
constexpr const char* kOnSwitchTrigger = "OnSwitchTrigger";
constexpr const char* kOnWallUpdateBegin = "OnWallUpdateBegin"; // int
constexpr const char* kOnWallUpdateEnd = "OnWallUpdateEnd";     // int
constexpr const char* kNotifyLinkedWallCount = "NotifyLinkedWallCount"; // int wall id, int change
constexpr const char* kOnSeekTileReached = "OnSeekTileReached";
constexpr const char* kOnPopupTrigger = "OnPopupTrigger";
constexpr const char* kOnDelayedMonologue = "OnDelayedMonologue";

} // namespace Events
} // namespace Morv
