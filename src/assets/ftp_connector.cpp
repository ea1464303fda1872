/*
 * Puts a build's files on an FTP server and copies folder trees in either direction.
 * `ConnectToServer` comes first, since it stores the root that `Upload` places its target under.
 * `Upload` then has `makeDir` empty or create the version's folder, sends the files one by one,
 * and sends the manifest at the end. Every server operation asks `Connect` for a client of its
 * own, built from the current public fields, so a changed field applies from the next operation
 * on.
 */
#include "assets/ftp_connector.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "base/strings.h"
#include "engine/log.h"

namespace {

std::string FtpSetting(const char* variable) {
    const char* value = std::getenv(variable);
    // An unset variable becomes empty text, because a string must not be built from a null
    // pointer.
    return value ? value : "";
}

std::vector<std::string> FtpLevels(const std::string& path) { return SplitAny(path, "/\\", EmptyParts::Skip); }

// Splits and rejoins, which drops doubled, leading and trailing slashes of both kinds: "/a//b\"
// with "c" gives "a/b/c". An empty name adds nothing.
std::string FtpPath(const std::string& folder, const std::string& name = "") {
    return Join(FtpLevels(folder + "/" + name), "/");
}

}  // namespace

CFTPConnector::CFTPConnector() : ipAddr(FtpSetting("TELVARAN_FTP_HOST")), pwd(FtpSetting("TELVARAN_FTP_PASSWORD")) {}

void CFTPConnector::Main() {
    const CFTPConnector connector;
    std::cout << "Press any key..." << std::endl;
    std::cin.get();
}

FtpClient CFTPConnector::Connect() const { return {ipAddr, port, id, pwd}; }

bool CFTPConnector::ConnectToServer(const std::string& root) {
    rootPath = root;
    try {
        // The listing is there for its failure: it throws when the server cannot be reached or
        // refuses the account. The root itself is not looked up, and it stays stored even when the
        // answer is false.
        Connect().List("");
        return true;
    } catch (const std::runtime_error& error) {
        Log::Warning("FTP Login Exception id : {} ,ex : {}", "CFTPConnector.ConnectToServer", error.what());
        return false;
    }
}

// With `pack`, all files go to the target's "pack" folder. Without it they go to the version's
// folder, except "manifest.dat", which goes one level up, into the target's folder. Only a failure
// in `makeDir` gives false; a later one throws and leaves what was already sent.
bool CFTPConnector::Upload(const std::string& target, const std::string& version, const std::filesystem::path& output,
                           bool pack) {
    const std::string folder = FtpPath(rootPath, target);
    if (!makeDir(folder, version)) return false;
    if (pack) EnsureFolder(FtpPath(folder, "pack"));

    const std::filesystem::path manifest = output / "manifest.dat";
    for (const auto& file : std::filesystem::directory_iterator(output)) {
        // Subfolders of `output` are passed over; `UploadFileList` is the method that descends.
        if (!file.is_regular_file()) continue;
        // Packs too are binary: text mode would rewrite every byte in them that looks like a line end.
        if (pack)
            UploadFile(FtpPath(folder, "pack"), file, true);
        else if (file != manifest)
            UploadFile(FtpPath(folder, version), file, true);
    }
    // Last, so that no player is sent to a bundle that has not arrived.
    if (!pack && std::filesystem::exists(manifest)) UploadFile(folder, manifest, false);
    return true;
}

bool CFTPConnector::makeDir(const std::string& folder, const std::string& version) {
    try {
        EnsureFolder(folder);
        const std::string path = FtpPath(folder, version);
        // No value means that the version does not exist and must be made; an empty list means
        // that it exists and has nothing to delete.
        if (const auto oldFiles = GetDirectory(folder, version))
            for (const std::string& name : *oldFiles) Connect().Delete(FtpPath(path, name));
        else
            Connect().MakeFolder(path);
        return true;
    } catch (const std::runtime_error& error) {
        Log::Warning("FTP MakeDirectory Exception id : {} ,ex : {}", "CFTPConnector.makeDir", error.what());
        return false;
    }
}

std::optional<std::vector<std::string>> CFTPConnector::GetDirectory(const std::string& folder,
                                                                    const std::string& version) const {
    if (!std::ranges::count(Connect().List(FtpPath(folder)), version)) return std::nullopt;
    return Connect().List(FtpPath(folder, version));
}

void CFTPConnector::EnsureFolder(const std::string& folder) {
    std::string path;
    // Goes down level by level, since a parent must exist before its child: "a/b/c" tests "a",
    // then "a/b", then "a/b/c".
    for (const std::string& level : FtpLevels(folder)) {
        path = FtpPath(path, level);
        if (!Connect().IsFolder(path)) Connect().MakeFolder(path);
    }
}

void CFTPConnector::UploadFile(const std::string& folder, const std::filesystem::path& file, bool binary) {
    Connect().Upload(file, FtpPath(folder, file.filename()), binary ? FtpMode::Binary : FtpMode::Text);
}

void CFTPConnector::UploadFileList(const std::string& folder, const std::filesystem::path& local) {
    if (!std::filesystem::is_directory(local)) return UploadFile(folder, local, true);

    // The local folder's own name becomes a level on the server: "out" sent into "root" puts
    // "out/x/y.dat" at "root/out/x/y.dat". A single file goes straight into `folder`, which must
    // already exist.
    const std::string below = FtpPath(folder, local.filename());
    EnsureFolder(below);
    for (const auto& entry : std::filesystem::directory_iterator(local)) UploadFileList(below, entry);
}

void CFTPConnector::DownloadFileList(const std::string& folder, const std::filesystem::path& local) {
    std::filesystem::create_directories(local);
    for (const std::string& name : Connect().List(FtpPath(folder))) {
        const std::string path = FtpPath(folder, name);
        // Files are written in binary mode to keep their bytes, and flushed before the stream is
        // tested, so that a full disk shows as a failure here. Unlike the upload, this adds no
        // level for the folder's own name.
        if (Connect().IsFolder(path))
            DownloadFileList(path, local / name);
        else if (!(std::ofstream(local / name, std::ios::binary) << Connect().Download(path) << std::flush))
            throw std::runtime_error("cannot write " + (local / name).string());
    }
}
