/*
 * Runs the lobby window that shows one owned hero's trust, with its profile, faces, voices, side
 * story and presents. Opening settles which hero is meant, copies its trust lists through SetData,
 * loads its model and then fills the panels, so the hero's UID must be set before anything else. A
 * present ends in ShowReward, which starts the model's motion and a timer; PresentEndAni then
 * hands over to CoRewards once per present. Closing cancels a pending present and gives the lobby
 * back its camera touch and the hero its chosen face, while Release drops the data and returns the
 * side story texture.
 */
#include "ui/trust/trust_main.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "assets/voice_manager.h"
#include "base/format.h"
#include "data/archive/archive_tables.h"
#include "data/characters/growth_tables.h"
#include "data/characters/trust_tables.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/items/item_tables.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/lobby/lobby_character_controller.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/trust/trust.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "scenes/lobby_scene.h"
#include "scenes/scene_manager.h"
#include "ui/character/illust_view.h"
#include "ui/controls/toggle.h"
#include "ui/display/display_item.h"
#include "ui/display/item_names.h"
#include "ui/display/reward_info.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/scenario/scenario_playback.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/trust/trust_like_popup.h"
#include "ui/trust/trust_lists.h"
#include "ui/trust/trust_present_popup.h"
#include "ui/trust/trust_present_section.h"
#include "ui/trust/trust_rewards.h"

#include <algorithm>
#include <type_traits>

using TAB = CUITrustMain::TRUST_TAB_TYPE;

namespace {

// Takes either a node or a component on a node. The branch is picked at compile time, so GetNode
// is only compiled for component types. An empty handle is skipped, which lets callers pass the
// parts that REFLECT lists as Optional without a check of their own.
template <class T>
void ShowTrustPart(const Handle<T>& handle, bool active) {
    if (!handle) return;
    if constexpr (std::is_same_v<T, Node>)
        handle->SetActive(active);
    else
        handle->GetNode()->SetActive(active);
}

Shared<CCharacterData> Owned(int64_t uid) { return CPlayer::CharacterInventory().GetCharacter(uid); }

// Null outside the lobby scene, so each caller tests the result before touching the model.
Handle<CLobbyCharacterController> DetailView() {
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    return lobby ? lobby->DetailViewCharacter() : nullptr;
}

void CameraZoom(bool expression, bool immediately) {
    if (const auto camera = CUIManager::Instance().GetLobbyCamera()) camera->SetCameraSetting(expression, immediately);
}

// Switched off by ShowReward while the level-up motion plays; PresentEndAni and OnClose both
// switch it on again.
void CameraTouch(bool on) {
    if (const auto camera = CUIManager::Instance().GetLobbyCamera()) camera->IsTouchAble = on;
}

// The longest that the rewards of a present wait for the model's level-up motion to report its end.
constexpr float s_LevelUpMotionLimit = 4.0f;

// Three heroes are machines: their height is a class, and they have neither a birthday nor a weight.
constexpr int s_Machines[] = {2000095, 2000096, 2000097};

}  // namespace

TextHash CUITrustMain::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_FRIENDSHIP"); }

void CUITrustMain::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_TITLE, TT_HELP};
}

// The UID and the tab are stored before OpenUI because OnOpen reads both. The list callbacks are
// wired once, behind m_bInit, while the tab goes back to the faces on every call.
void CUITrustMain::Open(int64_t nCharacterUID) {
    m_CurCharacterUID = nCharacterUID;
    m_eCurrentTab = TAB::FACE;
    if (!m_bInit) {
        m_bInit = true;
        for (const Handle<Node>& button : m_StoryButtonObjects) ShowTrustPart(button, false);
        m_FaceScrollView->OnClickAction =
            Guard([this](const Shared<CTrustExpressionData>& entry) { OnClickFaceSlot(entry); });
        m_VoiceScrollView->OnClickAction =
            Guard([this](const Shared<CTrustVoiceData>& voice) { OnClickVoiceSlot(voice); });
        m_VoiceScrollView->OnClickPlayAction =
            Guard([this](const Shared<CTrustVoiceData>& voice) { OnClickVoicePlay(voice); });
        m_VoiceScrollView->OnClickStopAction =
            Guard([this](const Shared<CTrustVoiceData>& voice) { OnClickVoiceStop(voice); });
    }
    OpenUI();
}

