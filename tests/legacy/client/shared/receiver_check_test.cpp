// The receiver check of the send dialog and the driver's merge receivers:
// what the server is given is taken whole or refused, never cut.
#include "legacy/client/shared/receiver_check.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ReceiverCheckTest, DialNumbersAndTelebookEntries) {
  const std::string thirty(30, '1');
  const struct {
    std::string text;
    bool number;      // IsDialNumber
    bool receiver;    // IsSendableReceiver
  } cases[] = {
      {"0049 89 1234", true, true},
      {"+49 (30) 123-4/5", true, true},
      {thirty, true, true},
      {thirty + "1", false, false},          // would be cut in the record
      {"0049 89 x", false, false},
      {"49+30", false, false},               // "+" only in front
      {"++49", false, false},
      {"*31#", false, false},
      {"089,12", false, false},
      {"- ()/", false, false},               // no digit
      {"", false, false},
      {std::string("089\0" "1", 5), false, false},
      {"common:e01", false, true},
      {"common:", false, false},
      {":e01", false, false},
      {"elfzeichen1:e01", false, false},     // telebook id of 11
      {"a:" + std::string(28, 'b'), false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsDialNumber(c.text), c.number);
    EXPECT_EQ(IsSendableReceiver(c.text), c.receiver);
  }
}

}  // namespace
