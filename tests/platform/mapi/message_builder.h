// A message for the message and TNEF tests: a subject, a body, two
// recipients and three attachments (a TIFF, a WAV and a text), each by
// value with its file name.
#ifndef ZT_TESTS_PLATFORM_MAPI_MESSAGE_BUILDER_H
#define ZT_TESTS_PLATFORM_MAPI_MESSAGE_BUILDER_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/mapi/message.h"
#include "platform/mapi/property_tags.h"

// Builds a message with known contents and turns a message back into text, so that tests can
// compare two of them. BuildTestMessage sets the message's own properties and then adds recipients
// and attachments through helpers, which AddEmbeddedMessage uses again on a nested message.
// DescribeMessage walks the message, its recipient table and its attachments, and passes each list
// of values to DescribeValues. A failed ASSERT in a void helper ends only that helper, so its
// caller carries on.
struct TestAttachment {
  std::string fileName;
  std::string bytes;
};

// Bytes of the three kinds, with embedded NULs and every byte value, so a
// reader that loses or changes one shows.
inline std::vector<TestAttachment> TestAttachments() {
  // The length is given because the text holds NULs; without it the string would end after the
  // three characters II*.
  std::string tiff("II*\0\x08\0\0\0", 8);
  // 37 is odd, so any 256 steps in a row give each byte value once; 700 steps cover them all.
  for (int i = 0; i < 700; ++i) tiff.push_back(static_cast<char>((i * 37) & 0xFF));
  std::string wav("RIFF\x24\x08\0\0WAVEfmt \x10\0\0\0\x07\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x08\0data", 40);
  // Runs from FF down to 80 and starts again every 128 bytes, so these samples all have the high
  // bit set.
  for (int i = 0; i < 2001; ++i) wav.push_back(static_cast<char>(0xFF - (i & 0x7F)));
  // The four escaped bytes are not valid UTF-8, so a reader that converts the text as such changes
  // them.
  std::string text = "Sehr geehrte Damen und Herren,\r\nanbei das Angebot.\r\n\xe4\xf6\xfc\xdf\r\n";
  return {{"scan.tif", tiff}, {"ansage.wav", wav}, {"notiz.txt", text}};
}

// Only the pointer is stored, so the text must outlive the value. The cast is needed because the
// property union holds a non-const pointer.
inline SPropValue TextValue(ULONG tag, const char* text) {
  SPropValue v{};
  v.ulPropTag = tag;
  v.Value.lpszA = const_cast<char*>(text);
  return v;
}
inline SPropValue LongValue(ULONG tag, LONG l) {
  SPropValue v{};
  v.ulPropTag = tag;
  v.Value.l = l;
  return v;
}

// Adds the attachment through a stream on its data, as callers write files.
inline void AddAttachment(LPMESSAGE message, const TestAttachment& a) {
  ULONG number = 0;
  LPATTACH attach = nullptr;
  ASSERT_EQ(message->CreateAttach(nullptr, 0, &number, &attach), S_OK);
  LPUNKNOWN unk = nullptr;
  // The data does not exist yet, so MAPI_CREATE is needed to get a stream to write it through.
  ASSERT_EQ(attach->OpenProperty(PR_ATTACH_DATA_BIN, &IID_IStream, 0, MAPI_CREATE | MAPI_MODIFY, &unk), S_OK);
  auto* stream = static_cast<IStream*>(unk);
  ASSERT_EQ(stream->Write(a.bytes.data(), static_cast<ULONG>(a.bytes.size()), nullptr), S_OK);
  stream->Release();
  SPropValue props[] = {LongValue(PR_ATTACH_METHOD, ATTACH_BY_VALUE),
                        TextValue(PR_DISPLAY_NAME, a.fileName.c_str()),
                        TextValue(PR_ATTACH_FILENAME, a.fileName.c_str()),
                        TextValue(PR_ATTACH_LONG_FILENAME, a.fileName.c_str())};
  ASSERT_EQ(attach->SetProps(4, props, nullptr), S_OK);
  // Changes to an attachment reach its message only when they are saved, so this comes after both
  // the data and the properties.
  ASSERT_EQ(attach->SaveChanges(0), S_OK);
  attach->Release();
}

