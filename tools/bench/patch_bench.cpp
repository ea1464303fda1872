// unity: off
#include "assets/bundles/downloader.h"
#include "assets/bundles/storage.h"
#include "base/format.h"
#include "base/json.h"
#include "base/strings.h"
#include "bench/benchmark.h"
#include "engine/io/crypto.h"
#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "engine/log.h"
#include "engine/scene/engine.h"
#include "foundation/option.h"
#include "server/local_server.h"

#include <fmt/core.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <thread>

extern char** environ;

namespace {

constexpr int BundleCount = 500;
constexpr int64_t TotalBytes = int64_t(200) << 20;

/// A folder of this run's own, gone when it ends.
class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view name)
        : m_Path(std::filesystem::temp_directory_path() / fmt::format("telvaran-{}-{}", name, getpid())) {
        std::filesystem::remove_all(m_Path);
        std::filesystem::create_directories(m_Path);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ~ScratchFolder() { std::filesystem::remove_all(m_Path); }

    const std::filesystem::path& Path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};

/// Bundles of random bytes, which no transfer can squeeze, and the manifest that lists them.
std::vector<BundleInfo> WritePatch(const std::filesystem::path& platformFolder) {
    std::mt19937_64 random(BundleCount);
    std::vector<BundleInfo> infos;
    std::string bytes;
    for (int i = 0; i < BundleCount; ++i) {
        // Sizes vary around the mean, and add up to the total.
        const int64_t size = TotalBytes / BundleCount + (i % 2 ? 1 : -1) * (i % 7) * 4096;
        bytes.resize(size_t(size));
        for (size_t at = 0; at + 8 <= bytes.size(); at += 8) {
            const uint64_t word = random();
            std::memcpy(&bytes[at], &word, 8);
        }

        BundleInfo& info = infos.emplace_back();
        info.folder = "bench";
        info.version = "1";
        info.name = fmt::format("bench/bundle{:03}", i);
        info.filename = info.hash = fmt::format("{:016x}{:016x}", random(), random());
        info.fileSize = size;
        info.packedcrc = info.crc = Crypto::Crc32(bytes);
        Files::Write(platformFolder / WebRequestDownloader::GetBundleDownloadPath(info), bytes);
    }
    BundleManifestData manifest;
    manifest.bundleInfos = infos;
    Files::Write(platformFolder / "manifest_2.dat", ToJson(manifest));
    return infos;
}

/// Linux starts the peak of the resident memory afresh on request.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

/// "VmRSS" or "VmHWM" of this process, in bytes.
int64_t MemoryFigure(std::string_view key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(key)) return std::stoll(line.substr(key.size() + 1)) * 1024;
    }
    throw std::runtime_error(fmt::format("/proc/self/status has no {}", key));
}

/// Starts a program with those arguments, without a shell.
pid_t StartProgram(std::vector<std::string> arguments, char** environment = environ) {
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    pid_t process = 0;
    if (posix_spawnp(&process, pointers[0], nullptr, nullptr, pointers.data(), environment) != 0)
        throw std::runtime_error(fmt::format("Cannot start {}", arguments[0]));
    return process;
}

