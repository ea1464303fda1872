/*
 * Wraps OpenSSL and zlib in functions that take and return bytes as strings. Failed OpenSSL calls
 * for ciphers, digests, key stretching and random bytes go through RequireCrypto and become
 * Crypto::Error, while the Base64 and hex readers answer malformed text with nullopt. Password
 * hashes are lines that carry their own rounds and salt, so checking one means computing the line
 * again and comparing.
 */
#include "engine/io/crypto.h"

#include "base/numeric.h"
#include "base/strings.h"
#include "engine/io/files.h"

#include <fmt/core.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <zlib.h>
#include <memory>

namespace {

constexpr int PasswordRounds = 100'000;
constexpr size_t Sha256Size = 32;

// An empty view may hold a null pointer, which C libraries can take as a special request: crc32_z
// returns 0 for a null buffer and would drop the sum so far.
const unsigned char* BytesIn(std::string_view bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.empty() ? "" : bytes.data());
}

unsigned char* BytesOut(std::string& bytes) { return reinterpret_cast<unsigned char*>(bytes.data()); }

void RequireCrypto(bool holds, const char* problem) {
    if (!holds) throw Crypto::Error(problem);
}

std::string RunAes(Crypto::AesMode mode, std::string_view key, std::string_view input, std::string_view iv,
                   bool encrypt) {
    // In the order of AesMode, whose value is the index.
    constexpr const char* ModeNames[] = {"ecb", "cbc", "ctr"};
    // A 32-byte key with Cbc asks for "aes-256-cbc". A 10-byte key asks for "aes-80-cbc", which
    // does not exist, so the null result doubles as the check of the key size.
    const EVP_CIPHER* cipher =
        EVP_get_cipherbyname(fmt::format("aes-{}-{}", key.size() * 8, ModeNames[int(mode)]).c_str());
    RequireCrypto(cipher, "an AES key has 16, 24 or 32 bytes");
    RequireCrypto(int(iv.size()) == EVP_CIPHER_get_iv_length(cipher), "the IV has the wrong length");

    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  EVP_CIPHER_CTX_free);
    // Leaves room for padding. Encrypting 20 bytes with CBC writes 16 in the update and 16 in the
    // final step; decrypting those 32 writes 16 and then 4. The resize below cuts to the sum.
    std::string output(input.size() + EVP_MAX_BLOCK_LENGTH, '\0');
    int body = 0;
    int tail = 0;
    // On decryption the final step checks the padding. CTR has none, so there a wrong key gives
    // wrong bytes and no error.
    RequireCrypto(context && EVP_CipherInit_ex(context.get(), cipher, nullptr, BytesIn(key), BytesIn(iv), encrypt) &&
                      EVP_CipherUpdate(context.get(), BytesOut(output), &body, BytesIn(input), int(input.size())) &&
                      EVP_CipherFinal_ex(context.get(), BytesOut(output) + body, &tail),
                  "the data is damaged or the key is wrong");
    output.resize(size_t(body + tail));
    return output;
}

// The salt is used as the text it is, without decoding its hex digits, so VerifyPassword can pass
// on the field it read. The line has four fields split by '$': scheme, rounds, salt and hash.
std::string StretchPassword(std::string_view password, const std::string& salt, int rounds) {
    std::string hash(Sha256Size, '\0');
    RequireCrypto(PKCS5_PBKDF2_HMAC(std::string(password).c_str(), int(password.size()), BytesIn(salt),
                                    int(salt.size()), rounds, EVP_sha256(), int(hash.size()), BytesOut(hash)),
                  "PBKDF2 failed");
    return fmt::format("pbkdf2-sha256${}${}${}", rounds, salt, Crypto::ToHex(hash));
}

}  // namespace

std::string Crypto::AesEncrypt(AesMode mode, std::string_view key, std::string_view plain, std::string_view iv) {
    return RunAes(mode, key, plain, iv, true);
}

std::string Crypto::AesDecrypt(AesMode mode, std::string_view key, std::string_view encrypted, std::string_view iv) {
    return RunAes(mode, key, encrypted, iv, false);
}

std::string Crypto::Sha256(std::string_view bytes) {
    std::string digest(Sha256Size, '\0');
    RequireCrypto(EVP_Digest(BytesIn(bytes), bytes.size(), BytesOut(digest), nullptr, EVP_sha256(), nullptr),
                  "SHA-256 failed");
    return digest;
}

