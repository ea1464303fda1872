#include "ui/trust/trust_main.h"

#include "base/format.h"
#include "data/archive/archive_tables.h"
#include "data/characters/growth_tables.h"
#include "data/characters/trust_tables.h"
#include "data/items/item_tables.h"
#include "engine/scene/node.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/lobby/lobby_character_controller.h"
#include "features/trust/trust.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "scenes/lobby_scene.h"
#include "scenes/scene_manager.h"
#include "ui/controls/toggle.h"
#include "ui/display/item_names.h"
#include "ui/display/reward_info.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/trust/trust_present_popup.h"

#include <algorithm>
#include <type_traits>

using TAB = CUITrustMain::TRUST_TAB_TYPE;

namespace {

template <class T>
void ShowTrustPart(const Handle<T>& handle, bool active) {
    if (!handle) return;
    if constexpr (std::is_same_v<T, Node>)
        handle->SetActive(active);
    else
        handle->GetNode()->SetActive(active);
}

Shared<CCharacterData> Owned(int64_t uid) { return CPlayer::CharacterInventory().GetCharacter(uid); }

Handle<CLobbyCharacterController> DetailView() {
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    return lobby ? lobby->DetailViewCharacter() : nullptr;
}

void CameraZoom(bool expression, bool immediately) {
    if (const auto camera = CUIManager::Instance().GetLobbyCamera()) camera->SetCameraSetting(expression, immediately);
}

void CameraTouch(bool on) {
    if (const auto camera = CUIManager::Instance().GetLobbyCamera()) camera->IsTouchAble = on;
}

// Three heroes are machines: their height is a class, and they have neither a birthday nor a weight.
constexpr float s_LevelUpMotionLimit = 4.0f;

constexpr int s_Machines[] = {2000095, 2000096, 2000097};

}  // namespace

TextHash CUITrustMain::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_FRIENDSHIP"); }

void CUITrustMain::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_TITLE, TT_HELP};
}

void CUITrustMain::Open(int64_t nCharacterUID) {
    m_CurCharacterUID = nCharacterUID;
    // The face and voice pages are not built yet; the window opens on the profile.
    m_eCurrentTab = TAB::Profile;
    OpenUI();
}

void CUITrustMain::AdoptAffinityCharacter() {
    if (CPlayer::SelectAffinityCharacterUID == 0) return;
    m_CurCharacterUID = CPlayer::SelectAffinityCharacterUID;
    CPlayer::SelectedCharacterUID = m_CurCharacterUID;
    CPlayer::SelectAffinityCharacterUID = 0;
}

void CUITrustMain::OnOpen() {
    AdoptAffinityCharacter();
    m_bPendingPresentEndAni = false;
    if (const auto lobby = CLobbyScene::Instance()) lobby->SetCharTrustQuarterTurn(false);

    SetData();
    LoadCharacter();
    if (const auto lobby = CLobbyScene::Instance()) lobby->SetCharTrustMode(true);

    const Shared<CCharacterData> character = Owned(m_CurCharacterUID);
    if (!character) return;
    m_CurCharacterID = character->ID();
    m_CharNameText->SetText(character->Name());
    m_CharNickNameText->SetText(character->NickName());
    SetProfile(*character);
    SetTrustLvExpGage();
    SetPresentInfo();

    for (const Handle<CUIToggle>& toggle : m_Toggles) {
        toggle->SetToggleOn(TAB(toggle->m_nIndex) == m_eCurrentTab);
        toggle->AddValueChanged(Guard([this, toggle] {
            if (toggle->IsOn() && TAB(toggle->m_nIndex) != m_eCurrentTab) OnClickTab(toggle->m_nIndex);
        }));
    }
    SetPage();
    if (m_DescText)
        m_DescText->SetText(
            GetML(character->IsEnableFusionLevelUp() ? "SYS_CHARACTER_FUSION_INFO_02" : "SYS_CHRACTER_ENCHANT_DISC"));
}

void CUITrustMain::Refresh() {
    CUIWindow::Refresh();
    if (IsOpen) AdoptAffinityCharacter();
    if (const auto character = Owned(m_CurCharacterUID)) m_CurCharacterID = character->ID();
}

void CUITrustMain::OnClose() {
    m_bPendingPresentEndAni = false;
    if (const auto lobby = CLobbyScene::Instance()) lobby->SetCharTrustMode(false);
    CameraTouch(true);
}

void CUITrustMain::Release() {
    CUIWindow::Release();
    m_TrustData = nullptr;
    m_RewardList.clear();
}

void CUITrustMain::SetData() {
    const Shared<CCharacterData> character = Owned(m_CurCharacterUID);
    m_TrustData = character ? character->GetTrust() : nullptr;
}

void CUITrustMain::LoadCharacter() {
    const Handle<CLobbyCharacterController> view = DetailView();
    const Shared<CCharacterData> character = Owned(m_CurCharacterUID);
    if (!view || !character) return;
    if (view->GetUID() != m_CurCharacterUID) view->LoadCharacterByUID(m_CurCharacterUID, ANIMATION_TYPE::LOBBY_ENTRY);
    if (const auto lobby = CLobbyScene::Instance()) lobby->ChangeRaceSymbol(int(character->Race()));
}

