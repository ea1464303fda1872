/*
 * Plays story scenes or single cut-scene actions in the scenario dialog over the lobby, as
 * coroutines that wait on flags set by callbacks. Both entry points hide the lobby characters,
 * fade to black and hide the open windows; then, entry by entry, they open the dialog, lift the
 * black panel, wait for the end and fade to black again. Both finish in GiveLobbyBack, which waits
 * until the screen is black. One shared PlaybackState per run links the routines and callbacks.
 */
#include "ui/scenario/scenario_playback.h"

#include "assets/sound_manager.h"
#include "battle/rules/battle_position.h"
#include "data/dungeons/story_records.h"
#include "engine/scene/node.h"
#include "presentation/remains/remains_manager.h"
#include "scenes/lobby_scene.h"
#include "ui/framework/ui_manager.h"
#include "ui/scenario/scenario_dialog.h"

#include <memory>

// The lobby's story playback: a black screen between the scenes, and the lobby as it was afterwards.

namespace {

/// What the playback of several scenes shares with the callbacks that it hands out.
struct PlaybackState {
    bool FadeDone = false;
    // Cleared before a dialog opens, since a true value left from the previous entry would end the
    // next one at once.
    bool EntryDone = false;
};

void SetLobbyWorldVisible(bool visible) {
    if (const auto lobby = CLobbyScene::Instance()) lobby->SetVisibleWorldRender(visible);
}

void SetLobbyCharactersVisible(bool visible) {
    if (const auto lobby = CLobbyScene::Instance()) lobby->SetActiveCharacterForCutScene(visible);
}

// The state comes by value: the coroutine and the panel's callback each hold a share, so the flag
// exists for whichever runs last.
Routine FadeIn(std::shared_ptr<PlaybackState> state, float duration) {
    // Still true from the previous fade, so without this reset the wait below could pass before
    // the screen is black.
    state->FadeDone = false;
    CUIManager::Instance().SetVisibleBlackPanel(true, duration, [state] { state->FadeDone = true; });
    co_await Until([state] { return state->FadeDone; });
}

/// Steps 5 to 9: the last dialog closed, then the lobby back.
Routine GiveLobbyBack(Handle<CUIScenarioDialog> dialog, std::shared_ptr<PlaybackState> state,
                      std::string ComebackSoundBG, std::function<Routine()> ReturnAction, BG_TYPE background) {
    // The screen is black already; the lobby comes back in the next frame.
    co_await Until([state] { return state->FadeDone; });
    co_await NextFrame();
    // The handle is empty when the list had no entries or GetUI gave no dialog; one already closed
    // in the loop is skipped through IsOpen.
    if (dialog && dialog->IsOpen) dialog->Close();
    CUIManager& ui = CUIManager::Instance();
    // The remains board takes its own music, background and windows back.
    if (CPveRemainsManager::IsBoardInScenarioMode()) {
        // This branch returns before the music, camera, windows and black panel are touched, but
        // still waits for ReturnAction to finish.
        SetLobbyCharactersVisible(true);
        if (ReturnAction) co_await ReturnAction();
        co_return;
    }
    // An empty name and the literal text "null" both skip the music change.
    if (!ComebackSoundBG.empty() && ComebackSoundBG != "null")
        CSoundManager::Instance()->PlayBGM(std::string(), ComebackSoundBG, 1.0f);
    ui.ChangeCamera(background);
    ui.HideAllOpenedUI(false);
    ui.SetVisibleBlackPanel(false, 0.2f);
    SetLobbyCharactersVisible(true);
    if (ReturnAction) co_await ReturnAction();
}

}  // namespace

namespace CUtilUI {

Routine PlayScenario(std::vector<int> ScenarioIDList, Handle<CBattlePosition> ScenarioPosition,
                     std::string ComebackSoundBG, std::function<Routine()> ReturnAction, bool bHideSkipButton) {
    const auto state = std::make_shared<PlaybackState>();
    SetLobbyCharactersVisible(false);
    SetLobbyWorldVisible(false);
    co_await FadeIn(state, 0.2f);
    CUIManager& ui = CUIManager::Instance();
    ui.HideAllOpenedUI(true);

    Handle<CUIScenarioDialog> dialog;
    size_t played = 1;
    // An empty list skips the loop, and the lobby is still given back.
    for (const int id : ScenarioIDList) {
        state->EntryDone = false;
        dialog = ui.GetUI<CUIScenarioDialog>();
        if (!dialog) break;
        dialog->Open(
            CALLER_SCENE_TYPE::LOBBY, ScenarioPosition, id, [state] { state->EntryDone = true; }, bHideSkipButton);
        co_await Until([state] { return state->FadeDone; });
        co_await NextFrame();
        ui.SetVisibleBlackPanel(false, 0.5f);
        while (!state->EntryDone) co_await EndOfFrame();
        co_await FadeIn(state, 0.5f);
        if (dialog->IsOpen) dialog->Close();
        // Hides the world again when another scene follows: with three ids, played is 1 and then 2
        // after the first two scenes, which hide it, and 3 after the last, which does not.
        if (played < ScenarioIDList.size()) SetLobbyWorldVisible(false);
        ++played;
    }
    co_await GiveLobbyBack(dialog, state, std::move(ComebackSoundBG), std::move(ReturnAction), BG_TYPE::BT_ILLUSION);
}

Routine PlayScenarioCutScene(std::vector<CScenarioActionTemplet> ScenarioActionList,
                             Handle<CBattlePosition> ScenarioPosition, std::string ComebackSoundBG,
                             std::function<Routine()> ReturnAction, BG_TYPE eBGType) {
    const auto state = std::make_shared<PlaybackState>();
    SetLobbyCharactersVisible(false);
    co_await FadeIn(state, 0.2f);
    CUIManager& ui = CUIManager::Instance();
    ui.HideAllOpenedUI(true);

    Handle<CUIScenarioDialog> dialog;
    // The reference stays valid across the waits because the list is a by-value parameter, kept in
    // the coroutine frame.
    for (const CScenarioActionTemplet& action : ScenarioActionList) {
        state->EntryDone = false;
        dialog = ui.GetUI<CUIScenarioDialog>();
        if (!dialog) break;
        dialog->OpenCutScene(CALLER_SCENE_TYPE::LOBBY, ScenarioPosition, action, [state] { state->EntryDone = true; });
        co_await Until([state] { return state->FadeDone; });
        co_await NextFrame();
        ui.SetVisibleBlackPanel(false, 0.5f);
        while (!state->EntryDone) co_await EndOfFrame();
        co_await FadeIn(state, 0.5f);
        if (dialog->IsOpen) dialog->Close();
    }
    co_await GiveLobbyBack(dialog, state, std::move(ComebackSoundBG), std::move(ReturnAction), eBGType);
}

}  // namespace CUtilUI