// Takes over the hero that OnClickAffinityButton left in CPlayer before the scene change. Zero
// means that nothing is waiting. The value is cleared once read, so a later opening keeps the UID
// given to Open: with 7 waiting, the first call switches to hero 7 and the next one changes
// nothing.
void CUITrustMain::AdoptAffinityCharacter() {
    if (CPlayer::SelectAffinityCharacterUID == 0) return;
    m_CurCharacterUID = CPlayer::SelectAffinityCharacterUID;
    CPlayer::SelectedCharacterUID = m_CurCharacterUID;
    CPlayer::SelectAffinityCharacterUID = 0;
}

void CUITrustMain::OnOpen() {
    AdoptAffinityCharacter();
    // A present still pending from an earlier opening is dropped, so a late call to PresentEndAni
    // finds the flag down and shows no rewards.
    m_bPendingPresentEndAni = false;
    if (const auto lobby = CLobbyScene::Instance()) lobby->SetCharTrustQuarterTurn(false);
    ShowTrustPart(m_LobbyMotionButtonGroup, false);
    ShowTrustPart(m_LobbyMotionButtonGroup2, false);

    // Must come before the gauge, the story buttons and the page, which all read the trust data
    // and lists cached here.
    SetData();
    m_nScrollVoice = false;
    LoadCharacter();
    if (const auto lobby = CLobbyScene::Instance()) lobby->SetCharTrustMode(true);

    // Without an owned hero the panels are left as they are. Trust mode is already on in the lobby
    // by now, and OnClose turns it off again.
    const Shared<CCharacterData> character = Owned(m_CurCharacterUID);
    if (!character) return;
    m_CurCharacterID = character->ID();
    m_CharNameText->SetText(character->Name());
    m_CharNickNameText->SetText(character->NickName());
    SetSideStory(*character);
    SetProfile(*character);
    m_CharacterOption = character->GetCharacterOption();
    m_eLeaderExpressionType = m_CharacterOption->m_eRepresentativeExpressionType;
    // The previewed face starts as the chosen one, so pressing the leader face button before
    // picking another face saves the same face again.
    m_nCurrentFaceType = m_eLeaderExpressionType;
    // Makes the first visit to the face page in this opening scroll to the start and select the
    // chosen face; later visits only refill the list.
    m_bInitFace = false;
    SetTrustLvExpGage();
    SetPresentInfo();
    ShowMent(false);
    RefreshInteractionButtonState();

    m_Toggles = m_ToggleGroup->Toggles();
    for (const Handle<CUIToggle>& toggle : m_Toggles) {
        toggle->SetToggleOn(TAB(toggle->m_nIndex) == m_eCurrentTab);
        toggle->AddValueChanged(Guard([this, toggle] {
            // The handler also runs for a toggle that goes off, so only the one now on may pick
            // the page.
            if (toggle->IsOn()) OnClickTab(toggle->m_nIndex);
        }));
    }
    if (CVoiceManager::Instance()) CVoiceManager::Instance()->SetCharacterInfo(m_CurCharacterID);
    SetPage();
    if (m_TrustPresentSection)
        m_TrustPresentSection->InitUI(
            Guard([this](int start, int end, bool like, bool dislike, std::vector<Shared<CUIRewardInfo>> list) {
                ShowReward(start, end, like, dislike, std::move(list));
            }));
    if (m_DescText)
        m_DescText->SetText(
            GetML(character->EnableFusionTemplet() ? "SYS_CHARACTER_FUSION_INFO_02" : "SYS_CHRACTER_ENCHANT_DISC"));
    SetStoryButtons();
}