void CUITrustMain::SetProfile(const CCharacterData& character) {
    const auto profile = ArchiveTables::Instance().GetArchiveCharacterProfileTemplet(character.ID());
    if (!profile) {
        CDebug::LogWarning("profileTemplet is null.");
    } else if (std::ranges::find(s_Machines, character.ID()) != std::end(s_Machines)) {
        m_HeightText->SetText(Format("{0}C", profile->Height));
        m_BirthDayText->SetText("-");
        m_WeightText->SetText("-");
    } else {
        m_HeightText->SetText(GetML("SYS_CHARACTER_HEIGHT_UNIT", profile->Height));
        m_WeightText->SetText(profile->Weight < 0 ? GetML("SYS_CHARACTER_WEIGHT_UNIT", "???")
                                                  : GetML("SYS_CHARACTER_WEIGHT_UNIT", profile->Weight));
        m_BirthDayText->SetText(profile->Birth());
    }
    m_GetDateText->SetText(GetML("SYS_MONTH_DAY", character.CreateTime.Month(), character.CreateTime.Day()));
    m_VoiceActorText->SetText(character.CVName());
}

void CUITrustMain::SetTrustLvExpGage() {
    if (!m_TrustData) return;
    const int level = m_TrustData->Level();
    m_TrustLvText->SetText(Format("{0}", level));
    const bool max = level >= CTrustData::MaxLevel;
    ShowTrustPart(m_ExtensionObject, !max);
    ShowTrustPart(m_MaxObject, max);
    if (max) {
        m_TrustGauge->SetValueWithoutNotify(1);
        m_TrustGaugeText->SetText("Max");
        return;
    }
    // A level without a row of its own starts from nothing.
    const auto row = GrowthTables::Instance().GetExpCharacterTemplet(level);
    const int current = row ? row->TrustExp : 0;
    const int width = m_TrustData->NextTrustExp - current;
    const int into = m_TrustData->Exp() - current;
    m_TrustGauge->SetValueWithoutNotify(width > 0 ? float(into) / float(width) : 0.0f);
    m_TrustGaugeText->SetText(Format("{0}/{1}", into, width));
}

void CUITrustMain::SetPresentInfo() {
    ShowTrustPart(m_PresentInfo, false);
    m_PresentInfoText->SetText("");
    const Shared<CCharacterData> character = Owned(m_CurCharacterUID);
    const auto taste = character ? TrustTables::Instance().GetTrustTemplet(character->ID()) : nullptr;
    if (!taste || ItemTables::Instance().GetItemTempletEnumerator(taste->PresentTypeLike).empty()) return;
    ShowTrustPart(m_PresentInfo, true);
    m_PresentInfoText->SetText(
        GetML("SYS_TRUST_LIKE_PRESENT", character->Name(), CUtilUI::GetItemSubTypeName(taste->PresentTypeLike)));
}

void CUITrustMain::OnClickTab(int tab) {
    m_eCurrentTab = TAB(tab);
    SetPage();
}

void CUITrustMain::SetPage() {
    ShowTrustPart(m_ProfileObject, m_eCurrentTab == TAB::Profile);
    if (m_eCurrentTab == TAB::VOICE) CameraZoom(false, false);
    if (m_eCurrentTab == TAB::FACE) CameraZoom(true, false);
}

void CUITrustMain::OnClickPresentButton() {
    if (m_TrustData && m_TrustData->Level() >= CTrustData::MaxLevel)
        return void(CUIManager::Instance().SimpleMessage(GetML("SYS_FRIENDLY_LEVEL_MAX"), 2));
    CameraZoom(false, false);
    CPlayer::SelectedCharacterUID = m_CurCharacterUID;
    if (const auto popup = CUIManager::Instance().GetUI<CUITrustPresentPopup>())
        popup->Open(Guard([this](int start, int end, bool like, bool dislike, std::vector<Shared<CUIRewardInfo>> list) {
            ShowReward(start, end, like, dislike, std::move(list));
        }));
}

void CUITrustMain::OnClickAffinityButton() {
    CPlayer::SelectAffinityCharacterUID = m_CurCharacterUID;
    CSceneManager::Instance().LoadScene(SCENE_TYPE::AFFINITY);
}

void CUITrustMain::ShowReward(int nStartLv, int nEndLv, bool, bool, std::vector<Shared<CUIRewardInfo>> rewards) {
    SetData();
    SetPresentInfo();
    m_nRewardStartLv = nStartLv;
    m_nRewardEndLv = nEndLv;
    m_bPendingPresentEndAni = true;
    m_RewardList = std::move(rewards);
    CameraTouch(false);
    if (nEndLv > nStartLv) CameraZoom(false, true);
    SetTrustLvExpGage();
    if (const Handle<CLobbyCharacterController> view = DetailView())
        view->PlayAnimationLeaderExpression(ANIMATION_TYPE::LOBBY_LVUP, false);
    Run(CoPresentEndTimeout());
}

// A model that is missing, still loading or whose motion never ends must not hold the rewards back.
Routine CUITrustMain::CoPresentEndTimeout() {
    co_await WaitSeconds(s_LevelUpMotionLimit);
    PresentEndAni();
}

void CUITrustMain::PresentEndAni() {
    if (!m_bPendingPresentEndAni) return;
    m_bPendingPresentEndAni = false;
    CameraTouch(true);
    Run(CoRewards(m_nRewardStartLv, m_nRewardEndLv, m_RewardList));
}

Routine CUITrustMain::CoRewards(int startLevel, int endLevel, std::vector<Shared<CUIRewardInfo>> rewards) {
    if (endLevel > startLevel && !rewards.empty())
        if (const auto popup = CUIManager::Instance().OpenReward(rewards)) co_await popup->RewardResult();
    // The present popup left every window locked for its effect.
    CUIManager::Instance().Interactable(true);
}
