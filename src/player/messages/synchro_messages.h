/*
 * Declares the synchro requests and answers; since an answer brings the full list, the client
 * replaces its slots instead of patching one.
 */
#pragma once

#include "net/message.h"
#include "net/wire/character_records.h"

// The synchro room. Every answer carries all of its slots; `ID` is a slot.

struct CWebRES_SynchroInfo : CWebResponseBase {
    std::vector<WSSynchroData> SynchroList;
    REFLECT(CWebRES_SynchroInfo, SynchroList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_SynchroInfo : CWebCommand<"synchro/info", CWebRES_SynchroInfo> {
    REFLECT(CWebREQ_SynchroInfo)
};

struct CWebRES_SynchroEnchant : CWebResponseBase {
    std::vector<WSSynchroData> SynchroList;
    REFLECT(CWebRES_SynchroEnchant, SynchroList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_SynchroEnchant : CWebCommand<"synchro/enchant", CWebRES_SynchroEnchant> {
    // The slot to fill, with the character named by CharUID.
    uint8_t ID = 0;
    std::string CharUID;
    REFLECT(CWebREQ_SynchroEnchant, ID, CharUID)
};

struct CWebRES_SynchroRemove : CWebResponseBase {
    std::vector<WSSynchroData> SynchroList;
    REFLECT(CWebRES_SynchroRemove, SynchroList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_SynchroRemove : CWebCommand<"synchro/remove", CWebRES_SynchroRemove> {
    // The answer does not say which slot was emptied, so OnApply reads it from here before the new
    // list goes in.
    uint8_t ID = 0;
    REFLECT(CWebREQ_SynchroRemove, ID)
};
