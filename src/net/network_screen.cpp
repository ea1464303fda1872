/*
 * Carries out what the connection asks of the game's windows, largely by handing calls to the UI
 * and scene managers. Ask opens a message box and returns an answer that a detached routine fills
 * in once the box has its result. The maintenance notice is kept as text plus a flag, so that it
 * can reopen after each press until CloseMaintenance clears the flag. TellOfChangedDay clears the
 * screen and decides whether the player must be told before the caller's callback runs.
 */
#include "net/network_screen.h"

#include "battle/flow/dungeon_scene.h"
#include "engine/services/device.h"
#include "foundation/text.h"
#include "scenes/scene_manager.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"

namespace {

// Takes both by value, so the coroutine keeps them alive until the box is answered. Setting this
// copy answers the one that Ask returned.
Routine PassOnAnswer(Shared<WindowResult<bool>> result, Awaited<bool> answer) { answer.Set(co_await result); }

class GameNetworkScreen final : public NetworkScreen, public EnableShared<GameNetworkScreen> {
public:
    void Indicator(bool show, float delay) override { CUIManager::Instance().Indicator(show, delay); }
    void LockWindows(bool lock) override { CUIManager::Instance().LockWindows(lock); }
    void BlockWindows(Handle<Object> owner, bool block) override {
        block ? CUIManager::Instance().RegisterBlockWindow(owner) : CUIManager::Instance().ReleaseBlockWindow(owner);
    }
    void UnLockAllWindows() override { CUIManager::Instance().UnLockAllWindows(); }
    void Toast(const std::string& message) override { CUIManager::Instance().SimpleMessage(message); }
    void PositiveToast(const std::string& message) override {
        CUIManager::Instance().SimplePositiveMessage(message, {}, 2, SIMPLE_MESSAGE_POS::CENTER);
    }
    void Restart() override { CSceneManager::Instance().Restart(); }
    bool IsInIntro() const override { return CSceneManager::Instance().CheckCurrentScene(SCENE_TYPE::INTRO); }

    bool IsInRemainsBattle() const override {
        if (!CSceneManager::Instance().CheckCurrentScene(SCENE_TYPE::DUNGEON)) return false;
        const CDungeonScene* scene = CDungeonScene::Instance();
        return scene && scene->IsPveRemains();
    }

    Awaited<bool> Ask(NetworkPrompt prompt) override {
        const auto box = prompt.Ordinary
                             ? CUIMessageBox::OpenMessage(prompt.Title, prompt.Message)
                             : CUIManager::Instance().NetWorkMessageBox(prompt.Title, prompt.Message, prompt.OnButton);
        Awaited<bool> answer;
        // With no box nothing would set the answer, so false is given at once to free whoever
        // awaits it.
        if (!box) {
            answer.Set(false);
            return answer;
        }
        if (prompt.Ordinary && prompt.OnButton) box->SetButton(prompt.OnButton);
        if (!prompt.Yes.empty()) box->SetYes(prompt.Yes);
        if (!prompt.No.empty()) box->SetNo(prompt.No);

        RunDetached(PassOnAnswer(box->ResultButton(), answer));
        return answer;
    }

    void Notice(NetworkPrompt prompt) override { CUIMessageBox::NotifyMessage(prompt.Message); }

    void ShowMaintenance(const std::string& title, const std::string& message, const std::string& url) override {
        // Stored before anything opens, because OpenMaintenance builds each box, reopened ones
        // too, from this copy.
        m_MaintenanceNotice = {title, message, url};
        m_IsMaintenanceShown = true;
        // A box still waiting for its answer gets the new text in place; one already answered
        // gives way to a new box.
        if (m_Maintenance && !m_Maintenance->ResultButton()->IsDone) {
            m_Maintenance->SetMessage(message);
            return;
        }
        OpenMaintenance();
    }

    void CloseMaintenance() override {
        // Cleared first, so a reopening that waits for the end of the frame finds it false and
        // gives up. The handle is emptied before Close, so whatever Close sets off sees no box
        // here.
        m_IsMaintenanceShown = false;
        if (const auto box = std::exchange(m_Maintenance, nullptr)) box->Close();
    }

    void TellOfChangedDay(std::function<void()> done) override {
        CUIManager& ui = CUIManager::Instance();
        ui.CloseAllNotification();
        ui.Indicator(false);
        ui.LockWindows(false);

        if (!ui.GetCurrentUsedTopMenuWindow() && CSceneManager::Instance().CurrentScene == SCENE_TYPE::LOBBY)
            return done();

        const bool inLobby = ui.IsSameCurrentTopMenuWindow("CUILobby");
        if (inLobby) {
            // A bare lobby needs no notice. With a sub window or notification over it, everything
            // is closed back to the lobby and the player is told.
            if (!ui.GetCurrentUsedSubWindow() && !ui.GetCurrentNotiWindow()) return done();
            ui.CloseAllStepExcludeLobby();
            ui.InitializeLobbyOpenedStep();
            ui.CloseAllNotification();
        }
        // From here the callback waits for the button. Outside the lobby, the press also makes the
        // UI respond again and takes the player home.
        CUIMessageBox::NotifyMessage(GetML("SYS_MASSAGE_CHANGED_DAY"))->SetButton([done, inLobby](bool) {
            done();
            if (inLobby) return;
            CUIManager::Instance().Interactable(true);
            CUIManager::MoveToHome();
        });
    }

private:
    struct MaintenanceNotice {
        std::string Title;
        std::string Message;
        std::string Url;
    };

    void OpenMaintenance() {
        const auto& [title, message, url] = m_MaintenanceNotice;
        // Holds the screen weakly, since the box may outlive it, and copies the url for the same
        // reason.
        m_Maintenance = CUIManager::Instance().MessageBox(title, message, [self = WeakFromThis(), url](bool yes) {
            if (yes && !url.empty()) Device::Get().OpenUrl(url);
            // Either answer brings the notice straight back: only the end of the maintenance takes it away.
            RunDetached(ReopenMaintenance(self));
        });
    }

    /// The answered box is still open while its callback runs, so the notice opens again as that frame ends.
    static Routine ReopenMaintenance(Weak<GameNetworkScreen> self) {
        co_await EndOfFrame();
        const auto screen = self.Lock();
        // During the wait the screen may have gone or the maintenance ended. The next line also
        // opens nothing if ShowMaintenance has already put up a new box.
        if (!screen || !screen->m_IsMaintenanceShown) co_return;
        if (!screen->m_Maintenance || !screen->m_Maintenance->IsOpen) screen->OpenMaintenance();
    }

    Handle<CUIMessageBox> m_Maintenance;
    MaintenanceNotice m_MaintenanceNotice;
    /// From the first notice to the end of the maintenance.
    bool m_IsMaintenanceShown = false;
};

}  // namespace

Shared<NetworkScreen> NetworkScreen::OfTheGame() { return MakeShared<GameNetworkScreen>(); }
