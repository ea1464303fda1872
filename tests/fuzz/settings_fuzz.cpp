/*
 * Loads arbitrary input as settings text, raw and decrypted, reads and edits it, then aborts
 * unless the resulting text survives encryption and decryption unchanged.
 */
#include "engine/io/crypto.h"
#include "foundation/ini_file.h"
#include "fuzz/fuzz_target.h"

FUZZ_TARGET(settings) {
    CIniFile file;
    file.LoadText(input);
    try {
        file.LoadText(CEncryptDecrypt::Decrypt(input));
    } catch (const Crypto::Error&) {
    }

    file.SetSection("option");
    file.ToUInt("Version");
    file.ToInt("DungeonID");
    file.ToBoolean("AutoMode");
    file.ToSingle("SoundBgmVolume");
    file.RemoveSectionWithStartString("option_character");

    const std::string text = file.PlainText();
    if (CEncryptDecrypt::Decrypt(CEncryptDecrypt::Encrypt(text)) != text) std::abort();
}
