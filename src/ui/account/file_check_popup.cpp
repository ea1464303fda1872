/*
 * Checks the downloaded bundles against the manifest while the popup shows progress. Opening it
 * starts CoCheck, which spreads the work over several frames and ends with a message: closing it
 * shuts the popup if no damage was found, and otherwise restarts the game.
 */
#include "ui/account/file_check_popup.h"

#include "assets/bundles/storage.h"
#include "assets/sound_manager.h"
#include "engine/ui/text.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "scenes/scene_manager.h"
#include "ui/controls/tween_group.h"
#include "ui/framework/ui_manager.h"

namespace {

/// At most this much is read between two frames, so that the screen goes on moving.
constexpr int64_t BytesPerFrame = 2 * 1024 * 1024;

}  // namespace

void CUIFileCheckPopup::OnOpen() {
    m_TweenGroupPlayer->Play("Open");
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    m_Coroutine = Run(CoCheck());
}

void CUIFileCheckPopup::CloseAndRestart() {
    // Closing first is possible because Restart puts off the reset to the end of the frame.
    Close();
    CSceneManager::Instance().Restart();
}

Routine CUIFileCheckPopup::CoCheck() {
    std::vector<BundleInfo> bundles;
    try {
        const std::string path = BundleUtil::GetStorableDirectory() + BundleSetting::ManifestFilename();
        if (const auto manifest = BundleManifestLoader::Load(path)) bundles = manifest->BundleInfos();
    } catch (const std::exception& error) {
        CDebug::LogWarning(std::string("The manifest cannot be read: ") + error.what());
    }

    int errorCount = 0;
    if (m_ErrCount) m_ErrCount->SetText("");
    int64_t sinceBreak = 0;
    const int total = int(bundles.size());
    for (int verified = 0; verified < total; ++verified) {
        const BundleInfo& bundle = bundles[size_t(verified)];
        // Remembered good results are not trusted here: finding damage that they hide is the point.
        const bool stored = std::filesystem::exists(BundleUtil::GetStoredPath(bundle));
        if (stored && !BundleUtil::CRCInStorableDirectory(bundle, true)) {
            ++errorCount;
            CDebug::Log(Format("errorCount={0} {1} ", errorCount, bundle.name));
            if (m_ErrCount) m_ErrCount->SetText(std::to_string(errorCount));
        }
        sinceBreak += bundle.fileSize;
        // The pause falls between bundles, as each is checked whole. With bundles of 1.5 and 1
        // MiB, the sum reaches 2.5 after the second, so the routine waits a frame and counts from
        // zero again.
        if (sinceBreak >= BytesPerFrame) {
            sinceBreak = 0;
            co_await EndOfFrame();
        }
        m_CountText->SetText(Format("{0}/{1}", verified + 1, total));
    }
    if (total == 0) m_CountText->SetText("0/0");
    m_Coroutine = {};

    if (errorCount == 0) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_CRC_OK"), Guard([this] { Close(); }));
    } else {
        CUIManager::Instance().SimpleMessage(GetML("SYS_CRC_RESTART"), Guard([this] { CloseAndRestart(); }));
    }
}
