#pragma once

#include "../audio/SimpleAudioEngine.h"
