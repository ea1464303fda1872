// unity: off
#include "base/json.h"
#include "bench/benchmark.h"
#include "content/table_writer.h"
#include "data/loader/table_loader.h"
#include "data/loader/table_registry.h"
#include "engine/log.h"
#include "net/scrambling.h"
#include "net/web_manager.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "player/user/user_info_messages.h"

#include <boost/json/parse.hpp>

namespace {

// The small answer holds a tenth of this, and the growth ratio multiplies its time by 10 again, so
// keep it a multiple of ten: 5000 gives 500.
constexpr int ItemCount = 5000;
constexpr int Rounds = 15;

// Each record gets a UID of its own, 1'000'000 to 1'004'999 for 5000 items, while all share ItemID
// 1, the single row of the table that the benchmark loads.
CWebRES_UserItem MakeAnswer(int count) {
    CWebRES_UserItem answer;
    for (int i = 0; i < count; ++i) {
        WSItemData& item = answer.ItemList.emplace_back();
        item.ItemUID = 1'000'000 + i;
        item.ItemID = 1;
        item.Quantity = 1;
        item.OptionList = {101, 102};
        item.SubOptionList = std::vector<WSSubOption>{{201, 1, 1}, {202, 2, 1}, {203, 1, 1}};
    }
    return answer;
}

void RunWireBench() {
    const Engine engine({.virtualClock = true});

    const std::string items = WriteTable({"CItemTemplet", {{{"ID", "1"}, {"ItemType", "IT_EQUIP"}}}}, TableForm::Xml);
    TableLoader::Instance().LoadTable(TableLoader::Instance().Registry().Files().at(TEMPLET_TYPE::ItemTemplet), &items,
                                      TableForm::Xml, TableLoader::LoadRoad::Synchronous);

    CWebRES_UserItem large = MakeAnswer(ItemCount);
    CWebRES_UserItem small = MakeAnswer(ItemCount / 10);
    const std::string json = ToJson(large);
    HttpResponse response;
    response.Status = 200;
    response.Body = Scrambling::Wrap(json);

    // Only the large answer is decoded. It comes in its wrapped form, while the bare parse that it
    // is measured against gets the plain JSON.
    const auto decode = [&] {
        if (!CWebManager::CheckResponse(response, &typeid(CWebRES_UserItem)).GetData(typeid(CWebRES_UserItem)))
            throw std::logic_error("the answer was not read");
    };
    // The inventory is emptied within the measured time, because both sizes share it: with the
    // 5000 items of the large answer left in it, the small one's count check against 500 would
    // throw.
    const auto apply = [](CWebRES_UserItem& answer) {
        answer.OnApply(CWebREQ_UserItem());
        if (CPlayer::ItemInventory().Count() != int(answer.ItemList.size()))
            throw std::logic_error("the items were not applied");
        CPlayer::ItemInventory().RemoveAll();
    };
    // The ratios below pick their times by position: 0 is the bare parse, 1 the decoding, 2 the
    // large answer applied and 3 the small one.
    const std::vector<double> seconds =
        BestSeconds({[&] { boost::json::parse(json); }, decode, [&] { apply(large); }, [&] { apply(small); }}, Rounds);

    // An answer read straight into its records costs no more than a bare parse of it into a tree.
    ReportFigure("decode_ratio", seconds[1] / seconds[0], Bound::AtMost(1.0));
    // Time that grows in step with the count gives 1. If it grew with the square, ten times the
    // items would take a hundred times as long and give 10, far over the bound.
    ReportFigure("growth_ratio", seconds[2] / (seconds[3] * 10), Bound::AtMost(2));
}

const Benchmark s_Wire("wire", RunWireBench);

}  // namespace