std::string Crypto::HmacSha256(std::string_view key, std::string_view bytes) {
    std::string digest(Sha256Size, '\0');
    RequireCrypto(
        HMAC(EVP_sha256(), BytesIn(key), int(key.size()), BytesIn(bytes), bytes.size(), BytesOut(digest), nullptr),
        "HMAC failed");
    return digest;
}

std::string Crypto::RandomBytes(size_t count) {
    std::string bytes(count, '\0');
    // RAND_bytes may also return -1, which would count as true without the comparison.
    RequireCrypto(RAND_bytes(BytesOut(bytes), int(count)) == 1, "there is no secure random source");
    return bytes;
}

std::string Crypto::HashPassword(std::string_view password) {
    // 16 bytes become 32 hex digits, which cannot contain the '$' that separates the fields.
    return StretchPassword(password, ToHex(RandomBytes(16)), PasswordRounds);
}

bool Crypto::VerifyPassword(std::string_view password, std::string_view stored) {
    const auto parts = Split(stored, '$');
    // A line without four fields, or with rounds that are no number, ends up as 0 and is refused
    // below. Taking the rounds from the line keeps old hashes valid when PasswordRounds changes.
    const int rounds = parts.size() == 4 ? ParseInt(parts[1]).value_or(0) : 0;
    if (rounds < 1) return false;
    const std::string actual = StretchPassword(password, parts[2], rounds);
    // Compares whole lines, so another scheme name fails too. CRYPTO_memcmp needs equal lengths,
    // and its time does not depend on where the bytes differ.
    return actual.size() == stored.size() && CRYPTO_memcmp(actual.data(), stored.data(), stored.size()) == 0;
}

uint32_t Crypto::Crc32(std::string_view bytes, uint32_t soFar) {
    return uint32_t(crc32_z(soFar, BytesIn(bytes), bytes.size()));
}

uint32_t Crypto::Crc32OfFile(const std::filesystem::path& path) {
    uint32_t crc = 0;
    // Each block continues from the sum of those before it; an empty file gives 0.
    Files::ReadInBlocks(path, [&](std::string_view block) { crc = Crc32(block, crc); });
    return crc;
}

std::string Crypto::ToBase64(std::string_view bytes) {
    // Four characters for every three bytes begun, and one for the terminating zero that
    // EVP_EncodeBlock writes: 5 bytes need 8 + 1. The resize drops the zero.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    text.resize(size_t(EVP_EncodeBlock(BytesOut(text), BytesIn(bytes), int(bytes.size()))));
    return text;
}

std::optional<std::string> Crypto::FromBase64(std::string_view text) {
    const std::string compact = Join(SplitAny(text, AsciiBlanks), "");
    const std::string_view digits = TrimEnd(compact, "=");
    const size_t padding = compact.size() - digits.size();
    if (compact.size() % 4 != 0 || padding > 2) return std::nullopt;
    // The padding is already trimmed off, so a '=' found here stands in the middle and is refused.
    for (const char c : digits) {
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '+' && c != '/') return std::nullopt;
    }

    std::string bytes(compact.size() / 4 * 3, '\0');
    if (!compact.empty() && EVP_DecodeBlock(BytesOut(bytes), BytesIn(compact), int(compact.size())) < 0) {
        return std::nullopt;
    }
    // EVP_DecodeBlock counts padding as zero bytes: "TWE=" decodes to 3, and taking off 1 leaves
    // "Ma".
    bytes.resize(bytes.size() - padding);
    return bytes;
}

std::string Crypto::ToHex(std::string_view bytes) {
    constexpr std::string_view Digits = "0123456789abcdef";
    std::string text;
    // The byte must be unsigned, or values from 128 up would give negative indices. 171 gives
    // digits 10 and 11, "ab".
    for (const unsigned char byte : bytes) text += {Digits[byte >> 4], Digits[byte & 15]};
    return text;
}

std::optional<std::string> Crypto::FromHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    for (size_t at = 0; at < text.size(); at += 2) {
        const int high = OPENSSL_hexchar2int(text[at]);
        const int low = OPENSSL_hexchar2int(text[at + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes += char(high << 4 | low);
    }
    return bytes;
}
