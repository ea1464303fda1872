/*
 * Turns one record of what the player did into progress on the tasks of the registered managers.
 * ProcessMission works out which task types the record touches and hands it to each manager once
 * per type; CheckContents finds the checker that judges a single task and leaves the amount in the
 * record. All these checks share one record, so an amount has to be read before the next check
 * overwrites it. Initialize loads the checkers first and then registers the managers, while the
 * remaining functions prepare level records, give starting values and follow shortcuts.
 */
#include "features/progression/tasks/content_task_manager.h"

#include "features/progression/battle_pass/battle_pass.h"
#include "features/progression/missions/feature_missions.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/tasks/content_checker.h"
#include "features/ruin_island/ruin_island_data.h"
#include "features/shop/model/popup_package_manager.h"
#include "foundation/debug.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>
#include "data/characters/character_tables.h"
#include "data/events/event_tables.h"
#include "data/missions/mission_tables.h"
#include "features/tutorial/tutorial_manager.h"
#include "ui/events/total_event_popup.h"

namespace {

/// The types that a record touches, in the order in which they are checked.
std::vector<CONTENT_TASK_TYPE> TouchedTaskTypes(const CTaskContents& contents) {
    using enum CONTENT_TASK_TYPE;

    std::vector<CONTENT_TASK_TYPE> types;
    const auto add = [&](bool touched, const std::vector<CONTENT_TASK_TYPE>& more) {
        if (touched) types.insert(types.end(), more.begin(), more.end());
    };
    const bool obtained = !contents.GetCharacterList.empty();
    const bool grown = !contents.CharacterList.empty();
    const bool played = contents.CurrentDungeonID > 0;
    // False for a count of 0 as well as for the negative count of a defeat, so neither is asked
    // about as a clear.
    const bool cleared = contents.ClearCount >= 1;

    add(!contents.AssetList.empty(), {CTT_ASSET_USE});
    // One checker judges all four types. Only CTT_TICKET_USE takes the ticket from the task's
    // condition; the other three look for stamina.
    add(!contents.TicketList.empty(),
        {CTT_STAMINA_USE, CTT_TICKET_USE, CTT_STAMINA_USE_IRREGULAR_CHASE, CTT_STAMINA_USE_LUCKY_BOX});
    add(obtained, {CTT_CHARACTER_OBTAIN});
    add(!contents.CostumeList.empty(), {CTT_COSTME_OBTAIN});
    // Asked once even if the record has both lists. Its checker recounts the whole inventory, so
    // it makes no difference which list brought it here.
    add(obtained || grown, {CTT_CHARACTER_STAR});
    add(grown,
        {CTT_CHARACTER_LEVEL, CTT_CHARACTER_LEVEL_SPECIFIC, CTT_CHARACTER_STAR_SPECIFIC, CTT_CHARACTER_TRUST_LEVEL});
    // 81 was a clear type once; a row that still names it is asked about, and has no checker.
    add(played && cleared,
        {CTT_DUNGEON_CLEAR, CTT_DUNGEON_FIRST_CLEAR, CTT_DMNORMAL_CLEAR, CTT_DMGOLD_CLEAR, CTT_DMEXP_CLEAR,
         CTT_DMDAYOFWEEK_CLEAR, CTT_DMFIRE_CLEAR, CTT_DMWATER_CLEAR, CTT_DMEARTH_CLEAR, CTT_DMLIGHT_CLEAR,
         CTT_DMDARK_CLEAR, CONTENT_TASK_TYPE(81), CTT_DMRAID1_CLEAR, CTT_DMRAID2_CLEAR, CTT_DMRAID_CLEAR,
         CTT_EVENT_BOSS_PLAY, CTT_DMPIECEDUNGEON_CLEAR});
    add(played && cleared,
        {CTT_BATTLE_TUTORIAL, CTT_BATTLE_TUTORIAL_MISSION_CLEAR, CTT_DUNGEON_MODE_FIRST_CLEAR,
         CTT_DMRAID1_CLEAR_LEVEL_OVER, CTT_DMRAID2_CLEAR_LEVEL_OVER, CTT_IRREGULAR_INFILTRATE_CLEAR,
         CTT_IRREGULAR_INFILTRATE_FIRST_CLEAR, CTT_CONTENTS_PLAY, CTT_DMFARMING_CLEAR, CTT_DMFARMING_ENHANCE_CLEAR,
         CTT_DMFARMING_GIFT_CLEAR, CTT_DMFARMING_GEM_CLEAR, CTT_DMFARMING_SKILL_BOOK_CLEAR});
    // A count of 0 gets this far too, but CheckDungeonFail accepts only a count below 0.
    add(played && !cleared, {CTT_DUNGEON_FAIL});
    add(!contents.EventGamePointList.empty(), {CTT_EVENT_GAME_COLLECT});
    // The only way in for types that no group here names, such as the full auto raids or
    // CTT_TRUST_LEVEL. The action has to put an entry under the type itself, or no manager is
    // asked about it.
    add(true, contents.CustomTask.Keys());
    add(true, contents.CustomTaskEx.Keys());
    add(cleared, {CTT_DAYLY_MISSION_REWARD});
    add(contents.AdventureLicenseLevelID > 0, {CTT_ADVENTURE_LEVEL});
    return types;
}

/// One guide quest asks for a character that an event gives away. It leads to that event until the player has the
/// character, or the pieces for it.
bool LeadsToCharacterEvent(const CMissionTaskTemplet& quest) {
    constexpr int QuestID = 21;
    constexpr int QuestContentTaskID = 312000008;
    // Both ids have to match, so a row that reuses only one of them keeps its ordinary shortcut.
    if (quest.ID != QuestID || quest.ContentTaskID != QuestContentTaskID) return false;

    const auto character = CharacterTables::Instance().GetCharacterTemplet(quest.ConditionValue());
    if (!character || CPlayer::CharacterInventory().GetCharacterByID(character->ID)) return false;

    // The row for the character's basic star on both sides gives the number of pieces needed. If
    // MaterialCount were 50, a player with 49 pieces would still be led to the event and one with
    // 50 would not. Without a row the ordinary shortcut applies.
    const auto summon =
        GrowthTables::Instance().GetCharacterTranscendent(character->BasicStar, character->BasicStar, character->ID);
    return summon && CPlayer::CharacterInventory().GetPieceCount(character->ID) < summon->MaterialCount;
}

void OpenCharacterEvent() {
    constexpr int CharacterEventValue = 5;
    // Without a row for the event nothing opens, and GoToShortcut still reports that it did not
    // move.
    if (const auto row = EventTables::Instance().GetEventUITemplet(EVENT_TYPE::ET_MISSION, CharacterEventValue))
        CUIManager::Instance().GetUI<CUITotalEventPopup>()->Open(row->ID);
}

}  // namespace

