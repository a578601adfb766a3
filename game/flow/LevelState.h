#pragma once

namespace Morv
{

// The counters and flags of the level being played; one record inside the game system,
// read by the HUD, the win screen and actors.
struct LevelState
{
    unsigned int currentLevel = 0; // index into the level list
    int timesCaught = 0;
    int timesSeen = 0;
    int alarmCount = 0; // full alerts started in this level (continues keep it); shown on the win screen
    bool perfect = false;
    int coins = 0;
    int artifacts = 0;     // "arti-fact" objects taken
    int coinTotal = 0;     // objects named "coin" in the level
    int artifactTotal = 0; // objects named "arti-fact" in the level
    float meter = 0.0f;    // alarm meter, 0 to 1
    bool inLight = false;
    bool caught = false;
    bool fullAlert = false;
    bool goalArtifactTaken = false;
    float cooldown = 0.0f; // 1 at the start of a full alert, down to 0
};

} // namespace Morv
