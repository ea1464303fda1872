#pragma once

#include <filesystem>

/// The build folder that this test program lies in, such as build/test.
std::filesystem::path BuildFolder();

/// A file or folder of the repository, such as "tests/fixtures/sheet.xml".
std::filesystem::path SourcePath(const std::filesystem::path& relative);

/// An empty folder that is removed, with all that is in it, when this goes out of scope.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return m_Path / name; }

private:
    std::filesystem::path m_Path;
};
