/*
 * Describes a Linux desktop from the files under SystemFolder, the environment and system calls.
 * Memory, language, battery and network return their Fixed value first if one is set. What the
 * system does not tell becomes an empty or default answer, not an exception. OpenUrl acts instead
 * of asking: it checks the address, records the call, lets NextSucceeds decide and only then
 * starts a browser in a process of its own.
 */
#include "engine/services/device.h"

#include "base/numeric.h"
#include "base/strings.h"
#include "engine/io/crypto.h"
#include "engine/io/preferences.h"
#include "engine/log.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

// One switch for the whole process, whichever LocalDevice is asked.
bool browserEnabled = true;

/// Empty where the system does not say.
std::string SystemValue(const std::filesystem::path& path) {
    std::string line;
    // This also drops the line break at the end of the value, so callers can compare it with ==
    // directly.
    std::getline(std::ifstream(path), line);
    return line;
}

// With an error code, a folder that cannot be opened gives the end iterator, so the callers' loops
// run zero times instead of throwing.
std::filesystem::directory_iterator SystemEntries(const std::filesystem::path& folder) {
    std::error_code ignored;
    return {folder, ignored};
}

bool IsWebAddress(std::string_view address) {
    const std::string lower = ToLowerAscii(address);
    if (!lower.starts_with("http://") && !lower.starts_with("https://")) return false;
    const size_t host = address.find("//") + 2;
    return host < address.size() && address[host] != '/' &&
           std::ranges::none_of(address, [](unsigned char c) { return c < ' ' || c == 0x7F; });
}

// The address is taken by value because the argument array needs writable characters. True means
// that the program was started, not that a page opened.
bool StartBrowser(std::string address) {
    std::string program = "xdg-open";
    char* const arguments[] = {program.data(), address.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child keeps only the standard streams; otherwise it could hold the game's files and
    // sockets open after the game ends.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t child = 0;
    // The program is found through PATH and no shell reads the address. The error is the return
    // value, not errno.
    const int error = posix_spawnp(&child, program.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Log::Warning("Cannot start {}: {}", program, std::generic_category().message(error));
        return false;
    }
    // An ended child stays a zombie until someone waits for it. The detached thread does so
    // without holding up the game.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
}

}  // namespace

Device& Device::Get() { return GetSystem<LocalDevice>(); }

std::string LocalDevice::UniqueId() {
    constexpr std::string_view Key = "engine.deviceId";
    if (!Preferences().HasKey(Key)) {
        Preferences().SetString(Key, Crypto::ToHex(Crypto::RandomBytes(16)));
        // Saved at once, so that the next run finds the same id.
        Preferences().Save();
    }
    return Preferences().GetString(Key);
}

std::string LocalDevice::LocalAddress() const {
    char name[256] = {};
    // The last byte is kept out of reach and stays zero, so even a cut-off name is terminated.
    if (gethostname(name, sizeof name - 1) != 0) {
        Log::Warning("Failed to get local IP : the host has no name");
        return {};
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    addrinfo* found = nullptr;
    if (const int error = getaddrinfo(name, nullptr, &hints, &found); error != 0) {
        Log::Warning("Failed to get local IP : {}", gai_strerror(error));
        return {};
    }
    char text[INET6_ADDRSTRLEN] = {};
    // The two families keep the address at different places in their structures. The pointer leads
    // into the list, which may be freed only after inet_ntop has made the text.
    const void* address = found->ai_family == AF_INET6
                              ? static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(found->ai_addr)->sin6_addr)
                              : static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr);
    inet_ntop(found->ai_family, address, text, sizeof text);
    freeaddrinfo(found);
    return text;
}

std::string LocalDevice::Model() const {
    const std::string model = SystemValue(SystemFolder / "dmi/id/product_name");
    return model.empty() ? "PC" : model;
}

std::string LocalDevice::OperatingSystem() const {
    utsname system{};
    uname(&system);
    return fmt::format("{} {} {}", &system.sysname[0], &system.release[0], &system.machine[0]);
}

int LocalDevice::MemoryMegabytes() const {
    // The division comes before the cast to int, which could not hold the bytes: 4194304 pages of
    // 4096 bytes are 17179869184 bytes, but 16384 megabytes.
    return FixedMemoryMegabytes.value_or(int(sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGESIZE) / (1024 * 1024)));
}

