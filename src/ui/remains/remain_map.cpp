/*
 * Runs the window over a remains floor: box, key and cell counters, the team's faces and health,
 * door marks, and the start story or skip offer of a new floor. Open stores the floor and OnOpen
 * fills the window from the data manager and the tables, while LoadBoard waits for the additive
 * scene and completes title and camera once its manager exists. Until then
 * CPveRemainsManager::Instance() may be null, so code that needs the board tests it first.
 * RefashUI redraws the counters from current data, and OnClose releases the board, unloads its
 * scene and returns the face icons.
 */
#include "ui/remains/remain_map.h"

#include "assets/sound_manager.h"
#include "base/numeric.h"
#include "data/modes/remains_tables.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "features/remains/remains_data_manager.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player_queries.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "presentation/remains/hexagonal_grid.h"
#include "presentation/remains/remains_manager.h"
#include "scenes/scene_manager.h"
#include "ui/controls/tween.h"
#include "ui/framework/message_box.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/remains/remain.h"
#include "ui/remains/remain_artifact.h"
#include "ui/remains/remain_rewards.h"
#include "ui/remains/remain_team.h"

#include <utility>

namespace {

// CheckSkipLoopFloor compares a floor's SkipTicketID with this to choose between the box that
// shows an item and the plain question.
constexpr int SweepTicketID = 1000000;
/// The scene of the board, laid over the lobby.
constexpr std::string_view BoardScene = "5000090";

// The data manager, not the scene's board: locals named board below hold CPveRemainsManager
// instead.
CPveRemainsDataManager& Board() { return CPveRemainsDataManager::Instance(); }

// The row may be missing for an unknown floor, so callers test it before use.
Row<CRemainsFloorTemplet> FloorOf(int floorID) { return RemainsTables::Instance().GetPveRemainsTemplet(floorID); }

/// The floor's cells that the team has explored or seen: the board's count while the floor is laid out on it, else
/// the server's records.
int SeenNodeCount(int floorID) {
    // The floor ID must match as well, or a board still laid out for another floor would supply
    // its count.
    if (const Handle<CPveRemainsManager> board = CPveRemainsManager::Instance();
        board && board->CurrentGrid() && board->CurrentFloorID() == floorID)
        return board->GetVisibleNodeCount();
    int seen = 0;
    for (const auto& node : RemainsTables::Instance().GetRemainsNodeList(floorID)) {
        // With a record, either field being non-zero counts; the start is counted by type only
        // when it has none. A start without a record, a node with ActionType 1 and a node with
        // both fields 0 give 2.
        const WSRemainsNodeData* state = Board().GetNodeData(node->NodeID);
        // A node without a record may be in sight by default, but nobody has seen it yet, all but the start where
        // every walk begins.
        if (state ? state->ActionType != 0 || state->Visible != 0 : node->NodeType == NODE_TYPE::NT_START) ++seen;
    }
    return seen;
}

}  // namespace

// The fields are set before OpenUI because the window's name, title and counters are all looked up
// by m_nCurrentAreaID.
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

