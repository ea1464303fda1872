#pragma once

#include "base/handle.h"
#include "data/dungeons/story_records.h"
#include "engine/scene/routine.h"
#include "ui/framework/window_types.h"

#include <functional>
#include <string>
#include <vector>

class CBattlePosition;
struct CScenarioActionTemplet;

namespace CUtilUI {

/// Plays story scenes over the lobby, one after another behind a black screen, and then gives the lobby back: its
/// music, camera, windows and characters. `ReturnAction`, when given, runs to its end after that. The caller runs
/// the routine on an object of its own.
Routine PlayScenario(std::vector<int> ScenarioIDList, Handle<CBattlePosition> ScenarioPosition,
                     std::string ComebackSoundBG, std::function<Routine()> ReturnAction, bool bHideSkipButton);

/// The same for single cut-scene actions; the camera background returns to `eBGType`.
Routine PlayScenarioCutScene(std::vector<CScenarioActionTemplet> ScenarioActionList,
                             Handle<CBattlePosition> ScenarioPosition, std::string ComebackSoundBG,
                             std::function<Routine()> ReturnAction, BG_TYPE eBGType);

}  // namespace CUtilUI
