// Precompiled for the game and the tools: the headers that nearly every file includes and that seldom change. No
// table family is here, so that a change to one rebuilds only the files that read it.
#pragma once

#include "engine_pch.h"

// Before the tables themselves, which it needs complete and which need it.
#include "data/loader/record_type.h"

#include "base/color.h"
#include "base/date_time.h"
#include "base/event.h"
#include "base/format.h"
#include "base/geometry.h"
#include "base/handle.h"
#include "base/numeric.h"
#include "base/ordered_map.h"
#include "base/pointers.h"
#include "base/reflect.h"
#include "base/strings.h"
#include "base/type_info.h"
#include "data/record.h"
#include "engine/log.h"
#include "engine/pending.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/jobs.h"
#include "engine/scene/routine.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/debug.h"
#include "foundation/language.h"
#include "foundation/singleton.h"
#include "foundation/symbol.h"
#include "foundation/text.h"
#include "net/message.h"
#include "net/wire/reward_records.h"
