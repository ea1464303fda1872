#pragma once

#include "base/reflect.h"

// Table files write these by name, and the server knows them by number: change neither.
// clang-format off

/// The sets from 21 to 27 are bought as packages.
REFLECT_ENUM(ATTENDANCE_TYPE, int,
    ATT_NORMAL = 0, ATT_NEW = 1, ATT_RETURN = 2, ATT_GUILD = 3, ATT_EVENT_1 = 11, ATT_EVENT_2 = 12, ATT_EVENT_3 = 13,
    ATT_EVENT_4 = 14, ATT_EVENT_5 = 15, ATT_EVENT_6 = 16, ATT_PACKAGE_1 = 21, ATT_PACKAGE_2 = 22, ATT_PACKAGE_3 = 23,
    ATT_PACKAGE_4 = 24, ATT_PACKAGE_5 = 25, ATT_PACKAGE_6 = 26, ATT_PACKAGE_END = 27, ATT_SEASON2_EVENT = 51,
    ATT_EVENT_FULL_MOON = 52, ATT_ZIVODO_DEMIURGE = 53, ATT_RUREZI_SETTLEMENT_DEMIURGE = 54, ATT_NEW_USER_STAMINA = 55,
    ATT_RUREZI_FESTIVAL = 56, ATT_EVENT_INTERGRATED_1 = 61, ATT_EVENT_INTERGRATED_2 = 62, ATT_EVENT_INTERGRATED_3 = 63,
    ATT_EVENT_INTERGRATED_4 = 64, ATT_EVENT_INTERGRATED_5 = 65);

/// Also decides what fills the "{0}" of a subject.
REFLECT_ENUM(MAIL_TYPE, int,
    MT_NOTICE = 0, MT_SYSTEM = 1, MT_STORE_FREE = 99, MT_ADMIN_PACKAGE = 100, MT_STORE = 101, MT_CASH_STORE = 102,
    MT_CASH_CUSTOM = 103);

// clang-format on
