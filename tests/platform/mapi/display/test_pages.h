// The two pages the display-table tests build, over the templates of the
// pages module: a login page with labels, two edits, a check box, a group
// of two radio buttons, a drop-down list and a button, and a debug page
// with one edit.
#ifndef ZT_TESTS_PLATFORM_MAPI_DISPLAY_TEST_PAGES_H
#define ZT_TESTS_PLATFORM_MAPI_DISPLAY_TEST_PAGES_H

#include <iterator>

#include "platform/mapi/display_table.h"
#include "platform/mapi/property_tags.h"

namespace zttest {

// The properties the pages' controls show.
inline constexpr ULONG kServerTag = 0x6660001E;
// The low half of a MAPI property tag is its type. 0x001E is an 8-bit string, as an edit needs,
// and changing that half changes the type the control works with.
inline constexpr ULONG kUserTag = 0x6661001E;
inline constexpr ULONG kCopyTag = 0x6665000B;
// Both radio buttons use this one property, which is what makes them alternatives of a single
// choice.
inline constexpr ULONG kTransportTag = 0x666E0003;
inline constexpr ULONG kPrinterKeyTag = 0x66030102;
// The type 0x000D is an object: this property is opened as the table behind the drop-down list and
// holds no plain value.
inline constexpr ULONG kPrinterTableTag = 0x6690000D;
inline constexpr ULONG kOnlineButtonTag = 0x6644000D;
inline constexpr ULONG kTraceFileTag = 0x6664001E;

// Both numbers must match templates among the resources of the pages module, or the build answers
// MAPI_E_NOT_FOUND.
inline constexpr int kLoginTemplate = 201;
inline constexpr int kDebugTemplate = 202;

// The control arrays point at structures inside the same object, and the pages point at the
// arrays. A copy would still point into the original, hence the deleted copy operations, and the
// object must outlive its use in a build.
struct TestPages {
  TestPages() {
    const ULONG data = DT_EDITABLE;
    login[0] = {DTCT_PAGE, 0, nullptr, 0, nullptr, 0, {&loginPage}};
    login[1] = {DTCT_LABEL, 0, nullptr, 0, nullptr, 1071, {&title}};
    login[2] = {DTCT_LABEL, 0, nullptr, 0, nullptr, 1010, {&serverLabel}};
    // The filter field takes a non-const string, so the cast is needed for the literal; the tests
    // leave the text as it is.
    login[3] = {DTCT_EDIT, data, nullptr, 0, const_cast<char*>("*"), 1000, {&server}};
    login[4] = {DTCT_LABEL, 0, nullptr, 0, nullptr, 1011, {&userLabel}};
    login[5] = {DTCT_EDIT, data, nullptr, 0, const_cast<char*>("[A-Za-z0-9]"), 1001, {&user}};
    login[6] = {DTCT_CHECKBOX, data, nullptr, 0, nullptr, 1059, {&copy}};
    login[7] = {DTCT_GROUPBOX, 0, nullptr, 0, nullptr, 1095, {&transportGroup}};
    login[8] = {DTCT_RADIOBUTTON, data, nullptr, 0, nullptr, 1072, {&tcp}};
    login[9] = {DTCT_RADIOBUTTON, data, nullptr, 0, nullptr, 1073, {&udp}};
    login[10] = {DTCT_LABEL, 0, nullptr, 0, nullptr, 1012, {&printerLabel}};
    login[11] = {DTCT_DDLBX, data, nullptr, 0, nullptr, 1080, {&printer}};
    login[12] = {DTCT_BUTTON, data, nullptr, 0, nullptr, 1077, {&online}};
    debug[0] = {DTCT_PAGE, 0, nullptr, 0, nullptr, 0, {&debugPage}};
    debug[1] = {DTCT_LABEL, 0, nullptr, 0, nullptr, 1013, {&traceLabel}};
    // No filter is given here, yet the table test expects "*" for this row: the builder supplies
    // that when the pointer is null.
    debug[2] = {DTCT_EDIT, DT_EDITABLE | DT_SET_IMMEDIATE, nullptr, 0, nullptr, 1068, {&traceFile}};
    // The counts are taken from the arrays, so adding a control needs only a larger array and its
    // entry, besides the row numbers the tests expect.
    pages[0] = {static_cast<ULONG>(std::size(login)), MAKEINTRESOURCE(kLoginTemplate), {nullptr}, login};
    pages[1] = {static_cast<ULONG>(std::size(debug)), MAKEINTRESOURCE(kDebugTemplate), {nullptr}, debug};
  }
  TestPages(const TestPages&) = delete;
  TestPages& operator=(const TestPages&) = delete;

  DTBLPAGE loginPage{sizeof(DTBLPAGE), 0, 0, 0};
  DTBLLABEL title{sizeof(DTBLLABEL), 0};
  DTBLLABEL serverLabel{sizeof(DTBLLABEL), 0};
  DTBLEDIT server{sizeof(DTBLEDIT), 0, 35, kServerTag};
  DTBLLABEL userLabel{sizeof(DTBLLABEL), 0};
  DTBLEDIT user{sizeof(DTBLEDIT), 0, 10, kUserTag};
  DTBLCHECKBOX copy{sizeof(DTBLCHECKBOX), 0, kCopyTag};
  DTBLGROUPBOX transportGroup{sizeof(DTBLGROUPBOX), 0};
  // The two buttons agree on the group size of 2 and on the property, and differ only in the last
  // field, the value each stands for: 0 here and 1 for the next.
  DTBLRADIOBUTTON tcp{sizeof(DTBLRADIOBUTTON), 0, 2, kTransportTag, 0};
  DTBLRADIOBUTTON udp{sizeof(DTBLRADIOBUTTON), 0, 2, kTransportTag, 1};
  DTBLLABEL printerLabel{sizeof(DTBLLABEL), 0};
  // This structure begins with its flags and has no label offset, unlike the others, so sizeof
  // must not be put first.
  DTBLDDLBX printer{0, PR_DISPLAY_NAME, kPrinterKeyTag, kPrinterTableTag};
  DTBLBUTTON online{sizeof(DTBLBUTTON), 0, kOnlineButtonTag};
  DTBLPAGE debugPage{sizeof(DTBLPAGE), 0, 0, 0};
  DTBLLABEL traceLabel{sizeof(DTBLLABEL), 0};
  DTBLEDIT traceFile{sizeof(DTBLEDIT), 0, 256, kTraceFileTag};

  DTCTL login[13];
  DTCTL debug[3];
  DTPAGE pages[2];
};

}  // namespace zttest

#endif
