// unity: off
#include "support/loopback_peer.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/tcp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

namespace {

sockaddr_in LoopbackAddress(int port) { return {AF_INET, htons(port), {htonl(INADDR_LOOPBACK)}, {}}; }

// The socket is bound but not listening, so the port is taken while connections to it are refused
// until someone calls listen.
int BoundSocket() {
    const int bound = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 makes the kernel pick a free one, which PortOf reads back.
    sockaddr_in address = LoopbackAddress(0);
    if (bind(bound, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("no free port");
    return bound;
}

int PortOf(int bound) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    getsockname(bound, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

// Issuer and subject are the same name, and the validity runs from an hour ago to an hour ahead,
// which tolerates a small clock difference. The context holds its own references to key and
// certificate, so the local owners may go. The file is flushed when its BIO is freed on return,
// hence before the peer's constructor ends and a client needs it.
std::shared_ptr<SSL_CTX> SelfSignedContext(const std::filesystem::path& certificateFile) {
    const std::shared_ptr<EVP_PKEY> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    const std::shared_ptr<X509> certificate(X509_new(), X509_free);
    X509* x509 = certificate.get();
    X509_set_version(x509, X509_VERSION_3);
    X509_gmtime_adj(X509_getm_notBefore(x509), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x509), 3600);
    X509_set_pubkey(x509, key.get());
    X509_NAME* name = X509_get_subject_name(x509);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("peer"), -1, -1, 0);
    X509_set_issuer_name(x509, name);
    // Clients that connect to an address check it against an IP entry here, not against the common
    // name.
    const std::shared_ptr<X509_EXTENSION> address(
        X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, "IP:127.0.0.1"), X509_EXTENSION_free);
    X509_add_ext(x509, address.get(), -1);
    X509_sign(x509, key.get(), EVP_sha256());

    const std::shared_ptr<BIO> file(BIO_new_file(certificateFile.c_str(), "w"), BIO_free);
    PEM_write_bio_X509(file.get(), x509);

    std::shared_ptr<SSL_CTX> context(SSL_CTX_new(TLS_server_method()), SSL_CTX_free);
    SSL_CTX_use_certificate(context.get(), x509);
    SSL_CTX_use_PrivateKey(context.get(), key.get());
    return context;
}

// Gives an empty string if the header is absent. The leading line break keeps a match from
// starting inside another header's name; it and the colon with its space are the 4 characters
// skipped. The name must be spelled as the client sends it.
std::string HeaderValue(const std::string& head, const std::string& name) {
    const size_t line = head.find("\r\n" + name + ": ");
    if (line == head.npos) return {};
    const size_t start = line + name.size() + 4;
    return head.substr(start, head.find('\r', start) - start);
}

// The size has already dropped by one when the shift uses it: 300 in 2 bytes shifts by 8, then by
// 0, and gives 01 2C.
std::string BigEndian(uint64_t value, int size) {
    std::string bytes;
    while (size-- > 0) bytes += static_cast<char>(value >> (8 * size));
    return bytes;
}

}  // namespace

// Takes over the socket and closes it in the destructor. With TLS the handshake blocks here, so a
// peer's connection is built on its own thread, not on the accepting one.
PeerConnection::PeerConnection(int socket, SSL_CTX* tls) : m_Socket(socket) {
    const int on = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (!tls) return;
    m_Tls = SSL_new(tls);
    SSL_set_fd(m_Tls, socket);
    SSL_accept(m_Tls);
}

// The TLS goodbye has to go out before the socket is shut. The shutdown is needed besides the
// close, because LoopbackPeer holds a duplicate descriptor that would otherwise keep the
// connection open.
PeerConnection::~PeerConnection() {
    if (m_Tls) SSL_shutdown(m_Tls);
    SSL_free(m_Tls);
    shutdown(m_Socket, SHUT_RDWR);
    close(m_Socket);
}

