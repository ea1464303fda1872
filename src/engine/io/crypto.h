#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

/// Ciphers, digests and encodings. Bytes travel in strings.
namespace Crypto {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// ECB and CBC pad by PKCS#7; CTR does not pad.
enum class AesMode { Ecb, Cbc, Ctr };

/// The key has 16, 24 or 32 bytes and the IV 16 (none for ECB). Other sizes, and bad padding, throw `Error`.
std::string AesEncrypt(AesMode mode, std::string_view key, std::string_view plain, std::string_view iv = {});
std::string AesDecrypt(AesMode mode, std::string_view key, std::string_view encrypted, std::string_view iv = {});

std::string Sha256(std::string_view bytes);
std::string HmacSha256(std::string_view key, std::string_view bytes);
/// From the system's secure source, never from the seeded random streams.
std::string RandomBytes(size_t count);

/// A salted, slow hash as one line of text, for `VerifyPassword`.
std::string HashPassword(std::string_view password);
bool VerifyPassword(std::string_view password, std::string_view stored);

/// The CRC of ZIP. Pass the result so far to go on with more bytes.
uint32_t Crc32(std::string_view bytes, uint32_t soFar = 0);
uint32_t Crc32OfFile(const std::filesystem::path& path);

/// Standard alphabet, padded, on one line. Reading skips white space.
std::string ToBase64(std::string_view bytes);
std::optional<std::string> FromBase64(std::string_view text);
/// Writes lower case and reads both.
std::string ToHex(std::string_view bytes);
std::optional<std::string> FromHex(std::string_view text);

}  // namespace Crypto
