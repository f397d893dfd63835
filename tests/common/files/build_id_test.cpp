/*
 * Checks that the build strings agree: number and date are taken from the build line and looked
 * for in the others.
 */
#include "common/files/build_id.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

TEST(BuildId, StringsCarryTheSameBuildNumberAndDate) {
  const std::string number = kBuildNumber;
  ASSERT_FALSE(number.empty());
  EXPECT_EQ(std::string(kBuildVersion), "Version " + number);

  std::smatch line;
  const std::string build_line = kBuildLine;
  ASSERT_TRUE(std::regex_match(build_line, line, std::regex(R"(BUILD: (\S+); DATE: (\d{4}-\d\d-\d\d \d\d:\d\d:\d\d))")))
      << build_line;
  EXPECT_EQ(line[1].str(), number);

  const std::string what = kBuildWhatString;
  // rfind with position 0 matches at the start or nowhere, so this tests a prefix.
  EXPECT_EQ(what.rfind("@(#)", 0), 0u) << what;
  EXPECT_NE(what.find("build " + number + ", " + line[2].str()), std::string::npos) << what;
}

}  // namespace
