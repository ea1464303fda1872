/*
 * Checks the record that describes a character for the info popup and the builder that fills it.
 * The builder's setters chain and write into one shared record, which Build hands out without
 * copying, so a builder used again still changes what earlier callers hold.
 */
#include "ui/dialogs/character_info_popup_data.h"

#include <gtest/gtest.h>

#include <array>

TEST(CharacterInfoPopupData, StartsAsALevelOneRecordWithoutAdvantages) {
    const CUICHaracterInfoPopupData data;
    EXPECT_EQ(data.m_byLevel, 1);
    EXPECT_EQ(data.m_byTransStar, 0);
    EXPECT_TRUE(data.m_SkillLevelList.empty());
    EXPECT_FALSE(data.m_bMonadGate);
    // The sum covers the four rates in one comparison, as each is expected to be zero.
    EXPECT_EQ(data.SpawnAdvantageRate_Atk + data.SpawnAdvantageRate_Def + data.SpawnAdvantageRate_HP +
                  data.SpawnAdvantageRate_Spd,
              0);
}

TEST(CharacterInfoPopupData, TheBuilderFillsEachFieldAndHandsOutOneRecord) {
    CUICHaracterInfoPopupDataBuilder builder;
    // Each number differs from its neighbours in the same group, so a setter that wrote to the
    // wrong field would show up in the comparisons below.
    const auto data = builder.SetCharacterID(2000001)
                          .SetLevel(40)
                          .SetTransStar(3)
                          .SetSkillLevelList({1, 2, 5})
                          .SetAtkRate(11)
                          .SetDefRate(12)
                          .SetHPRate(13)
                          .SetSpdRate(14)
                          .SetMonadGateMonster(true)
                          .SetSpawnAdvantageRate_Atk(100)
                          .SetSpawnAdvantageRate_Def(200)
                          .SetSpawnAdvantageRate_HP(300)
                          .SetSpawnAdvantageRate_Spd(400)
                          .Build();
    EXPECT_EQ(data->m_nCharacterID, 2000001);
    EXPECT_EQ(data->m_byLevel, 40);
    EXPECT_EQ(data->m_byTransStar, 3);
    EXPECT_EQ(data->m_SkillLevelList, (std::vector<uint8_t>{1, 2, 5}));
    EXPECT_EQ((std::array{data->m_nAtkRate, data->m_nDefRate, data->m_nHPRate, data->m_nSpdRate}),
              (std::array{11, 12, 13, 14}));
    EXPECT_TRUE(data->m_bMonadGate);
    EXPECT_EQ((std::array{data->SpawnAdvantageRate_Atk, data->SpawnAdvantageRate_Def, data->SpawnAdvantageRate_HP,
                          data->SpawnAdvantageRate_Spd}),
              (std::array{100, 200, 300, 400}));

    // The record already handed out follows later calls.
    builder.SetLevel(50);
    // Compares the handles, not the contents: a second Build must return the very same record.
    EXPECT_EQ(builder.Build(), data);
    EXPECT_EQ(data->m_byLevel, 50);
}
