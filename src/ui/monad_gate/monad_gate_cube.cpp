/*
 * Runs the board of cubes at a gate node: the player opens cubes while openings remain, and each
 * shows what it gave. UpdateUI hands the server's cubes to the items, and a tap goes through
 * SelectCube to CoProgressCubeSelect. Most of the flow depends on the cube's type: a battle cube
 * leaves for the dungeon first and is reported by Open on return, while the others are requested
 * at once. The saved position and battle result in the gate data tie the two visits together, with
 * -1 and 0 meaning none.
 */
#include "ui/monad_gate/monad_gate_cube.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/modes/monad_gate_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/monad_gate/monad_gate_messages.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "ui/controls/tween_group.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/monad_gate/monad_gate_artifact_setting.h"
#include "ui/monad_gate/monad_gate_members.h"
#include "ui/monad_gate/monad_gate_node_map.h"
#include "ui/team/dungeon_team.h"

#include <algorithm>

namespace {

Handle<CMonadGateData> CubeGate() { return CDataManager::MonadGateData(); }

void PlayCubeSound(const std::string& name) {
    if (const auto sounds = CSoundManager::Instance()) sounds->PlaySound(SOUND_TYPE::UI, name);
}

}  // namespace

// A cube

void CUIMonadGateCubeItem::SetData(const WSMonadGateCubeData& cube) {
    // Must come before Init, which draws from both the record and the row looked up here.
    m_ServerData = cube;
    m_TempletData = MonadGateTables::Instance().GetMonadGateCubeTemplet(cube.CubeID);
}

void CUIMonadGateCubeItem::Init() {
    // All four parts are hidden first, so an item that is reused shows nothing of its previous
    // state. A Status of 1 gives the open face; any other value gives the cover and the button.
    for (const auto& part : {m_BingoCover, m_Button, m_Reward, m_Effect}) part->SetActive(false);
    if (m_ServerData.Status == 1) return UpdateOpenUI();
    m_Button->SetActive(true);
    m_BingoCover->SetActive(true);
}

void CUIMonadGateCubeItem::UpdateOpenUI() {
    m_Effect->SetActive(true);
    m_Reward->SetActive(true);
    m_BingoCover->SetActive(false);
    m_Button->SetActive(false);
    if (m_TempletData)
        m_Icon->SetSprite(
            CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, m_TempletData->IconName));
}

Routine CUIMonadGateCubeItem::CoAnimaiton() {
    const auto group = m_BingoTweenGroupPlayer ? m_BingoTweenGroupPlayer->Play("Open") : nullptr;
    if (!group) co_return;
    // The face changes 0.1 seconds into the tween, while it is still moving. The wait at the end
    // lets callers show a result or leave once the animation is over.
    co_await WaitSeconds(0.1f);
    UpdateOpenUI();
    PlayCubeSound("UI_Event_Binggo_Draw");
    co_await Until([group] { return !group->IsPlaying; });
}

void CUIMonadGateCubeItem::OnClickCube() {
    if (const auto action = m_ClickAction) action(Handle<CUIMonadGateCubeItem>(this));
}

// The board

void CUIMonadGateCubePopup::OnAwake() {
    for (const auto& item : m_MonadGateCubeItemList)
        item->SetEvent(Guard([this](Handle<CUIMonadGateCubeItem> cube) { SelectCube(cube); }));
}

void CUIMonadGateCubePopup::Open(Handle<CUIMonadGateNode> node, std::function<void()> onClose) {
    m_Node = node;
    m_CloseAction = std::move(onClose);
    const auto gate = CubeGate();
    // Both values are needed: the result says that a battle ended, the position says which cube it
    // was for.
    if (gate && gate->m_savedCubeBattleResult != 0 && CMonadGateData::GetCubePositionGroupID() != -1) {
        // The battle's outcome goes first; a report that fails keeps it and the position for the next opening.
        gate->StorePrevCharacterDatas();
        CWebREQ_MonadGateCubeSelect request;
        // The test above has ruled out -1, which this cast would turn into 255.
        request.PositionGroupID = uint8_t(CMonadGateData::GetCubePositionGroupID());
        // A saved result of 2 is sent as 0, and any other non-zero result as 1.
        request.IsBattleWin = gate->m_savedCubeBattleResult == 2 ? 0 : 1;
        // The board opens from the answer, so UpdateUI draws it after the report has been taken.
        CNetwork::Request(request, Guard([this](Shared<CWebRES_MonadGateCubeSelect>) { OpenUI(); }));
        return;
    }
    OpenUI();
}

