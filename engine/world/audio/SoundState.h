#pragma once

#include "engine/platform/sound/SoundLayer.h"

#include <string>
#include <vector>

namespace Tamrik
{

class IInvocable;

// A fail sound whose end is to be announced: eventName is invoked on target once the
// channel no longer plays. An empty channel counts as ended.
struct NotifySound
{
    IInvocable* target = nullptr;
    std::string eventName;
    Snd::Channel channel;

    bool operator==(const NotifySound& other) const
    {
        return target == other.target && eventName == other.eventName && channel == other.channel;
    }
};

// What is audible and running at one level of the sound-state stack; copied by value when
// a state is pushed.
struct SoundState
{
    Snd::ChannelGroup background; // music
    Snd::ChannelGroup effects;
    Snd::ChannelGroup master; // parent of the two above
    std::string musicName;    // empty when no track plays

    bool fadeActive = false;
    float fadeFrom = 0.0f;
    float fadeTo = 0.0f;
    float fadeDuration = 0.0f; // seconds
    float fadeElapsed = 0.0f;  // seconds
    IInvocable* fadeTarget = nullptr;
    const char* fadeEvent = ""; // an event's name constant: kept as given, never copied

    std::vector<NotifySound> notifySounds;
};

} // namespace Tamrik