PeerConnection PeerConnection::To(int port) {
    const int connected = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = LoopbackAddress(port);
    connect(connected, reinterpret_cast<sockaddr*>(&address), sizeof address);
    return PeerConnection(connected);
}

// Reads one chunk of at most 16 KiB behind what is already buffered. End of stream and an error
// both give false.
bool PeerConnection::Fill() {
    char chunk[16384];
    const ssize_t size = m_Tls ? SSL_read(m_Tls, chunk, sizeof chunk) : read(m_Socket, chunk, sizeof chunk);
    if (size > 0) m_Buffer.append(chunk, size);
    return size > 0;
}

std::string PeerConnection::Take(size_t count) {
    std::string taken = m_Buffer.substr(0, count);
    m_Buffer.erase(0, count);
    return taken;
}

// One read may bring more than was asked for; the surplus stays in the buffer for the next call.
// If the stream ends too early, the partial data stays there as well.
std::optional<std::string> PeerConnection::ReadUntil(std::string_view end) {
    while (m_Buffer.find(end) == m_Buffer.npos)
        if (!Fill()) return std::nullopt;
    return Take(m_Buffer.find(end) + end.size());
}

std::optional<std::string> PeerConnection::Read(size_t count) {
    while (m_Buffer.size() < count)
        if (!Fill()) return std::nullopt;
    return Take(count);
}

std::string PeerConnection::ReadToEnd() {
    while (Fill()) continue;
    return Take(m_Buffer.size());
}

// A write may take only part of the bytes, hence the loop. If the client has gone, the rest is
// dropped silently.
void PeerConnection::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t size =
            m_Tls ? SSL_write(m_Tls, bytes.data(), bytes.size()) : write(m_Socket, bytes.data(), bytes.size());
        if (size <= 0) return;
        bytes.remove_prefix(size);
    }
}

std::optional<std::string> PeerConnection::ReadHttpRequest() {
    const auto head = ReadUntil("\r\n\r\n");
    if (!head) return std::nullopt;
    // Without a Content-Length the count is 0, which Read answers at once without waiting. If the
    // client leaves in the middle of the body, the head is returned alone.
    return *head + Read(std::atoi(HeaderValue(*head, "Content-Length").c_str())).value_or("");
}

// Each extra header line must bring its own line break, since the one after them forms the blank
// line that ends the head.
void PeerConnection::WriteHttpResponse(std::string_view status, std::string_view body, std::string_view headers) {
    Write(fmt::format("HTTP/1.1 {}\r\nContent-Length: {}\r\nConnection: close\r\n{}\r\n{}", status, body.size(),
                      headers, body));
}

bool PeerConnection::AcceptWebSocket() {
    const auto request = ReadHttpRequest();
    if (!request) return false;
    const std::string key = HeaderValue(*request, "Sec-WebSocket-Key") + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    // The 20 bytes of the digest become 28 characters and a terminating null, which fits the 32
    // and lets the result be formatted as a C string.
    unsigned char digest[SHA_DIGEST_LENGTH], accept[32];
    SHA1(reinterpret_cast<const unsigned char*>(key.data()), key.size(), digest);
    EVP_EncodeBlock(accept, digest, sizeof digest);
    Write(
        fmt::format("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: upgrade\r\n"
                    "Sec-WebSocket-Accept: {}\r\n\r\n",
                    reinterpret_cast<const char*>(accept)));
    return true;
}