void CUIMonadGateCubePopup::OnOpen() {
    PopupWindow::OnOpen();
    UpdateUI();
    m_ArtifactRewardPopup->SetActive(false);
    HideArtifactDesc();
    const auto gate = CubeGate();
    const int position = CMonadGateData::GetCubePositionGroupID();
    if (gate->m_savedCubeBattleResult != 0) {
        if (position == -1) return;
        // Both are cleared together once the report is through; otherwise the next Open would send
        // the same battle again.
        gate->m_savedCubeBattleResult = 0;
        CMonadGateData::SetCubePositionGroupID(-1);
        Run(CUIMonadGateCharacterGrowthResultPopup::CoShowLevelUp());
        return;
    }
    if (position == -1) return;
    // A cube battle that was lost or left unfinished is taken up again.
    const auto again = std::ranges::find_if(m_MonadGateCubeItemList, [&](const auto& item) {
        // Reached with a position but no result: DungeonEnter stored the position and no outcome
        // was saved. With position 3, the cube whose row has group 3 is entered again.
        return item->GetTempletData() && item->GetTempletData()->PositionGroupID == position;
    });
    if (again != m_MonadGateCubeItemList.end()) DungeonEnter(*again);
}

void CUIMonadGateCubePopup::UpdateUI() {
    const auto cubes = CubeGate()->GetCubeList();
    // Cubes and items are paired by index up to the shorter list, so any surplus on either side is
    // left alone.
    for (size_t index = 0; index < cubes.size() && index < m_MonadGateCubeItemList.size(); ++index) {
        m_MonadGateCubeItemList[index]->SetData(cubes[index]);
        m_MonadGateCubeItemList[index]->Init();
    }
    UpdateRemainUI();
}

void CUIMonadGateCubePopup::UpdateRemainUI() {
    const int remain = CubeGate()->GetRemainCount();
    m_RemainCount->SetText(GetML("SYS_MONAD_GATE_CUBE_ACTIVATE_COUNT") + Format(": {0}", remain));
    // The close button appears when no openings remain; with 2 left the text ends in ": 2" and the
    // button stays hidden.
    m_CloseButon->SetActive(remain == 0);
}

void CUIMonadGateCubePopup::SelectCube(Handle<CUIMonadGateCubeItem> item) {
    // A second tap while a cube opens would ask the server for it twice.
    if (!item || m_Opening) return;
    if (!CubeGate()->IsPlayCube()) {
        CUIMessageBox::NotifyMessage(GetML("SYS_MONAD_GATE_CUBE_ACTIVATE_COUNT_EMPTY"));
        return;
    }
    m_Opening = Run(CoProgressCubeSelect(item));
}

