#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/ftp.h"

/// A developer's tool that puts a build's bundles on the patch host. Calls block. Server paths may be separated by
/// either kind of slash. Those that answer nothing throw `std::runtime_error` on a failure.
class CFTPConnector {
public:
    /// Takes the host and the password from TELVARAN_FTP_HOST and TELVARAN_FTP_PASSWORD.
    CFTPConnector();

    /// What the tool does when started on its own: it makes a connector and waits for a key.
    static void Main();

    std::string ipAddr;
    std::string port = "21";
    std::string id = "uploader";
    std::string pwd;
    std::string rootPath;

    /// Remembers the folder that uploads go under, and says whether the account can sign in.
    bool ConnectToServer(const std::string& root);

    /// Uploads the files of `output` as one version of `target`; false when the version's folder cannot be prepared.
    bool Upload(const std::string& target, const std::string& version, const std::filesystem::path& output, bool pack);

    /// Leaves the version's folder existing and empty.
    bool makeDir(const std::string& folder, const std::string& version);

    /// The names in the version's folder; none when `folder` has no such version.
    std::optional<std::vector<std::string>> GetDirectory(const std::string& folder, const std::string& version) const;

    void UploadFile(const std::string& folder, const std::filesystem::path& file, bool binary);

    /// Uploads a file, or a folder with all that is below it, into the server's `folder`.
    void UploadFileList(const std::string& folder, const std::filesystem::path& local);

    /// Fetches all that is below the server's `folder` into `local`.
    void DownloadFileList(const std::string& folder, const std::filesystem::path& local);

private:
    FtpClient Connect() const;
    void EnsureFolder(const std::string& folder);
};
