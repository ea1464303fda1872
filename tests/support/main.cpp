#include "engine/io/folders.h"
#include "engine/io/secret_store.h"
#include "engine/services/device.h"
#include "support/fresh_state.h"
#include "support/paths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

/// Gives each test an empty data folder, so that none sees the developer's files or another test's, and the rest of
/// the process's state as a new process has it. The folder goes when the test ends.
class FreshDataFolder : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        Folders::SetRoot(m_Folder.emplace().Path());
        SecretStore::KeepInMemory();
        FreshState::RestoreAll();
    }

    // Also after a failure; otherwise each run of the suite would leave a folder per test behind.
    void OnTestEnd(const testing::TestInfo&) override { m_Folder.reset(); }

    std::optional<TemporaryFolder> m_Folder;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshDataFolder);
    LocalDevice::DisableBrowser();
    return RUN_ALL_TESTS();
}
