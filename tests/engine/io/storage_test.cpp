#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "engine/io/preferences.h"
#include "engine/log.h"
#include "engine/scene/engine.h"
#include "support/paths.h"

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>
#include <csignal>
#include <fstream>
#include <set>

namespace {

std::set<std::string> Names(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

}  // namespace

TEST(Files, AProcessKilledWhileSavingLeavesTheOldFile) {
    // The disposable form only skips the wait for the disk, which a killed process does not need.
    for (const auto write : {&Files::Write, &Files::WriteDisposable}) {
        const TemporaryFolder folder;
        // Written otherwise, so that this process's first write in the folder comes after the kill.
        std::ofstream(folder / "save") << "old";
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The size limit stops the write half way, and its signal is turned into a kill.
            const rlimit limit{50'000, 50'000};
            setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, [](int) { raise(SIGKILL); });
            write(folder / "save", std::string(100'000, 'x'));
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_EQ(Files::Read(folder / "save"), "old");
        // The half written copy of the dead process goes with the next write, and so does one named as copies were
        // before they carried their process; a live process's copy and a file of another name stay.
        EXPECT_EQ(Names(folder.Path()).size(), 2);
        write(folder / "save", "new");
        EXPECT_EQ(Files::Read(folder / "save"), "new");
        EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"save"}));
        const std::string live = fmt::format("save.tmp-{}-Ab12Cd", getppid());
        std::filesystem::create_directory(folder / "other");
        for (const std::string& name : {live, std::string("save.tmp-Zy98Xw"), std::string("notes.tmp")})
            std::ofstream(folder / "other" / name) << "x";
        write(folder / "other" / "save", "");
        EXPECT_EQ(Names(folder / "other"), (std::set<std::string>{live, "notes.tmp", "save"}));
    }
}

TEST(Files, FailuresThrowAndOutsideNamesStayInside) {
    const TemporaryFolder folder;
    Files::Write(folder / "a/b", "");
    EXPECT_THROW(Files::Write(folder / "a", "x"), std::filesystem::filesystem_error);
    EXPECT_THROW(Files::Read(folder / "a"), std::filesystem::filesystem_error);
    EXPECT_FALSE(Files::ReadIfExists(folder / "missing"));
    EXPECT_EQ(Files::PathInside("/data", "a/../b"), "/data/b");
    for (const char* name : {"", "/etc/x", "a/../../x", "a/.."}) EXPECT_FALSE(Files::PathInside("/data", name)) << name;
}

TEST(Files, ReadsAnEntryOfAnArchive) {
    const TemporaryFolder folder;
    const std::string contents(200'000, 'z');
    zip_t* archive = zip_open((folder / "a.zip").c_str(), ZIP_CREATE, nullptr);
    zip_file_add(archive, "in/side", zip_source_buffer(archive, contents.data(), contents.size(), 0), 0);
    zip_close(archive);
    EXPECT_TRUE(Files::ReadFromZip(folder / "a.zip", "in/side") == contents);
    EXPECT_FALSE(Files::ReadFromZip(folder / "a.zip", "other"));
}

TEST(Folders, FollowXdgWithoutARoot) {
    const TemporaryFolder home;
    setenv("HOME", home.Path().c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / "fast").c_str(), 1);
    setenv("XDG_DATA_HOME", "relative", 1);
    Folders::SetApplicationName("game");
    Folders::SetRoot({});
    EXPECT_EQ(Folders::Cache(), home / "fast/game");
    EXPECT_EQ(Folders::Data(), home / ".local/share/game");
}

TEST(Preferences, OutliveTheEngine) {
    const std::string awkward = "a\tb\r\n%41 한";
    {
        const Engine engine({.virtualClock = true});
        Preferences().SetString(awkward, awkward);
        Preferences().SetFloat("third", 1.0f / 3);
    }
    const Engine engine({.virtualClock = true});
    EXPECT_EQ(Preferences().GetString(awkward), awkward);
    EXPECT_EQ(Preferences().GetFloat("third"), 1.0f / 3);
    EXPECT_EQ(Preferences().GetInt("third", -1), -1);
}

TEST(Preferences, DamagedLinesAreNamedAndTheRestKept) {
    const TemporaryFolder folder;
    Files::Write(folder / "p", "int\ta\tx\ntext\tb\t%\nint\tc\t7\n\xFF");
    const LogCapture log;
    const PreferenceFile file(folder / "p");
    EXPECT_EQ(file.GetInt("c"), 7);
    using testing::HasSubstr;
    EXPECT_THAT(log.Errors(), testing::ElementsAre(HasSubstr("p:1:"), HasSubstr("p:2:"), HasSubstr("p:4:")));
}
