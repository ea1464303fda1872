#pragma once

#include "data/enums/reward_enums.h"
#include "net/wire/reward_records.h"
#include "net/wire/wire.h"

/// One mail.
struct WSMailData {
    int64_t MailUID = 0;
    MAIL_TYPE MailType{};
    int TextType = 0;  ///< `MAIL_TEXT_TYPE` value (0 text record, 1 own texts)
    int64_t TextID = 0;
    std::string Subject;      ///< Base64
    std::string Body;         ///< Base64
    std::string SendDate;     ///< a date
    std::string ReceiveDate;  ///< a date; empty or "0" = not received
    std::string ExpiryDate;   ///< a date
    std::vector<int> TextOption;
    std::vector<WSAttachData> AttachList;
    int ProductID = 0;
    REFLECT(WSMailData, MailUID, MailType, TextType, TextID, Subject, Body, SendDate, ReceiveDate, ExpiryDate,
            TextOption, AttachList, ProductID)
};

/// A mail text in one language.
struct WSMailTextData {
    int64_t TextID = 0;
    uint8_t Language = 0;
    std::string Subject;
    std::string Body;
    REFLECT(WSMailTextData, TextID, Language, Subject, Body)
};

/// The player's progress on one attendance track.
struct WSAttendanceData {
    ATTENDANCE_TYPE AttendanceType{};
    uint8_t Day = 0;
    std::string AttenTime;   ///< a date: last check-in
    std::string ExpiryDate;  ///< a date: end of the player's track
    REFLECT(WSAttendanceData, AttendanceType, Day, AttenTime, ExpiryDate)
};
