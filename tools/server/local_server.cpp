// unity: off
#include "server/local_server.h"

#include "base/json.h"
#include "base/numeric.h"
#include "engine/io/folders.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace {

/// Starts a program and gives all that it writes before it closes its output.
std::string Spawn(std::vector<std::string> words, int& process) {
    std::vector<char*> arguments;
    for (std::string& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);

    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    if (posix_spawn(&process, arguments[0], &actions, nullptr, arguments.data(), environ) != 0) process = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);

    std::string output;
    char block[256];
    for (ssize_t size; (size = TEMP_FAILURE_RETRY(read(ends[0], block, sizeof block))) > 0;) output.append(block, size);
    close(ends[0]);
    return output;
}

size_t AppendToBody(char* bytes, size_t, size_t size, void* body) {
    static_cast<std::string*>(body)->append(bytes, size);
    return size;
}

}  // namespace

LocalServer::LocalServer(std::filesystem::path dataDir, bool testControls, std::filesystem::path patchDir)
    : m_DataDir(std::move(dataDir)), m_TestControls(testControls), m_PatchDir(std::move(patchDir)) {
    Restart();
}

std::unique_ptr<LocalServer> LocalServer::Attach(std::string_view serverListUrl) {
    const size_t colon = serverListUrl.rfind(':'), slash = serverListUrl.find('/', colon);
    const std::optional<int> port =
        colon == serverListUrl.npos ? std::nullopt : ParseInt(serverListUrl.substr(colon + 1, slash - colon - 1));
    if (!serverListUrl.starts_with("http://127.0.0.1:") || !port)
        throw std::invalid_argument(fmt::format("{} is no local server's address", serverListUrl));
    std::unique_ptr<LocalServer> server(new LocalServer());
    server->m_Port = *port;
    return server;
}

std::string LocalServer::Url(std::string_view path) const {
    return fmt::format("http://127.0.0.1:{}/{}", m_Port, path);
}

void LocalServer::Kill() {
    if (m_Process == 0) return;
    kill(m_Process, SIGKILL);
    TEMP_FAILURE_RETRY(waitpid(m_Process, nullptr, 0));
    m_Process = 0;
}

void LocalServer::Restart() {
    Kill();
    const std::string program = Folders::Program() / "telvaran-server";
    std::vector<std::string> words{program,      "--with-parent",   "--seed", "1",
                                   "--time",     m_Time.ToString(), "--port", std::to_string(m_Port),
                                   "--data-dir", m_DataDir};
    if (m_TestControls) words.push_back("--test");
    if (!m_PatchDir.empty()) words.insert(words.end(), {"--patch", m_PatchDir});
    if (!m_StartAs.empty()) words.insert(words.end(), {"--start-as", m_StartAs});

    const std::string address = Spawn(std::move(words), m_Process);
    if (!address.starts_with("http")) {
        Kill();
        throw std::runtime_error(program + " did not start");
    }
    m_Port = std::stoi(address.substr(address.rfind(':') + 1));
}

void LocalServer::SetTime(DateTime time) {
    Control("clock", time.ToString());
    m_Time = time;
}

TestHoldings LocalServer::Holdings(int64_t userUID) {
    return FromJson<TestHoldings>(Control("holdings", std::to_string(userUID)));
}

void LocalServer::Inject(const Fault& fault) { Control("fault", ToJson(fault)); }

void LocalServer::AnnounceMaintenance(const std::optional<WSMaintenanceData>& window) {
    Control("maintenance", window ? ToJson(*window) : std::string());
}

void LocalServer::Grant(int64_t userUID, REWARD_ITEM_TYPE type, int id, int amount) {
    Control("grant", ToJson(TestGrant{userUID, type, id, amount}));
}

void LocalServer::GrantUserExp(int64_t userUID, int exp) {
    Control("exp", ToJson(TestGrant{.UserUID = userUID, .Amount = exp}));
}

void LocalServer::StartAs(const std::string& state) {
    Control("start-as", state);
    m_StartAs = state;
}

void LocalServer::PutInState(int64_t userUID, const std::string& state) {
    Control("state", ToJson(TestState{userUID, state}));
}

LocalServer::Reply LocalServer::Fetch(std::string_view path, const std::optional<std::string>& body) const {
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    Reply reply;
    curl_easy_setopt(curl.get(), CURLOPT_URL, Url(path).c_str());
    curl_easy_setopt(curl.get(), CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, AppendToBody);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &reply.Body);
    if (body) curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body->c_str());

    long status = 0;
    if (curl_easy_perform(curl.get()) == CURLE_OK) curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    reply.Status = int(status);
    return reply;
}

std::string LocalServer::Control(const std::string& name, const std::string& body) {
    const Reply reply = Fetch("test/" + name, body);
    if (reply.Status != 200) throw std::runtime_error(fmt::format("the control {} gave status {}", name, reply.Status));
    return reply.Body;
}
