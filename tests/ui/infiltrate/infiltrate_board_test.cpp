#include "data/modes/irregular_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "scenes/infiltrate/infiltrate_camera.h"
#include "ui/infiltrate/infiltrate_panels.h"

#include <gtest/gtest.h>

namespace {

const Bounds Box = Bounds::FromMinMax(Vec3(-10, 0, -6), Vec3(10, 0, 6));

TEST(InfiltrateCamera, ATargetOutsideTheBoxIsPulledBackByTheFrameTimeAndOneInsideStays) {
    // Inset by 3: x may go from -7 to 7 and z from -3 to 3.
    const Vec3 inside(2, 1, 1);
    EXPECT_EQ(CInfiltrateCamera::SoftBound(inside, Box, 3, 3, 1 / 60.0f), inside);

    const Vec3 pulled = CInfiltrateCamera::SoftBound(Vec3(9, 1, -5), Box, 3, 3, 0.025f);
    EXPECT_FLOAT_EQ(pulled.x, 9 + (7 - 9) * 0.5f);
    EXPECT_FLOAT_EQ(pulled.z, -5 + (-3 + 5) * 0.5f);
    EXPECT_FLOAT_EQ(pulled.y, 1);

    // A long frame brings it all the way, and no further.
    EXPECT_EQ(CInfiltrateCamera::SoftBound(Vec3(-20, 0, 0), Box, 3, 3, 1), Vec3(-7, 0, 0));
    // A box narrower than its insets: the high side wins.
    EXPECT_FLOAT_EQ(CInfiltrateCamera::SoftBound(Vec3(0, 0, 0), Box, 12, 3, 1).x, -2);
}

TEST(InfiltrateCamera, TheFramingStandsBehindThePointAtTheDistanceAlongThePitch) {
    const Vec3 level = CInfiltrateCamera::Framing(Vec3(1, 0, 2), Vec3(0, 1, 0), Vec2(0, 0), 10);
    EXPECT_NEAR(level.x, 1, 1e-5f);
    EXPECT_NEAR(level.y, 1, 1e-5f);
    EXPECT_NEAR(level.z, -8, 1e-5f);

    const Vec3 above = CInfiltrateCamera::Framing(Vec3(0), Vec3(0), Vec2(90, 0), 10);
    EXPECT_NEAR(above.y, 10, 1e-4f);
    EXPECT_NEAR(above.z, 0, 1e-4f);
}

TEST(InfiltrateAntiBodyRecovery, ARecoveryNeverTakesAHeroBelowZero) {
    EXPECT_EQ(CUIInfiltrateAntiBodyRecoveryPopup::RecoveredAntiBody(20, 30), 0);
    EXPECT_EQ(CUIInfiltrateAntiBodyRecoveryPopup::RecoveredAntiBody(50, 30), 20);
    EXPECT_EQ(CUIInfiltrateAntiBodyRecoveryPopup::RecoveredAntiBody(0, 30), 0);
}

TEST(InfiltrateBattleInfo, AnErosionBuffReadsWhetherASanctumLiftsItCouldOrCannot) {
    CInfiltrateBuffUIData buff;
    buff.m_strDesc = "Dark";
    buff.m_bCanceled = true;
    const std::string canceled = CUIInfiltrateBattleBuffScrollCell::BuffText(buff);
    EXPECT_TRUE(canceled.ends_with("Dark"));
    EXPECT_EQ(canceled.find("<color"), std::string::npos);

    buff.m_bCanceled = false;
    buff.m_bEnableCancel = true;
    EXPECT_TRUE(CUIInfiltrateBattleBuffScrollCell::BuffText(buff).starts_with(" <color=#25bced>"));
    buff.m_bEnableCancel = false;
    EXPECT_TRUE(CUIInfiltrateBattleBuffScrollCell::BuffText(buff).starts_with(" <color=#e6462b>"));
}

struct InfiltrateNodeRows : TableTest {};

TEST_F(InfiltrateNodeRows, ARotationThatIsNotOfUnitLengthIsMadeOne) {
    LoadRows(TEMPLET_TYPE::IrregularInfiltrateNodeTemplet, R"(
        <Row ID="1" Rotation="0,1,0,1"/>
        <Row ID="2" Rotation="0,0,0,0"/>)");
    const auto turned = IrregularTables::Instance().GetInfiltrateNodeTemplet(1);
    ASSERT_TRUE(turned);
    EXPECT_NEAR(glm::length(turned->RotationQuaternion), 1, 1e-5f);
    EXPECT_NEAR(turned->RotationQuaternion.y, std::sqrt(0.5f), 1e-5f);
    EXPECT_EQ(IrregularTables::Instance().GetInfiltrateNodeTemplet(2)->RotationQuaternion, IdentityRotation);
}

}  // namespace