inline void AddRecipients(LPMESSAGE message) {
  // The two entry ids differ in length, 7 and 5 bytes, so a mixed-up size shows as well as
  // mixed-up bytes.
  BYTE entry1[] = {0, 0, 0, 0, 1, 2, 3}, entry2[] = {0, 0, 0, 0, 9};
  SPropValue r1[4] = {LongValue(PR_RECIPIENT_TYPE, MAPI_TO), TextValue(PR_DISPLAY_NAME, "Hans M\xfcller"),
                      TextValue(PR_ADDRTYPE, "FAX"), {}};
  // The value helpers cover text and numbers only, so the binary entry id goes by hand into the
  // slot left empty above.
  r1[3].ulPropTag = PR_ENTRYID;
  r1[3].Value.bin = SBinary{sizeof entry1, entry1};
  SPropValue r2[4] = {LongValue(PR_RECIPIENT_TYPE, MAPI_CC), TextValue(PR_DISPLAY_NAME, "Zentrale"),
                      TextValue(PR_EMAIL_ADDRESS, "TB1:E42"), {}};
  r2[3].ulPropTag = PR_ENTRYID;
  r2[3].Value.bin = SBinary{sizeof entry2, entry2};
  // ADRLIST is declared with a single entry. This struct has the same layout with room for two,
  // which is what makes the cast below work.
  struct {
    ULONG cEntries;
    ADRENTRY aEntries[2];
  } list = {2, {{0, 4, r1}, {0, 4, r2}}};
  ASSERT_EQ(message->ModifyRecipients(MODRECIP_ADD, reinterpret_cast<LPADRLIST>(&list)), S_OK);
}

// The caller owns the returned message and must release it. The checks are EXPECT because ASSERT
// cannot be used in a function that returns a value, hence the separate null test.
inline LPMESSAGE BuildTestMessage() {
  LPMESSAGE message = nullptr;
  EXPECT_EQ(zt::mapi::CreateMessage(nullptr, &message), S_OK);
  if (message == nullptr) return nullptr;
  SPropValue props[] = {TextValue(PR_SUBJECT, "Angebot 4711"), TextValue(PR_MESSAGE_CLASS, "IPM.Note"),
                        TextValue(PR_BODY, "Bitte sehen Sie die Anlagen.\r\n"),
                        LongValue(PR_PRIORITY, 1)};
  EXPECT_EQ(message->SetProps(4, props, nullptr), S_OK);
  AddRecipients(message);
  for (const TestAttachment& a : TestAttachments()) AddAttachment(message, a);
  return message;
}

// Makes the attachment's embedded message: the test message's subject,
// recipients and first attachment; the attachment is saved.
inline void AddEmbeddedMessage(LPMESSAGE message) {
  ULONG number = 0;
  LPATTACH attach = nullptr;
  ASSERT_EQ(message->CreateAttach(nullptr, 0, &number, &attach), S_OK);
  LPUNKNOWN unk = nullptr;
  ASSERT_EQ(attach->OpenProperty(PR_ATTACH_DATA_OBJ, &IID_IMessage, 0, MAPI_CREATE | MAPI_MODIFY, &unk), S_OK);
  auto* embedded = static_cast<LPMESSAGE>(unk);
  SPropValue subject = TextValue(PR_SUBJECT, "Weitergeleitet");
  ASSERT_EQ(embedded->SetProps(1, &subject, nullptr), S_OK);
  AddRecipients(embedded);
  AddAttachment(embedded, TestAttachments()[0]);
  // Saved from the inside out: first the embedded message, then the attachment that holds it.
  ASSERT_EQ(embedded->SaveChanges(0), S_OK);
  embedded->Release();
  SPropValue props[] = {LongValue(PR_ATTACH_METHOD, ATTACH_EMBEDDED_MSG), TextValue(PR_DISPLAY_NAME, "Weitergeleitet")};
  ASSERT_EQ(attach->SetProps(2, props, nullptr), S_OK);
  ASSERT_EQ(attach->SaveChanges(0), S_OK);
  attach->Release();
}

