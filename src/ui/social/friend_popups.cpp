#include "ui/social/friend_popups.h"

#include "base/format.h"
#include "base/numeric.h"
#include "data/config/game_config_tables.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "net/wire/friend_records.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/display/time_texts.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/user_frame.h"

Shared<WindowResult<>> CUIFriendAddPopUp::Open(int64_t userUID) {
    const auto result = NewResult();
    m_FriendUserUID = userUID;
    OpenUI();
    return result;
}

void CUIFriendAddPopUp::OnOpen() {
    PopupWindow::OnOpen();
    const auto user = CPlayer::Friends().GetFriendDataAnywhere(m_FriendUserUID);
    if (!user) return;
    m_Thumbnail->SetData(user->FavoriteCharacterID, user->CostumeID, user->FusionCharID, user->FrameID);
    m_LevelText->SetText(GetML("SYS_COMMON_LEVELTXT", user->FriendLevel));
    m_NameText->SetText(user->FriendName);
    m_LastConnectTimeText->SetText(CUtilUI::GetLastConnectTimeText(user->LastConnectTimeSpan));
}

void CUIFriendAddPopUp::OnClose() {
    m_FriendUserUID = 0;
    m_Thumbnail->Release();
    m_Result->Done();
}

Routine CUIFriendAddPopUp::OnClickConfirm() {
    co_await CPlayer::Friends().AddRequestFriendRequest(m_FriendUserUID);
    Close();
}

Shared<WindowResult<>> CUIFriendPointPopUp::Open(int64_t points, const std::vector<WSMySupporterData>& supporters) {
    const auto result = NewResult();
    const int perUse = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::FRIEND_POINT_SUPPORT_USE);
    m_DailyPointText->SetText(Format("{0}<color=#6495ed>(+{1})</color>/{2}", CPlayer::Friends().FriendPointDaily,
                                     points, CFriends::FriendPointDailyLimit()));
    for (size_t slot = 0; slot < m_Slots.size(); ++slot) {
        const bool shown = slot < supporters.size() && supporters[slot].Point >= 1;
        m_Slots[slot]->SetActive(shown);
        if (!shown) continue;
        const auto& supporter = supporters[slot];
        const int64_t uid = ParseInt64(supporter.CharUID).value_or(0);
        m_Thumbnails.at(slot)->SetDataByUID(uid, 0);
        m_FriendCountTexts.at(slot)->SetText(GetML("SYS_FRIEND_SUPPORT_COUNT", UseCount(supporter.Point, perUse)));
    }
    OpenUI();
    return result;
}
