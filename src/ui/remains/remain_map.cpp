#include "ui/remains/remain_map.h"

#include "assets/sound_manager.h"
#include "base/numeric.h"
#include "data/modes/remains_tables.h"
#include "engine/pending.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "features/remains/remains_data_manager.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player_queries.h"
#include "ui/controls/tween.h"
#include "ui/framework/message_box.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"

namespace {

constexpr int SweepTicketID = 1000000;

CPveRemainsDataManager& RemainsData() { return CPveRemainsDataManager::Instance(); }

Row<CRemainsFloorTemplet> FloorOf(int floorID) { return RemainsTables::Instance().GetPveRemainsTemplet(floorID); }

/// The floor's cells that the team has explored or seen.
int SeenNodeCount(int floorID) {
    int seen = 0;
    for (const auto& node : RemainsTables::Instance().GetRemainsNodeList(floorID)) {
        const WSRemainsNodeData* state = RemainsData().GetNodeData(node->NodeID);
        if (state ? state->ActionType != 0 || state->Visible != 0 : node->DefaultView != 0) ++seen;
    }
    return seen;
}

}  // namespace

void CUIRemainMap::Open(int nFloorID, bool bNew, int nContinueNode) {
    m_nCurrentAreaID = nFloorID;
    m_bNew = bNew;
    m_nContinueNodeID = nContinueNode;
    OpenUI();
}

TextHash CUIRemainMap::GetWindowNameID() {
    const auto floor = FloorOf(m_nCurrentAreaID);
    return floor ? floor->NameIDSymbol.HashCode() : TextHash();
}

void CUIRemainMap::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_ALL_MENU, TT_TITLE, TT_MAIL, TT_CHAT};
}

void CUIRemainMap::OnLoad() {
    CUIWindow::OnLoad();
    const size_t slots = m_TeamCharacterList.size();
    m_TeamFaceIconList.assign(slots, nullptr);
    m_TeamFaceRootList.assign(slots, nullptr);
    m_TeamFaceDimList.assign(slots, nullptr);
    for (size_t slot = 0; slot < slots; ++slot) {
        const Handle<Node>& entry = m_TeamCharacterList[slot];
        if (!entry || entry->ChildCount() < 3) continue;
        m_TeamFaceRootList[slot] = entry->Child(1);
        m_TeamFaceDimList[slot] = entry->Child(2);
    }
}

std::string CUIRemainMap::FloorName() const {
    const auto floor = FloorOf(m_nCurrentAreaID);
    return floor ? floor->NameID() : std::string();
}

void CUIRemainMap::OnOpen() {
    CUIWindow::OnOpen();
    for (const Handle<Node>& mark : {m_OpenedDoorObj, m_OpenedLaserDoorObj})
        if (mark) mark->SetActive(false);

    // The board's rooms are not laid out yet; the floor's nodes are indexed for the counters all the same.
    Pending("CPveRemainsManager: the board of the floor");
    std::vector<Handle<Node>> rooms;
    RemainsData().LoadMap(m_nCurrentAreaID, rooms);
    m_nMaxNodeCount = RemainsData().GetTotalNodeCount();
    if (const Handle<CUITopMenu> top = CUIManager::Instance().m_UITopMenu) top->SetTitle(m_eColorTopMenu, FloorName());

    const Shared<CRemainsPlayData> play = RemainsData().PlayInfo;
    for (size_t slot = 0; slot < m_TeamCharacterList.size(); ++slot) {
        const int64_t uid = play ? play->GetChar(int(slot)) : 0;
        if (m_TeamCharacterList[slot]) m_TeamCharacterList[slot]->SetActive(uid > 0);
        SetCharacterFace(int(slot), uid);
        SetCharacterHp(int(slot), play ? play->GetHp(int(slot)) : 0);
    }
    RefashUI();
    ChangeTitle(0);

    if (m_bNew) {
        // The floor's field curses are shown first, and the start story follows when they are closed.
        Pending("CUIRemainArtifact::OpenFieldArtifact, the floor's field curses");
        StartFloorScenario();
    }
    CSoundManager::Instance()->PlayBGM(m_bNew ? "Remains_01_Intro" : "", "Remains_01", 1);
}

