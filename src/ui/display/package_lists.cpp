/*
 * Turns shop products, packages and attachments into display items that are appended to the
 * caller's list. Products and package groups go entry by entry through
 * GetDisplayItemsFromPackageGroup, which hands the work to the reward type lists. Attachments go
 * through AppendAttachment, where a package is rewritten as attachments of its own entries and
 * sent round again, with a trail of open goods IDs to stop the recursion. Mails build on that
 * second road and choose by mail type and first attachment whether to list the attachments
 * directly, open a package or show nothing.
 */
#include "ui/display/display_lists.h"

#include "data/characters/growth_tables.h"
#include "data/items/reward_tables.h"
#include "data/missions/mission_tables.h"
#include "data/shop/product_tables.h"
#include "foundation/debug.h"
#include "player/characters/character_inventory.h"
#include "player/mailbox.h"
#include "player/player.h"
#include "ui/display/reward_assets.h"

#include <algorithm>
#include <limits>

namespace CUtilUI {

// Products and packages

void GetDisplayItemsFromProduct(Row<CProductTemplet> product, DisplayItemList& items) {
    if (!product) return;
    using enum PRODUCT_GOODS_TYPE;
    const int id = product->ProductGoodsID;
    const int value = product->ProductGoodsValue;
    switch (product->ProductGoodsType) {
        case PGT_GOLD: {
            // For gold and crystals the goods value is the amount and the goods ID plays no part.
            // OfAsset is given only the asset and the amount, so the reward type is set by hand
            // afterwards.
            const auto credit = CUIDisplayItem::OfAsset(UI_ASSET_TYPE::CREDIT, value);
            credit->m_eRewardItemType = UI_REWARD_ITEM_TYPE::UIT_CREDIT;
            return items.push_back(credit);
        }
        case PGT_CRYSTAL: {
            const auto crystal = CUIDisplayItem::OfAsset(UI_ASSET_TYPE::CRISTAL_FREE, value);
            crystal->m_eRewardItemType = UI_REWARD_ITEM_TYPE::UIT_CRISTAL_FREE;
            return items.push_back(crystal);
        }
        case PGT_ITEM: return items.push_back(DisplayItemOfKind(UI_REWARD_ITEM_TYPE::UIT_ITEM, id, value));
        case PGT_TICKET: return items.push_back(DisplayItemOfKind(UI_REWARD_ITEM_TYPE::UIT_TICKET, id, value));
        case PGT_CHARACTER_PIECE: {
            const auto piece = CUIDisplayItem::OfType(UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE, id, value);
            piece->m_bCharacterPiece = true;
            return items.push_back(piece);
        }
        case PGT_PACKAGE:
        case PGT_DAILY:
        case PGT_MISSION:
        case PGT_ATTENDANCE:
        // For these kinds the goods ID is the key of a package group, and the contents come from
        // its entries instead of from the goods value.
        case PGT_PACKAGE_IMMEDIATE: return GetPackageGroupDisplayItemList(id, items);
        default: return;
    }
}

void GetPackageGroupDisplayItemList(int goodsID, DisplayItemList& items) {
    for (const Row<CProductPackageGroupTemplet> entry :
         ProductTables::Instance().GetProductPackageGroupTemplets(goodsID))
        GetDisplayItemsFromPackageGroup(entry, items);
}

// Takes the row IDs of single entries, not goods IDs. A row that is not found is skipped, and the
// others still show.
void GetDisplayItemsFromPackageGroups(const std::vector<int>& rowIDs, DisplayItemList& items) {
    for (const int rowID : rowIDs)
        if (const Row<CProductPackageGroupTemplet> entry =
                ProductTables::Instance().m_dicProductPackageGroupTemplet.Find(rowID))
            GetDisplayItemsFromPackageGroup(entry, items);
}

void GetDisplayItemsFromPackageGroup(Row<CProductPackageGroupTemplet> entry, DisplayItemList& items) {
    if (!entry) return;
    if (entry->Type == REWARD_ITEM_TYPE::RIT_PACKAGE_MISSION) {
        // The shop shows what all the package's missions give together.
        const Row<CProductTemplet> product =
            ProductTables::Instance().GetProductTemplet(PRODUCT_GOODS_TYPE::PGT_MISSION, entry->GroupID);
        // Without its mission product the entry shows nothing, as the tasks are found through that
        // product's ID.
        if (!product) return;
        // Each task's rewards are combined into the list instead of appended, so that the tasks
        // show as one sum.
        for (const Row<CMissionTaskTemplet> task : MissionTables::Instance().GetPackageMissionTaskTemplets(product->ID))
            CombineDisplayItems(GetDisplayItemListFromRewardID(task->RewardID), items);
        return;
    }
    // The size is kept to find the first item that this entry adds, if it adds one.
    const size_t before = items.size();
    // A buff is measured by how long it lasts, so its period stands where other entries have their
    // count.
    const int count = entry->Type == REWARD_ITEM_TYPE::RIT_PACKAGE_BUFF ? entry->Period : entry->Count;
    GetDisplayItemsFromRewardType(entry->Type, entry->TypeID, count, items, entry->RewardGroupExpansionID);
    // Only the first added item takes the expansion ID. The size check is needed because an entry
    // may add nothing, and items[before] would then lie past the end.
    if (items.size() > before) items[before]->m_RewardGroupExpansionID = entry->RewardGroupExpansionID;
}

// The attachment road. A package may hold other packages; `opening` has those that are being opened, so that one that
// holds itself, however deep, is not opened again.

namespace {

using PackageTrail = std::vector<int>;

// Declared ahead because the recursion is a circle: AppendPackage calls this, this calls
// AppendAttachment, and that calls AppendPackage for a package inside a package.
void AppendAttachments(const std::vector<WSAttachData>& attachments, DisplayItemList& items, PackageTrail& opening);

// Multiplies in 64 bits and clamps to the int range instead of wrapping: 100,000 times 30,000 is
// 3,000,000,000 and gives 2,147,483,647.
int TimesQuantity(int count, int quantity) {
    const int64_t product = int64_t(count) * quantity;
    return int(std::clamp<int64_t>(product, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Opens a package by writing its entries as attachments and running them through the attachment
// road. With a quantity each entry's count is multiplied, so 3 packages of 5 show 15; without one
// the counts stay as they are.
void AppendPackage(int goodsID, std::optional<int> quantity, DisplayItemList& items, PackageTrail& opening) {
    // If package 10 holds 20 and 20 holds 10, the trail is 10, 20 when 10 turns up again. That
    // inner 10 is logged and left out, while the rest of both packages still shows.
    if (std::ranges::find(opening, goodsID) != opening.end()) {
        CDebug::LogErrorFormat("Package {0} holds itself", goodsID);
        return;
    }
    const RowList<CProductPackageGroupTemplet> entries =
        ProductTables::Instance().GetProductPackageGroupTemplets(goodsID);
    if (entries.empty()) return;
    std::vector<WSAttachData> attachments;
    for (const Row<CProductPackageGroupTemplet> entry : entries) {
        WSAttachData& attachment = attachments.emplace_back();
        attachment.AttachType = int16_t(entry->Type);
        attachment.AttachValue = entry->TypeID;
        attachment.AttachQuantity = quantity ? TimesQuantity(entry->Count, *quantity) : entry->Count;
        // The expansion ID is passed on only when a quantity was given. Otherwise the attachment
        // keeps its default, and a growth entry falls back to its type ID.
        if (quantity) attachment.RewardGroupExpansionID = entry->RewardGroupExpansionID;
    }
    opening.push_back(goodsID);
    AppendAttachments(attachments, items, opening);
    // Taken off again once its contents are done, so the trail holds only the packages around the
    // current one. The same package may therefore appear twice side by side and is opened both
    // times.
    opening.pop_back();
}

void AppendAttachment(const WSAttachData& attachment, DisplayItemList& items, PackageTrail& opening) {
    using enum UI_REWARD_ITEM_TYPE;
    // What this value means depends on the type: an asset type, a template ID, a character ID, a
    // reward ID or the goods ID of a package.
    const int value = attachment.AttachValue;
    const int64_t quantity = attachment.AttachQuantity;
    switch (REWARD_ITEM_TYPE(attachment.AttachType)) {
        case REWARD_ITEM_TYPE::RIT_ASSET: return AddDisplayItemFromAssetType(ASSET_TYPE(value), value, quantity, items);
        case REWARD_ITEM_TYPE::RIT_TICKET: return items.push_back(DisplayItemOfKind(UIT_TICKET, value, quantity));
        case REWARD_ITEM_TYPE::RIT_ITEM: {
            const auto item = DisplayItemOfKind(UIT_ITEM, value, quantity);
            item->m_RewardGroupExpansionID = attachment.RewardGroupExpansionID;
            return items.push_back(item);
        }
        case REWARD_ITEM_TYPE::RIT_CHARACTER:
            return items.push_back(CUIDisplayItem::OfType(UIT_CHARACTER, value, quantity));
        case REWARD_ITEM_TYPE::RIT_PIECE: {
            // Pieces of a hero the player owns are tied to that hero by UID. For others only the
            // character ID is known, and ID 0 stands for the public pieces that belong to no hero.
            const Shared<CCharacterData> owned = CPlayer::CharacterInventory().GetCharacterByID(value);
            if (owned) {
                const auto piece = CUIDisplayItem::OfOwnedPiece(owned->UID, owned->ID(), quantity);
                piece->m_eRewardItemType = UIT_CHARACTER_PIECE;
                return items.push_back(piece);
            }
            const auto piece =
                CUIDisplayItem::OfType(value == 0 ? UIT_PUBLIC_PIECE : UIT_CHARACTER_PIECE, value, quantity);
            piece->m_bCharacterPiece = true;
            return items.push_back(piece);
        }
        case REWARD_ITEM_TYPE::RIT_GUILD_MEDAL: {
            const auto medal = CUIDisplayItem::OfAsset(UI_ASSET_TYPE::GUILD_MEDAL, quantity);
            medal->m_eRewardItemType = UIT_GUILD_MEDAL;
            return items.push_back(medal);
        }
        case REWARD_ITEM_TYPE::RIT_FRAME: return items.push_back(DisplayItemOfKind(UIT_FRAME, value, quantity, false));
        case REWARD_ITEM_TYPE::RIT_GEIS: return items.push_back(DisplayItemOfKind(UIT_GEIS, value, quantity, false));
        case REWARD_ITEM_TYPE::RIT_COSTUME:
        case REWARD_ITEM_TYPE::RIT_PACKAGE_COSTUME:
            return items.push_back(DisplayItemOfKind(UIT_COSTUME, value, quantity, false));
        case REWARD_ITEM_TYPE::RIT_EVENT_GAME_POINT: {
            const auto points = DisplayItemOfKind(UIT_EVENT_GAME_POINT, value, quantity);
            points->m_bRewardCount = true;
            return items.push_back(points);
        }
        case REWARD_ITEM_TYPE::RIT_USER_TITLE:
            return items.push_back(DisplayItemOfKind(UIT_USER_TITLE, value, quantity, false));
        case REWARD_ITEM_TYPE::RIT_CHARACTER_BREAK_PIECE:
            return items.push_back(CharacterBreakPieceItem(value, quantity));
        case REWARD_ITEM_TYPE::RIT_IRREGULAR_ITEM:
            return items.push_back(DisplayItemOfKind(UIT_AT_IRREGULAR_ITEM, value, quantity, false));
        // The value is a reward ID here. The reward's own contents are appended, and the
        // attachment's quantity is not used.
        case REWARD_ITEM_TYPE::RIT_GET_REWARD: return AppendRewardItems(value, items);
        case REWARD_ITEM_TYPE::RIT_CHARACTER_GROWTH: {
            // An expansion ID on the attachment wins; when it is 0, the attachment's value is
            // taken as the expansion ID.
            const int expansionID = attachment.RewardGroupExpansionID != 0 ? attachment.RewardGroupExpansionID : value;
            const Row<CCharacterExpansionTemplet> expansion =
                GrowthTables::Instance().GetCharacterExpansionTemplet(expansionID);
            // The record tells which character grows. When there is no record, the value itself is
            // shown as the character ID.
            const auto character =
                CUIDisplayItem::OfType(UIT_CHARACTER, expansion ? expansion->CharID : value, quantity);
            character->m_RewardGroupExpansionID = expansionID;
            return items.push_back(character);
        }
        case REWARD_ITEM_TYPE::RIT_PACKAGE: return AppendPackage(value, std::nullopt, items, opening);
        // An attendance package shows the rewards of all its days, one after the other.
        case REWARD_ITEM_TYPE::RIT_PACKAGE_ATTENDANCE:
            for (const Row<CAttendanceRewardTemplet> day : RewardTables::Instance().GetAttendanceRewardTemplets(value))
                AppendRewardItems(day->RewardID, items);
            return;
        case REWARD_ITEM_TYPE::RIT_PACKAGE_BUFF:
        case REWARD_ITEM_TYPE::RIT_PACKAGE_MISSION:
        case REWARD_ITEM_TYPE::RIT_PACKAGE_BATTLE_PASS:
        // These kinds are known but add no item here. They return before the default case so that
        // they are not logged as unknown.
        case REWARD_ITEM_TYPE::RIT_PACKAGE_BATTLE_PASS_POINT: return;
        // An unknown type is logged and skipped; the caller's loop goes on with the next
        // attachment.
        default: CDebug::LogError("Not Found Type : " + std::to_string(attachment.AttachType));
    }
}

void AppendAttachments(const std::vector<WSAttachData>& attachments, DisplayItemList& items, PackageTrail& opening) {
    for (const WSAttachData& attachment : attachments) AppendAttachment(attachment, items, opening);
}

}  // namespace

void GetPackageDisplayItemList(int goodsID, DisplayItemList& items) {
    // Each outside call starts with an empty trail, so the guard covers one opening only and
    // nothing carries over to the next.
    PackageTrail opening;
    AppendPackage(goodsID, std::nullopt, items, opening);
}

void GetPackageDisplayItemList(int goodsID, int quantity, DisplayItemList& items) {
    PackageTrail opening;
    // Unlike the overload above, this one multiplies the entries' counts and passes on their
    // expansion IDs.
    AppendPackage(goodsID, quantity, items, opening);
}

// Attachments

void GetRewardInfoList(const std::vector<WSAttachData>& attachments, DisplayItemList& items) {
    PackageTrail opening;
    AppendAttachments(attachments, items, opening);
}

namespace {

/// What the first attachment's package holds, times the attachment's quantity.
DisplayItemList FirstPackageOf(const CMailData& mail) {
    // The attachment list must not be empty; GetRewardInfoList checks that before it calls this.
    const WSAttachData& first = mail.AttachList.front();
    DisplayItemList items;
    GetPackageDisplayItemList(first.AttachValue, first.AttachQuantity, items);
    return items;
}

}  // namespace

void GetRewardInfoList(const CMailData& mail, DisplayItemList& items) {
    if (mail.AttachList.empty()) return;
    // The attachment type is read as a product type here, to tell what was bought or granted.
    // AppendAttachment reads the same field as a reward type.
    const auto firstType = PRODUCT_GOODS_TYPE(mail.AttachList.front().AttachType);
    switch (mail.MailType) {
        case MAIL_TYPE::MT_NOTICE:
        case MAIL_TYPE::MT_STORE: return GetRewardInfoList(mail.AttachList, items);
        case MAIL_TYPE::MT_SYSTEM:
        case MAIL_TYPE::MT_STORE_FREE:
            // Anything but a package is listed as it stands. A package is opened, with its
            // quantity multiplied in, and combined into the list.
            if (firstType != PRODUCT_GOODS_TYPE::PGT_PACKAGE) return GetRewardInfoList(mail.AttachList, items);
            CDebug::Log("Pass Coupon Attachment");
            return CombineDisplayItems(FirstPackageOf(mail), items);
        case MAIL_TYPE::MT_CASH_STORE: {
            if (firstType == PRODUCT_GOODS_TYPE::PGT_BATTLE_PASS_PREMIUM) {
                // The pass's costume comes with the pass itself, not in the mail.
                DisplayItemList package = FirstPackageOf(mail);
                // The package is filtered in a list of its own, so costumes that the caller's list
                // already holds are not touched.
                std::erase_if(package, [](const Shared<CUIDisplayItem>& item) {
                    return item->m_eRewardItemType == UI_REWARD_ITEM_TYPE::UIT_COSTUME;
                });
                return CombineDisplayItems(package, items);
            }
            // A range test on the enum's numbers: it relies on the package kinds standing together
            // between these two. A cash purchase outside the range adds nothing.
            if (int(firstType) >= int(PRODUCT_GOODS_TYPE::PGT_PACKAGE) &&
                int(firstType) <= int(PRODUCT_GOODS_TYPE::PGT_ATTENDANCE))
                CombineDisplayItems(FirstPackageOf(mail), items);
            return;
        }
        case MAIL_TYPE::MT_CASH_CUSTOM: {
            // Collected apart first, because GetRewardInfoList appends, while these items are to
            // be combined with what the caller already has.
            DisplayItemList custom;
            GetRewardInfoList(mail.AttachList, custom);
            return CombineDisplayItems(custom, items);
        }
        default: return;
    }
}

// Picks out the attachments whose type lies in the package range and opens each with the package's
// own counts. The others are passed over without a log.
void GetProductRewardInfoList(const std::vector<WSAttachData>& attachments, DisplayItemList& items) {
    for (const WSAttachData& attachment : attachments)
        if (attachment.AttachType >= int16_t(PRODUCT_GOODS_TYPE::PGT_PACKAGE) &&
            attachment.AttachType <= int16_t(PRODUCT_GOODS_TYPE::PGT_MISSION))
            GetPackageDisplayItemList(attachment.AttachValue, items);
}

}  // namespace CUtilUI