SystemLanguage LocalDevice::Language() const {
    if (FixedLanguage) return *FixedLanguage;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // An empty variable counts as unset. The first one with a value decides, even if its
        // language turns out to be Other.
        if (const char* locale = std::getenv(variable); locale && *locale) return LanguageOfLocale(locale);
    }
    return SystemLanguage::English;
}

BatteryState LocalDevice::Battery() const {
    static constexpr std::pair<std::string_view, BatteryStatus> Statuses[] = {
        {"Charging", BatteryStatus::Charging},
        {"Discharging", BatteryStatus::Discharging},
        {"Not charging", BatteryStatus::NotCharging},
        {"Full", BatteryStatus::Full}};
    if (FixedBattery) return *FixedBattery;
    for (const std::filesystem::path& supply : SystemEntries(SystemFolder / "power_supply")) {
        // The batteries of mice and the like have the scope "Device".
        if (SystemValue(supply / "type") != "Battery" || SystemValue(supply / "scope") == "Device") continue;
        BatteryState state;
        // A capacity of "50" gives 0.5; one that is no number leaves the level empty. The first
        // battery that passes the test above is the answer, even then.
        if (const auto percent = ParseFloat(SystemValue(supply / "capacity"))) state.level = Clamp01(*percent / 100);
        const std::string reported = SystemValue(supply / "status");
        for (const auto& [name, status] : Statuses) {
            if (name == reported) state.status = status;
        }
        return state;
    }
    return {};
}

Reachability LocalDevice::Network() const {
    if (FixedNetwork) return *FixedNetwork;
    auto best = Reachability::NotReachable;
    for (const std::filesystem::path& link : SystemEntries(SystemFolder / "net")) {
        const std::string name = link.filename();
        if (name == "lo" || SystemValue(link / "carrier") != "1") continue;
        // The maximum relies on the order of Reachability: with both a "ww" link and a wired one
        // up, LocalNetwork wins.
        best = std::max(best, name.starts_with("ww") ? Reachability::MobileData : Reachability::LocalNetwork);
    }
    return best;
}

bool LocalDevice::OpenUrl(const std::string& address) {
    if (!IsWebAddress(address)) {
        Log::Warning("Refused to open an address that is not http or https");
        return false;
    }
    Record("OpenUrl", address);
    if (!NextSucceeds("OpenUrl")) return false;
    // With the browser disabled this is true without starting anything, so a recorded call still
    // looks successful.
    return !browserEnabled || StartBrowser(Replace(address, " ", "%20"));
}

void LocalDevice::DisableBrowser() { browserEnabled = false; }

SystemLanguage LanguageOfLocale(std::string_view locale) {
    using enum SystemLanguage;
    // The first match wins, so the regions of "zh" must stand before "zh" itself, which also
    // matches "zh_tw".
    static constexpr std::pair<std::string_view, SystemLanguage> Prefixes[] = {{"zh_cn", ChineseSimplified},
                                                                               {"zh_sg", ChineseSimplified},
                                                                               {"zh_tw", ChineseTraditional},
                                                                               {"zh_hk", ChineseTraditional},
                                                                               {"zh_mo", ChineseTraditional},
                                                                               {"zh", Chinese},
                                                                               {"af", Afrikaans},
                                                                               {"ar", Arabic},
                                                                               {"en", English},
                                                                               {"c", English},
                                                                               {"posix", English},
                                                                               {"fr", French},
                                                                               {"id", Indonesian},
                                                                               {"ja", Japanese},
                                                                               {"ko", Korean},
                                                                               {"es", Spanish},
                                                                               {"th", Thai},
                                                                               {"vi", Vietnamese}};
    const std::string name = ToLowerAscii(locale);
    for (const auto& [prefix, language] : Prefixes) {
        // The next character must not be a letter, or "ca_ES" would match "c" and become English.
        // For a bare "en" it is the string's closing zero, which may be read.
        if (name.starts_with(prefix) && !IsAsciiLetter(name[prefix.size()])) return language;
    }
    return Other;
}