// Uses the scenarios of the first reward row alone. Button i stands for entry i of the list, and
// buttons past its end are hidden: with three scenarios and five buttons, 0 to 2 show and 3 and 4
// do not.
void CUITrustMain::SetStoryButtons() {
    if (!m_TrustData || m_TrustData->RewardTempletList.empty()) return;
    const auto& first = m_TrustData->RewardTempletList.front();
    if (!first || first->RewardScenarioIDList.empty()) return;
    m_RewardScenarioIDList = first->RewardScenarioIDList;
    for (size_t i = 0; i < m_StoryButtonObjects.size(); ++i)
        ShowTrustPart(m_StoryButtonObjects[i], i < m_RewardScenarioIDList.size());
}

// Shows one of two roots, depending on whether the hero has a side story. Without one, the hero's
// own thumbnail stands in for the card and the notice icon is hidden.
void CUITrustMain::SetSideStory(const CCharacterData& character) {
    const auto story = DungeonGroupTables::Instance().GetSideStoryTempletByCharacterID(character.ID());
    ShowTrustPart(m_SideStoryRootObject, story != nullptr);
    ShowTrustPart(m_SideStoryNoHaveRootObject, story == nullptr);
    if (!story) {
        if (m_SideStoryThumbnail) {
            m_SideStoryThumbnail->SetData(Owned(m_CurCharacterUID));
            m_SideStoryThumbnail->HideInfoUIs();
        }
        ShowTrustPart(m_SideStoryNotiIconObject, false);
        m_SideStoryText->SetText(GetML("SYS_SIDESTORY_DESC_02"));
        return;
    }
    SetSideStoryNotiIcon(story->ID);
    // A story cleared in full uses a second card picture: a CardImage of "Card" gives
    // "Card_Clear".
    const std::string name =
        CDungeonDataManager::Instance().IsSideStoryAllClear(story->ID) ? story->CardImage + "_Clear" : story->CardImage;
    // The texture is fetched again only when the name changes or none is held. The old one goes
    // back to the resource manager before its handle is overwritten, since afterwards nothing here
    // could return it. A failed load leaves the name empty and is tried again at the next call.
    if (!m_SideStoryTexture || m_SideStoryTextureName != name) {
        if (m_SideStoryTexture) CResourceManager::Instance()->ReturnTexture(m_SideStoryTexture);
        m_SideStoryTexture = CResourceManager::Instance()->GetTexture(BundleNames::Tex_SideStoryCard, name);
        m_SideStoryTextureName = m_SideStoryTexture ? name : std::string();
        m_SideStoryImage->SetTexture(m_SideStoryTexture);
    }
    m_SideStoryText->SetText(GetML("SYS_SIDESTORY_DESC_01"));
}

// The icon needs a story that is cleared in full and whose reward data is not 1. An ID of 0 stands
// for no story and hides it, as RefreshSideStoryNotiIcon relies on.
void CUITrustMain::SetSideStoryNotiIcon(int sideStoryID) {
    if (!m_SideStoryNotiIconObject) return;
    auto& dungeons = CDungeonDataManager::Instance();
    m_SideStoryNotiIconObject->SetActive(sideStoryID != 0 && dungeons.IsSideStoryAllClear(sideStoryID) &&
                                         dungeons.GetSideStoryRewardData(sideStoryID) != 1);
}

void CUITrustMain::RefreshSideStoryNotiIcon() {
    const auto story = DungeonGroupTables::Instance().GetSideStoryTempletByCharacterID(m_CurCharacterID);
    SetSideStoryNotiIcon(story ? story->ID : 0);
}

void CUITrustMain::OnClickSideStory() {
    const auto story = DungeonGroupTables::Instance().GetSideStoryTempletByCharacterID(m_CurCharacterID);
    if (story) CUIManager::MoveWindow(MENU_STATE::SIDESTORY, m_CurCharacterID, false);
}

