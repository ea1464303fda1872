#pragma once

#include "base/date_time.h"
#include "base/reflect.h"
#include "data/enums/item_enums.h"
#include "net/wire/account_records.h"
#include "net/wire/character_records.h"
#include "net/wire/item_records.h"

// What a test may ask of a server that was started with --test. `LocalServer` sends these.

// clang-format off
REFLECT_ENUM(FaultKind, int,
    // The request is not carried out:
    HangUp, Status, Code, ExpireSession,
    // It is, but the answer goes wrong:
    Drop, Delay, Cut, Garbage);
// clang-format on

struct Fault {
    /// A command path such as "user/info", or the beginning of any other: "patch/", "ServerList.json".
    std::string Path;
    FaultKind Kind{};
    int Value = 0;  ///< The HTTP status, the result code, or the real seconds of a delay.
    int Times = 1;
    REFLECT(Fault, Path, Kind, Value, Times)
};

/// Reads "PATH=KIND", "PATH=KIND:VALUE" or "PATH=KIND:VALUE:TIMES", such as "dungeon/complete=Garbage" or
/// "user/info=Status:500:3"; none for anything else.
std::optional<Fault> ParseFault(std::string_view text);

struct TestGrant {
    int64_t UserUID = 0;
    REWARD_ITEM_TYPE Type{};
    int ID = 0;
    int Amount = 0;
    REFLECT(TestGrant, UserUID, Type, ID, Amount)
};

/// Puts an account in a named state (`server/states.h`).
struct TestState {
    int64_t UserUID = 0;
    std::string Name;
    REFLECT(TestState, UserUID, Name)
};

/// What an account holds, as the server keeps it, for a test to hold the client's view to: its currencies, its items,
/// the bought slots, the equipment presets with their order, its characters (by UID) and their pieces.
struct TestHoldings {
    std::vector<WSAssetData> Assets;
    std::vector<WSItemData> Items;
    std::vector<WSSlotData> Slots;
    std::vector<WSItemPresetData> Presets;
    std::vector<WSItemPresetOrderData> PresetOrders;
    std::vector<int64_t> Characters;
    std::vector<WSCharacterPieceData> Pieces;
    REFLECT(TestHoldings, Assets, Items, Slots, Presets, PresetOrders, Characters, Pieces)
};
