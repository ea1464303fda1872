#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "engine/io/preferences.h"
#include "engine/log.h"
#include "engine/scene/engine.h"
#include "support/paths.h"

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>
#include <csignal>

TEST(Files, AProcessKilledWhileSavingLeavesTheOldFile) {
    // The disposable form only skips the wait for the disk, which a killed process does not need.
    for (const auto write : {&Files::Write, &Files::WriteDisposable}) {
        const TemporaryFolder folder;
        write(folder / "save", "old");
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
        write(folder / "save", "new");
        EXPECT_EQ(Files::Read(folder / "save"), "new");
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