// The embedded message of attachment number, or null.
inline LPMESSAGE OpenEmbeddedMessage(LPMESSAGE message, ULONG number) {
  LPATTACH attach = nullptr;
  if (message->OpenAttach(number, nullptr, 0, &attach) != S_OK) return nullptr;
  LPUNKNOWN unk = nullptr;
  const HRESULT hr = attach->OpenProperty(PR_ATTACH_DATA_OBJ, &IID_IMessage, 0, 0, &unk);
  // The opened message has a reference of its own, so the attachment can go first. The caller
  // releases the message.
  attach->Release();
  return hr == S_OK ? static_cast<LPMESSAGE>(unk) : nullptr;
}

// A deterministic text of what the message holds: its values, its
// recipient rows and each attachment's values (row ids and attachment
// numbers left out: they belong to the message that holds them).
inline std::string DescribeValues(const SPropValue* values, ULONG count) {
  // Lines are collected and sorted so that the order in which properties come back does not
  // matter.
  std::vector<std::string> lines;
  for (ULONG i = 0; i < count; ++i) {
    const SPropValue& v = values[i];
    ULONG tag = v.ulPropTag;
    // A table row has PT_ERROR in a column it has no value for. The second recipient is given no
    // PR_ADDRTYPE, for example, and such a gap is not content.
    if (tag == PR_ROWID || tag == PR_ATTACH_NUM || PROP_TYPE(tag) == PT_ERROR) continue;
    char head[16];
    std::snprintf(head, sizeof head, "%08X=", static_cast<unsigned>(tag));
    std::string line = head;
    switch (PROP_TYPE(tag)) {
      case PT_STRING8: line += v.Value.lpszA; break;
      case PT_LONG: line += std::to_string(v.Value.l); break;
      case PT_BOOLEAN: line += v.Value.b ? "true" : "false"; break;
      case PT_BINARY:
        for (ULONG b = 0; b < v.Value.bin.cb; ++b) {
          char hex[4];
          std::snprintf(hex, sizeof hex, "%02x", v.Value.bin.lpb[b]);
          line += hex;
        }
        break;
      // Other types show only that the property is there, not its value.
      default: line += "?"; break;
    }
    lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

inline std::string DescribeMessage(LPMESSAGE message) {
  std::string out;
  ULONG count = 0;
  LPSPropValue values = nullptr;
  // GetProps can succeed with a warning when single properties fail, so a test for S_OK would be
  // too strict.
  EXPECT_TRUE(SUCCEEDED(message->GetProps(nullptr, 0, &count, &values)));
  out += "message:\n" + DescribeValues(values, count);
  MAPIFreeBuffer(values);
  LPMAPITABLE table = nullptr;
  EXPECT_EQ(message->GetRecipientTable(0, &table), S_OK);
  LPSPropTagArray all = nullptr;
  // The default columns may leave out properties, so all of them are asked for.
  EXPECT_EQ(table->QueryColumns(TBL_ALL_COLUMNS, &all), S_OK);
  LPSRowSet rows = nullptr;
  EXPECT_EQ(HrQueryAllRows(table, all, nullptr, nullptr, 0, &rows), S_OK);
  // EXPECT does not stop the function, so rows may still be null here.
  for (ULONG i = 0; rows && i < rows->cRows; ++i)
    out += "recipient:\n" + DescribeValues(rows->aRow[i].lpProps, rows->aRow[i].cValues);
  FreeProws(rows);
  MAPIFreeBuffer(all);
  table->Release();
  EXPECT_EQ(message->GetAttachmentTable(0, &table), S_OK);
  // With one column asked for, lpProps[0] below is the attachment number.
  SizedSPropTagArray(1, num) = {1, {PR_ATTACH_NUM}};
  EXPECT_EQ(HrQueryAllRows(table, reinterpret_cast<LPSPropTagArray>(&num), nullptr, nullptr, 0, &rows), S_OK);
  for (ULONG i = 0; rows && i < rows->cRows; ++i) {
    LPATTACH attach = nullptr;
    EXPECT_EQ(message->OpenAttach(rows->aRow[i].lpProps[0].Value.ul, nullptr, 0, &attach), S_OK);
    EXPECT_TRUE(SUCCEEDED(attach->GetProps(nullptr, 0, &count, &values)));
    out += "attachment:\n" + DescribeValues(values, count);
    MAPIFreeBuffer(values);
    attach->Release();
  }
  FreeProws(rows);
  table->Release();
  return out;
}

#endif
