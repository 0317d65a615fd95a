/*
 * Checks that a repeated Init connects the SDK once and logs one line, and which keys are
 * accepted. The service is static, so the first test resets it before and after.
 */
#include "player/Analytics.h"

#include <gtest/gtest.h>

#include "engine/platform/SimulatedAttributionSdk.h"
#include "support/LogCapture.h"

namespace {

using runmat::Analytics;

TEST(Analytics, ConnectsOnceWithTheBuildKeyAndLogsOneInfoLineWithoutIt) {
    Analytics::Reset();
    testsupport::LogCapture log;
    Analytics::Init();
    Analytics::Init();
    auto* sdk = dynamic_cast<eng::SimulatedAttributionSdk*>(Analytics::instance());
    ASSERT_NE(sdk, nullptr);
    EXPECT_TRUE(sdk->connected());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, eng::LogLevel::Info);
    EXPECT_EQ(log.lines()[0].text.find(Analytics::ApiKey()), std::string::npos);
    Analytics::Reset();
}

TEST(Analytics, AKeyIsThirtyTwoUpperCaseLettersAndDigits) {
    EXPECT_TRUE(Analytics::IsValidKey(Analytics::ApiKey()));
    // In order: empty, 31 characters, lower case, a dash as the last of 32, and 33 characters.
    for (const char* bad :
         {"", "RUNMATTESTATTRIBUTIONKEY0000000", "runmattestattributionkey00000000",
          "RUNMATTESTATTRIBUTIONKEY0000000-", "RUNMATTESTATTRIBUTIONKEY000000000"})
        EXPECT_FALSE(Analytics::IsValidKey(bad)) << bad;
}

}  // namespace
