#pragma once

#include "drive/driver.h"
#include "ui/framework/ui_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

class CUILobby;

/// The sample content installed, its tables loaded and the UI root up, as in the lobby. The templates of
/// tests/fixtures/windows are there too. Any error that is logged fails the test.
///
///     Ui().GetUI<CUIRenamePopup>()->Open();
///     Play({"type m_InputField Rin", "tap Confirm", "gone CUIRenamePopup"});
class UITest : public testing::Test {
protected:
    UITest();
    ~UITest() override;

    static CUIManager& Ui() { return CUIManager::Instance(); }

    /// Lines of a `telvaran-drive` script, played through real input. One that fails ends the test.
    void Play(std::initializer_list<std::string_view> lines);
    /// The lobby as a player finds it after signing in: shown, its refresh over, the first-purchase offer that a new
    /// account sees once already seen. Something must answer the refresh: `LobbyUITest`'s service answers every
    /// request of it, and so does a local server.
    Handle<CUILobby> EnterLobby();
    /// The same, but back as soon as its buttons show, with the refresh still running.
    Handle<CUILobby> OpenLobby();
    /// Whether a finger would reach that node now.
    static bool CanReach(std::string_view path);
    void Step(int frames = 1) { m_Driver->Step(frames); }
    /// Frames until `done`, ten seconds of them at most. A refusal logs its code, which is what it should do and no
    /// failure here: the errors logged on the way go to `logged` when it is given.
    bool StepUntil(const std::function<bool()>& done, std::vector<std::string>* logged = nullptr);

private:
    std::ostringstream m_Output;
    std::unique_ptr<Driver> m_Driver;
};
