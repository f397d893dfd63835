// The problem description in its compact and long forms, made from a
// table of problems, and the empty text for none.
#include "mapi/convert/problem_report.h"

#include <gtest/gtest.h>

#include "platform/mapi/mapi_memory.h"

namespace {

// One problem as it is put in; the same fields build the text expected in the long form.
struct Row {
  const char* name;
  ProblemKind kind;
  HRESULT hr;
  const char* text;
};

TEST(ProblemReport, BothFormsListEveryEntryWithNameKindTextAndResult) {
  const Row rows[] = {
      {"setup.exe", kProblemSkipped, S_OK, "left out: program"},
      {"scan.tif", kProblemUnreadable, static_cast<HRESULT>(0x8007000E), "not a TIFF file the page reader can read"},
      {"plan.pdf", kProblemNotRendered, static_cast<HRESULT>(0x800705B4), "its application did not respond"},
      {"MAPICOVER", kProblemServer, static_cast<HRESULT>(0x80040115), "the cover could not be recorded"},
      {"message", kProblemNotSupported, static_cast<HRESULT>(0x80040102), "format not supported."},
      {"COMPANYCOVER", kProblemAccessDenied, static_cast<HRESULT>(0x80070005), "only the administrator"},
  };
  ProblemList list;
  for (const Row& r : rows) list.Add(r.name, r.kind, r.hr, r.text);
  // Publish hands the caller one block that the single MAPIFreeBuffer at the end gives back, so no
  // pointer taken from it may be used after that.
  ConversionProblems* problems = list.Publish();
  ASSERT_NE(problems, nullptr);
  ASSERT_EQ(problems->cEntries, std::size(rows));
  // Entries are joined by "; " with none after the last, and the result has eight lower-case hex
  // digits even for S_OK.
  EXPECT_STREQ(FormatProblemReport(problems, TRUE),
               "setup.exe: skipped (left out: program, 0x00000000); "
               "scan.tif: unreadable (not a TIFF file the page reader can read, 0x8007000e); "
               "plan.pdf: not rendered (its application did not respond, 0x800705b4); "
               "MAPICOVER: server failure (the cover could not be recorded, 0x80040115); "
               "message: not supported (format not supported., 0x80040102); "
               "COMPANYCOVER: access denied (only the administrator, 0x80070005)");
  // Kept as a copy, so the later calls for the compact form cannot change what is searched below.
  const std::string longForm = FormatProblemReport(problems, FALSE);
  // Equal positions mean that the first carriage return is directly followed by a line feed.
  EXPECT_EQ(longForm.find('\r'), longForm.find("\r\n"));
  for (const Row& r : rows) {
    // The name stands on a line of its own and the details follow indented by four blanks, here
    // the kind's name, then ": left out: program" for setup.exe.
    const std::string block = std::string(r.name) + "\r\n    " + ProblemKindName(r.kind) + ": " + r.text + "\r\n";
    EXPECT_NE(longForm.find(block), std::string::npos) << block;
  }
  EXPECT_NE(longForm.find("    hResult = 0x800705b4\r\n"), std::string::npos);
  // Asked again, the same text from the problem's own memory.
  EXPECT_EQ(FormatProblemReport(problems, TRUE), FormatProblemReport(problems, TRUE));
  MAPIFreeBuffer(problems);
}

TEST(ProblemReport, NoProblemIsAnEmptyTextAndNoBlock) {
  EXPECT_STREQ(FormatProblemReport(nullptr, TRUE), "");
  EXPECT_STREQ(FormatProblemReport(nullptr, FALSE), "");
  // An empty list publishes null, and the formatter takes null, so a caller can pass the result on
  // without asking whether there were problems.
  EXPECT_EQ(ProblemList().Publish(), nullptr);
}

}  // namespace
