#pragma once

// Our sound layer: System, Sound, Channel and ChannelGroup over SDL audio, WAV and libxmp.

#include "engine/platform/sound/Channel.h"
#include "engine/platform/sound/ChannelGroup.h"
#include "engine/platform/sound/Sound.h"
#include "engine/platform/sound/SoundTypes.h"
#include "engine/platform/sound/System.h"
