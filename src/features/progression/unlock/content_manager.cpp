/*
 * Decides whether contents and menus are open, and words the reason when they are not. Progress is
 * tested against the lock table by UpdateLock, and what has been found earned can be kept in a
 * list that later questions consult first. The server's locks are asked separately each time, so
 * they can close a content that is already in that list. Around a dungeon clear, CheckStart first
 * notes the old state, and IsOpenPopupTemplets then uses it to choose what to announce.
 */
#include "features/progression/unlock/content_manager.h"

#include "features/home_base/facility_manager.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/unlock/notice_manager.h"
#include "foundation/collections.h"
#include "foundation/dungeon_modes.h"
#include "foundation/system_string.h"
#include "player/player.h"
#include "scenes/scene_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/lobby/lobby.h"

#include <algorithm>
#include "data/dungeons/stage_tables.h"
#include "data/missions/content_lock_tables.h"
#include "features/tutorial/tutorial_manager.h"

namespace {

constexpr int OpeningDungeonID = 1;
constexpr int LastAreaBeforeHard = 10;

bool ServerAllows(CONTENT_LOCK_TYPE type) {
    // Before the notice manager exists there are no server locks to ask about, so everything
    // counts as allowed.
    return CNoticeManager::IsNull() || CNoticeManager::Instance()->IsEnableOpenContent(type);
}

bool HasClearedAnyOf(const std::vector<int>& dungeonIDs) {
    // What the opening battle unlocks is withheld only during that battle.
    if (std::ranges::count(dungeonIDs, OpeningDungeonID) > 0 && CPlayer::CurrentDungeonID != OpeningDungeonID)
        return true;

    // One cleared dungeon of the list is enough. A dungeon without progress data counts as not
    // cleared, and an empty list gives false, which keeps the content locked.
    return std::ranges::any_of(dungeonIDs, [](int id) {
        const auto progress = CDungeonDataManager::Instance().GetDungeonData(id);
        return progress && progress->IsClear();
    });
}

bool HasClearedTutorialStep(int step) { return CTutorialManager::Instance().IsClearStep(step); }

// Used on a list of grades of which any may match, so the lowest one decides: with {5, 3} a best
// grade of 3 is enough.
bool HasClearedMonadGrade(int grade) { return grade <= CDataManager::MonadGateData()->GetClearMaxGrade(); }

bool IsFirstHardAreaOpen() {
    const auto areas = StageTables::Instance().GetAllAreaTempletFromGroup(AREA_GROUP_TYPE::AGT_HARD);
    // Taking the minimum of an empty range is undefined, so this has to come first.
    if (areas.empty()) return false;

    const auto first = std::ranges::min(areas, {}, [](const auto area) { return area->ID; });
    return CDungeonDataManager::Instance().IsOpenArea(first->ID);
}

// Relies on the order of the enum: a menu value placed between these two becomes a facility menu.
bool IsFacilityMenu(MENU_STATE menu) { return menu >= MENU_STATE::FACILITY && menu <= MENU_STATE::CRAFTING; }

bool IsFacilityMenuOpen(MENU_STATE menu) {
    switch (menu) {
        case MENU_STATE::FACILITY: return CFacilityManager::Instance().IsOpenFacility(FACILITY_CATEGORY_TYPE::FCT_NONE);
        case MENU_STATE::AETHER: return CFacilityManager::Instance().IsOpenFacility(FACILITY_CATEGORY_TYPE::FCT_AETHER);
        case MENU_STATE::PERSONALSHOP:
            return CFacilityManager::Instance().IsOpenFacility(FACILITY_CATEGORY_TYPE::FCT_LIMITED_PERSONAL_SHOP);
        case MENU_STATE::CRAFTING:
            return CFacilityManager::Instance().IsOpenFacility(FACILITY_CATEGORY_TYPE::FCT_CRAFT);
        // A value inside the facility range without a case of its own counts as open.
        default: return true;
    }
}

/// The sentence that names the dungeon to clear, under the content's name if it has one.
std::string DungeonLockText(const CContentLockTemplet& lock) {
    const std::vector<int>& dungeonIDs = lock.UnLockConditionValueList;
    // Any dungeon of the list may open the content, but the text names only the first.
    const auto dungeon = dungeonIDs.empty() ? nullptr : StageTables::Instance().GetDungeonTemplet(dungeonIDs.front());
    if (!dungeon) return {};

    const std::string sentence = GetML("SYS_CONTENT_LOCK_MSG", dungeon->SeasonFullName());
    const std::string name = EnumName(lock.ContentType);
    const std::string key = "SYS_CONTENS_LOCK_" + name;
    const std::string heading = GetML(key);
    // A heading that is empty or merely repeats the key or the enum name is no real title, so the
    // sentence stands alone.
    if (heading.empty() || heading == name || heading == key) return sentence;
    // The breaks are written as the texts write them, for the label to turn into lines.
    return "<color=#ffd133>" + heading + "</color>\\n\\n" + sentence;
}

/// A dungeon-clear condition whose first dungeon exists says so even when its text is empty.
bool NamesPrerequisiteDungeon(CONTENT_LOCK_TYPE type) {
    const auto lock = ContentLockTables::Instance().GetContentLock(type);
    if (!lock || lock->UnLockConditionType != UNLOCK_CONTENT_CONDITION::DUNGEON_CLAER) return false;
    const std::vector<int>& dungeonIDs = lock->UnLockConditionValueList;
    return !dungeonIDs.empty() && StageTables::Instance().GetDungeonTemplet(dungeonIDs.front());
}

/// Names the last stage of the area before the hard ones; a content without that area says nothing.
void ExplainHardStoryLock() {
    const auto dungeons = StageTables::Instance().GetDungeonTemplets(LastAreaBeforeHard);
    if (dungeons.empty()) return;

    const std::string goal =
        GetML("SYS_CONTENTS_OPEN_DESC_HARD") + " <color=#f7ce54>" + dungeons.back()->SeasonFullName() + "</color>";
    CUIManager::Instance().SimpleMessage(GetML(CSystemString::SYS_AREA_LOCK_MES, goal));
}

}  // namespace

