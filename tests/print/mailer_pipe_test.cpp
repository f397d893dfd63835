// The mailer pipe's text fields: always terminated, cut where they do not
// fit, a path never inside a character.
#include "print/mailer/mailer_pipe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Copies texts into fixed fields of the mailer pipe and reads them back. A plain field is cut at
// the last byte that fits, while a path is cut before a character that would be split. Each case
// names the copy function through its path flag and gives the text that must remain.
struct FieldCase {
  const char* name;
  bool path;
  std::string text;
  std::string kept;
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class Fields : public testing::TestWithParam<FieldCase> {};

TEST_P(Fields, HoldWhatFitsAndTheirNul) {
  char field[kMailerFieldBytes];
  // The field is filled first, so that a NUL the copy failed to write shows up as an x.
  std::memset(field, 'x', sizeof field);
  if (GetParam().path)
    MailerPathCopy(field, GetParam().text);
  else
    MailerFieldCopy(field, GetParam().text);
  EXPECT_EQ(MailerFieldText(field), GetParam().kept);
  EXPECT_EQ(field[kMailerFieldBytes - 1], '\0');
}

// A field has 260 bytes, so 259 is the longest text that leaves room for the NUL.
const std::string k259(259, 'a');
// 258 ASCII bytes and a two-byte character that would end at byte 260.
const std::string kSplit = std::string(258, 'a') + "\xC3\xA9";

// kSplit is 260 bytes long, one too many. The plain copy keeps 259 and with them half of the last
// character; the path copy drops that character whole and keeps 258.
INSTANTIATE_TEST_SUITE_P(Cases, Fields,
                         testing::Values(FieldCase{"Short", false, "Quarterly report", "Quarterly report"},
                                         FieldCase{"Fits", false, k259, k259},
                                         FieldCase{"Cut", false, k259 + "bc", k259},
                                         FieldCase{"CodePageBytesStay", false, kSplit + "z", kSplit.substr(0, 259)},
                                         FieldCase{"PathFits", true, "/tmp/DOCabc.tif", "/tmp/DOCabc.tif"},
                                         FieldCase{"PathCutBeforeACharacter", true, kSplit, kSplit.substr(0, 258)}),
                         [](const testing::TestParamInfo<FieldCase>& info) { return info.param.name; });

TEST(MailerPipe, IsNamedForTheUser) { EXPECT_EQ(MailerPipeName("alice"), "\\\\.\\pipe\\ztprnwnd_alice"); }

TEST(MailerPipe, FieldsWithoutTheirNulAreReadToTheirEnd) {
  PrinterMailerReply reply;
  // With no NUL anywhere in the reply, the read has to stop at the field's size instead of running
  // on.
  std::memset(&reply, 'y', sizeof reply);
  EXPECT_EQ(MailerFieldText(reply.path), std::string(kMailerFieldBytes, 'y'));
}

}  // namespace
