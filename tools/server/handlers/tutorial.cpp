// The tutorial's progress: which steps are done, and each step's reward, given once.

#include "data/dungeons/story_records.h"
#include "data/dungeons/story_tables.h"
#include "player/user/user_messages.h"
#include "server/handler.h"
#include "server/states.h"

#include <algorithm>

HANDLE(CWebREQ_UserTutorialStep) {
    const auto step = Require(StoryTables::Instance().GetTutorialTemplet(request.TutorialID),
                              "there is no such tutorial step", SYSTEM_LOG::SL_USER_TUTORIAL_1);
    std::vector<int>& done = account.Get<ProfileRecord>().Tutorials;
    if (std::ranges::count(done, request.TutorialID) > 0) return;  // saved before: nothing more to give
    done.push_back(request.TutorialID);
    if (step->RewardID != 0) account.GrantReward(step->RewardID);
    answer.RewardList = account.RewardList();
}

namespace {

/// Every step behind, with or without the steps' rewards.
void FinishTutorial(Account& account, bool rewarded) {
    for (const int id : StoryTables::Instance().GetTutorialIds())
        if (AddOnce(account.Get<ProfileRecord>().Tutorials, id) && rewarded)
            account.GrantReward(StoryTables::Instance().GetTutorialTemplet(id)->RewardID);
}

const AccountState s_RoadTutorial("road", "", [](Account& account) { FinishTutorial(account, false); });
const AccountState s_FirstDayTutorial("road-first-day", "", [](Account& account) { FinishTutorial(account, true); });

}  // namespace
