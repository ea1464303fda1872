/*
 * Runs the FTP connector against a small server living in the test, with one temporary folder for
 * the server and one for local files. The server answers commands one at a time and opens a
 * separate connection back to the client for each transfer. Tests place files in either folder,
 * call the connector and compare bytes on the other side.
 */
#include "assets/ftp_connector.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "base/strings.h"
#include "engine/log.h"
#include "support/loopback_peer.h"
#include "support/paths.h"

namespace {

namespace fs = std::filesystem;

std::string FtpFileBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

void MakeFtpFile(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

/// As much of an active-mode FTP server as the connector needs.
void ServeFtp(PeerConnection& client, fs::path folder) {
    // Set by EPRT and used by the transfer that follows, so the client has to announce its port
    // first. The folder parameter is a copy that serves as the session's current directory.
    int dataPort = 0;
    // The data connection ends with this lambda, before the caller sends the returned "226 Done".
    // In a stream transfer that close marks the end of the file.
    const auto transfer = [&](auto use) {
        client.Write("150 Go\r\n");
        PeerConnection data = PeerConnection::To(dataPort);
        use(data);
        return "226 Done";
    };
    const auto answer = [&](const std::string& verb, const std::string& argument) -> std::string {
        const fs::path path = folder / argument;
        if (verb == "USER") return "331 Password";
        if (verb == "PASS") return argument == "sesame" ? "230 In" : "530 No";
        if (verb == "PWD") return "257 \"/\"";
        if (verb == "EPRT") dataPort = std::stoi(Split(argument, '|').at(3));
        if (verb == "EPRT" || verb == "TYPE") return "200 Ok";
        // These conditions also do the work: the command succeeds or falls through to "550 No"
        // further down.
        if (verb == "CWD" && fs::is_directory(path)) return folder = path, "250 Ok";
        if (verb == "MKD" && !fs::exists(path) && fs::create_directory(path)) return "257 Made";
        if (verb == "DELE" && fs::remove(path)) return "250 Gone";
        if (verb == "SIZE" && fs::is_regular_file(path)) return "213 " + std::to_string(fs::file_size(path));
        if (verb == "STOR") return transfer([&](PeerConnection& data) { MakeFtpFile(path, data.ReadToEnd()); });
        if (verb == "RETR") return transfer([&](PeerConnection& data) { data.Write(FtpFileBytes(path)); });
        if (verb != "NLST") return "550 No";
        return transfer([&](PeerConnection& data) {
            for (const auto& entry : fs::directory_iterator(folder))
                data.Write(entry.path().filename().string() + "\r\n");
        });
    };

    client.Write("220 Ready\r\n");
    while (const auto line = client.ReadUntil("\r\n")) {
        // The line still carries its "\r\n", so a verb without an argument, such as PWD, ends at
        // the "\r".
        const size_t end = line->find_first_of(" \r");
        client.Write(answer(line->substr(0, end), std::string(Trim(line->substr(end)))) + "\r\n");
    }
}

class FtpConnector : public testing::Test {
protected:
    FtpConnector() {
        m_Connector.ipAddr = "127.0.0.1";
        m_Connector.port = std::to_string(m_Peer.Port());
        m_Connector.pwd = "sesame";
    }

    // The length is given because the text contains a zero byte, where a plain literal would stop.
    // The mixed line endings would be changed by a transfer in text mode.
    const std::string m_Bundle{"a\nb\r\n\0c", 7};
    TemporaryFolder m_Server, m_Local;
    // Declared after the folders it serves, so it starts once they exist and is destroyed before
    // them.
    LoopbackPeer m_Peer{[this](PeerConnection& client) { ServeFtp(client, m_Server.Path()); }};
    CFTPConnector m_Connector;
};

}  // namespace

TEST_F(FtpConnector, ReplacesAVersionAndKeepsPacksIntact) {
    // The listing below has to show only the new pack, so the upload must clear this file out. The
    // manifest goes one level up, beside the version folders.
    MakeFtpFile(m_Server / "patch/Linux/7/stale.dat", "old");
    MakeFtpFile(m_Local / "manifest.dat", "{}");
    MakeFtpFile(m_Local / "a b.dat", m_Bundle);

    ASSERT_TRUE(m_Connector.ConnectToServer("patch"));
    ASSERT_TRUE(m_Connector.Upload("Linux", "7", m_Local.Path(), false));
    EXPECT_EQ(m_Connector.GetDirectory("patch/Linux", "7"), std::vector<std::string>{"a b.dat"});
    EXPECT_EQ(FtpFileBytes(m_Server / "patch/Linux/7/a b.dat"), m_Bundle);
    EXPECT_EQ(FtpFileBytes(m_Server / "patch/Linux/manifest.dat"), "{}");

    // With the last argument true, the packs go to "pack" instead of "8"; the backslash becomes a
    // folder separator.
    ASSERT_TRUE(m_Connector.Upload("new\\Linux", "8", m_Local.Path(), true));
    EXPECT_EQ(FtpFileBytes(m_Server / "patch/new/Linux/pack/a b.dat"), m_Bundle);
}

TEST_F(FtpConnector, CarriesATreeThereAndBack) {
    // Longer than one block of the upload.
    std::string large;
    while (large.size() < 5'000) large += m_Bundle + std::to_string(large.size());
    MakeFtpFile(m_Local / "tree/deep/leaf", large);
    m_Connector.UploadFileList("", m_Local / "tree");
    m_Connector.DownloadFileList("tree", m_Local / "copy");
    EXPECT_EQ(FtpFileBytes(m_Local / "copy/deep/leaf"), large);
}

TEST_F(FtpConnector, AWrongPasswordUploadsNothingAndStaysOutOfTheLog) {
    const LogCapture log;
    MakeFtpFile(m_Local / "a.dat", m_Bundle);
    m_Connector.pwd = "barley";

    EXPECT_FALSE(m_Connector.ConnectToServer("patch"));
    // The upload is tried despite the failed login and must refuse by itself, leaving the server's
    // folder empty.
    EXPECT_FALSE(m_Connector.Upload("Linux", "7", m_Local.Path(), false));
    EXPECT_TRUE(fs::is_empty(m_Server.Path()));
    EXPECT_TRUE(log.Contains("FTP Login Exception"));
    EXPECT_FALSE(log.Contains("barley"));
}