void CContentTaskManager::Initialize() {
    if (m_IsInit) return;

    // Has to come before the managers: AddContentManager runs their Initialize, and a check made
    // from there already needs the checkers.
    SetMissionCheckFunc();
    AddContentManager(CMissionManager::Instance());
    AddContentManager(CBattlePassMissionManager::Instance());
    AddContentManager(CDemiurgeMissionManager::Instance());
    AddContentManager(CPopupPackageManager::Instance());
    AddContentManager(CAdventureLicenseMissionManager::Instance());
    AddContentManager(CStandaloneTaskManager::Instance());
    AddContentManager(CWorldBossMissionManager::Instance());
    AddContentManager(CZivodoMissionManager::Instance());
    AddContentManager(CRureziSettlementMissionManager::Instance());
    m_IsInit = true;
}

void CContentTaskManager::Release() {
    // The list is emptied before the first call, so a manager that unregisters itself while it is
    // released does not disturb the loop. The checkers stay loaded for the next Initialize.
    for (IContentManager* manager : std::exchange(m_ContentManagerList, {})) manager->Release();
    m_IsInit = false;
}

void CContentTaskManager::AddContentManager(IContentManager& manager) {
    // Managers are told apart by address. A second registration is only logged and does not
    // initialise the manager again.
    if (std::ranges::count(m_ContentManagerList, &manager) > 0) {
        CDebug::LogWarningFormat("Already added manager : {0}", manager.Name());
        return;
    }
    // Listed before it is initialised, so a record fed from within its Initialize reaches it too.
    m_ContentManagerList.push_back(&manager);
    manager.Initialize();
}