void CUIRemainMap::OnClose() {
    CUIWindow::OnClose();
    for (Handle<CUIFaceIcon>& face : m_TeamFaceIconList) CUIFaceIcon::Return(face);
    CSoundManager::Instance()->PlayBGM("", CPlayer::GetSelectedLobbyMainBGMName(), 1);
}

void CUIRemainMap::RefashUI() {
    const int floor = m_nCurrentAreaID;
    int openedNormal = 0, normal = 0, openedRare = 0, rare = 0;
    RemainsData().GetBoxItemInfo(floor, openedNormal, normal, openedRare, rare);
    m_NormalBoxCountText->SetText(Format("{0}/{1}", openedNormal, normal));
    m_RareBoxCountText->SetText(Format("{0}/{1}", openedRare, rare));

    int found = 0, onFloor = 0;
    RemainsData().GetKeyNodeInfo(floor, found, onFloor);
    m_KeyCountText->SetText(Format("{0}", found - RemainsData().GetActiveNodeCount(NODE_TYPE::NT_DOOR_KEY)));
    UpdateNodeCount(SeenNodeCount(floor));

    const auto record = FloorOf(floor);
    if (rare > 0 && openedRare >= rare && record && record->FloorType == FLOOR_TYPE::FT_LOOP)
        Pending("CPveRemainsManager::LoopRemainsClearCheck");
    m_TeamBattlePowerText->SetText(Format("{0:N0}", RemainsData().GetTeamBattlePower()));
}

void CUIRemainMap::UpdateNodeCount(int visited) {
    m_NodeCountText->SetText(Format("{0}/{1}", visited, m_nMaxNodeCount));
}

void CUIRemainMap::ChangeTitle(int localFloor) {
    std::string level;
    if (localFloor >= 1) level = GetML("SYS_FLOOR_VARIABLE", localFloor);
    if (localFloor < 0) level = GetML("SYS_REMAINS_DNDERGROUND_ROOM", -localFloor);
    if (const Handle<CUITopMenu> top = CUIManager::Instance().m_UITopMenu)
        top->SetTitle(m_eColorTopMenu, Format("{0} {1}", FloorName(), level));
}

void CUIRemainMap::UpdateChracterHp() {
    const Shared<CRemainsPlayData> play = RemainsData().PlayInfo;
    for (size_t slot = 0; slot < m_TeamHpTextList.size(); ++slot)
        SetCharacterHp(int(slot), play ? play->GetHp(int(slot)) : 0);
}

void CUIRemainMap::SetCharacterFace(int slot, int64_t characterUID) {
    if (size_t(slot) >= m_TeamFaceIconList.size()) return;
    Handle<CUIFaceIcon>& face = m_TeamFaceIconList[size_t(slot)];
    CUIFaceIcon::Return(face);
    if (characterUID == 0) return;
    const auto character = CPlayer::CharacterInventory().GetCharacter(characterUID);
    const Handle<Node>& root = m_TeamFaceRootList[size_t(slot)];
    if (character && root)
        face = CUIFaceIcon::GetFaceIconModelCheck(nullptr, *character, FACE_TYPE::LOBBY, root->GetRect());
}

std::string CUIRemainMap::HpText(int hp) {
    if (hp <= 0) return "0%";
    double percent = RoundHalfEven(double(hp) * 0.001, 3);
    if (percent > 0 && percent < 0.1) percent = 0.1;
    return Format("{0:f1}%", percent);
}

void CUIRemainMap::SetCharacterHp(int slot, int hp) {
    if (size_t(slot) < m_TeamFaceDimList.size() && m_TeamFaceDimList[size_t(slot)])
        m_TeamFaceDimList[size_t(slot)]->SetActive(hp == 0);
    if (size_t(slot) < m_TeamHpTextList.size() && m_TeamHpTextList[size_t(slot)])
        m_TeamHpTextList[size_t(slot)]->SetText(HpText(hp));
}