/// Runs a program and waits for it.
void RunProgram(std::vector<std::string> arguments) {
    const std::string name = arguments[0];
    int status = 0;
    waitpid(StartProgram(std::move(arguments)), &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(fmt::format("{} failed with {}", name, status));
}

double SecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// The client's own download of every bundle, and the check of each against the manifest. Gives the seconds of the
/// check alone.
double DownloadAndCheck(const std::string& baseUri, const std::vector<BundleInfo>& infos) {
    std::filesystem::remove_all(BundleUtil::GetStorableDirectory());
    std::filesystem::create_directories(BundleUtil::GetStorableDirectory());
    const Shared<WebRequestDownloader> downloader = MakeShared<WebRequestDownloader>(baseUri);
    const WebRequestDownloader::DownloadResult download = downloader->DownloadBundles(infos);
    while (!download->IsDone()) Engine::Current().Step();
    if (download->Error()) throw std::runtime_error(*download->Error());
    return SecondsOf([&] {
        for (const BundleInfo& info : infos) {
            if (!BundleUtil::CRCInStorableDirectory(info, true))
                throw std::runtime_error("The download of " + info.name + " is damaged");
        }
    });
}

/// The same bytes fetched by curl, as many at a time as the client fetches, and one pass of CRC-32 over them.
void FetchWithCurl(const std::string& baseUri, const std::vector<BundleInfo>& infos, const std::filesystem::path& into,
                   int parallel) {
    std::filesystem::remove_all(into);
    std::filesystem::create_directories(into);
    const std::filesystem::path list = into / "curl.txt";
    {
        std::ofstream config(list);
        for (const BundleInfo& info : infos)
            config << fmt::format("url = \"{}/{}\"\noutput = \"{}\"\n", baseUri,
                                  WebRequestDownloader::GetBundleDownloadPath(info), (into / info.filename).string());
    }
    RunProgram({"curl", "--silent", "--no-progress-meter", "--show-error", "--fail", "--parallel", "--parallel-max",
                std::to_string(parallel), "--config", list.string()});
    for (const BundleInfo& info : infos) {
        if (Crypto::Crc32OfFile((into / info.filename).string()) != info.packedcrc)
            throw std::runtime_error("curl's copy of " + info.name + " is damaged");
    }
}

/// Set in the copy of this program that fetches the patch until it is killed: the address of the patch.
constexpr const char* KilledClientVariable = "TELVARAN_BENCH_PATCH_CLIENT";

/// The bundles stored on the device now, and what became of each.
struct DeviceCheck {
    int Right = 0;
    int Damaged = 0;
    int Missing = 0;
    int Strays = 0;
};

int StoredFileCount() {
    std::error_code none;
    const auto files = std::filesystem::directory_iterator(BundleUtil::GetStorableDirectory(), none);
    return none ? 0 : int(std::distance(std::filesystem::begin(files), std::filesystem::end(files)));
}

DeviceCheck CheckDevice(const std::vector<BundleInfo>& infos) {
    DeviceCheck check;
    std::set<std::string> known{"crc.txt"};
    for (const BundleInfo& info : infos) {
        known.insert({info.filename, info.filename + ".crc"});
        const std::string path = BundleUtil::GetStoredPath(info);
        if (!std::filesystem::exists(path))
            ++check.Missing;
        else if (Crypto::Crc32OfFile(path) == info.packedcrc)
            ++check.Right;
        else
            ++check.Damaged;
    }
    for (const auto& entry : std::filesystem::directory_iterator(BundleUtil::GetStorableDirectory()))
        check.Strays += !known.contains(entry.path().filename());
    return check;
}

/// What the client does at launch with what an earlier one left: drops what the manifest does not list, fetches what
/// is missing or of the wrong size, and checks every bundle against the manifest. Gives the message the player would
/// see, if it fails.
std::optional<std::string> Launch(const std::string& baseUri, const BundleManifest& manifest,
                                  const std::vector<BundleInfo>& infos) {
    const Job<> eviction = BundleUtil::EvictExpiredInStorableDirectory(manifest);
    while (!eviction.IsDone()) Engine::Current().Step();
    eviction.Result();

    for (int attempt = 0;; ++attempt) {
        const Shared<WebRequestDownloader> downloader = MakeShared<WebRequestDownloader>(baseUri);
        const WebRequestDownloader::DownloadResult download = downloader->DownloadBundles(infos);
        while (!download->IsDone()) Engine::Current().Step();
        if (download->Error()) return download->Error();

        std::vector<std::string> damaged;
        for (const BundleInfo& info : infos) {
            if (!BundleUtil::CRCInStorableDirectory(info, true)) {
                damaged.push_back(info.name + ": CRC mismatch");
                std::filesystem::remove(BundleUtil::GetStoredPath(info));
            }
        }
        if (damaged.empty()) return std::nullopt;
        if (attempt == 1) return Join(damaged, "\n");
    }
}

/// Fetches the patch from scratch, in a copy of this program that is killed at 50 moments of its download. After
/// each kill the next launch has to end with exactly the right files, or with a message.
void KillClients(const std::string& baseUri, const std::filesystem::path& platformFolder,
                 const std::vector<BundleInfo>& infos, double downloadSeconds) {
    constexpr int Kills = 50;
    const Shared<BundleManifest> manifest = BundleManifest::Parse(Files::Read(platformFolder / "manifest_2.dat"));
    std::mt19937 random(Kills);
    std::uniform_real_distribution<double> moment(0, downloadSeconds);

    std::vector<std::string> environment{fmt::format("{}={}", KilledClientVariable, baseUri),
                                         fmt::format("HOME={}", Folders::Root().string()), "PATH=/usr/bin:/bin",
                                         // It adds its log lines to this run's log file.
                                         "TELVARAN_BENCH_ONE_OF_MANY=1"};
    if (const char* log = std::getenv("TELVARAN_BENCH_LOG"))
        environment.push_back(fmt::format("TELVARAN_BENCH_LOG={}", log));
    std::vector<char*> pointers;
    for (std::string& each : environment) pointers.push_back(each.data());
    pointers.push_back(nullptr);

    int right = 0, told = 0, wrong = 0, fewest = 1'000'000, most = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        std::filesystem::remove_all(BundleUtil::GetStorableDirectory());
        const pid_t client = StartProgram({"/proc/self/exe", "patch"}, pointers.data());
        // The moments are counted from its first file, since it takes a while to start.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (StoredFileCount() == 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::duration<double>(moment(random)));
        ::kill(client, SIGKILL);
        waitpid(client, nullptr, 0);
        const int stored = StoredFileCount();
        fewest = std::min(fewest, stored);
        most = std::max(most, stored);

        const std::optional<std::string> message = Launch(baseUri, *manifest, infos);
        const DeviceCheck device = CheckDevice(infos);
        if (!message && device.Right == int(infos.size()) && device.Strays == 0) {
            ++right;
        } else if (message) {
            Log::Warning("After kill {} the player is told: {}", kill, *message);
            ++told;
        } else {
            Log::Warning("After kill {}: {} right, {} damaged, {} missing, {} strays", kill, device.Right,
                         device.Damaged, device.Missing, device.Strays);
            ++wrong;
        }
    }
    ReportFigure("kills", Kills);
    ReportFigure("fewest_files_at_a_kill", fewest);
    ReportFigure("most_files_at_a_kill", most);
    ReportFigure("kills_then_right_files", right);
    ReportFigure("kills_then_clear_message", told);
    ReportFigure("kills_then_wrong", wrong);
}