// Sizes the face, root and dim lists to the team list, so one slot index fits them all. A slot
// whose entry is missing or incomplete keeps null handles, which the setters below skip.
void CUIRemainMap::OnLoad() {
    CUIWindow::OnLoad();
    const size_t slots = m_TeamCharacterList.size();
    m_TeamFaceIconList.assign(slots, nullptr);
    m_TeamFaceRootList.assign(slots, nullptr);
    m_TeamFaceDimList.assign(slots, nullptr);
    for (size_t slot = 0; slot < slots; ++slot) {
        const Handle<Node>& entry = m_TeamCharacterList[slot];
        // Child(2) is read below, so an entry needs at least three children.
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
    // Hides both door marks, so that one still showing from an earlier opening does not reappear.
    for (const Handle<Node>& mark : {m_OpenedDoorObj, m_OpenedLaserDoorObj})
        if (mark) mark->SetActive(false);

    // The floor's nodes are indexed for the counters at once; the board follows once its scene is up.
    std::vector<Handle<Node>> rooms;
    Board().LoadMap(m_nCurrentAreaID, rooms);
    for (const Handle<Node>& room : rooms) room->Destroy();
    // Loaded only when no board exists yet, so a scene already up is not laid over the lobby
    // twice.
    if (!CPveRemainsManager::Instance()) CSceneManager::Instance().LoadAdditiveScene(std::string(BoardScene));
    Run(LoadBoard());
    // Has to follow LoadMap, which indexes the nodes counted here, and precede RefashUI, which
    // prints this total.
    m_nMaxNodeCount = Board().GetTotalNodeCount();
    if (const Handle<CUITopMenu> top = CUIManager::Instance().m_UITopMenu) top->SetTitle(m_eColorTopMenu, FloorName());

    const Shared<CRemainsPlayData> play = Board().PlayInfo;
    for (size_t slot = 0; slot < m_TeamCharacterList.size(); ++slot) {
        // Without play data every slot gets character 0 and health 0: the entry is hidden and no
        // face is fetched.
        const int64_t uid = play ? play->GetChar(int(slot)) : 0;
        if (m_TeamCharacterList[slot]) m_TeamCharacterList[slot]->SetActive(uid > 0);
        SetCharacterFace(int(slot), uid);
        SetCharacterHp(int(slot), play ? play->GetHp(int(slot)) : 0);
    }
    // Reset before RefashUI, which may already use up the one clear check allowed per opening.
    m_bClearChecked = false;
    RefashUI();
    const Handle<CPveRemainsManager> board = CPveRemainsManager::Instance();
    const Handle<CHexagonalGrid> room = board ? board->CurrentGrid() : nullptr;
    // With no room known yet, 0 leaves the level out of the title; LoadBoard sets it again later.
    ChangeTitle(room ? room->m_nLocalFloor : 0);

    if (m_bNew) {
        // The floor's field curses are shown first, none as empty cards, and the start story follows when they are
        // closed.
        if (const auto artifacts = CUIManager::Instance().GetUI<CUIRemainArtifact>())
            artifacts->OpenFieldArtifact(CUIRemainArtifact::FIELD_ARTIFACT, m_nCurrentAreaID,
                                         Guard([this] { StartFloorScenario(); }));
        else
            StartFloorScenario();
    }
    CSoundManager::Instance()->PlayBGM(m_bNew ? "Remains_01_Intro" : "", "Remains_01", 1);
}

// Finishes the opening once the scene has brought up its manager. Initialize comes before
// CurrentGrid and GetNode are asked, since the title and the camera depend on the floor laid out.
Routine CUIRemainMap::LoadBoard() {
    co_await Until([] { return bool(CPveRemainsManager::Instance()); });
    const Handle<CPveRemainsManager> board = CPveRemainsManager::Instance();
    board->Initialize(m_nCurrentAreaID, false);
    // The room the party stands in is known only now that the board is up.
    if (const Handle<CHexagonalGrid> room = board->CurrentGrid()) ChangeTitle(room->m_nLocalFloor);
    if (const auto camera = CUIManager::Instance().GetLobbyCamera())
        camera->SetCameraMode(CLobbyCameraController::CAMERA_MODE::PVE_REMAINS_MAP, board->GetNode(), true);
}

void CUIRemainMap::OnClose() {
    CUIWindow::OnClose();
    if (const Handle<CPveRemainsManager> board = CPveRemainsManager::Instance()) {
        board->Release();
        // Detached and without captures, so unloading the scene does not depend on this window
        // staying open.
        RunDetached(
            []() -> Routine { co_await CSceneManager::Instance().UnloadAdditiveScene(std::string(BoardScene)); }());
    }
    for (Handle<CUIFaceIcon>& face : m_TeamFaceIconList) CUIFaceIcon::Return(face);
    CSoundManager::Instance()->PlayBGM("", CPlayer::GetSelectedLobbyMainBGMName(), 1);
}

void CUIRemainMap::RefashUI() {
    const int floor = m_nCurrentAreaID;
    int openedNormal = 0, normal = 0, openedRare = 0, rare = 0;
    Board().GetBoxItemInfo(floor, openedNormal, normal, openedRare, rare);
    m_NormalBoxCountText->SetText(Format("{0}/{1}", openedNormal, normal));
    m_RareBoxCountText->SetText(Format("{0}/{1}", openedRare, rare));

    int found = 0, onFloor = 0;
    Board().GetKeyNodeInfo(floor, found, onFloor);
    // Shows found keys less the active NT_DOOR_KEY nodes: 3 found with 1 active reads 2.
    m_KeyCountText->SetText(Format("{0}", found - Board().GetActiveNodeCount(NODE_TYPE::NT_DOOR_KEY)));
    UpdateNodeCount(SeenNodeCount(floor));

    const auto record = FloorOf(floor);
    // A loop floor without rare boxes passes at once, as 0 >= 0.
    if (openedRare >= rare && record && record->FloorType == FLOOR_TYPE::FT_LOOP) CheckLoopClear();
    m_TeamBattlePowerText->SetText(Format("{0:N0}", Board().GetTeamBattlePower()));
}

bool CUIRemainMap::CheckLoopClear() {
    // The first call sets the flag and goes on to ask; later calls return false without asking
    // until OnOpen clears it. RefashUI can therefore run often without repeating the check.
    if (std::exchange(m_bClearChecked, true)) return false;
    return CPveRemainsManager::LoopRemainsClearCheck(m_nCurrentAreaID);
}

void CUIRemainMap::UpdateNodeCount(int visited) {
    m_NodeCountText->SetText(Format("{0}/{1}", visited, m_nMaxNodeCount));
}

// Positive numbers use the floor text and negative ones the underground text with the sign
// dropped, so -2 is passed as 2. For 0 the level stays empty and the title is the floor name
// alone.
void CUIRemainMap::ChangeTitle(int localFloor) {
    std::string level;
    if (localFloor >= 1) level = GetML("SYS_FLOOR_VARIABLE", localFloor);
    if (localFloor < 0) level = GetML("SYS_REMAINS_DNDERGROUND_ROOM", -localFloor);
    if (const Handle<CUITopMenu> top = CUIManager::Instance().m_UITopMenu)
        top->SetTitle(m_eColorTopMenu, Format("{0} {1}", FloorName(), level));
}

// Redraws health from the play data without touching the faces; with no play data every slot falls
// to 0.
void CUIRemainMap::UpdateChracterHp() {
    const Shared<CRemainsPlayData> play = Board().PlayInfo;
    for (size_t slot = 0; slot < m_TeamHpTextList.size(); ++slot)
        SetCharacterHp(int(slot), play ? play->GetHp(int(slot)) : 0);
}

void CUIRemainMap::SetCharacterFace(int slot, int64_t characterUID) {
    // The cast turns a negative slot into a huge number, so this single test rejects both ends.
    if (size_t(slot) >= m_TeamFaceIconList.size()) return;
    // A reference, so the handle returned and replaced is the one kept in the list, which OnClose
    // later gives back.
    Handle<CUIFaceIcon>& face = m_TeamFaceIconList[size_t(slot)];
    // The old icon goes back before the UID is tested, so passing 0 is the way to empty a slot.
    CUIFaceIcon::Return(face);
    if (characterUID == 0) return;
    const auto character = CPlayer::CharacterInventory().GetCharacter(characterUID);
    const Handle<Node>& root = m_TeamFaceRootList[size_t(slot)];
    if (character && root)
        face = CUIFaceIcon::GetFaceIconModelCheck(nullptr, *character, FACE_TYPE::LOBBY, root->GetRect());
}

// Health counts in thousandths of a percent: 45678 gives 45.678 and reads "45.7%". Anything above
// zero is raised to at least 0.1, so a character with 1 left shows "0.1%" and not "0.0%".
std::string CUIRemainMap::HpText(int hp) {
    if (hp <= 0) return "0%";
    double percent = RoundHalfEven(double(hp) * 0.001, 3);
    if (percent > 0 && percent < 0.1) percent = 0.1;
    return Format("{0:f1}%", percent);
}

// Dims the face at exactly 0 and writes the percentage. The two lists are checked separately, so a
// slot lacking one part still gets the other.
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
    // All lights go off first, or those of an earlier door would stay lit beside the new ones.
    // With lights {0, 2} just the first and third end up on, and an index outside the list is
    // ignored.
    for (const Handle<Node>& light : m_LaserDoorBlueEffecs)
        if (light) light->SetActive(false);
    for (const int index : lights)
        if (index >= 0 && size_t(index) < m_LaserDoorBlueEffecs.size() && m_LaserDoorBlueEffecs[size_t(index)])
            m_LaserDoorBlueEffecs[size_t(index)]->SetActive(true);
    Run(PlayOpenDoor(m_OpenedLaserDoorObj));
}

