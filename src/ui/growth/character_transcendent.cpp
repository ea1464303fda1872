#include "ui/growth/character_transcendent.h"

#include "base/format.h"
#include "data/characters/growth_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/messages/character_messages.h"
#include "player/player.h"
#include "ui/character/character_info_page.h"
#include "ui/controls/button.h"
#include "ui/display/icons.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/stat_lines.h"

namespace {

constexpr STAT_TYPE ShownStats[] = {STAT_TYPE::ST_HP, STAT_TYPE::ST_ATK, STAT_TYPE::ST_DEF};

const bool s_TranscendentAction = CharacterInfoActions::Register("Transcendent", [](int64_t uid) {
    if (const auto window = CUIManager::Instance().GetUI<CUICharacterTranscendent>()) window->Open(uid);
});

std::string PlusSigns(const Row<CCharacterTranscendentTemplet>& step) {
    return step && step->StarPlus > 0 ? std::string(size_t(step->StarPlus), '+') : std::string();
}

}  // namespace

TextHash CUICharacterTranscendent::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_TRANSCENDENT"); }

void CUICharacterTranscendent::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_STAMINA, TT_ALL_MENU, TT_TITLE, TT_MAIL, TT_CHAT};
}

void CUICharacterTranscendent::Open(int64_t characterUID) {
    m_nUID = characterUID;
    OpenUI();
}

void CUICharacterTranscendent::OnOpen() {
    m_ConfirmButton->m_UseDisableClick = true;
    if (m_nUID == 0) {
        if (const auto any = CPlayer::CharacterInventory().GetRandomCharacter()) m_nUID = any->UID;
    }
    SetCharacterData();
}

Row<CCharacterTranscendentTemplet> CUICharacterTranscendent::NextStep(const CCharacterData& character) {
    const auto& tables = GrowthTables::Instance();
    return tables.GetNextCharacterTranscendent(
        tables.GetCharacterTranscendent(character.BasicStar(), character.Star(), character.Templet->ID));
}

bool CUICharacterTranscendent::IsTranscendentable(const CCharacterData& character, bool showMessages) {
    const auto next = NextStep(character);
    if (!next) {
        if (showMessages) CUIManager::Instance().SimpleMessage(GetML("SYS_CHARACTER_MAX_GRADE"), 1);
        return false;
    }
    bool changed = false;
    if (!CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::CHARACTER_TRANSCENDENT, changed)) {
        if (showMessages) CUIContentManager::LockInfoMessage(CONTENT_LOCK_TYPE::CHARACTER_TRANSCENDENT);
        return false;
    }
    if (CPlayer::CharacterInventory().GetPieceCount(character.Templet->ID) < next->MaterialCount) {
        if (showMessages) CUIManager::Instance().SimpleMessage(GetML("SYS_CHARACTER_NOT_ENOUGH_PIECE"), 1);
        return false;
    }
    if (CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD) < next->Price) {
        if (showMessages) CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"), 1);
        return false;
    }
    return true;
}

void CUICharacterTranscendent::SetCharacterData() {
    const auto character = CPlayer::CharacterInventory().GetCharacter(m_nUID);
    if (!character) return;
    m_NameText->SetText(character->Name());
    m_NickNameText->SetText(character->NickName());

    const auto& tables = GrowthTables::Instance();
    const auto current =
        tables.GetCharacterTranscendent(character->BasicStar(), character->Star(), character->Templet->ID);
    const auto next = NextStep(*character);
    CUtilUI::SetStarImage(m_BeforeStarImages, character->BasicStar(), character->Star());
    m_BeforePlusText->SetText(PlusSigns(current));

    m_MaxTranscendentText->SetActive(!next);
    m_AfterStarObj->SetActive(bool(next));
    m_CostRoot->SetActive(bool(next));

    Shared<CCharacterData> after;
    if (next) {
        after = character->Clone();
        after->SetStar(next->TransStar);
        after->UpdateTranscendentData();
        CUtilUI::SetStarImage(m_AfterStarImages, character->BasicStar(), next->TransStar);
        m_AfterPlusText->SetText(PlusSigns(next));

        const int held = CPlayer::CharacterInventory().GetPieceCount(character->Templet->ID);
        m_PieceText->SetText(Format("{0:N0} / {1:N0}", held, next->MaterialCount));
        m_PieceText->SetColor(held < next->MaterialCount ? Theme::ColorOf("bad") : Theme::ColorOf("text"));
        m_GoldText->SetText(Format("{0:N0}", next->Price));
        m_GoldText->SetColor(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD) < next->Price ? Theme::ColorOf("bad")
                                                                                          : Theme::ColorOf("text"));
    }
    m_BattlePowerText->SetTextStat(character->BattlePower(), after ? after->BattlePower() : 0);
    for (size_t index = 0; index < m_StatTexts.size(); ++index) {
        if (index < std::size(ShownStats)) m_StatTexts[index]->SetStat(ShownStats[index], character, after, false);
    }
    m_ConfirmButton->SetInteractable(IsTranscendentable(*character, false));
}

void CUICharacterTranscendent::OnClickConfirm() {
    const auto character = CPlayer::CharacterInventory().GetCharacter(m_nUID);
    if (!character || !IsTranscendentable(*character, true)) return;
    Run(CoTranscend());
}

Routine CUICharacterTranscendent::CoTranscend() {
    CUIManager::Instance().LockWindows(true);
    CWebREQ_CharacterTranscendent request;
    request.CharUID = m_nUID;
    const auto answer = co_await CNetwork::Request(std::move(request));
    CUIManager::Instance().LockWindows(false);
    if (!answer) co_return;
    if (const auto bar = CUIManager::Instance().m_UITopMenu) bar->UpdateProperty();
    SetCharacterData();
    if (!answer->ResultInfoList.empty()) {
        if (const auto popup = CUIManager::Instance().GetUI<CUIRewardPopup>())
            co_await popup->Open(answer->ResultInfoList)->RewardResult();
    }
}
