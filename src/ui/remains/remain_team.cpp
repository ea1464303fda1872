/*
 * Runs the remains team's popup, for viewing or for revival, and the popup that opens on a battle
 * cell. The team and its hit points come from the play's info as two lists matched by index. In
 * revival mode a tap on a member goes through its stored action to the team popup, which keeps the
 * selection within the allowed count, and confirming hands the chosen UIDs to the caller's
 * callback. In the battle popup both the start and the skip end in DungeonStart, which leaves the
 * request to a routine on the connection.
 */
#include "ui/remains/remain_team.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "base/numeric.h"
#include "data/dungeons/stage_tables.h"
#include "data/modes/remains_tables.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/dungeons/monster_slot_data.h"
#include "features/remains/remains_data_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "net/network.h"
#include "net/request_builders.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "presentation/remains/remains_manager.h"
#include "scenes/scene_manager.h"
#include "ui/controls/button.h"
#include "ui/display/text_colors.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/character_slots.h"
#include "ui/thumbnails/character_thumbnail.h"

namespace {

CPveRemainsDataManager& TeamPlay() { return CPveRemainsDataManager::Instance(); }

}  // namespace

// ---- A member ----

void CUIRemainCharacterInfo::SetData(int64_t uid, int hp, ClickAction onClick) {
    // The mark is cleared before anything else, because OnSelectCharacter toggles: a mark left
    // from an earlier opening would be taken off by the preselection instead of set.
    CExtension::SetActive(m_SelectObj, false);
    UId = uid;
    m_nHpPer = hp;
    const auto character = uid != 0 ? CPlayer::CharacterInventory().GetCharacter(uid) : nullptr;
    // UID 0, or a UID that the inventory does not know, hides the slot. The UID and hit points
    // stay as given, so a hidden slot may still read as fallen; its cleared mark keeps it out of
    // the selection.
    if (!character) return SetEmpty();

    m_NameText->SetText(character->Name());
    m_NickNameText->SetText(character->NickName());
    // Hundred-thousandths to a percent with one decimal; a sliver of life never reads as none.
    double percent = RoundHalfEven(double(hp) * 0.001, 3);
    // 45678 becomes 45.678 and shows as 45.7%, with the slider at 0.45678. 40 becomes 0.04, which
    // would print as 0.0%, so it is raised to 0.1. An exact 0 stays 0.
    if (percent > 0 && percent < 0.1) percent = 0.1;
    m_HpPerText->SetText(Format("{0:f1}%", percent));
    m_HpPerSlider->SetValue(float(percent * 0.01));

    // The thumbnail is fetched once and kept for later calls until Release returns it.
    if (!m_Thumbnail) m_Thumbnail = CUIManager::Instance().GetCharacterThumbnail(m_ThumbnailParent);
    if (m_Thumbnail) {
        m_Thumbnail->GetNode()->SetActive(true);
        m_Thumbnail->SetData(character);
        m_Thumbnail->SetGrayBG(hp == 0);
        m_Thumbnail->SetDim(hp == 0);
    }
    m_OnClickAction = std::move(onClick);
    GetNode()->SetActive(true);
}

void CUIRemainCharacterInfo::SetEmpty() {
    Release();
    GetNode()->SetActive(false);
}

void CUIRemainCharacterInfo::Release() {
    m_OnClickAction = {};
    // The member is emptied as the thumbnail is handed back, so a second Release has nothing to
    // return twice.
    if (m_Thumbnail) CExtension::ReturnObject(std::exchange(m_Thumbnail, nullptr));
}

void CUIRemainCharacterInfo::SetSelect(bool selected) { CExtension::SetActive(m_SelectObj, selected); }

bool CUIRemainCharacterInfo::IsSelect() const { return m_SelectObj && m_SelectObj->IsActiveInTree(); }

void CUIRemainCharacterInfo::OnClickButton() {
    // SetAllSelect comes through here too, so the preselection obeys the same conditions as a tap.
    // On the info page no action is stored, and a tap does nothing.
    if (UId != 0 && m_nHpPer < 1 && m_OnClickAction) m_OnClickAction(Handle<CUIRemainCharacterInfo>(this));
}

// ---- The team ----

void CUIRemainTeamInfo::OpenInfo() {
    // The page type is set before OpenUI, since OnOpen decides by it whether the members get an
    // action.
    m_ePageType = PAGE_TYPE::INFO;
    m_InfoBtn->SetActive(true);
    m_RebirthBtns->SetActive(false);
    OpenUI();
}

void CUIRemainTeamInfo::OpenRebirth(int maxCount, std::function<void(std::vector<std::string>)> onRebirth) {
    m_ePageType = PAGE_TYPE::REBIRTH;
    m_InfoBtn->SetActive(false);
    m_RebirthBtns->SetActive(true);
    // OnClose resets the count and the callback, so both have to be given again for each opening.
    m_nMaxCount = maxCount;
    m_RebirthAction = std::move(onRebirth);
    OpenUI();
}

