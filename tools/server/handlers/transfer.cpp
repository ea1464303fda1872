// Moving an account's progress to another sign-in with its transfer code.

#include "data/config/game_config_tables.h"
#include "engine/io/crypto.h"
#include "net/account/login_messages.h"
#include "net/account/transfer_messages.h"
#include "server/handler.h"
#include "ui/display/input_checks.h"

#include <algorithm>
#include <cctype>

namespace {

struct TransferRecord {
    std::string Code;  ///< Given on first need; whoever holds it may take the progress once it is agreed to.
    uint8_t Consent = 0;
    uint8_t Given = 0;     ///< The progress has gone to another sign-in; the code is spent.
    uint8_t Received = 0;  ///< This sign-in took another's progress, and takes no more.
    int MailsSent = 0;
    REFLECT(TransferRecord, Code, Consent, Given, Received, MailsSent)
};

/// Sixteen letters and digits from the system's own source, so that no code can be foretold from another.
std::string NewCode() {
    std::string code = Crypto::ToHex(Crypto::RandomBytes(8));
    std::ranges::transform(code, code.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return code;
}

TransferRecord& TransferOf(Account& account) {
    TransferRecord& record = account.Get<TransferRecord>();
    if (record.Code.empty()) record.Code = NewCode();
    return record;
}

/// The account that a code names, or null. The code is compared whole, as it was given, letter case and all.
Account* OwnerOfCode(Accounts& accounts, const std::string& code) {
    if (code.empty()) return nullptr;
    for (const int64_t uid : accounts.UIDs()) {
        Account& account = accounts.Of(uid);
        if (account.Get<TransferRecord>().Code == code) return &account;
    }
    return nullptr;
}

/// The codes of one request, in the order of the client's messages: not valid, spent, not agreed to.
struct TransferCodes {
    SYSTEM_LOG Invalid, Spent, NotAgreed;
};

constexpr TransferCodes InfoCodes{SYSTEM_LOG::SL_ACCOUNT_TRANSFER_INFO_1, SYSTEM_LOG::SL_ACCOUNT_TRANSFER_INFO_2,
                                  SYSTEM_LOG::SL_ACCOUNT_TRANSFER_INFO_3};
constexpr TransferCodes MoveCodes{SYSTEM_LOG::SL_ACCOUNT_TRANSFER_1, SYSTEM_LOG::SL_ACCOUNT_TRANSFER_2,
                                  SYSTEM_LOG::SL_ACCOUNT_TRANSFER_3};

/// The account whose progress the asker may take with that code.
Account& Giver(Account& asker, const std::string& code, const TransferCodes& codes) {
    Account* giver = OwnerOfCode(asker.All, code);
    Require(giver && giver->UID != asker.UID, "there is no such transfer code", codes.Invalid);
    Require(!giver->Get<TransferRecord>().Given, "the code has been used", codes.Spent);
    Require(!asker.Get<TransferRecord>().Received, "this account has taken one already", codes.Spent);
    Require(giver->Get<TransferRecord>().Consent == 1, "the transfer was not agreed to", codes.NotAgreed);
    return *giver;
}

}  // namespace

AFTER_WITHOUT_SESSION(CWebREQ_LoginTemp) {
    const TransferRecord& record = TransferOf(accounts.OfSession(answer.SessionID));
    answer.TransferInfo = WSTransferInfoData{.TransferConsent = record.Consent, .TransferComplete = record.Received};
}

AFTER_WITHOUT_SESSION(CWebREQ_LoginLogical) {
    const TransferRecord& record = TransferOf(accounts.OfSession(answer.SessionID));
    answer.AccountTransferInfo = WSAccountTransferData{.UUID = record.Code,
                                                       .TransferConsent = record.Consent,
                                                       .TransferComplete = record.Given,
                                                       .SendMailCount = record.MailsSent};
}

HANDLE(CWebREQ_TransferConsent) { TransferOf(account).Consent = 1; }

HANDLE(CWebREQ_UserSendAccountTransfer) {
    TransferRecord& record = TransferOf(account);
    Require(request.UUID == record.Code, "that is not the account's code");
    Require(CUtilUI::IsValidEmail(request.Email), "that is no address");
    const int most = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::SERVICE_TRNSFER_MAIL_SEND_COUNT);
    Require(record.MailsSent < most, "the code has been mailed often enough", LocalCode::NotEnough);
    ++record.MailsSent;
}

HANDLE(CWebREQ_AccountTransferInfo) {
    Account& giver = Giver(account, request.TransferUUID, InfoCodes);
    answer.UserProfile = giver.Profile();
    answer.UserInfo = giver.Info();
    for (const ASSET_TYPE type : {ASSET_TYPE::AT_GOLD, ASSET_TYPE::AT_CRYSTAL, ASSET_TYPE::AT_CRYSTAL_FREE})
        answer.AssetList.push_back(giver.Asset(type));
}

HANDLE(CWebREQ_AccountTransfer) {
    Account& giver = Giver(account, request.TransferUUID, MoveCodes);
    TransferRecord& given = giver.Get<TransferRecord>();
    given.Given = 1;
    given.Received = 1;
    giver.GrantReward(GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::SERVICE_TRNSFER_USER_REWARD));
    account.Get<TransferRecord>().Received = 1;
    // The asker signs in to the progress it took from now on, and must sign in again to see it.
    account.All.HandOver(account, giver);
}