// The index comes from the button, so it is checked against the current list: with two scenarios,
// 0 and 1 pass while -1 and 2 do nothing. An entry of zero or less is not played either.
void CUITrustMain::OnClickStoryView(int index) {
    if (index < 0 || index >= int(m_RewardScenarioIDList.size())) return;
    const int scenario = m_RewardScenarioIDList[size_t(index)];
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    if (scenario <= 0 || !lobby) return;
    Run(CUtilUI::PlayScenario({scenario}, lobby->ScenarioPosition(), CPlayer::GetSelectedLobbyMainBGMName(), nullptr,
                              false));
}

void CUITrustMain::OnClickIllust() {
    if (const auto character = Owned(m_CurCharacterUID))
        CUIManager::Instance().GetUI<CUIIllustView>()->Open(character->IllustCharacterID());
}

// Open takes no hero here, so the UID has to be in CPlayer before the popup opens.
void CUITrustMain::OnClickedBtnTrustInfo() {
    CPlayer::SelectedCharacterUID = m_CurCharacterUID;
    CUIManager::Instance().GetUI<CUITrustRewardInfoPopup>()->Open();
}

// Static, so it works from the UID alone and not from the window's state. Nothing opens for a hero
// that is not owned or has no trust row.
void CUITrustMain::OpenLikePresentPopup(int64_t characterUID) {
    const auto character = Owned(characterUID);
    if (!character || !TrustTables::Instance().GetTrustTemplet(character->ID())) return;
    CUIManager::Instance().GetUI<CUITrustPresentLikePopup>()->Open(
        CUITrustPresentLikePopup::LikedPresents(characterUID), characterUID);
}

void CUITrustMain::Refresh() {
    CUIWindow::Refresh();
    // A waiting hero is taken over only while the window is open; otherwise it stays in CPlayer
    // for OnOpen. The character ID is read again below because the UID may just have changed, and
    // the side story lookups go by ID.
    if (IsOpen) AdoptAffinityCharacter();
    if (const auto character = Owned(m_CurCharacterUID)) {
        m_CurCharacterID = character->ID();
        RefreshInteractionButtonState();
        RefreshLobbyTouch02Button(*character);
    }
}

void CUITrustMain::OnClose() {
    m_bPendingPresentEndAni = false;
    // The voice ends with the window, its cell giving the play button back; the hero is left wearing its chosen face,
    // not the one last looked at. The window's routines stopped as it was hidden, so a voice under way is told by its
    // id or its sound as well.
    const bool voicing =
        bool(m_PlaySoundRoutine) || m_nCurrentPlayID != 0 || (m_AudioSource && m_AudioSource->IsPlaying());
    if (m_nCurrentPlayID != 0) {
        StopAudio();
        EndVoicePlay();
    }
    // Relies on the answer taken before the voice was stopped above, as stopping it may change the
    // very state that was tested.
    if (voicing) {
        m_PlaySoundRoutine.Stop();
        ShowFace(m_eLeaderExpressionType);
    }
    ShowMent(false);
    if (const auto lobby = CLobbyScene::Instance()) lobby->SetCharTrustMode(false);
    // The subscription is dropped so that a motion ending after the close no longer calls into
    // this window.
    m_LobbyLvUpFinish.Reset();
    m_bPlayingLobbyMotion = false;
    if (m_bCheckTouch) LeaveViewModes();
    // ShowReward may have turned touch off. With the pending flag cleared above, PresentEndAni
    // would return early and never turn it back on, so it is done here.
    CameraTouch(true);
}

void CUITrustMain::Release() {
    CUIWindow::Release();
    m_FaceScrollView->Release();
    m_VoiceScrollView->Release();
    if (m_TrustPresentSection) m_TrustPresentSection->Release();
    m_TrustData = nullptr;
    m_AudioSource = nullptr;
    m_CharacterOption.reset();
    m_RewardList.clear();
    m_RewardScenarioIDList.clear();
    for (const Handle<Node>& button : m_StoryButtonObjects) ShowTrustPart(button, false);
    // The texture is borrowed from the resource manager and must go back before the handle is
    // cleared. Clearing the name with it makes the next SetSideStory fetch the card anew.
    if (m_SideStoryTexture) CResourceManager::Instance()->ReturnTexture(m_SideStoryTexture);
    m_SideStoryTexture = nullptr;
    m_SideStoryTextureName.clear();
    if (CVoiceManager::Instance()) CVoiceManager::Instance()->EndIdleVoice();
}