void CUIRemainTeamInfo::OnOpen() {
    PopupWindow::OnOpen();
    auto& play = TeamPlay();
    const std::vector<int64_t> uids = play.PlayInfo ? play.PlayInfo->CharList() : std::vector<int64_t>();
    const std::vector<int> hps = play.PlayInfo ? play.PlayInfo->HPList() : std::vector<int>();
    const bool rebirth = m_ePageType == PAGE_TYPE::REBIRTH;
    for (size_t i = 0; i < m_CharacterInfoList.size(); ++i) {
        // Slots past the end of the lists get UID 0 and no hit points, and so are hidden. Without
        // a play, that is all of them.
        const int64_t uid = i < uids.size() ? uids[i] : 0;
        const int hp = i < hps.size() ? hps[i] : 0;
        CUIRemainCharacterInfo::ClickAction action;
        if (rebirth) action = Guard([this](Handle<CUIRemainCharacterInfo> info) { OnSelectCharacter(info); });
        m_CharacterInfoList[i]->SetData(uid, hp, std::move(action));
        if (i < m_EmptyObjs.size()) CExtension::SetActive(m_EmptyObjs[i], uid == 0);
    }
    m_TeamBattlePowerText->SetText(FormatValue(play.GetTeamBattlePower(), "N0"));
    // The button starts disabled, and each preselected member then updates it through
    // OnSelectCharacter. With three fallen and a limit of 2, the first two are marked and the
    // third is refused.
    UpdateCountText(0);
    // The fallen are chosen for revival from the first, as many as the cell allows.
    if (rebirth)
        for (const auto& info : m_CharacterInfoList) info->SetAllSelect();
}

int CUIRemainTeamInfo::SelectedFallen() const {
    return int(std::ranges::count_if(m_CharacterInfoList, [](const Handle<CUIRemainCharacterInfo>& info) {
        return info->IsZeroHP() && info->IsSelect();
    }));
}

void CUIRemainTeamInfo::UpdateCountText(int selected) {
    m_RebirthBtnText->SetText(GetML("SYS_BUFF_RESURRECTION"));
    // The number goes only into the button's state; the label is the same for any count.
    m_RebirthBtn->SetInteractable(selected > 0);
}

void CUIRemainTeamInfo::OnSelectCharacter(Handle<CUIRemainCharacterInfo> info) {
    // Counted before the toggle and then adjusted by one. At the limit a tap on an unmarked member
    // changes nothing: another has to be unmarked first.
    int count = SelectedFallen();
    if (info->IsSelect()) {
        info->SetSelect(false);
        --count;
    } else if (count < m_nMaxCount) {
        info->SetSelect(true);
        ++count;
    }
    UpdateCountText(count);
}

void CUIRemainTeamInfo::OnClickConfirmRebirth() {
    std::vector<std::string> uids;
    for (const auto& info : m_CharacterInfoList)
        if (info->IsZeroHP() && info->IsSelect()) uids.push_back(std::to_string(info->UId));
    if (uids.empty()) return;
    // The question's callback holds its own copy of the UIDs, so it sends what was chosen when the
    // question was asked.
    CUIManager::Instance().MessageBoxQuestion(Wording(std::string()), Wording(GetML("SYS_REMAINS_REBIRTH_ASK")),
                                              Guard([this, uids](bool yes) {
                                                  if (!yes) return;
                                                  // The callback has to run before Close(), because
                                                  // OnClose clears it.
                                                  if (m_RebirthAction) m_RebirthAction(uids);
                                                  Close();
                                              }));
}

void CUIRemainTeamInfo::OnClose() {
    m_RebirthAction = {};
    m_nMaxCount = 0;
    // Releasing the members gives their thumbnails back and drops their actions.
    for (const auto& info : m_CharacterInfoList) info->Release();
    PopupWindow::OnClose();
}

// ---- A battle cell ----

void CUIRemainMonsterPopUp::Open(int floorID, int nodeID, int dungeonID) {
    m_nFloorID = floorID;
    m_nNodeID = nodeID;
    m_nDungeonID = dungeonID;
    OpenUI();
}

void CUIRemainMonsterPopUp::OnOpen() {
    PopupWindow::OnOpen();
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(m_nDungeonID);
    m_TitleText->SetText(dungeon ? dungeon->NameIDSymbol.GetText() : std::string());
    if (dungeon) SetMonster(*dungeon);

    const auto floor = RemainsTables::Instance().GetPveRemainsTemplet(m_nFloorID);
    const auto node = TeamPlay().GetNodeTempletData(m_nNodeID);
    // The skip needs a floor that is not FT_ONCE and a cell of one of these two battle types; a
    // missing floor or cell hides the button.
    const bool skippable = floor && floor->FloorType != FLOOR_TYPE::FT_ONCE && node &&
                           (node->NodeType == NODE_TYPE::NT_BATTLE || node->NodeType == NODE_TYPE::NT_BATTLE_NAMED);
    SkipBtn->SetActive(skippable);
}