void CContentTaskManager::RemoveContentManager(IContentManager& manager) {
    // Only takes the manager off the list. Its Release is not called here, unlike in the manager's
    // own Release.
    if (std::erase(m_ContentManagerList, &manager) == 0)
        CDebug::LogWarningFormat("Not found manager : {0}", manager.Name());
}

void CContentTaskManager::SetTaskInfo(const CWebRES_MissionInfo& info) {
    // Loops over a copy, because a manager may register or unregister others while it handles the
    // call. One added meanwhile is first asked next time; one removed meanwhile is still called in
    // this round, so it must stay alive until the loop ends.
    for (IContentManager* manager : std::vector(m_ContentManagerList)) manager->SetTaskInfo(info);
    // Runs after the loop, when the managers have already taken in the new information.
    CDemiurgeMissionManager::Instance().InitEndDate();
}

void CContentTaskManager::ProcessMission(CTaskContents contents) {
    // The types are listed once, before the first check, so entries that a check adds to the
    // record bring no further types. The record is this function's own copy, and the caller never
    // sees the results.
    for (const CONTENT_TASK_TYPE type : TouchedTaskTypes(contents)) CheckMission(type, contents);
}

void CContentTaskManager::CheckMission(CONTENT_TASK_TYPE type, CTaskContents& contents) {
    // A copy of the list again, for the same reason as in SetTaskInfo.
    for (IContentManager* manager : std::vector(m_ContentManagerList)) manager->CheckMission(type, contents);
}

void CContentTaskManager::CheckContentTask(CONTENT_TASK_TYPE type, int value) {
    CTaskContents contents;
    // The entry's key is what makes TouchedTaskTypes list the type. For CTT_ITEM_SMELTING with a
    // value of 2, a task whose condition is 0 gets a result of 2.
    contents.CustomTask[type] = value;
    ProcessMission(std::move(contents));
}

void CContentTaskManager::SetMissionCheckFunc() {
    // Filled only while empty, so a later Initialize after a Release keeps the same table.
    if (m_ContentCheckDic.empty()) m_ContentCheckDic = CContentChecker::AllCheckers();
}

CContentTaskManager::ContentCheckFunc CContentTaskManager::GetContentChecker(CONTENT_TASK_TYPE type) const {
    if (const auto found = m_ContentCheckDic.find(type); found != m_ContentCheckDic.end()) return found->second;

    CDebug::LogError("Not found ContentChecker : " + EnumName(type));
    return nullptr;
}

bool CContentTaskManager::CheckContents(CONTENT_TASK_TYPE type, const CBaseTaskTemplet& task, CTaskContents& contents) {
    // The type picks the checker, but checkers read custom entries under the task's own type. The
    // two have to agree, or an entry is looked up under the wrong key.
    const ContentCheckFunc checker = Instance().GetContentChecker(type);
    return checker && checker(task, contents);
}

OrderedMap<int64_t, int> CContentTaskManager::CaptureCharacterLevels(const std::vector<WSCharacterData>& characters) {
    OrderedMap<int64_t, int> levels;
    for (const WSCharacterData& record : characters) {
        const auto owned = CPlayer::CharacterInventory().GetCharacter(record.CharUID);
        // A character that the player does not own yet is noted with level 0. If it then arrives
        // at level 10, CheckCharacterLevel counts it for any threshold from 1 to 10.
        levels.emplace(record.CharUID, owned ? owned->m_byRealLevel : 0);
    }
    return levels;
}

