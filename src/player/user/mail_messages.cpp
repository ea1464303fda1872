/*
 * Builds mail requests and applies their answers. Claimed mails are first marked as received, then
 * the total bundle is applied, and its changes are handed to the package checker and the missions.
 */
#include "player/user/mail_messages.h"

#include "base/numeric.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/shop/model/condition_package_checker.h"
#include "foundation/language.h"
#include "player/mailbox.h"

// Reads the mailbox and the options when it is built, so a request should be made just before
// sending.
CWebREQ_MailInfo::CWebREQ_MailInfo(int type, int page)
    : Type(type),
      Page(page),
      MailUID(std::to_string(CPlayer::Mailbox().GetLastMailUID(type))),
      Language(uint8_t(COption::LanguageType())) {}

void CWebRES_MailInfo::OnApply(const CWebRequestBase&) {
    // An answer without a list is still an answer: the refresh clock starts again.
    CPlayer::Mailbox().SetMailData(MailList.value_or(std::vector<WSMailData>()));
}

void CWebRES_MailGetItem::OnApply(const CWebRequestBase& request) {
    const auto* asked = dynamic_cast<const CWebREQ_MailGetItem*>(&request);
    if (!asked) return;

    for (const std::string& text : asked->MailList) {
        // A text that is no number is skipped, and the other mails are still marked.
        if (const auto uid = ParseInt64(text)) CPlayer::Mailbox().ReceiveMail(*uid);
    }

    const WSRewardData* reward = FindReward(RewardList);
    // The mails stay marked as received even when the answer has no total bundle.
    if (!reward) return;

    CharacterGrowthRewardResult = reward->CharGrowthResultList;
    CTaskContents task;
    // The old levels have to be taken before `ReceiveReward` changes the characters.
    task.CharacterPrevLevlDic = CContentTaskManager::CaptureCharacterLevels(reward->CharList);
    const RewardChanges changes = ReceiveReward(*reward, ResultInfoList);
    CConditionPackageChecker::Instance().CheckPackageShowLobbyCharactersGet(changes.NewCharacters);

    task.SetAsset(changes.Assets);
    task.SetTicket(changes.Tickets);
    task.EventGamePointList = reward->EventGamePointList;
    task.CostumeList = reward->CostumeList;
    CContentTaskManager::AddCharacterLevelMission(task);
    CContentTaskManager::Instance().ProcessMission(task);
}
