/*
 * Works out the folders for data, configuration and cache, either under a root that was set or by
 * the XDG variables with defaults under the home folder. The root and name are globals read at
 * each call, so set them before asking for a folder.
 */
#include "engine/io/folders.h"

#include <pwd.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

std::string applicationFolderName;
std::filesystem::path rootFolder;

std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* user = getpwuid(getuid())) return user->pw_dir;
    return std::filesystem::current_path();
}

std::filesystem::path UserFolder(const char* underRoot, const char* variable, const char* underHome) {
    std::filesystem::path folder = rootFolder / underRoot;
    if (rootFolder.empty()) {
        const char* chosen = std::getenv(variable);
        // The variable counts only when absolute. With it unset, HOME=/h and the name "demo",
        // Cache() gives /h/.cache/demo; with the root /r it gives /r/cache.
        folder = chosen && chosen[0] == '/' ? chosen : HomeFolder() / underHome;
        folder /= applicationFolderName.empty() ? program_invocation_short_name : applicationFolderName;
    }
    // A folder that cannot be made is reported by the first write into it.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

}  // namespace

void Folders::SetApplicationName(std::string_view name) { applicationFolderName = name; }

void Folders::SetRoot(const std::filesystem::path& root) {
    // Made absolute so that a later change of working directory does not move it; empty means no
    // root.
    rootFolder = root.empty() ? root : std::filesystem::absolute(root);
}

std::filesystem::path Folders::Root() { return rootFolder; }

std::filesystem::path Folders::Data() { return UserFolder("data", "XDG_DATA_HOME", ".local/share"); }

std::filesystem::path Folders::Config() { return UserFolder("config", "XDG_CONFIG_HOME", ".config"); }

std::filesystem::path Folders::Cache() { return UserFolder("cache", "XDG_CACHE_HOME", ".cache"); }

std::filesystem::path Folders::Program() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }
