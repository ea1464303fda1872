#pragma once

#include "base/pointers.h"
#include "base/reflect.h"

#include <vector>

class CUIRewardInfo;

/// The pages of the repeat-battle popup.
REFLECT_ENUM(REPEATBATTLE_TAB_TYPE, int, REPEAT_BATTLE, AUTO_BATTLE);

/// A series of the same battle, fought one after another, or swept at once: what the repeat-battle popup chose and
/// how far the series has come.
class CRepeatBattleManager {
public:
    /// The battles of the series or the sweep.
    static inline int RepeatMaxCount = 1;
    static inline bool IsRepeatBattle = false;
    static inline int CurrentRepeatCount = 0;
    static inline std::vector<Shared<CUIRewardInfo>> RepeatRewardInfosList;
};
