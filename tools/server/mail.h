#pragma once

#include "net/wire/mail_records.h"

class Account;

/// Puts a mail into the account's box, with a new UID and today's date. Without an `ExpiryDate` it lasts 30 days.
void SendMail(Account& account, WSMailData mail);
