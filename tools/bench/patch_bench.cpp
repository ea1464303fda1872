// unity: off
#include "assets/bundles/downloader.h"
#include "assets/bundles/storage.h"
#include "base/format.h"
#include "base/json.h"
#include "bench/benchmark.h"
#include "engine/io/crypto.h"
#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "engine/log.h"
#include "engine/scene/engine.h"
#include "foundation/option.h"
#include "server/local_server.h"

#include <fmt/core.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <random>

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

/// Runs a program with those arguments, without a shell, and waits for it.
void RunProgram(std::vector<std::string> arguments) {
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    pid_t process = 0;
    if (posix_spawnp(&process, pointers[0], nullptr, nullptr, pointers.data(), environ) != 0)
        throw std::runtime_error(fmt::format("Cannot start {}", arguments[0]));
    int status = 0;
    waitpid(process, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(fmt::format("{} failed with {}", arguments[0], status));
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

void RunPatchBench() {
    const ScratchFolder scratch("patch-bench");
    Folders::SetRoot(scratch.Path() / "device");
    const Engine engine({.virtualClock = true});
    Log::SetConsoleLevel(LogLevel::Warning);

    const std::filesystem::path patchRoot = scratch.Path() / "served";
    const std::vector<BundleInfo> infos = WritePatch(patchRoot / COption::Platform());
    const LocalServer server(scratch.Path() / "server", false, patchRoot);
    const std::string baseUri = server.Url("patch/") + std::string(COption::Platform());
    const int parallel = WebRequestDownloader::GetMaxTaskCount();

    // A first round of each warms the page cache, the server and the connections alike; the best of the rest counts.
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
    ReportFigure("download_ratio", client / curl);
    ReportFigure("peak_growth_mb", double(peakGrowth) / (1 << 20));
}

const Benchmark s_Patch("patch", RunPatchBench);

}  // namespace
