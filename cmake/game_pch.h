// Precompiled for the game and the tools: the headers that nearly every file includes and that seldom change.
#pragma once

#include "engine_pch.h"

#include "base/date_time.h"
#include "base/event.h"
#include "base/format.h"
#include "base/geometry.h"
#include "base/pointers.h"
#include "base/reflect.h"
#include "data/templet_manager.h"
#include "engine/log.h"
#include "engine/pending.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/debug.h"
#include "foundation/singleton.h"
#include "foundation/text.h"
#include "net/message.h"
#include "net/wire/reward_records.h"
