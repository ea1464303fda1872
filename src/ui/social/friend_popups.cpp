/*
 * Runs two popups whose Open hands the caller a result that is completed when the window closes.
 * Both prepare their data before OpenUI: the friend request popup keeps just the user's UID and
 * looks the record up again in OnOpen, while the points popup writes its texts and slots up front
 * and leaves the animation to OnOpen. The points popup also blocks the interface's input while it
 * plays, so that hold has to be given back both when the animation ends and when the window closes
 * early.
 */
#include "ui/social/friend_popups.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "base/numeric.h"
#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "engine/animation/animator.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "foundation/waits.h"
#include "net/wire/friend_records.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/controls/tween_group.h"
#include "ui/display/time_texts.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/user_frame.h"

Shared<WindowResult<>> CUIFriendAddPopUp::Open(int64_t userUID) {
    const auto result = NewResult();
    // A user that the friends lists do not hold has nothing to show, and the popup's texts are still the last
    // user's: it stays shut, and whoever waits on it goes on at once.
    if (!CPlayer::Friends().GetFriendDataAnywhere(userUID)) {
        result->Done();
        return result;
    }
    m_FriendUserUID = userUID;
    OpenUI();
    return result;
}

void CUIFriendAddPopUp::OnOpen() {
    const auto user = CPlayer::Friends().GetFriendDataAnywhere(m_FriendUserUID);
    if (!user) return;
    m_TweenGroupPlayer->Play("Open");
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    if (const auto hero = CharacterTables::Instance().GetCharacterTemplet(user->FavoriteCharacterID))
        m_Thumbnail->SetData(hero, user->CostumeID, user->FusionCharID, 0, int(hero->BasicStar), 0);
    m_LevelText->SetText(GetML("SYS_COMMON_LEVELTXT", user->FriendLevel));
    m_NameText->SetText(user->FriendName);
    m_LastConnectTimeText->SetText(CUtilUI::GetLastConnectTimeText(user->LastConnectTimeSpan));
}

void CUIFriendAddPopUp::OnClose() {
    m_FriendUserUID = 0;
    m_Thumbnail->Release();
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    m_Result->Done();
}

Routine CUIFriendAddPopUp::OnClickConfirm() {
    // The request goes first because OnClose sets the UID back to 0. The window then closes
    // whatever came of the request.
    co_await CPlayer::Friends().AddRequestFriendRequest(m_FriendUserUID);
    Close();
}

Shared<WindowResult<>> CUIFriendPointPopUp::Open(int64_t points, const std::vector<WSMySupporterData>& supporters) {
    const auto result = NewResult();
    // UseCount divides a supporter's points by this: 50 points at 20 per use show as 2 uses.
    const int perUse = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::FRIEND_POINT_SUPPORT_USE);
    m_DailyPointText->SetText(Format("{0}<color=#6495ed>(+{1})</color>/{2}", CPlayer::Friends().FriendPointDaily,
                                     points, CFriends::FriendPointDailyLimit()));
    // Slots, thumbnails and count texts are parallel lists, so a shown slot needs an entry in both
    // of the others: at() throws where one is missing.
    for (size_t slot = 0; slot < m_Slots.size(); ++slot) {
        const bool shown = slot < supporters.size() && supporters[slot].Point >= 1;
        m_Slots[slot]->SetActive(shown);
        if (!shown) continue;
        const auto& supporter = supporters[slot];
        const int64_t uid = ParseInt64(supporter.CharUID).value_or(0);
        m_Thumbnails.at(slot)->SetData(CPlayer::CharacterInventory().GetCharacter(uid));
        m_FriendCountTexts.at(slot)->SetText(GetML("SYS_FRIEND_SUPPORT_COUNT", UseCount(supporter.Point, perUse)));
    }
    // Shrunk to nothing before the window opens, so that the panel is not seen at full size ahead
    // of its pop in CoShowPoints.
    if (m_SupporterRectTransform) m_SupporterRectTransform->SetLocalScale(Vec3(0, 0, 0));
    OpenUI();
    return result;
}

void CUIFriendPointPopUp::OnOpen() {
    PopupWindow::OnOpen();  // with the popup's opening sound
    if (m_PointAnimator) m_PointAnimator->SetEnabled(true);
    Run(CoShowPoints());
}

// The supporters pop in while the points play; nothing else takes a touch until they have.
Routine CUIFriendPointPopUp::CoShowPoints() {
    HoldInput(true);
    if (m_SupporterRectTransform) {
        const Handle<Node> panel = m_SupporterRectTransform;
        Tweens::DelayedCall(panel, 0.1f, [panel] {
            Sequence pop = Tweens::NewSequence(panel);
            pop.Append(Tweens::Scale(panel, 1.2f, 0.2f));
            pop.Append(Tweens::Scale(panel, 1.0f, 0.02f));
            pop.SetUnscaled();
        }).SetUnscaled();
    }
    if (m_PointAnimator) co_await CExtension::WaitForAnimatorCompletion(m_PointAnimator);
    HoldInput(false);
}

void CUIFriendPointPopUp::HoldInput(bool hold) {
    // The manager is told only when the state changes. After a normal run CoShowPoints has already
    // released the input, and the second release from OnClose does nothing.
    if (std::exchange(m_HoldsInput, hold) != hold) CUIManager::Instance().Interactable(!hold);
}

void CUIFriendPointPopUp::OnClose() {
    // The input comes back even if the popup is closed before its points have played.
    HoldInput(false);
    m_Result->Done();
}