void CUIRemainMap::ShowOpenedDoor() {
    if (m_OpenedDoorObj) Run(PlayOpenDoor(m_OpenedDoorObj));
}

void CUIRemainMap::ShowOpenedLaserDoor(const std::vector<int>& lights) {
    if (!m_OpenedLaserDoorObj) return;
    for (const Handle<Node>& light : m_LaserDoorBlueEffecs)
        if (light) light->SetActive(false);
    for (const int index : lights)
        if (index >= 0 && size_t(index) < m_LaserDoorBlueEffecs.size() && m_LaserDoorBlueEffecs[size_t(index)])
            m_LaserDoorBlueEffecs[size_t(index)]->SetActive(true);
    Run(PlayOpenDoor(m_OpenedLaserDoorObj));
}

Routine CUIRemainMap::PlayOpenDoor(Handle<Node> mark) {
    mark->SetActive(true);
    co_await WaitSeconds(3);
    if (const auto tween = mark->GetComponent<CTweenPosition>()) tween->Play(true);
    co_await WaitSeconds(1);
    if (mark) mark->SetActive(false);
}

void CUIRemainMap::StartFloorScenario() {
    const auto floor = FloorOf(m_nCurrentAreaID);
    if (floor && floor->StartScenarioID > 0 && RemainsData().GetStartScenario(floor->StartScenarioID)) {
        Pending("CPveRemainsManager::PlayStartScenario, the floor's start story");
        return;
    }
    CheckSkipLoopFloor();
}

void CUIRemainMap::CheckSkipLoopFloor() {
    const auto floor = FloorOf(m_nCurrentAreaID);
    if (!floor || floor->FloorType != FLOOR_TYPE::FT_LOOP) return;
    if (floor->GroupLevel >= RemainsData().GetRemainLoopLevel(floor->GroupID)) return;
    if (RemainsData().GetTeamBattlePower() <= floor->SkipBattlePower) return;

    const bool ticket = floor->SkipTicketID == SweepTicketID && floor->SkipTicketValue > 0;
    const std::string message = GetML(ticket ? "SYS_REMAINS_LOOP_SKIP_MSG2" : "SYS_REMAINS_LOOP_SKIP_MSG") +
                                "\n\n<color=red>" + GetML("SYS_REMAINS_LOOP_SKIP_NOTICE") + "</color>";
    const auto answer = Guard([this](bool yes) { MoveToCellBySkip(yes); });
    CUIManager& ui = CUIManager::Instance();
    const Handle<CUIMessageBox> box =
        ticket ? ui.MessageBoxItemQuestion(GetML("SYS_REMAINS_LOOP_SKIP"), message, floor->SkipTicketID,
                                           floor->SkipTicketValue, answer)
               : ui.MessageBoxQuestion(GetML("SYS_REMAINS_LOOP_SKIP"), message, answer);
    if (box) box->SetYes(GetML("SYS_REMAINS_LOOP_SKIP_BTN"));
}

void CUIRemainMap::MoveToCellBySkip(bool yes) {
    if (yes) Pending("CPveRemainsManager::SkipMove, the skip to the floor's end", AskedBy::Player);
}

void CUIRemainMap::OnClickFindCharacter() { Pending("CPveRemainsCamera: follow the team", AskedBy::Player); }

void CUIRemainMap::OnClickTeamInfo() { Pending("CUIRemainTeamInfo::OpenInfo", AskedBy::Player); }

void CUIRemainMap::OnClickRemainInfo() { Pending("CUIRemainInfo, the floor in its current-map view", AskedBy::Player); }

void CUIRemainMap::OnClickArtifactInfo() { Pending("CUIRemainArtifact, the artifacts carried", AskedBy::Player); }

void CUIRemainMap::OnClickNormalBoxIcon() { Pending("CUIRemainInfo: the normal boxes' rewards", AskedBy::Player); }

void CUIRemainMap::OnClickRareBoxIcon() { Pending("CUIRemainInfo: the rare boxes' rewards", AskedBy::Player); }
