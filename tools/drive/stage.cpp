#include "drive/stage.h"

#include "base/strings.h"
#include "content/content_files.h"
#include "content/memory_table_store.h"
#include "content/table_source.h"
#include "data/dungeons/story_records.h"
#include "data/loader/table_loader.h"
#include "drive/driver.h"
#include "drive/screen.h"
#include "engine/io/folders.h"
#include "engine/log.h"
#include "engine/render/frame_renderer.h"
#include "engine/template/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world/camera.h"
#include "foundation/option.h"
#include "foundation/singleton.h"
#include "foundation/text.h"
#include "player/player.h"

#include <fmt/core.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>

namespace {

/// Long enough for an effect to be in full flow.
constexpr int GalleryFrames = 20;

struct OpenDisplay {
    explicit OpenDisplay(const DisplaySettings& settings) { Display::Open(settings); }
    ~OpenDisplay() { Display::Close(); }
};

struct StageDrawing : System {
    StageDrawing() {
        Hook(Phase::Input, Display::PumpEvents, -100);
        Hook(Phase::Draw, FrameRenderer::DrawFrame);
    }
};

void MountPictureSources(const std::filesystem::path& content) {
    const std::filesystem::path generatedArt = Folders::Program().parent_path() / "art";
    Assets::Mount(OpenAssetFiles(ListContent(std::array{content, generatedArt})));
}

void LoadTableSources(const std::filesystem::path& content) {
    const TableSources sources = ReadTableSources(content, TableLoader::Instance().Registry());
    for (const std::string& error : sources.Errors) Log::Error("{}", error);

    // The story scripts are tables of their own, read by name when a scene plays.
    const auto store = std::make_shared<MemoryTableStore>(sources);
    std::vector<std::string> errors;
    if (std::filesystem::is_directory(content / "scenario"))
        for (const auto& entry : std::filesystem::directory_iterator(content / "scenario"))
            if (entry.path().extension() == ".xml")
                store->Put("Scenario/" + entry.path().stem().string(),
                           ReadTableSource(entry.path(), RecordTypeOf<CScenarioActionTemplet>(), errors));
    for (const std::string& error : errors) Log::Error("{}", error);

    TableLoader::Instance().SetStore(store);
    TableLoader::Instance().Release();
    TableLoader::Instance().Initialize();
    TableLoader::Instance().FirstLoadData();
    Text::SetKeyResolver([](std::string_view key) { return GetML(key); });
}

/// A window's own class expects a running game; its looks are all in the canvas's components.
void RemoveWindowLogic(Handle<Node> instance) {
    for (const Handle<Behaviour>& behaviour : instance->GetComponentsInChildren<Behaviour>(true)) {
        if (behaviour->GetNode()->GetRect() && !behaviour.As<CanvasBehaviour>()) behaviour->DestroyComponentNow();
    }
}

/// A scene's controller, the behaviour at its top, runs the game: it signs in, asks the server, follows the windows
/// that the gallery has just stripped. Without it the scene still shows its world.
void RemoveSceneController(const std::string& path, Handle<Node> instance) {
    if (ToLowerAscii(std::filesystem::path(path).parent_path().string()) != "scenes") return;
    for (const Handle<Node>& top : instance->Children()) {
        for (const Handle<Behaviour>& behaviour : top->GetComponents<Behaviour>()) {
            if (!behaviour.As<CanvasBehaviour>()) behaviour->DestroyComponentNow();
        }
    }
}

void DrawTemplate(const std::string& path, const std::filesystem::path& png, bool check) {
    const Asset<Template> source = Assets::Load<Template>(path);
    const Handle<Node> instance = source ? source->InstantiateInactive() : nullptr;
    if (!instance) return;

    RemoveWindowLogic(instance);
    RemoveSceneController(path, instance);
    Stage::Present(instance);
    for (int frame = 0; frame < GalleryFrames; ++frame) Engine::Current().Step();
    FrameRenderer::SaveScreenshot(png);
    if (check)
        for (const std::string& fault : ShownNodes::Faults(false))
            fmt::print("check {}: {}\n", png.filename().string(), fault);
    for (const Handle<Node>& root : Node::Roots()) {
        if (root) root->DestroyNow();
    }
}

}  // namespace

struct Stage::State {
    explicit State(const ApplicationOptions& options) : display(options.display), engine(options.engine) {}

    OpenDisplay display;
    Engine engine;
};

