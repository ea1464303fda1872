#pragma once

#include "base/event.h"
#include "base/reflect.h"
#include "engine/services/service.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

/// The languages that anything depends on.
enum class SystemLanguage {
    Other,
    Afrikaans,
    Arabic,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    English,
    French,
    Indonesian,
    Japanese,
    Korean,
    Spanish,
    Thai,
    Vietnamese,
};

/// What sort of machine it is.
REFLECT_ENUM(DeviceType, int, Unknown, Handheld, Console, Desktop)

enum class BatteryStatus { Unknown, Charging, Discharging, NotCharging, Full };
enum class Reachability { NotReachable, MobileData, LocalNetwork };

struct BatteryState {
    /// From 0 to 1; none without a battery.
    std::optional<float> level;
    BatteryStatus status = BatteryStatus::Unknown;
};

/// The running game as the phone's system services describe it. Each step of the description may be missing.
struct SystemActivity {
    /// The configuration's kinds of keyboard.
    enum Keyboard { KeyboardUndefined = 0, KeyboardNoKeys = 1, KeyboardQwerty = 2, Keyboard12Key = 3 };

    struct PackageManager {
        /// Such as "org.chromium.arc".
        std::vector<std::string> systemFeatures;
    };
    struct Configuration {
        int keyboard = KeyboardUndefined;
    };
    struct Resources {
        std::optional<Configuration> configuration;
    };

    std::optional<PackageManager> packageManager;
    std::optional<Resources> resources;
};

/// The machine that the game runs on.
class Device {
public:
    static Device& Get();
    virtual ~Device() = default;

    /// Random, and the same for the life of the data folder. It tells nothing about the machine.
    virtual std::string UniqueId() = 0;
    virtual std::string Model() const = 0;
    virtual std::string OperatingSystem() const = 0;
    virtual DeviceType Type() const = 0;
    virtual int MemoryMegabytes() const = 0;
    virtual SystemLanguage Language() const = 0;
    virtual BatteryState Battery() const = 0;
    virtual Reachability Network() const = 0;
    /// The first address of this machine's own name, as text; empty when it has none.
    virtual std::string LocalAddress() const = 0;

    /// Shows an http or https address in the browser. Anything else is refused with a warning.
    virtual bool OpenUrl(const std::string& address) = 0;

    /// None where the system has no activity to give.
    virtual std::optional<SystemActivity> CurrentActivity() const = 0;

    /// Asks the player for a permission where the system wants the game to ask, such as the one to notify.
    virtual void RequestPermission(const std::string& permission) = 0;

    /// The link that the game was started from, or empty.
    std::string LaunchUrl;
    /// Raised for a link followed while the game runs.
    Event<const std::string&> LinkActivated;
};

/// Asks the desktop, except for what has been set here.
class LocalDevice : public Device, public LocalService {
public:
    std::string UniqueId() override;
    std::string Model() const override;
    std::string OperatingSystem() const override;
    DeviceType Type() const override { return DeviceType::Desktop; }
    int MemoryMegabytes() const override;
    SystemLanguage Language() const override;
    BatteryState Battery() const override;
    Reachability Network() const override;
    std::string LocalAddress() const override;
    bool OpenUrl(const std::string& address) override;
    /// A desktop grants what a phone asks for: the request is only noted.
    void RequestPermission(const std::string& permission) override { Record("RequestPermission", permission); }
    std::optional<SystemActivity> CurrentActivity() const override { return Activity; }

    /// From now on this process only records addresses and starts no browser: for tests and scripted play.
    static void DisableBrowser();

    std::optional<int> FixedMemoryMegabytes;
    std::optional<SystemLanguage> FixedLanguage;
    std::optional<BatteryState> FixedBattery;
    std::optional<Reachability> FixedNetwork;
    std::filesystem::path SystemFolder = "/sys/class";
    /// A desktop reports none of the phone's system features, and a full keyboard.
    std::optional<SystemActivity> Activity = SystemActivity{
        .packageManager = SystemActivity::PackageManager{},
        .resources = SystemActivity::Resources{SystemActivity::Configuration{SystemActivity::KeyboardQwerty}}};
};

/// From a locale name such as "zh_TW.UTF-8".
SystemLanguage LanguageOfLocale(std::string_view locale);
