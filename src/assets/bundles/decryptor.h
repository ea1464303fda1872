#pragma once

#include "base/reflect.h"

#include <functional>
#include <string>

REFLECT_ENUM(Algorithm, int, AES128_CBC_PKCS7, AES192_CBC_PKCS7, AES256_CBC_PKCS7, AES128_CTR_NONE)

/// For encrypted bundles. The game's own are plain files.
namespace CryptographUtil {

/// The decryptor throws `Crypto::Error` for a key of the wrong size or bad padding.
std::function<std::string(std::string_view)> GetDecryptor(Algorithm algorithm, std::string key, std::string iv);

}  // namespace CryptographUtil
