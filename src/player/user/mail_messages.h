#pragma once

#include "net/message.h"
#include "net/wire/mail_records.h"
#include "player/rewards.h"

struct CWebRES_MailInfo : CWebResponseBase {
    static constexpr bool SkipCheckDay = true;

    /// None when the answer brought no list, which is not the same as an empty page.
    std::optional<std::vector<WSMailData>> MailList;
    REFLECT(CWebRES_MailInfo, MailList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_MailInfo : CWebCommand<"mail/info", CWebRES_MailInfo> {
    int Type = 0;  ///< A `CMailbox::RequestType`.
    int Page = 0;  ///< From 1.
    std::string MailUID;
    uint8_t Language = 0;
    REFLECT(CWebREQ_MailInfo, Type, Page, MailUID, Language)

    CWebREQ_MailInfo() = default;
    CWebREQ_MailInfo(int type, int page);
};

struct CWebRES_MailGetItem : CWebResponseBase {
    std::vector<WSRewardData> RewardList;
    REFLECT(CWebRES_MailGetItem, RewardList)

    // Filled by `OnApply`.
    RewardInfoList ResultInfoList;
    std::vector<WSRewardCharacterGrowthData> CharacterGrowthRewardResult;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_MailGetItem : CWebCommand<"mail/getItem", CWebRES_MailGetItem> {
    std::vector<std::string> MailList;  ///< UIDs, in decimal.
    REFLECT(CWebREQ_MailGetItem, MailList)
};