// Joins fragments until one has the final bit. Control frames may arrive between fragments, so
// they are handled without touching the message gathered so far. Text and binary frames are
// treated alike.
std::optional<std::string> PeerConnection::ReadFrame() {
    constexpr int Close = 8, Ping = 9, Pong = 10, Final = 0x80;
    std::string message;
    while (const auto head = Read(2)) {
        const int opcode = (*head)[0] & 0x0F;
        size_t size = (*head)[1] & 0x7F;
        // 126 and 127 announce a longer length in the next 2 or 8 bytes: 126, 01, 2C means 1 * 256
        // + 44 = 300.
        if (size >= 126) {
            const std::string extended = Read(size == 126 ? 2 : 8).value_or("");
            size = 0;
            for (const unsigned char byte : extended) size = size << 8 | byte;
        }
        // Read even if empty, as a client masks each of its frames; the 4 bytes repeat over the
        // payload.
        const auto mask = Read(4);
        auto payload = Read(size);
        if (!mask || !payload) break;
        for (size_t i = 0; i < size; ++i) (*payload)[i] ^= (*mask)[i % 4];

        // Both replies carry the payload back: a pong must match its ping, and a close returns the
        // client's code.
        if (opcode == Close || opcode == Ping) WriteFrame(*payload, opcode == Ping ? Pong : Close);
        if (opcode == Close) break;
        if (opcode > Close) continue;
        message += *payload;
        if ((*head)[0] & Final) return message;
    }
    return std::nullopt;
}

// Sends a single final frame, unmasked as a server's must be. A payload of 125 bytes has a
// one-byte length, one of 300 has 7E 01 2C.
void PeerConnection::WriteFrame(std::string_view payload, int opcode) {
    const size_t size = payload.size();
    const std::string length = size < 126     ? BigEndian(size, 1)
                               : size < 65536 ? '\x7E' + BigEndian(size, 2)
                                              : '\x7F' + BigEndian(size, 8);
    Write(BigEndian(0x80 | opcode, 1) + length + std::string(payload));
}

// The code leads the payload in two bytes, so 1000 is sent as 03 E8. Messages still under way are
// then discarded until the client closes.
void PeerConnection::CloseWebSocket(int code, std::string_view reason) {
    WriteFrame(BigEndian(code, 2) + std::string(reason), 8);
    while (ReadFrame()) continue;
}

// The listener is declared before the port, which is read from it. The thread starts last, when
// all that it uses is set, and as listen has been called by then, a client may connect as soon as
// this returns.
LoopbackPeer::LoopbackPeer(Script script, const std::filesystem::path& certificate)
    : m_Script(std::move(script)), m_Listener(BoundSocket()), m_Port(PortOf(m_Listener)) {
    // Otherwise a write to a client that has hung up would kill the whole test process instead of
    // returning an error.
    std::signal(SIGPIPE, SIG_IGN);
    if (!certificate.empty()) m_Tls = SelfSignedContext(certificate);
    listen(m_Listener, SOMAXCONN);
    m_Acceptor = std::jthread([this] { Accept(); });
}

// Shutting the listener wakes the blocked accept and ends its loop. Only after that join is the
// list of connections free of a second thread. Each socket is then shut to wake a script blocked
// in a read, and closed once its thread has ended.
LoopbackPeer::~LoopbackPeer() {
    shutdown(m_Listener, SHUT_RDWR);
    m_Acceptor.join();
    close(m_Listener);
    for (auto& [socket, thread] : m_Connections) {
        shutdown(socket, SHUT_RDWR);
        thread.join();
        close(socket);
    }
}

void LoopbackPeer::Accept() {
    for (int socket; (socket = accept4(m_Listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;)
        m_Connections.emplace_back(socket, [this, own = dup(socket)] {
            PeerConnection connection(own, m_Tls.get());
            m_Script(connection);
        });
}

std::string LoopbackPeer::Url(std::string_view scheme) const {
    return fmt::format("{}://127.0.0.1:{}", scheme, m_Port);
}

// Never listens, yet holds the port, so no other program can take it and start answering.
RefusingPort::RefusingPort() : m_Socket(BoundSocket()) {}

RefusingPort::~RefusingPort() { close(m_Socket); }

std::string RefusingPort::Url(std::string_view scheme) const {
    return fmt::format("{}://127.0.0.1:{}", scheme, PortOf(m_Socket));
}