Routine CUIMonadGateCubePopup::CoProgressCubeSelect(Handle<CUIMonadGateCubeItem> item) {
    PlayCubeSound("UI_Event_Binggo_Draw");
    const auto gate = CubeGate();
    const auto row = item->GetTempletData();
    // No request is sent for a battle cube here. DungeonEnter notes its position, and Open reports
    // it with the outcome after the battle.
    if (row && row->MonadGateCubeType == MONAD_GATE_CUBE_TYPE::MGCT_BATTLE) {
        co_await item->CoAnimaiton();
        DungeonEnter(item);
        co_return;
    }
    gate->StorePrevCharacterDatas();
    // Members and artifacts are noted before the request, because the answer is compared with them
    // to tell what is new.
    std::vector<int> members;
    for (const auto& character : gate->GetCharacterDatas()) members.push_back(character->ID());
    const auto artifactsBefore = gate->GetArtifactsTempletInNode();
    CWebREQ_MonadGateCubeSelect request;
    request.PositionGroupID = item->GetServerData().PositionGroupID;
    const auto answer = co_await CNetwork::Request(request);
    // Without an answer the cube stays closed and the count unchanged.
    if (!answer) co_return;
    UpdateRemainUI();
    co_await item->CoAnimaiton();
    // A cube without a row still opens, but its type is unknown, so no result can be shown.
    if (!row) co_return;
    switch (row->MonadGateCubeType) {
        case MONAD_GATE_CUBE_TYPE::MGCT_ARTIFACT: {
            RowList<CMonadGateArtifactTemplet> gained;
            for (const auto& artifact : gate->GetArtifactsTempletInNode())
                if (std::ranges::find(artifactsBefore, artifact) == artifactsBefore.end()) gained.push_back(artifact);
            if (gained.empty()) co_return;
            // Kept in a member because OnClickArtifact reads it for the tooltip. If several
            // artifacts were gained, the first is shown.
            m_Artifact = gained.front();
            m_ArtifactIcon->SetData(m_Artifact);
            m_ArtifactRewardPopup->SetActive(true);
            // The routine rests here until the panel is hidden, which a back step does.
            co_await Until([this] { return !m_ArtifactRewardPopup->IsActive(); });
            break;
        }
        case MONAD_GATE_CUBE_TYPE::MGCT_CHARACTER: {
            std::vector<int> joined;
            const auto results = CUIManager::Instance().GetUI<CUIMonadGateCharacterGrowthResultPopup>();
            for (const auto& record : answer.Result()->UpdateCharList) {
                // Characters who were not members before are gathered for one join popup after the
                // loop. With members {5, 8} and updates for 8 and 11, 8 gets the star popup and 11
                // joins.
                if (std::ranges::find(members, record.CharID) == members.end()) {
                    joined.push_back(record.CharID);
                    continue;
                }
                const auto* now = gate->GetMonadCharacterData(record.CharID);
                // The earlier star is taken as one below the present one: a character now at 4 is
                // shown going from 3 to 4.
                if (now) co_await results->OpenStar(record.CharID, now->TransStar - 1, now->TransStar);
            }
            if (!joined.empty()) co_await CUIManager::Instance().GetUI<CUIMonadGateCharacterJoinPopup>()->Open(joined);
            break;
        }
        case MONAD_GATE_CUBE_TYPE::MGCT_REWARD: {
            const auto rewards = gate->GetMonadGateChangedRewardInfo(true);
            if (!rewards.empty())
                co_await CUIManager::Instance()
                    .OpenReward(rewards, true)
                    ->SetTitle(GetML("SYS_REWARD_ITEM"))
                    ->RewardResult();
            break;
        }
        default: break;
    }
}

void CUIMonadGateCubePopup::DungeonEnter(Handle<CUIMonadGateCubeItem> item) {
    const auto row = item ? item->GetTempletData() : nullptr;
    // The dungeon is the first entry of the row's ValueList, or 0 when there is none. If no
    // dungeon is found, the method returns before storing a position, and the board stays open.
    const int dungeonID = row && !row->ValueList.empty() ? row->ValueList.front() : 0;
    const auto dungeon = CDungeonDataManager::Instance().GetDungeonData(dungeonID);
    if (!dungeon) {
        CDebug::Log("Monad DungeonData == null");
        return;
    }
    // Stored before leaving, since the next Open or OnOpen needs it to report this battle or take
    // it up again.
    CMonadGateData::SetCubePositionGroupID(item->GetServerData().PositionGroupID);
    if (m_Node) CubeGate()->SetLastBattleNode(m_Node->m_data);
    CUIManager::Instance().GetUI<CUIDungeonTeam>()->OpenMonadGateNode(dungeon, true);
    CloseUI();
}

// This is where m_CloseAction runs; leaving for a battle closes the board without calling it.
void CUIMonadGateCubePopup::OnClickCubeEnd() {
    Close();
    if (const auto action = m_CloseAction) action();
}

void CUIMonadGateCubePopup::OnClickArtifact() {
    if (!m_objArtifactTooltip || !m_Artifact) return;
    m_objArtifactTooltip->SetActive(true);
    m_textArtifactName->SetText(GetML(m_Artifact->NameID));
    m_textArtifactDesc->SetText(Format("Lv.{0} : {1}", m_Artifact->ArtifactLevel, GetML(m_Artifact->DescID)));
    // The layout is rebuilt after both texts are set, so that the tooltip is measured with the new
    // ones.
    RebuildLayoutNow(RectTransform::Of(m_objArtifactTooltip));
}

void CUIMonadGateCubePopup::HideArtifactDesc() {
    if (m_objArtifactTooltip) m_objArtifactTooltip->SetActive(false);
}

// Returns false in either case. Hiding the reward panel here also ends the wait in
// CoProgressCubeSelect.
bool CUIMonadGateCubePopup::OnTopMenuBackStep() {
    if (m_ArtifactRewardPopup->IsActive()) m_ArtifactRewardPopup->SetActive(false);
    return false;
}
