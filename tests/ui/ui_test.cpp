#include "ui/ui_test.h"

#include "content/packed_content.h"
#include "data/loader/table_loader.h"
#include "drive/screen.h"
#include "engine/assets/assets.h"
#include "engine/io/preferences.h"
#include "engine/ui/layout.h"
#include "player/player.h"
#include "scenes/scene_manager.h"
#include "support/paths.h"
#include "ui/framework/ui_root.h"
#include "ui/lobby/lobby.h"
#include "ui/shop/first_buy_popup.h"

#include <cstdlib>
#include <string>
#include <vector>

UITest::UITest() {
    DriveOptions options{
        .show = "Text", .content = SourcePath("content"), .extraContent = {SourcePath("tests/fixtures/windows")}};
    // With this set, `shot` lines leave their pictures there.
    if (const char* folder = std::getenv("TELVARAN_SHOTS")) {
        options.shots = folder;
        options.AllowPictures();
        // And these look at them on another screen or in another language, as --size and --language would.
        std::vector<std::string> arguments;
        if (const char* size = std::getenv("TELVARAN_SIZE")) arguments.insert(arguments.end(), {"--size", size});
        if (const char* language = std::getenv("TELVARAN_LANGUAGE"))
            arguments.insert(arguments.end(), {"--language", language});
        options.Read(arguments);
    }
    m_Driver = std::make_unique<Driver>(options, m_Output);
    Node::FindAnywhere("Stage")->DestroyNow();
    InstallPackedContent();
    // The fixtures stand in for the game's own scenes, its intro among them, so they are searched before the bundles.
    const std::string fixtures = SourcePath("tests/fixtures/windows").string();
    Assets::Unmount(fixtures);
    Assets::Mount(AssetSource::OpenFolder(fixtures));
    EXPECT_TRUE(TableLoader::Instance().LoadAllData(true));

    CUIManager::Install();
    // The windows open over the lobby without its stage: there is no camera to turn, which the background check
    // says each time.
    CSceneManager::Instance().CurrentScene = SCENE_TYPE::LOBBY;
    m_Driver->Tolerate("Not Found LobbyCamera");
    CUIRoot::Instance();
    Play({"timeout 5"});
}

UITest::~UITest() {
    EXPECT_NO_THROW(Step());
    ResetSingletons();
}

void UITest::Play(std::initializer_list<std::string_view> lines) {
    for (const std::string_view line : lines) {
        if (line.starts_with("shot ") && !std::getenv("TELVARAN_SHOTS")) continue;
        // Code may have just opened a window, whose controls have no places yet.
        UpdateCanvasLayouts();
        try {
            m_Driver->Execute(line);
        } catch (const DriveFailure& failure) {
            throw DriveFailure(std::string(line) + ": " + failure.what() + "\n" + ShownNodes::DescribeAll());
        }
    }
}

bool UITest::StepUntil(const std::function<bool()>& done, std::vector<std::string>* logged) {
    for (int frame = 0; frame < 600; ++frame) {
        if (done()) return true;
        try {
            Step();
        } catch (const DriveFailure& failure) {
            if (logged) logged->push_back(failure.what());
        }
    }
    return done();
}

bool UITest::CanReach(std::string_view path) {
    const std::vector<Handle<Node>> nodes = ShownNodes::Find(path);
    return !nodes.empty() && ShownNodes::FindReach(*nodes.front(), false).point.has_value();
}

Handle<CUILobby> UITest::OpenLobby() {
    // A new account's lobby advertises the first-purchase reward once, and waits for it.
    Preferences().SetInt(CUIFirstBuyPopup::ShownKey(), 1);
    CPlayer::LobbyShopNotiCheckTime = DateTime();
    const Handle<CUILobby> lobby = Ui().GetUI<CUILobby>();
    lobby->Open();
    Play({"wait CUILobby/AdventureButton"});
    return lobby;
}

Handle<CUILobby> UITest::EnterLobby() {
    const Handle<CUILobby> lobby = OpenLobby();
    for (int second = 0; second < 30 && lobby->IsUpdatingContent(); ++second) Play({"seconds 1"});
    EXPECT_FALSE(lobby->IsUpdatingContent()) << "the lobby's refresh had not ended after 30 seconds";
    return lobby;
}