Stage::Stage(const DriveOptions& options) : m_State(std::make_unique<State>(options.app)) {
    GetSystem<StageDrawing>();
    const std::filesystem::path content = options.content.empty() ? FindContent() : options.content;
    MountPictureSources(content);
    for (const std::filesystem::path& folder : options.extraContent) Assets::Mount(AssetSource::OpenFolder(folder));
    // The settings are read now, or the first scene to read them would put back the device's language.
    COption::Load();
    COption::SetLanguageType(options.language.value_or(COption::LANGUAGE_TYPE::ENGLISH));
    LoadTableSources(content);
}

Stage::~Stage() {
    for (const Handle<Node>& root : Node::Roots()) {
        if (root) root->DestroyNow();
    }
    Assets::Reset();
}

std::filesystem::path Stage::FindContent() {
    for (auto folder = Folders::Program(); folder.has_relative_path(); folder = folder.parent_path()) {
        if (std::filesystem::is_directory(folder / "content" / "text")) return folder / "content";
    }
    throw std::runtime_error("there is no content folder above this program");
}

Handle<Node> Stage::Present(Handle<Node> instance) {
    Handle<Node> root = instance;
    if (instance->GetRect()) {
        root = Node::Create("Stage");
        root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        root->AddComponent<GraphicRaycaster>();
        const Handle<Image> backdrop = Node::Create("Backdrop", root)->AddComponent<Image>();
        backdrop->SetSprite(Shared<Sprite>(Assets::Find<Sprite>("backdrop").Share()));
        backdrop->SetRaycastTarget(false);
        backdrop->GetRect()->Stretch();
        instance->SetParent(root, false);
    } else if (!instance->GetComponentInChildren<Camera>(true)) {
        root = Node::Create("Stage");
        const Handle<Camera> camera = Node::Create("Camera", root, false)->AddComponent<Camera>();
        camera->IsMain = true;
        camera->GetNode()->SetPosition({0, 1.8f, -4.5f});
        camera->GetNode()->LookAt({0, 1, 0});
        camera->GetNode()->SetActive(true);
        instance->SetParent(root, false);
    }
    instance->SetActive(true);
    return root;
}

std::filesystem::path GalleryScripts(const std::filesystem::path& content) {
    return content.parent_path() / "tools" / "drive" / "gallery";
}

std::vector<std::string> DrawGallery(DriveOptions options) {
    const DriveOptions asked = options;
    std::vector<std::string> errors;
    std::string name = "content";
    std::atomic<bool> listening = true;
    const LogSink sink([&](LogLevel level, std::string_view line) {
        if (listening && level == LogLevel::Error) errors.push_back(name + ": " + std::string(line));
    });

    // A window that shows what the game gives it is drawn in the game, opened as a player opens it, by its script.
    const std::filesystem::path content = options.content.empty() ? Stage::FindContent() : options.content;
    std::vector<std::pair<std::string, std::filesystem::path>> played;
    options.AllowPictures();
    {
        const ScratchFolder scratch = KeepToDataFolder(options);
        const Stage stage(options);
        FrameRenderer::SetDrawEveryFrame(false);
        std::filesystem::create_directories(options.gallery);

        for (const std::string& path : options.operands.empty() ? Assets::Paths<Template>() : options.operands) {
            name = std::filesystem::path(path).stem();
            if (const auto script = GalleryScripts(content) / (name + ".txt"); std::filesystem::is_regular_file(script))
                played.emplace_back(name, script);
            else
                DrawTemplate(path, options.gallery / (name + ".png"), options.check);
        }
    }
    ResetSingletons();

    // The driver reports what goes wrong itself.
    listening = false;
    for (const auto& [window, script] : played) {
        DriveOptions game = asked;
        game.app.dataDir.clear();
        game.gallery.clear();
        game.operands.clear();
        game.shots = options.gallery;
        game.AllowPictures();
        // Each window's script starts on a new device, as a new process has it: nothing of the last script's
        // account, such as its day's check-in, is left.
        CPlayer::RemoveAll();
        std::ifstream file(script);
        std::stringstream text;
        text << file.rdbuf() << "\nshot " << window << ".png\n";
        std::ostringstream output;
        const std::optional<std::string> failure = PlayScript(game, text, script, output);
        // Of what the script printed, only the checks of its pictures belong to the gallery.
        std::istringstream lines(output.str());
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with("check ")) fmt::print("{}\n", line);
        if (failure) errors.push_back(window + ": " + *failure);
    }
    return errors;
}