void CUIContentManager::Initialize() {
    // Sets the flag and returns its old value in one step, so a second call does nothing until
    // Release. Progress has to be loaded before the first call: what is not found earned here is
    // later reported as a change by IsUnLock.
    if (std::exchange(m_bInit, true)) return;

    for (const CONTENT_LOCK_TYPE type : EnumValues<CONTENT_LOCK_TYPE>()) {
        // IsUnLock may have added a type before this runs, so the list is checked first to keep
        // out duplicates.
        if (!IsCached(type) && UpdateLock(type)) m_LockInfoList.push_back(type);
    }
    if (!IsEnableLock) AllUnLock();
}

void CUIContentManager::Release() {
    m_bInit = false;
    // Listed types are not tested again, so without this they would stay open for whatever
    // progress is loaded next.
    m_LockInfoList.clear();
}

bool CUIContentManager::IsCached(CONTENT_LOCK_TYPE type) const { return std::ranges::count(m_LockInfoList, type) > 0; }

bool CUIContentManager::UpdateLock(CONTENT_LOCK_TYPE type) {
    // These two have a second way to open. If it does not apply, they still go by the lock table
    // like the rest.
    if (IsAnyOf(type, CONTENT_LOCK_TYPE::ORIGIN_STORY, CONTENT_LOCK_TYPE::GUIDE_QUEST_ORIGIN) &&
        CDungeonDataManager::HasClearedOriginStoryDungeon())
        return true;

    const auto lock = ContentLockTables::Instance().GetContentLock(type);
    // A content without a row has no condition and is open, as is one whose condition type has no
    // case below. With an empty value list, the three cases below all answer false.
    if (!lock) return true;

    const std::vector<int>& values = lock->UnLockConditionValueList;
    switch (lock->UnLockConditionType) {
        case UNLOCK_CONTENT_CONDITION::DUNGEON_CLAER: return HasClearedAnyOf(values);
        // Only the first value is used, unlike the other two conditions, where any value may
        // match.
        case UNLOCK_CONTENT_CONDITION::TUTORIAL_CLEAR: return !values.empty() && HasClearedTutorialStep(values.front());
        case UNLOCK_CONTENT_CONDITION::MONAD_CLEAR: return std::ranges::any_of(values, HasClearedMonadGrade);
        default: return true;
    }
}

void CUIContentManager::AllUnLock() {
    CUIContentManager& self = Instance();
    for (const CONTENT_LOCK_TYPE type : EnumValues<CONTENT_LOCK_TYPE>()) {
        // The arena is left to its own condition. The server's locks still hold for the others,
        // since IsUnLock asks for them besides this list.
        if (type != CONTENT_LOCK_TYPE::MAIN_MENU_PVP && !self.IsCached(type)) self.m_LockInfoList.push_back(type);
    }
    if (!CSceneManager::Instance().CheckCurrentScene(SCENE_TYPE::LOBBY)) return;
    if (const auto lobby = CUIManager::Instance().FindOpen<CUILobby>()) lobby->UnLockCheat();
}