// Caches the trust data and the lists that the pages show. The vectors are copies whose entries
// are shared, so entries added to the trust data later appear only after another call, which is
// why ShowReward starts with one.
void CUITrustMain::SetData() {
    const Shared<CCharacterData> character = Owned(m_CurCharacterUID);
    if (!character) return;
    RefreshLobbyTouch02Button(*character);
    m_TrustData = character->GetTrust();
    if (!m_TrustData) return;
    const bool fused = character->FusionLevel != 0;
    // A fused hero uses the fusion lists. When its voices are still empty, the trust data is set
    // up first, since the lists below are read straight afterwards.
    if (fused && m_TrustData->FusionVoiceList.empty()) CTrust::SetTrustData(m_CurCharacterUID);
    m_VoiceOpenList = m_TrustData->GetOpenVoiceList(fused);
    m_FaceList = fused ? m_TrustData->FusionExpressionList : m_TrustData->ExpressionList;
    m_VoiceList = fused ? m_TrustData->FusionVoiceList : m_TrustData->VoiceList;
}

void CUITrustMain::LoadCharacter() {
    const Handle<CLobbyCharacterController> view = DetailView();
    const Shared<CCharacterData> character = Owned(m_CurCharacterUID);
    // A model already in the view is kept, so opening the window again for the same hero does not
    // reload it or replay its entry.
    if (!view || !character || view->GetUID() == m_CurCharacterUID) return;
    view->LoadCharacterByUID(m_CurCharacterUID, ANIMATION_TYPE::LOBBY_ENTRY);
    // Once its entry has played, the hero wears the face the player chose for it.
    view->SetAniAfterExpression();
    if (const auto lobby = CLobbyScene::Instance()) lobby->ChangeRaceSymbol(int(character->Race()));
}

// Height, weight and birthday need a profile row; the date and the voice actor come from the
// character itself and are filled in even without one.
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
    // The panel takes its size from one of two template rectangles: the smaller-named m_rectMin at
    // the highest level, where the extension part is hidden, and m_rectMax below it. All three are
    // optional, and a missing one leaves the size alone.
    if (const auto size = max ? m_rectMin : m_rectMax; size && m_rectLeftInfo) m_rectLeftInfo->SetSize(size->Size());
    if (max) {
        // Set without notifying, so that filling the gauge raises no value change. The highest
        // level returns here because there is no next level to measure against.
        m_TrustGauge->SetValueWithoutNotify(1);
        m_TrustGaugeText->SetText("Max");
        return;
    }
    // A level without a row of its own starts from nothing.
    const auto row = GrowthTables::Instance().GetExpCharacterTemplet(level);
    const int current = row ? row->TrustExp : 0;
    // Experience is a running total, so both numbers are counted from the start of the level. With
    // a row value of 100, a next value of 250 and a total of 160, the gauge stands at 60 / 150 =
    // 0.4 and reads "60/150". A width of zero or less gives an empty gauge instead of a division
    // by zero.
    const int width = m_TrustData->NextTrustExp - current;
    const int into = m_TrustData->Exp() - current;
    m_TrustGauge->SetValueWithoutNotify(width > 0 ? float(into) / float(width) : 0.0f);
    m_TrustGaugeText->SetText(Format("{0}/{1}", into, width));
}

// Hides and empties the line first, so an early return leaves nothing of the hero shown before. It
// also stays hidden when the item table holds no present of the liked type.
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