void CUIRemainMonsterPopUp::SetMonster(const CDungeonTemplet& dungeon) {
    SetMonsterSlot(CDungeonDataManager::Instance().GetDungeonMonsters(
        StageTables::Instance().GetDungeonTemplet(dungeon.ID), true));
    SetBattlePower(dungeon);
}

void CUIRemainMonsterPopUp::SetMonsterSlot(const std::vector<Shared<CUIMonsterSlotData>>& monsters) {
    // The loop runs over the slots, not the enemies: spare slots are closed, and enemies beyond
    // the last slot are not shown.
    for (size_t i = 0; i < m_MonsterThumbnails.size(); ++i) {
        const auto& slot = m_MonsterThumbnails[i];
        if (i >= monsters.size()) {
            slot->Close();
            continue;
        }
        const auto& monster = monsters[i];
        slot->GetNode()->SetActive(true);
        slot->SetData(monster->MonsterId, monster->MonsterLevel, monster->DungeonID);
        // This leans on the order of the enum: only types with a value above CT_NAMED_MONSTER get
        // the frame.
        slot->SetFrame(monster->Type > CHARACTER_TYPE::CT_NAMED_MONSTER);
        slot->SetMonsterBG(monster->Type);
    }
}

void CUIRemainMonsterPopUp::SetBattlePower(const CDungeonTemplet& dungeon) {
    m_BattlePowerText->SetText(std::to_string(dungeon.RecommendBattlePower));
    m_BattlePowerText->SetColor(
        CUtilUI::GetRecommendBattlePowerColor(dungeon.RecommendBattlePower, TeamPlay().GetTeamBattlePower(), true));
}

void CUIRemainMonsterPopUp::OnDungeonBattleStart() {
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(m_nDungeonID);
    if (!dungeon) return;
    // The start routine reads this after its waits, so it has to be set before DungeonStart.
    CPlayer::CurrentDungeonID = m_nDungeonID;
    auto& tutorial = CTutorialManager::Instance();
    const int scene = dungeon->SceneID;
    if (!tutorial.IsTutorial) return DungeonStart(scene, false);
    // During a tutorial the battle waits for the tutorial's popup to close, and starts once.
    tutorial.AddCloseAction(Guard([this, scene] {
        DungeonStart(scene, false);
        CTutorialManager::ClosePopup();
        CTutorialManager::Instance().RemoveCloseAction();
    }));
}

void CUIRemainMonsterPopUp::OnDungeonBattleSkip() {
    const auto floor = RemainsTables::Instance().GetPveRemainsTemplet(m_nFloorID);
    // The floor's type is checked here as well as in OnOpen, so the rule does not rest on the
    // button being hidden.
    if (!floor || floor->FloorType == FLOOR_TYPE::FT_ONCE) return;
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(m_nDungeonID);
    if (!dungeon) return;
    // A refused team gets a message and the popup stays open, with nothing recorded or locked yet.
    if (!TeamPlay().IsEnableSikp(*dungeon)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_REMAINS_NOTSKIP"), 2);
        return;
    }
    CPlayer::CurrentDungeonID = m_nDungeonID;
    DungeonStart(dungeon->SceneID, true);
}

void CUIRemainMonsterPopUp::DungeonStart(int sceneID, bool skip) {
    TeamPlay().SetBattleActionNode(m_nNodeID);
    if (const auto board = CPveRemainsManager::Instance()) board->SetActionStart();
    // OnClose takes this lock off again.
    LockWindow(true);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Button_DungeonEnter");
    // It runs on the connection, so that it outlives the popup.
    CNetwork::Instance()->Run(CoroutineDungeonStart(m_nFloorID, m_nNodeID, sceneID, skip));
}

// Static and given its IDs by value, so it needs nothing from the popup. The dungeon's ID is the
// exception, read from CPlayer when the request is made. The request waits one second and then
// until the HTTP connection is no longer locked.
Routine CUIRemainMonsterPopUp::CoroutineDungeonStart(int floorID, int nodeID, int sceneID, bool skip) {
    co_await WaitSeconds(1.f);
    co_await While([] { return CNetwork::Instance()->HttpGame().IsLock(); });
    co_await CPveRemainsManager::RequestDungeonStart(CPlayer::CurrentDungeonID, sceneID, floorID, nodeID, skip);
}

void CUIRemainMonsterPopUp::OnClose() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    LockWindow(false);
    PopupWindow::OnClose();
}