// Does not add to the list, so asking this way does not use up the change that the overload with
// bChange reports.
bool CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE type) { return ServerAllows(type) && IsUnLockIgnoreAdmin(type); }

bool CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE type, bool& bChange) {
    // bChange tells only of the earning, while the result also includes the server's word. The two
    // can differ: a content just earned but closed by the server gives false with bChange true.
    bChange = false;
    if (!Instance().IsCached(type)) {
        if (!UpdateLock(type)) return false;
        Instance().m_LockInfoList.push_back(type);
        bChange = true;
    }
    return ServerAllows(type);
}

bool CUIContentManager::IsUnLock(MENU_STATE menu) {
    // A menu with a lock type is judged by that alone. The hard story and the facilities come into
    // play only without one, and a menu that fits none of these is open.
    if (const auto type = CExtension::ConvertContentLockType(menu); type != CONTENT_LOCK_TYPE::NONE)
        return IsUnLock(type);
    if (menu == MENU_STATE::ADVENTURE_HARD) return IsFirstHardAreaOpen();
    return !IsFacilityMenu(menu) || IsFacilityMenuOpen(menu);
}

bool CUIContentManager::IsUnLockIgnoreAdmin(CONTENT_LOCK_TYPE type) {
    return Instance().IsCached(type) || UpdateLock(type);
}

void CUIContentManager::CheckStart(int dungeonID) {
    const auto progress = CDungeonDataManager::Instance().GetDungeonData(dungeonID);
    s_nDungeonId = dungeonID;
    // Goes by stars, not by IsClear. A dungeon without progress data counts as not cleared before,
    // so its contents may still be announced.
    s_bDungeonClear = progress && progress->StarCount > 0;
}

std::vector<Row<CContentLockTemplet>> CUIContentManager::IsOpenPopupTemplets(OPEN_CONTENT_CONDITION condition,
                                                                             int value) {
    if (!IsEnableLock || condition != OPEN_CONTENT_CONDITION::DUNGEON_CLAER || s_bDungeonClear) return {};

    auto locks = ContentLockTables::Instance().GetContentLockList(condition);
    std::erase_if(locks, [&](const auto lock) { return std::ranges::count(lock->OpenConditionValueList, value) == 0; });
    // Stable, so locks with the same Order keep the sequence in which the table gave them.
    std::ranges::stable_sort(locks, {}, [](const auto lock) { return lock->Order; });
    return locks;
}

std::string CUIContentManager::GetLockText(CONTENT_LOCK_TYPE type) {
    const auto lock = ContentLockTables::Instance().GetContentLock(type);
    if (!lock || lock->UnLockConditionType == UNLOCK_CONTENT_CONDITION::TUTORIAL_CLEAR) return {};

    const Symbol& text = lock->LockTextIDSymbol;
    // A text of "0" stands for none, just like an empty one. Only a dungeon condition then has a
    // sentence built for it; other types return an empty string.
    if (text && !text.Str().empty() && text.Str() != "0") return GetML(text);
    return lock->UnLockConditionType == UNLOCK_CONTENT_CONDITION::DUNGEON_CLAER ? DungeonLockText(*lock) : "";
}

void CUIContentManager::LockInfoMessage(CONTENT_LOCK_TYPE type) {
    // Earned, so it is the server that keeps it closed.
    if (UpdateLock(type)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_CONTENTS_CLOSE_BY_TOOL"));
        return;
    }
    const std::string reason = GetLockText(type);
    // Stays silent when there is nothing to say, as for a tutorial condition, whose text is always
    // empty.
    if (!reason.empty() || NamesPrerequisiteDungeon(type)) CUIManager::Instance().SimpleMessage(reason);
}

void CUIContentManager::LockInfoMessage(MENU_STATE menu) {
    // Follows the same order as IsUnLock for menus, so the reason given belongs to the rule that
    // closed the menu. Other menus get no message.
    if (const auto type = CExtension::ConvertContentLockType(menu); type != CONTENT_LOCK_TYPE::NONE) {
        LockInfoMessage(type);
    } else if (menu == MENU_STATE::ADVENTURE_HARD) {
        ExplainHardStoryLock();
    } else if (IsFacilityMenu(menu)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_OPEN_FACILITY"));
    }
}