// The page objects are switched before the lists are asked to fill. The profile page has no list
// and leaves the camera as the last page set it.
void CUITrustMain::SetPage() {
    ShowTrustPart(m_ProfileObject, m_eCurrentTab == TAB::Profile);
    ShowTrustPart(m_FaceGroupObject, m_eCurrentTab == TAB::FACE);
    ShowTrustPart(m_LeaderFaceButton, m_eCurrentTab == TAB::FACE);
    ShowTrustPart(m_VoiceGroupObject, m_eCurrentTab == TAB::VOICE);
    if (m_eCurrentTab == TAB::VOICE) {
        CameraZoom(false, false);
        RefreshVoiceScrollView(false);
    }
    if (m_eCurrentTab == TAB::FACE) {
        if (!m_bInitFace) {
            m_bInitFace = true;
            SetSelectFaceScrollView(true);
        } else {
            RefreshFaceScrollView(false);
        }
        CameraZoom(true, false);
    }
}

// The lists ignore data while their page is hidden, so they are filled a frame after it is shown.
void CUITrustMain::RefreshFaceScrollView(bool reset) { Run(CoFillFaces(reset, false)); }
void CUITrustMain::RefreshVoiceScrollView(bool reset) { Run(CoFillVoices(reset)); }
void CUITrustMain::SetSelectFaceScrollView(bool reset) { Run(CoFillFaces(reset, true)); }

// The selection waits one frame more than the data, so that SelectSlot meets a list that already
// holds its faces.
Routine CUITrustMain::CoFillFaces(bool reset, bool selectLeader) {
    co_await NextFrame();
    m_FaceScrollView->SetData(m_FaceList, false, reset);
    if (!selectLeader) co_return;
    co_await NextFrame();
    m_FaceScrollView->SelectSlot(m_eLeaderExpressionType);
}

Routine CUITrustMain::CoFillVoices(bool reset) {
    co_await NextFrame();
    m_VoiceScrollView->SetData(m_VoiceList, false, reset);
}

void CUITrustMain::ShowFace(EXPRESSION_TYPE type) {
    if (const Handle<CLobbyCharacterController> view = DetailView()) view->SetCharacterExpression(type);
}

// Only a preview: the model and the marked slot change, but nothing is saved until
// OnClickedLeaderFace.
void CUITrustMain::OnClickFaceSlot(const Shared<CTrustExpressionData>& entry) {
    const auto row = entry ? TrustTables::Instance().GetExpressionTemplet(entry->m_nExpressionID) : nullptr;
    if (!row) return;
    m_nCurrentFaceType = row->ExpressionType;
    ShowFace(m_nCurrentFaceType);
    m_FaceScrollView->SelectSlot(m_nCurrentFaceType);
}

// Saves the previewed face as the hero's chosen one, on the character and then in the lobby, which
// is told by character ID rather than UID. From now on it is also the face that OnClose goes back
// to.
void CUITrustMain::OnClickedLeaderFace() {
    const Shared<CCharacterData> character = Owned(m_CurCharacterUID);
    if (!character) return;
    m_eLeaderExpressionType = m_nCurrentFaceType;
    character->SetRepresentativeExpressionType(m_eLeaderExpressionType);
    ShowFace(m_eLeaderExpressionType);
    m_FaceScrollView->UpdateCells();
    if (const auto lobby = CLobbyScene::Instance())
        lobby->UpdateLoabbyCharacterExpression(character->ID(), m_eLeaderExpressionType);
    CUIManager::Instance().SimplePositiveMessage(GetML("SYS_EXPRESSION_SETTING_TOOLTIP"));
}

void CUITrustMain::OnClickPresentButton() { OpenPresentPopup(); }

void CUITrustMain::OpenPresentPopup() {
    // At the highest level a message takes the popup's place. The cast to void lets a function
    // without a result return the call in one statement.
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
    // Has to be stored before the scene loads, as AdoptAffinityCharacter later reads it to come
    // back to this hero.
    CPlayer::SelectAffinityCharacterUID = m_CurCharacterUID;
    CSceneManager::Instance().LoadScene(SCENE_TYPE::AFFINITY);
}

