#include "app/RunOptions.h"

#include <gtest/gtest.h>

namespace runmat {
namespace {

TEST(RunOptions, ParsesWindowSizesAndRejectsMalformedOnes) {
    EXPECT_EQ(RunOptions::ParseWindow("540x960"), std::make_pair(540, 960));
    EXPECT_EQ(RunOptions::ParseWindow("1x1"), std::make_pair(1, 1));
    for (const char* bad : {"", "540", "x960", "540x", "0x960", "-5x9", "12x34x5", "9e2x10",
                            "540 x960", "99999x10"}) {
        EXPECT_FALSE(RunOptions::ParseWindow(bad)) << bad;
    }
}

TEST(RunOptions, ParsesFourSafeAreaInsets) {
    EXPECT_EQ(RunOptions::ParseSafeArea("0,88,0,68"), eng::Vec4(0, 88, 0, 68));
    for (const char* bad :
         {"", "1,2,3", "1,2,3,4,5", "1,,3,4", "a,b,c,d", "-1,0,0,0", "1,2,3,4,"}) {
        EXPECT_FALSE(RunOptions::ParseSafeArea(bad)) << bad;
    }
}

TEST(RunOptions, FrameOutputNeedsAFrameCountAndDrawing) {
    RunOptions options;
    EXPECT_NO_THROW(options.Validate());
    options.screenshot = "shot.png";
    EXPECT_THROW(options.Validate(), std::invalid_argument);
    options.frames = 10;
    EXPECT_NO_THROW(options.Validate());
    options.headless = true;
    EXPECT_THROW(options.Validate(), std::invalid_argument);
    options = RunOptions{};
    options.window = "wide";
    EXPECT_THROW(options.Validate(), std::invalid_argument);
}

TEST(RunOptions, TurnsIntoAppSettings) {
    RunOptions options;
    options.window = "720x1280";
    options.safeArea = "0,90,0,40";
    options.headless = true;
    const eng::AppSettings settings = options.AppSettingsFor();
    EXPECT_EQ(settings.width, 720);
    EXPECT_EQ(settings.height, 1280);
    EXPECT_TRUE(settings.headless);
    EXPECT_EQ(settings.safeAreaInsets, eng::Vec4(0, 90, 0, 40));
}

}  // namespace
}  // namespace runmat
