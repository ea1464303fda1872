#pragma once

#include <string>

class Account;

/// The name of the guild that an account belongs to, as typed; empty outside a guild.
std::string GuildNameOf(Account& account);