void CUITrustMain::ShowReward(int nStartLv, int nEndLv, bool bIsLike, bool bIsDisLike,
                              std::vector<Shared<CUIRewardInfo>> rewards) {
    // The present has already changed the trust, so the cached lists are renewed before the gauge
    // and the pages below are drawn from them.
    SetData();
    SetPresentInfo();
    // A gift from the popup changes what the panel holds; the panel takes taps again after the level-up motion.
    if (m_TrustPresentSection) m_TrustPresentSection->ResetUI(false);
    // The levels and the rewards are kept in members because PresentEndAni takes no arguments. The
    // flag is raised before the motion starts, since an end reported with the flag down is
    // ignored.
    m_nRewardStartLv = nStartLv;
    m_nRewardEndLv = nEndLv;
    m_bPendingPresentEndAni = true;
    m_RewardList = std::move(rewards);
    CameraTouch(false);
    // Moves only for a gained level: from 3 to 4 the camera jumps out at once, from 3 to 3 it
    // stays. CoRewards brings it back under the same condition.
    if (nEndLv > nStartLv) CameraZoom(false, true);
    if (const Handle<CLobbyCharacterController> view = DetailView())
        view->PlayAnimationLeaderExpression(ANIMATION_TYPE::LOBBY_LVUP, false);
    RefreshFaceScrollView(false);
    RefreshVoiceScrollView(false);
    SetTrustLvExpGage();
    // A liked present is tested first, so it wins should both flags be set.
    Run(PlayVoiceDelay(bIsLike      ? VOICE_TYPE::VT_GIFT_LIKE
                       : bIsDisLike ? VOICE_TYPE::VT_GIFT_DISLIKE
                                    : VOICE_TYPE::VT_GIFT_NORMAL));
    // Each present waits for its own motion: an earlier present's wait must not end this one's early.
    m_PresentEndTimeout.Stop();
    m_PresentEndTimeout = Run(CoPresentEndTimeout());
}

// A model that is missing, still loading or whose motion never ends must not hold the rewards back.
Routine CUITrustMain::CoPresentEndTimeout() {
    co_await WaitSeconds(s_LevelUpMotionLimit);
    PresentEndAni();
}

void CUITrustMain::PresentEndAni() {
    // Both the end of the motion and the timer lead here, and the first to arrive takes the flag
    // down. If the motion ends after 2.5 seconds the rewards start then, and the timer at 4
    // seconds finds nothing pending.
    if (!m_bPendingPresentEndAni) return;
    m_bPendingPresentEndAni = false;
    CameraTouch(true);
    ShowMent(false);
    if (m_TrustPresentSection) m_TrustPresentSection->EnableInteractable();
    // The routine takes the list by value and so keeps its own copy while it waits on popups, even
    // if another present replaces m_RewardList.
    Run(CoRewards(m_nRewardStartLv, m_nRewardEndLv, m_RewardList));
}

// Shows the popups one after the other, each awaited before the next step: the level popup, then
// the rewards if there are any, then the camera and the voice. Going from 3 to 5 plays the voice
// for level 5 only. Without a gained level it goes straight to unlocking the windows, which has to
// happen on both paths.
Routine CUITrustMain::CoRewards(int startLevel, int endLevel, std::vector<Shared<CUIRewardInfo>> rewards) {
    if (endLevel > startLevel) {
        if (const auto popup = CUIManager::Instance().GetUI<CUITrustRewardPopup>())
            co_await popup->Open(m_CurCharacterUID, startLevel, endLevel);
        if (!rewards.empty())
            if (const auto popup = CUIManager::Instance().OpenReward(rewards)) co_await popup->RewardResult();
        CameraZoom(true, true);
        PlayLevelUpVoice(endLevel);
    }
    // The present popup left every window locked for its effect.
    CUIManager::Instance().Interactable(true);
}