/// The killed copy: it fetches every bundle and would check them, if it lived that long.
void RunKilledClient(const std::string& baseUri, const std::filesystem::path& home) {
    Folders::SetRoot(home);
    const Engine engine({.virtualClock = true});
    const Shared<BundleManifest> manifest =
        BundleManifest::Parse(Files::Read(home / ".." / "served" / COption::Platform() / "manifest_2.dat"));
    DownloadAndCheck(baseUri, manifest->BundleInfos());
}

void RunPatchBench() {
    if (const char* baseUri = std::getenv(KilledClientVariable)) {
        RunKilledClient(baseUri, std::getenv("HOME"));
        return;
    }

    const ScratchFolder scratch("patch-bench");
    Folders::SetRoot(scratch.Path() / "device");
    const Engine engine({.virtualClock = true});

    const std::filesystem::path patchRoot = scratch.Path() / "served";
    const std::vector<BundleInfo> infos = WritePatch(patchRoot / COption::Platform());
    const LocalServer server(scratch.Path() / "server", false, patchRoot);
    const std::string baseUri = server.Url("patch/") + std::string(COption::Platform());
    const int parallel = WebRequestDownloader::GetMaxTaskCount();

    // They take turns, so that the page cache and a busy moment favour neither; the best of three counts.
    constexpr int Rounds = 3;
    double client = 1e9, check = 1e9, curl = 1e9;
    int64_t peakGrowth = 0;
    for (int round = 0; round < Rounds; ++round) {
        ResetPeakMemory();
        const int64_t before = MemoryFigure("VmRSS");
        double checking = 0;
        const double seconds = SecondsOf([&] { checking = DownloadAndCheck(baseUri, infos); });
        if (seconds < client) std::tie(client, check) = std::pair(seconds, checking);
        peakGrowth = std::max(peakGrowth, MemoryFigure("VmHWM") - before);
        curl = std::min(curl, SecondsOf([&] { FetchWithCurl(baseUri, infos, scratch.Path() / "curl", parallel); }));
    }

    ReportFigure("bundles", double(infos.size()));
    ReportFigure("megabytes", double(TotalBytes >> 20));
    ReportFigure("parallel", parallel);
    ReportFigure("client_s", client);
    ReportFigure("client_check_s", check);
    ReportFigure("curl_s", curl);
    ReportFigure("download_ratio", client / curl, Bound::AtMost(1.5));
    ReportFigure("peak_growth_mb", double(peakGrowth) / (1 << 20), Bound::AtMost(64));

    KillClients(baseUri, patchRoot / COption::Platform(), infos, client - check);
}

const Benchmark s_Patch("patch", RunPatchBench);

}  // namespace
