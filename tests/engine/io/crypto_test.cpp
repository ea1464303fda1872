/*
 * Checks digests, AES and Base64 against published values, round trips and inputs that must be
 * refused.
 */
#include "engine/io/crypto.h"

#include <gtest/gtest.h>

TEST(Crypto, DigestsMatchPublishedValues) {
    EXPECT_EQ(Crypto::ToHex(Crypto::Sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Crypto::ToHex(Crypto::HmacSha256("Jefe", "what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // The second argument carries on from an earlier checksum, so two pieces give the checksum of
    // 123456789 as one.
    EXPECT_EQ(Crypto::Crc32("6789", Crypto::Crc32("12345")), 0xCBF43926);
}

TEST(Crypto, AesMatchesThePublishedBlockAndRefusesBadInput) {
    using enum Crypto::AesMode;
    const auto key = *Crypto::FromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    const auto block = *Crypto::FromHex("00112233445566778899AABBCCDDEEFF");
    const std::string encrypted = Crypto::AesEncrypt(Ecb, key, block);
    EXPECT_EQ(Crypto::ToHex(encrypted.substr(0, 16)), "8ea2b7ca516745bfeafc49904b496089");
    EXPECT_EQ(Crypto::AesDecrypt(Ecb, key, encrypted), block);
    for (const auto mode : {Cbc, Ctr}) {
        EXPECT_EQ(Crypto::AesDecrypt(mode, key, Crypto::AesEncrypt(mode, key, "odd", block), block), "odd");
    }
    // Padding adds a block even to a full one, so 16 bytes encrypt to more than 16, and without
    // that last part decryption throws.
    EXPECT_THROW(Crypto::AesDecrypt(Ecb, key, encrypted.substr(0, 16)), Crypto::Error);
    EXPECT_THROW(Crypto::AesEncrypt(Ecb, "short", block), Crypto::Error);
    EXPECT_THROW(Crypto::AesEncrypt(Cbc, key, block), Crypto::Error);
}

TEST(Crypto, Base64IsExact) {
    EXPECT_EQ(Crypto::ToBase64("f"), "Zg==");
    EXPECT_EQ(Crypto::FromBase64("Zm9v\nYmE=\n"), "fooba");
    EXPECT_EQ(Crypto::FromBase64(""), "");
    // Refused are characters outside the alphabet, missing padding, too much padding and text
    // after padding.
    for (const char* text : {"%%%%", "Zg", "Z===", "Zg==Zg=="}) EXPECT_FALSE(Crypto::FromBase64(text)) << text;
}
