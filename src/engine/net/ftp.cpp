// unity: off
#include "engine/net/ftp.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "engine/net/curl_handle.h"
#include "engine/net/http.h"

namespace {

// One connection for one operation. The constructor sets what the operations share, Set() chains
// the rest, and Perform() runs the transfer and gives what was received, or throws.
class FtpCall {
public:
    FtpCall(const FtpClient& client, const std::string& path)
        : m_Path(path), m_Curl(detail::NewCurlHandle(Address(client, path), "ftp")) {
        Set(CURLOPT_USERNAME, client.User.c_str());
        Set(CURLOPT_PASSWORD, client.Password.c_str());
        // Selects active mode, in which the server connects back to this machine, at its default
        // address.
        Set(CURLOPT_FTPPORT, "-");
        Set(CURLOPT_CONNECTTIMEOUT, 20L);
        // Limits the wait for the server's reply to a command, not the length of a transfer.
        Set(CURLOPT_SERVER_RESPONSE_TIMEOUT, 60L);
        Set(CURLOPT_WRITEFUNCTION, &FtpCall::OnData);
        // Curl keeps this pointer, so the object must not move between here and the transfer.
        Set(CURLOPT_WRITEDATA, &m_Received);
    }

    FtpCall& Set(CURLoption option, auto value) {
        // The call is variadic and converts nothing: numbers must already be `long` or
        // `curl_off_t`, as the option demands, hence 1L and not 1.
        curl_easy_setopt(m_Curl.get(), option, value);
        return *this;
    }

    CURLcode Try() { return curl_easy_perform(m_Curl.get()); }

    std::string Perform() {
        Check(Try());
        return std::move(m_Received);
    }

    void Check(CURLcode code) const {
        if (code != CURLE_OK) throw std::runtime_error("FTP /" + m_Path + ": " + curl_easy_strerror(code));
    }

    // Sends one raw command after login and transfers nothing. Callers construct with an empty
    // path, so the command's path counts from the account's own folder; `m_Path` is replaced so
    // that an error names the right one.
    void Command(const std::string& verb, const std::string& path) {
        m_Path = path;
        // A line break would end the command and start a second one, so such a path fails before
        // anything is sent.
        if (path.find_first_of("\r\n") != path.npos) Check(CURLE_URL_MALFORMAT);
        // Curl does not copy the list, which therefore has to live until Perform() returns.
        detail::CurlList commands(nullptr, curl_slist_free_all);
        detail::Append(commands, verb + " " + path);
        Set(CURLOPT_NOBODY, 1L).Set(CURLOPT_QUOTE, commands.get()).Perform();
    }

private:
    // Escapes byte by byte but keeps slashes as separators, merging repeated ones and dropping a
    // leading one: "/a//b c" becomes "a/b%20c" after the host. A slash at the end survives and
    // marks a folder.
    static std::string Address(const FtpClient& client, const std::string& path) {
        std::string address = "ftp://" + client.Host + ":" + client.Port + "/";
        for (const char c : path) {
            if (c != '/')
                address += EscapeUrl({&c, 1});
            else if (!address.ends_with('/'))
                address += '/';
        }
        return address;
    }

    static size_t OnData(char* data, size_t, size_t size, void* received) {
        static_cast<std::string*>(received)->append(data, size);
        return size;
    }

    std::string m_Path;
    std::string m_Received;
    detail::CurlHandle m_Curl;
};

/// Files go up in blocks of 2,048 bytes, whatever the buffer that the transfer offers.
size_t ReadBlock(char* buffer, size_t size, size_t count, void* file) {
    constexpr size_t BlockSize = 2'048;
    const size_t read = std::fread(buffer, 1, std::min(size * count, BlockSize), static_cast<FILE*>(file));
    // A file that cannot be read to its end fails the upload rather than leaving a short copy on the server.
    return read == 0 && std::ferror(static_cast<FILE*>(file)) ? CURL_READFUNC_ABORT : read;
}

}  // namespace

std::vector<std::string> FtpClient::List(const std::string& folder) const {
    // The slash makes curl list the folder instead of fetching a file, and the option asks for
    // bare names.
    std::istringstream lines(FtpCall(*this, folder + "/").Set(CURLOPT_DIRLISTONLY, 1L).Perform());
    std::vector<std::string> names;
    for (std::string name; std::getline(lines, name);) {
        if (name.ends_with('\r')) name.pop_back();
        // Some servers send "pub/a.txt": the slash is at 3, so 4 characters go. Without a slash
        // `npos + 1` wraps to 0 and nothing is erased.
        name.erase(0, name.rfind('/') + 1);
        if (!name.empty() && name != "." && name != "..") names.push_back(name);
    }
    return names;
}

// The slash at the end makes curl enter the folder, and no listing is fetched. A refusal to enter
// gives false, which covers a file, a missing path and a folder closed to this account; other
// failures throw.
bool FtpClient::IsFolder(const std::string& path) const {
    FtpCall call(*this, path + "/");
    const CURLcode code = call.Set(CURLOPT_NOBODY, 1L).Try();
    if (code == CURLE_REMOTE_ACCESS_DENIED) return false;
    call.Check(code);
    return true;
}

void FtpClient::MakeFolder(const std::string& path) const { FtpCall(*this, "").Command("MKD", path); }

void FtpClient::Delete(const std::string& path) const { FtpCall(*this, "").Command("DELE", path); }

void FtpClient::Upload(const std::filesystem::path& file, const std::string& path, FtpMode mode) const {
    // Opened as bytes in both modes, since the mode is passed on to the transfer. The stream must
    // stay open until Perform() returns, because ReadBlock() draws from it.
    const std::unique_ptr<FILE, decltype(&std::fclose)> source(std::fopen(file.c_str(), "rb"), std::fclose);
    if (!source) throw std::runtime_error("cannot read " + file.string());
    FtpCall(*this, path)
        .Set(CURLOPT_UPLOAD, 1L)
        .Set(CURLOPT_READFUNCTION, &ReadBlock)
        .Set(CURLOPT_READDATA, source.get())
        .Set(CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(std::filesystem::file_size(file)))
        .Set(CURLOPT_TRANSFERTEXT, mode == FtpMode::Text ? 1L : 0L)
        .Perform();
}

std::string FtpClient::Download(const std::string& path) const { return FtpCall(*this, path).Perform(); }
