#pragma once

#include "drive/driver.h"
#include "ui/framework/ui_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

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
    /// Whether a finger would reach that node now.
    static bool CanReach(std::string_view path);
    void Step(int frames = 1) { m_Driver->Step(frames); }

private:
    std::ostringstream m_Output;
    std::unique_ptr<Driver> m_Driver;
};
