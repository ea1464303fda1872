#pragma once

#include "drive/options.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

/// A `telvaran-drive` of its own, beside this process, with what it prints going to a log file.
class DriveProcess {
public:
    /// Starts it with those arguments; `Started` tells whether that worked.
    DriveProcess(std::vector<std::string> arguments, const std::filesystem::path& log);
    DriveProcess(const DriveProcess&) = delete;
    DriveProcess& operator=(const DriveProcess&) = delete;
    /// Kills it if it still runs.
    ~DriveProcess() { Kill(); }

    bool Started() const { return m_Process != 0; }

    /// Its exit status, 128 and the signal for one that a signal ended, or none if it still runs after that many real
    /// seconds.
    std::optional<int> Wait(double seconds);
    void Kill();

private:
    int m_Process = 0;
};

/// The exit status of a process that a kill ended.
constexpr int KilledStatus = 128 + 9;

/// Plays `options.kills` lives, each a `telvaran-drive` of its own that ends without its shutdown at a frame that the
/// seed chooses, anywhere from its launch to well into its play, and then a launch more; all on one server, the
/// options' or one of its own. Without a script the lives play the monkey from `options.hub` on one data folder, and
/// each launch must reach the lobby and agree with the server before it plays on. With a script each life plays it
/// on an account of its own, in a folder of its own below the data folder, and a launch after it must reach the lobby
/// and agree. `output` gets a line for each life and the counts at the end. Gives nothing when every launch after a
/// kill reached the lobby and agreed, and otherwise what went wrong with each life's log.
std::optional<std::string> PlayKills(DriveOptions options, std::ostream& output);
