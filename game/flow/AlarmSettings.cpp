#include "game/flow/AlarmSettings.h"

#include "engine/core/AssetNames.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/XmlConfig.h"

#include <algorithm>

namespace Morv
{

using namespace Tamrik;

const char* const AlarmSettings::kConfigName = RequireFile("GameSystem.cfg");

void AlarmSettings::Apply(const XmlConfig& config)
{
    ReadFloatElement(config, "light-damage-multiplier", lightDamageMultiplier);
    ReadFloatElement(config, "light-damage-decay", lightDamageDecay);
    ReadStringElement(config, "light-tile-normal", lightTileNormal);
    ReadStringElement(config, "light-tile-alarm", lightTileAlarm);
    ReadStringElement(config, "light-tile-action", lightTileAction);
    ReadFloatElement(config, "light-cooldown-multiplier", lightCooldownMultiplier);
    ReadFloatElement(config, "player-seen-damage", playerSeenDamage);
    ReadIntElement(config, "num-alarm-bots", numAlarmBots);
    // Each robot is a live object with a brain and a body: a count beyond what a level
    // can hold would slow every frame without end.
    numAlarmBots = std::max(0, std::min(numAlarmBots, kMaxAlarmBots));
    ReadFloatElement(config, "alarm-bot-spawn-delay", alarmBotSpawnDelay);
    ReadBoolElement(config, "enable-win-key", enableWinKey);
    ReadBoolElement(config, "enable-super-key", enableSuperKey);
}

void AlarmSettings::Load()
{
    const std::string path = FindFile(kConfigName);
    if (path.empty())
    {
        return;
    }
    XmlConfig config;
    if (config.Open(path))
    {
        Apply(config);
    }
}

} // namespace Morv
