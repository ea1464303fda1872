/*
 * Finds folders from the place of the running program, and makes temporary ones.
 */
#include "support/paths.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

// For build/test/bin/tests this is build/test; SourcePath goes up two more, to the repository.
std::filesystem::path BuildFolder() { return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path(); }

std::filesystem::path SourcePath(const std::filesystem::path& relative) {
    return BuildFolder().parent_path().parent_path() / relative;
}

TemporaryFolder::TemporaryFolder() {
    std::string pattern = std::filesystem::temp_directory_path() / "telvaran-test-XXXXXX";
    // Replaces the X characters in place, so the pattern then holds the real name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
    m_Path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    // Keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
}
