/*
 * Returns an AES decryptor as a closure with its own copies of key and iv: CTR for
 * `AES128_CTR_NONE`, CBC for other values.
 */
#include "assets/bundles/decryptor.h"

#include "engine/io/crypto.h"

std::function<std::string(std::string_view)> CryptographUtil::GetDecryptor(Algorithm algorithm, std::string key,
                                                                           std::string iv) {
    const auto mode = algorithm == Algorithm::AES128_CTR_NONE ? Crypto::AesMode::Ctr : Crypto::AesMode::Cbc;
    return [=](std::string_view encrypted) { return Crypto::AesDecrypt(mode, key, encrypted, iv); };
}
