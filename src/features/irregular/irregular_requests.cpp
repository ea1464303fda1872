/*
 * Runs the chase's request sequences and turns its server errors into a message and a change of
 * window. The sequences are coroutines that wait for one answer before the next step, because
 * later steps read what earlier answers stored. Errors are looked up in a fixed table of rules,
 * whose first match decides.
 */
#include "data/dungeons/dungeon_group_tables.h"
#include "features/irregular/irregular_data.h"
#include "features/irregular/irregular_messages.h"
#include "features/progression/missions/feature_missions.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/messages/answer_steps.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"

namespace {

// One reaction shared by several error codes. `BossIsGone` also marks the current boss as ended.
struct ChaseErrorRule {
    std::vector<SYSTEM_LOG> Codes;
    std::string_view Message;
    MENU_STATE Destination = MENU_STATE::CHASE;
    bool BossIsGone = false;
};

const std::vector<ChaseErrorRule>& ChaseErrorRules() {
    using enum SYSTEM_LOG;
    static const std::vector<ChaseErrorRule> rules = {
        {{SL_IRREGULAR_CHASE_START_3, SL_IRREGULAR_CHASE_SWEEP_15}, "SYS_IRR_CHASE_52"},
        {{SL_IRREGULAR_CHASE_START_9}, "SYS_IRR_CHASE_51"},
        {{SL_IRREGULAR_CHASE_COMPLETE_2}, "SYS_IRR_CHASE_54", MENU_STATE::IRREGULAR},
        {{SL_IRREGULAR_CHASE_COMPLETE_14}, "", MENU_STATE::LOBBY},
        {{SL_IRREGULAR_CHASE_START_4, SL_IRREGULAR_CHASE_START_5, SL_IRREGULAR_CHASE_START_10,
          SL_IRREGULAR_CHASE_START_19, SL_IRREGULAR_CHASE_COMPLETE_5, SL_IRREGULAR_CHASE_COMPLETE_6,
          SL_IRREGULAR_CHASE_VISIBLE_2, SL_IRREGULAR_CHASE_SWEEP_5},
         "SYS_IRR_CHASE_53",
         MENU_STATE::CHASE,
         true},
    };
    return rules;
}

}  // namespace

Routine CIrregularData::RequestIrregularInfo(std::function<void()> onDone) {
    co_await CNetwork::Request(CWebREQ_IrregularInfo());
    co_await CNetwork::Request(CWebREQ_IrregularChaseLog());

    CWebREQ_IrregularChaseBossEnd ending;
    // Must run before `m_endBossDebugStr` is read, since this call writes its reasoning there.
    ending.BossUIDList = GetAllRewardableChase();
    ending.ClientVar = m_endBossDebugStr;
    if (!ending.BossUIDList.empty()) co_await CNetwork::Request(ending);
    if (onDone) onDone();
}

Routine CIrregularData::RequestIrregularRestoreTicket() {
    const int64_t spent =
        CStandaloneTaskManager::Instance().GetTaskValue(CONTENT_TASK_TYPE::CTT_STAMINA_USE_IRREGULAR_CHASE);
    const auto rule = DungeonGroupTables::Instance().GetTicketRestoreTemplet(TICKET_TYPE::TICKET_IRREGULAR_CHASE);
    // Only a conditional rule counts. With a value of 100, 99 spent sends nothing and 100 sends
    // the request.
    if (!rule || rule->RestoreType != TICKET_RESTORE_TYPE::TRT_CONDITION || spent < rule->RestoreTypeValue) co_return;

    co_await CNetwork::Request(CWebREQ_IrregularRestoreTicket());
}

Routine CIrregularData::RequestIrregularRestoreTicketAndRefresh() {
    co_await RequestIrregularRestoreTicket();
    // Runs even when no ticket was requested.
    AnswerSteps::RefreshTopBar();
}

bool CIrregularData::OnError(int errorCode) {
    for (const ChaseErrorRule& rule : ChaseErrorRules()) {
        if (std::ranges::count(rule.Codes, SYSTEM_LOG(errorCode)) == 0) continue;

        // Done before the window changes, so that the chase window opens with the boss already
        // handled.
        if (rule.BossIsGone) CDataManager::IrregularData()->AddEndedBossCurrent();
        if (!rule.Message.empty()) CUIMessageBox::NotifyMessage(GetML(rule.Message));
        CUIManager::MoveWindow(rule.Destination, true);
        return true;
    }
    // Tells the caller that no rule covers this code.
    return false;
}