// Shows the mark for three seconds, starts its position tween if it has one, and hides it a second
// later. The handle is taken by value so the routine holds its own copy across the waits.
Routine CUIRemainMap::PlayOpenDoor(Handle<Node> mark) {
    mark->SetActive(true);
    co_await WaitSeconds(3);
    if (const auto tween = mark->GetComponent<CTweenPosition>()) tween->Play(true);
    co_await WaitSeconds(1);
    if (mark) mark->SetActive(false);
}

// Plays the start story when the floor has one, GetStartScenario accepts it and the board is up;
// in every other case it goes straight to the skip offer.
void CUIRemainMap::StartFloorScenario() {
    const auto floor = FloorOf(m_nCurrentAreaID);
    if (floor && floor->StartScenarioID > 0 && Board().GetStartScenario(floor->StartScenarioID)) {
        if (const Handle<CPveRemainsManager> board = CPveRemainsManager::Instance())
            return board->PlayStartScenario({floor->StartScenarioID});
    }
    CheckSkipLoopFloor();
}

void CUIRemainMap::CheckSkipLoopFloor() {
    const auto floor = FloorOf(m_nCurrentAreaID);
    if (!floor || floor->FloorType != FLOOR_TYPE::FT_LOOP) return;
    // The floor's level must lie below the group's loop level: with a loop level of 5, level 4 may
    // be offered and level 5 is not.
    if (floor->GroupLevel >= Board().GetRemainLoopLevel(floor->GroupID)) return;
    // The team must exceed the limit: at a SkipBattlePower of 10000, a power of 10000 gets no
    // offer and 10001 does.
    if (Board().GetTeamBattlePower() <= floor->SkipBattlePower) return;

    // Both the ID and a positive amount are needed; otherwise the question is asked without
    // showing an item.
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

// A refusal does nothing. Battle power is read again here, so SkipMove gets the value at the time
// of the answer, not the one tested for the offer.
void CUIRemainMap::MoveToCellBySkip(bool yes) {
    const Handle<CPveRemainsManager> board = CPveRemainsManager::Instance();
    if (yes && board) board->SkipMove(m_nCurrentAreaID, Board().GetTeamBattlePower());
}

void CUIRemainMap::OnClickFindCharacter() {
    // Does nothing while the board's scene is still loading.
    if (const Handle<CPveRemainsManager> board = CPveRemainsManager::Instance()) board->SetCharacterFollow();
}

void CUIRemainMap::OnClickTeamInfo() {
    if (const auto team = CUIManager::Instance().GetUI<CUIRemainTeamInfo>()) team->OpenInfo();
}

void CUIRemainMap::OnClickRemainInfo() {
    if (const auto info = CUIManager::Instance().GetUI<CUIRemainInfoPopUp>()) info->Open(m_nCurrentAreaID, false, true);
}

void CUIRemainMap::OnClickArtifactInfo() {
    using enum CUIRemainArtifact::ARTIFACT_VIEW_TYPE;
    if (const auto artifacts = CUIManager::Instance().GetUI<CUIRemainArtifact>())
        artifacts->OpenCurrentArtifact(INVEN_ARTIFACT);
}

// Opens the same reward window as the rare icon; only the node type passed tells them apart.
void CUIRemainMap::OnClickNormalBoxIcon() {
    if (const auto rewards = CUIManager::Instance().GetUI<CUIRemainBoxRewardInfo>())
        rewards->Open(m_nCurrentAreaID, NODE_TYPE::NT_NORMAL_BOX);
}

void CUIRemainMap::OnClickRareBoxIcon() {
    if (const auto rewards = CUIManager::Instance().GetUI<CUIRemainBoxRewardInfo>())
        rewards->Open(m_nCurrentAreaID, NODE_TYPE::NT_RARE_BOX);
}
