/*
 * Tests the popup that checks downloaded bundles against the manifest. Each test stores bundles in
 * a chosen condition, writes a manifest that lists them and opens the popup, then steps the engine
 * and reads progress and outcome from the texts on screen. What is left on disk and the scene to
 * be loaded next show what the popup did about damage.
 */
#include "assets/bundles/storage.h"
#include "assets/content_test.h"
#include "base/json.h"
#include "engine/io/crypto.h"
#include "engine/io/files.h"
#include "engine/ui/text.h"
#include "scenes/scene_manager.h"
#include "ui/account/file_check_popup.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"

namespace {

class FileCheckTest : public ContentTest {
protected:
    FileCheckTest() {
        CUIManager::Install();
        CUIRoot::Instance();
    }

    /// A stored bundle whose companion says that it is sound, whatever `stored` holds.
    BundleInfo Store(const std::string& name, std::optional<std::string> stored) {
        // The manifest expects 1024 times the first letter of the name, so a test makes a sound
        // bundle by storing just that and a damaged one by storing anything else.
        const std::string bytes(1024, name[0]);
        const BundleInfo info{.folder = name,
                              .name = name,
                              .packedcrc = Crypto::Crc32(bytes),
                              .fileSize = std::ssize(bytes),
                              .filename = name + "_1",
                              .version = "1"};
        if (stored) {
            Files::Write(BundleUtil::GetStoredPath(info), *stored);
            // The companion gets the expected checksum even if the stored bytes differ, so a check
            // that trusted it would miss the damage.
            Files::Write(BundleUtil::GetCRCFullPathWithStorableDirectory(info), FormatValue(info.packedcrc, "X"));
        }
        return info;
    }

    void Check(const std::vector<BundleInfo>& bundles) {
        Files::Write(BundleUtil::GetStorableDirectory() + BundleSetting::ManifestFilename(),
                     ToJson(BundleManifestData{.bundleInfos = bundles, .version = "1"}));
        CUIManager::Instance().GetUI<CUIFileCheckPopup>()->OpenUI();
    }

    // Gives an empty string while the node does not exist, so a test can poll before the popup is
    // up.
    static std::string Label(std::string_view name) {
        const auto node = Node::FindAnywhere(name);
        return node ? node->GetComponent<Text>()->GetText() : std::string();
    }

    static bool Shows(std::string_view part) {
        for (const auto& text : Node::FindComponentsAnywhere<Text>())
            if (text->GetText().find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(FileCheckTest, EveryStoredBundleIsReadAgainAndNoCompanionIsBelieved) {
    // One sound bundle, one of the right size with wrong bytes, one 24 bytes short and one that is
    // not stored. All four count as progress, but only the middle two as errors.
    const std::vector<BundleInfo> bundles = {Store("alpha", std::string(1024, 'a')),
                                             Store("beta", std::string(1024, 'x')),
                                             Store("gamma", std::string(1000, 'g')), Store("delta", std::nullopt)};
    // One announcement covers both damaged bundles, as it claims every line that contains the
    // text.
    ExpectError("CRC ERROR file");
    Check(bundles);
    ASSERT_TRUE(RunUntil([] { return Label("Count") == "4/4"; }));
    EXPECT_EQ(Label("Errors"), "2");
    ASSERT_TRUE(RunUntil([] { return Shows("Damaged files were found."); }));
    // Damaged files are deleted, while the sound one must survive.
    EXPECT_FALSE(std::filesystem::exists(BundleUtil::GetStoredPath(bundles[1])));
    EXPECT_FALSE(std::filesystem::exists(BundleUtil::GetStoredPath(bundles[2])));
    EXPECT_TRUE(std::filesystem::exists(BundleUtil::GetStoredPath(bundles[0])));
}

TEST_F(FileCheckTest, AnEmptyManifestIsSoundAtOnce) {
    Check({});
    ASSERT_TRUE(RunUntil([] { return Shows("Every file is intact."); }));
    EXPECT_EQ(Label("Count"), "0/0");
}

TEST_F(FileCheckTest, AFrameReadsAboutTwoMebibytesSoEverySecondBundleOfOneAndAHalfEndsIt) {
    std::vector<BundleInfo> bundles;
    for (const char* name : {"alpha", "beta", "gamma", "delta"}) {
        BundleInfo info = Store(name, std::nullopt);
        // Only the listed size is raised to 1.5 MiB, and nothing is stored. After one such bundle
        // a frame is still below 2 MiB and goes on; the second brings it to 3 MiB and ends it.
        info.fileSize = 3 * 512 * 1024;
        bundles.push_back(info);
    }
    Check(bundles);
    ASSERT_TRUE(RunUntil([] { return Label("Count") == "1/4"; }));
    std::vector<std::string> seen;
    for (int frame = 0; frame < 4 && seen.size() < 2; ++frame) {
        Step();
        // Records changes only, but the first step is recorded whatever it shows, so it must
        // already have moved from 1/4 to 3/4. A stop at 2/4 would be recorded and fail the test.
        if (seen.empty() || seen.back() != Label("Count")) seen.push_back(Label("Count"));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"3/4", "4/4"}));
}

TEST_F(FileCheckTest, ADamagedBundleRestartsTheGameOnceItsMessageHasClosed) {
    ExpectError("CRC ERROR file");
    Check({Store("alpha", std::string(1024, 'a')), Store("beta", std::string(1024, 'x'))});
    ASSERT_TRUE(RunUntil([] { return Shows("Damaged files were found."); }));
    EXPECT_NE(CSceneManager::Instance().LoadingTargetScene, SCENE_TYPE::INTRO) << "not while the message shows";
    // Nothing is pressed here: the message has to go by itself within 4 virtual seconds, and the
    // restart must be under way by the time that is noticed.
    ASSERT_TRUE(RunUntil([] { return !Shows("Damaged files were found."); }, 4));
    EXPECT_EQ(CSceneManager::Instance().LoadingTargetScene, SCENE_TYPE::INTRO);
}

}  // namespace