void CContentTaskManager::AddCharacterLevelMission(CTaskContents& contents) {
    for (const int64_t uid : contents.CharacterPrevLevlDic.Keys()) {
        const auto owned = CPlayer::CharacterInventory().GetCharacter(uid);
        const auto isListed = [&](const Shared<CCharacterData>& listed) { return listed && listed->UID == uid; };
        // Characters that are already listed are skipped, since CheckCharacterLevel would count
        // the same one twice. Those that the change took from the player are left out.
        if (owned && std::ranges::none_of(contents.CharacterList, isListed)) contents.CharacterList.push_back(owned);
    }
}

int64_t CContentTaskManager::GetDefaultValue(const CBaseTaskTemplet& task) const {
    using enum CONTENT_TASK_TYPE;

    switch (const CONTENT_TASK_TYPE type = task.ContentTaskType()) {
        case CTT_USER_LEVEL: return CPlayer::UserLevel();
        // Before the island's information has come there is no grade, and a level below 0 means nothing.
        case CTT_EXPLORATION_LEVEL: return std::max(CDataManager::m_RuinIsland()->m_MaxGrade - 1, 0);
        case CTT_CHARACTER_TRUST_LEVEL:
        case CTT_CHARACTER_LEVEL_SPECIFIC:
        case CTT_CHARACTER_STAR_SPECIFIC: {
            // For these three types the condition is a character's id, not a level. A character
            // not owned yet starts the task at 0.
            const auto character = CPlayer::CharacterInventory().GetCharacterByID(task.ConditionValue());
            if (!character) return 0;
            if (type == CTT_CHARACTER_TRUST_LEVEL) return CContentChecker::TrustLevelOf(*character);
            return type == CTT_CHARACTER_LEVEL_SPECIFIC ? character->Level() : character->Star();
        }
        default: return 0;
    }
}

bool CContentTaskManager::GoToShortcut(const IContentManager* manager, int taskID) const {
    Row<CBaseMissionTaskTemplet> task;
    // The kind of manager decides which table the id belongs to. A null manager or one of another
    // kind fails every cast, leaves the task empty and ends in false.
    if (const auto* missions = dynamic_cast<const CMissionManager*>(manager)) {
        const auto quest = missions->GetMissionTaskData(MISSION_CATEGORY_TYPE::MCT_GUIDE_QUEST, taskID);
        if (quest && LeadsToCharacterEvent(*quest->Templet)) {
            OpenCharacterEvent();
            // The event's window has been asked for instead, so the caller must not take this as a
            // move to the shortcut.
            return false;
        }
        // The lookup above covers guide quests only; any other mission task comes straight from
        // the table.
        task = quest ? quest->Templet : MissionTables::Instance().GetMissionTaskTemplet(taskID);
    } else if (dynamic_cast<const CBattlePassMissionManager*>(manager)) {
        task = BattlePassTables::Instance().GetBattlePassTaskTemplet(taskID);
    } else if (dynamic_cast<const CDemiurgeMissionManager*>(manager)) {
        task = MissionTables::Instance().GetMissionTaskTemplet(taskID);
    }
    if (!task) return false;

    // The inventory is opened with 0 instead of the task's condition. The tutorial check and the
    // move below have to use the same value.
    const int value = task->ShortcutMenu == MENU_STATE::INVENTORY ? 0 : task->ConditionValue();
    // The tutorial has led the player on instead: the shortcut itself did not move.
    if (CTutorialManager::Instance().CheckShortcutMenu(task->ShortcutMenu, value)) return false;

    CUIManager::MoveWindow(task->ShortcutMenu, value, false);
    return true;
}
