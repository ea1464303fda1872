/*
 * Visits menu destinations one after another in a single running game and records what each one
 * opened, said or failed with. The constructor signs in, reaches the lobby and remembers which
 * windows are open there. Ask and Move each request a destination, step the game frame by frame
 * while watching windows and messages, and end in BackToTheLobby, which restores that remembered
 * set so that the next visit starts from the same place.
 */
#include "drive/destinations.h"

#include "drive/screen.h"
#include "features/realtime/realtime_manager.h"
#include "scenes/scene_manager.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>

namespace {

std::set<std::string> OpenWindowNames() {
    std::set<std::string> names;
    for (const Handle<CUIWindow>& window : CUIManager::Instance().LoadWindowDic())
        if (window && window->IsOpen) names.insert(std::string(window->Name()));
    return names;
}

/// The windows open now that were not open in `before`; messages are not windows of a destination.
std::vector<std::string> NewlyOpen(const std::set<std::string>& before) {
    // A window that was open before is not reported, even if the destination brought it up again.
    std::vector<std::string> opened;
    for (const std::string& name : OpenWindowNames())
        if (!before.contains(name) && name != "CUIMessageBox" && name.find("Toast") == std::string::npos)
            opened.push_back(name);
    return opened;
}

/// What a message shown now reads, its buttons and heading left out.
std::string MessageShown() {
    std::string said;
    for (const Handle<Node>& box : ShownNodes::Find("CUIMessageBox"))
        for (const std::string& text : ShownNodes::Texts(*box))
            if (text != "OK" && text != "Notice") said += (said.empty() ? "" : " / ") + text;
    return said;
}

}  // namespace

// The driver writes to m_Output, which is therefore declared before it and destroyed after it.
DestinationGame::DestinationGame(const std::string& account, DriveOptions options)
    : m_Driver(std::move(options), m_Output) {
    m_Driver.Execute("start-as " + account);
    m_Driver.Execute("lobby");
    m_Driver.Execute("seconds 2");
    // Taken last, once the lobby has had two seconds to settle: every later return is measured
    // against this set.
    m_Lobby = OpenWindowNames();
}

DestinationVisit DestinationGame::Ask(MENU_STATE state, int value, int frames, double (*clock)()) {
    DestinationVisit visit;
    const std::set<std::string> before = OpenWindowNames();
    for (int frame = 0; frame < frames && visit.opened.empty() && visit.told.empty() && visit.error.empty(); ++frame) {
        const double start = clock ? clock() : 0;
        // The request falls inside the first timed frame, so its own work counts towards the
        // costliest.
        if (frame == 0) CUIManager::MoveWindow(state, value, false);
        Step(visit);
        if (clock) visit.costliest = std::max(visit.costliest, clock() - start);
        visit.opened = NewlyOpen(before);
        visit.told = MessageShown();
    }
    // Read before the way back, since the league is that of the moment the window showed.
    if (const auto realtime = CPVPRealTimeManager::Instance(); realtime && realtime->IsLogin)
        visit.league = realtime->LeagueType();
    BackToTheLobby(visit);
    return visit;
}

DestinationVisit DestinationGame::Move(MENU_STATE state, int value, int frames, double (*clock)()) {
    DestinationVisit visit;
    CSceneManager& scenes = CSceneManager::Instance();
    const CUIManager& ui = CUIManager::Instance();
    const SCENE_TYPE scene = CUIManager::SceneCheck(state);
    bool takesInput = false;
    // Only an error, or a message while still in the lobby, ends this early. Otherwise all the
    // frames are run, so that windows which open late are counted.
    for (int frame = 0; frame < frames && visit.error.empty(); ++frame) {
        const double start = clock ? clock() : 0;
        if (frame == 0) CUIManager::MoveWindow(state, value, false);
        Step(visit);
        if (clock && !takesInput) {
            const double seconds = clock() - start;
            visit.costliest = std::max(visit.costliest, seconds);
            // A frame of 5 ms counts as a sixtieth of a second, one of 50 ms as 50 ms. The flag is
            // set at the end of a frame, so the first that takes input is still included.
            visit.toInput += std::max(seconds, 1.0 / 60);
        }
        if (visit.told.empty()) visit.told = MessageShown();
        if (!visit.told.empty() && scenes.CurrentScene == SCENE_TYPE::LOBBY) break;
        if (scenes.CurrentScene != scene || scenes.LoadingTargetScene != SCENE_TYPE::NONE) continue;
        // Once there, the scene's own windows and the destination's open over the frames after the load.
        std::set<std::string> open = OpenWindowNames();
        open.erase("CUITopMenu");
        if (state != MENU_STATE::FACILITY) open.erase("CUIAgit");
        // Keeps the largest set seen at one time, not the union of all frames.
        if (open.size() > visit.opened.size()) visit.opened.assign(open.begin(), open.end());
        takesInput = takesInput || (!visit.opened.empty() && !ui.IsBlocked() && !ui.IsActiveIndicator());
    }
    // Input was never taken, so the sum so far would pass for a time that was not reached.
    if (!takesInput) visit.toInput = 0;
    if (scenes.CurrentScene != SCENE_TYPE::LOBBY) {
        CUIManager::MoveWindow(MENU_STATE::LOBBY);
        for (int frame = 0; frame < frames && !Arrived(); ++frame) Step(visit);
    }
    BackToTheLobby(visit);
    return visit;
}

// Keeps the first failure as text and lets the visit go on. The driver clears its logged error as
// it throws, so the steps of the way back can still run.
void DestinationGame::Step(DestinationVisit& visit) {
    try {
        m_Driver.Step();
    } catch (const std::exception& failure) {
        if (visit.error.empty()) visit.error = failure.what();
    }
}

bool DestinationGame::Arrived() const {
    const CSceneManager& scenes = CSceneManager::Instance();
    return scenes.CurrentScene == SCENE_TYPE::LOBBY && scenes.LoadingTargetScene == SCENE_TYPE::NONE &&
           OpenWindowNames().contains("CUILobby");
}

void DestinationGame::BackToTheLobby(DestinationVisit& visit) {
    CUIManager& ui = CUIManager::Instance();
    // Failures while closing are not put down to the destination.
    DestinationVisit ignored;
    // The sets must be equal: a lobby window that is missing calls for another round just as an
    // extra one does.
    for (int round = 0; round < 4 && OpenWindowNames() != m_Lobby; ++round) {
        // The lobby's own move shows the lobby again, which a full-screen window closed on its way in, and closes
        // every step over it.
        CUIManager::MoveWindow(MENU_STATE::LOBBY);
        ui.CloseAllStepExcludeLobby();
        ui.CloseAllNotification();
        ui.CloseAllSubWindow();
        // Closes what the calls above left open. The names are a copy, so closing windows does not
        // disturb the loop.
        for (const std::string& name : OpenWindowNames())
            if (const Handle<CUIWindow> window = ui.FindLoaded(name);
                !m_Lobby.contains(name) && window && window->IsOpen)
                window->CloseUI();
        for (int frame = 0; frame < 30; ++frame) Step(ignored);
    }
    // A message of the last destination fades on its own.
    for (int frame = 0; frame < 180 && !MessageShown().empty(); ++frame) Step(ignored);
    // An earlier error is kept, as it is nearer the cause.
    if (visit.error.empty() && !OpenWindowNames().contains("CUILobby")) visit.error = "the lobby is not shown again";
}
