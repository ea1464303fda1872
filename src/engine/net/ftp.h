#pragma once

#include <filesystem>
#include <string>
#include <vector>

enum class FtpMode { Text, Binary };

/// Blocking FTP, for developer tools: active mode, one connection a call. Paths are separated by "/" and start at the
/// account's own folder. Every failure is a `std::runtime_error` that never holds the password.
struct FtpClient {
    std::string Host;
    std::string Port = "21";
    std::string User;
    std::string Password;

    /// The names in a folder, without their path.
    std::vector<std::string> List(const std::string& folder) const;

    bool IsFolder(const std::string& path) const;
    void MakeFolder(const std::string& path) const;
    void Delete(const std::string& path) const;
    void Upload(const std::filesystem::path& file, const std::string& path, FtpMode mode) const;
    std::string Download(const std::string& path) const;
};
