#pragma once

#include <string>

namespace Tamrik
{
class XmlConfig;
}

namespace Morv
{

// The alarm and debug settings of "GameSystem.cfg".
struct AlarmSettings
{
    static const char* const kConfigName; // "GameSystem.cfg"
    // The most robots an alert keeps alive, whatever the file asks for.
    static constexpr int kMaxAlarmBots = 100;

    float lightDamageMultiplier = 0.25f; // meter per second in light
    float lightDamageDecay = 0.02f;      // meter per second out of light
    // Scales the decay into the full-alert cooldown. The configuration is expected to
    // set it; without it an alert in the dark ends after one second.
    float lightCooldownMultiplier = 50.0f;
    float playerSeenDamage = 0.25f;
    std::string lightTileNormal;
    std::string lightTileAlarm;
    std::string lightTileAction; // read, never used
    int numAlarmBots = 10;
    float alarmBotSpawnDelay = 10.0f; // seconds
    bool enableWinKey = false;
    bool enableSuperKey = false;

    // Takes the keys the document holds; the others keep their values.
    void Apply(const Tamrik::XmlConfig& config);
    // Reads the file found under res; a missing file changes nothing.
    void Load();
};

} // namespace Morv
