/*
 * Keeps the profile frames and titles the player owns, the selected title, and the account's
 * option values. Server records are turned into shared objects joined to their table rows, and ids
 * already held are skipped. Selecting a title updates its buff, its table row and its id together.
 * Options are first built from a full list, and later updates change the entries that list
 * created.
 */
#include "player/profile_data.h"

#include "data/archive/archive_tables.h"
#include "data/items/item_tables.h"
#include "features/event_buffs/buff_system_manager.h"
#include "foundation/option.h"
#include "net/wire/reward_records.h"
#include "player/player.h"
#include "player/server_dates.h"

namespace {

int m_SelectedUserTitleID = 0;

}  // namespace

// The row is read without a test, so it must not be null; AddUserFrame checks it beforehand.
CUserFrameData::CUserFrameData(Row<CFrameTemplet> templet, bool owned, std::string_view expiry)
    : m_nID(templet->ID), m_Templet(templet), m_bLock(!owned), m_bLimit(templet->Period != 0) {
    // With a period of 0 the expiry text is ignored and the date keeps its default.
    if (m_bLimit) m_ExpireDateTime = ParseServerDate(expiry);
}

CUserTitleData::CUserTitleData(int titleID, std::string_view expiry)
    : TitleID(titleID), Templet(ArchiveTables::Instance().GetUserNickNameTemplet(titleID)) {
    // A title missing from the table is still created, but without an expiry date.
    if (Templet && Templet->Period != 0) ExpireDateTime = ParseServerDate(expiry);
}

void CPlayer::AddUserFrame(const std::vector<WSUserFrameData>& frames, bool clear) {
    if (clear) HaveFrameList.clear();
    for (const WSUserFrameData& frame : frames) {
        const auto templet = ItemTables::Instance().GetFrameTemplet(frame.FrameID);
        // A frame already held is skipped, so its old expiry stays. Passing clear empties the list
        // first, which is how a new expiry gets in.
        if (!templet || IsHaveUserFrame(frame.FrameID)) continue;
        HaveFrameList.push_back(MakeShared<CUserFrameData>(templet, true, frame.ExpiryTime));
    }
}

void CPlayer::AddUserFrame(int id) { AddUserFrame({WSUserFrameData{id, {}, {}}}, false); }

bool CPlayer::IsHaveUserFrame(int id) { return bool(GetUserFrameData(id)); }

Shared<CUserFrameData> CPlayer::GetUserFrameData(int id) {
    for (const auto& frame : HaveFrameList) {
        if (frame->m_nID == id) return frame;
    }
    return nullptr;
}

void CPlayer::AddUserTitle(const std::vector<WSUserTitleData>& titles, bool clear) {
    if (clear) UserTitleDataList.clear();
    for (const WSUserTitleData& title : titles) {
        // Only duplicates are skipped here; unlike frames, a title with no table row is still
        // added.
        if (IsHaveUserTitle(title.TitleID)) continue;
        UserTitleDataList.push_back(MakeShared<CUserTitleData>(title.TitleID, title.ExpiryTime));
    }
}

void CPlayer::AddUserTitle(int id) {
    // Id 0 stands for no title, so nothing is added for it.
    if (id != 0) AddUserTitle({WSUserTitleData{id, {}, {}}}, false);
}

bool CPlayer::IsHaveUserTitle(int id) { return bool(GetUserTitleData(id)); }

Shared<CUserTitleData> CPlayer::GetUserTitleData(int id) {
    for (const auto& title : UserTitleDataList) {
        if (title->TitleID == id) return title;
    }
    return nullptr;
}

int CPlayer::SelectedUserTitleID() { return m_SelectedUserTitleID; }

// These three belong together: changing the id by another route would leave the buff and the table
// row on the previous title.
void CPlayer::SetSelectedUserTitleID(int id) {
    CBuffSystemManager::Instance().UpdateUserTitleBuff(id);
    SelectTitleTemplet = ArchiveTables::Instance().GetUserNickNameTemplet(id);
    m_SelectedUserTitleID = id;
}

void CPlayer::InitUserOptionList(const std::vector<uint8_t>& values) {
    // By default new equipment is locked, and nothing is pushed.
    if (values.empty()) return InitUserOptionList({1, 0, 0});

    UserOptionDic.clear();
    for (size_t i = 0; i < values.size(); ++i) {
        // A value's position is its option type, so the order of the list matters: the first value
        // belongs to type 0.
        const auto type = USER_OPTION_TYPE(i);
        UserOptionDic[type] = values[i];
        if (type == USER_OPTION_TYPE::NOTI_AGREE) COption::SetPushDay(values[i] == 1);
        if (type == USER_OPTION_TYPE::NOTI_NIGHT_AGREE) COption::SetPushNight(values[i] == 1);
    }
}

void CPlayer::SetUserOptionList(const std::vector<WSOptionUpdate>& updates) {
    for (const WSOptionUpdate& update : updates) {
        // Types without an entry are ignored, so InitUserOptionList has to run first. The new
        // value is cut to 8 bits.
        if (uint8_t* value = UserOptionDic.Find(USER_OPTION_TYPE(update.OptionType))) *value = uint8_t(update.Value);
    }
}
