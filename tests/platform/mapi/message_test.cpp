// Messages in memory: recipients by row id, attachments with their table,
// data through streams, copies, and the submit hook.
#include <gtest/gtest.h>

#include "platform/mapi/message.h"
#include "tests/platform/mapi/message_builder.h"

namespace {

// Checks an in-memory message through the IMessage interface: a test builds or creates a message,
// changes it with one group of calls, and reads the result back through a table, a property or
// DescribeMessage. RecipientNames is the shared reader for recipients: it queries the recipient
// table for names and row ids, returns the names in table order, and frees the rows and the table
// itself. The message stays with the caller, so the tests release it along with the attachments,
// tables and streams they open.
std::vector<std::string> RecipientNames(LPMESSAGE message) {
  LPMAPITABLE table = nullptr;
  EXPECT_EQ(message->GetRecipientTable(0, &table), S_OK);
  SizedSPropTagArray(2, cols) = {2, {PR_DISPLAY_NAME, PR_ROWID}};
  LPSRowSet rows = nullptr;
  EXPECT_EQ(HrQueryAllRows(table, reinterpret_cast<LPSPropTagArray>(&cols), nullptr, nullptr, 0, &rows), S_OK);
  std::vector<std::string> names;
  for (ULONG i = 0; i < rows->cRows; ++i) names.push_back(rows->aRow[i].lpProps[0].Value.lpszA);
  FreeProws(rows);
  table->Release();
  return names;
}

TEST(Message, RecipientsAreAddedModifiedAndRemovedByRowId) {
  LPMESSAGE message = BuildTestMessage();
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(RecipientNames(message), (std::vector<std::string>{"Hans M\xfcller", "Zentrale"}));

  // PR_ROWID picks the recipient to change. Row ids start at 0 here, so 1 is "Zentrale", the
  // second one.
  SPropValue changed[] = {LongValue(PR_ROWID, 1), TextValue(PR_DISPLAY_NAME, "Zentrale Nord"), {}};
  changed[2].ulPropTag = PR_NULL;  // a cleared column is dropped
  // Has the layout of an ADRLIST with room for exactly one entry, so it can be cast at each call.
  // The entry {0, 3, changed} is a reserved field, the number of values and the values themselves.
  struct {
    ULONG cEntries;
    ADRENTRY aEntries[1];
  } one = {1, {{0, 3, changed}}};
  ASSERT_EQ(message->ModifyRecipients(MODRECIP_MODIFY, reinterpret_cast<LPADRLIST>(&one)), S_OK);
  EXPECT_EQ(RecipientNames(message), (std::vector<std::string>{"Hans M\xfcller", "Zentrale Nord"}));

  // Removal needs nothing but the row id; the recipient left over is the one changed above, with
  // its new name.
  SPropValue first[] = {LongValue(PR_ROWID, 0)};
  one.aEntries[0] = {0, 1, first};
  ASSERT_EQ(message->ModifyRecipients(MODRECIP_REMOVE, reinterpret_cast<LPADRLIST>(&one)), S_OK);
  EXPECT_EQ(RecipientNames(message), (std::vector<std::string>{"Zentrale Nord"}));

  // No row id is given, because flags of 0 replace the whole list instead of looking for a row in
  // it.
  SPropValue only[] = {TextValue(PR_DISPLAY_NAME, "Neu")};
  one.aEntries[0] = {0, 1, only};
  ASSERT_EQ(message->ModifyRecipients(0, reinterpret_cast<LPADRLIST>(&one)), S_OK);  // replaces all
  EXPECT_EQ(RecipientNames(message), (std::vector<std::string>{"Neu"}));
  // A flag outside the known set is refused.
  EXPECT_EQ(message->ModifyRecipients(0x100, reinterpret_cast<LPADRLIST>(&one)), MAPI_E_UNKNOWN_FLAGS);
  message->Release();
}

TEST(Message, AttachmentsHaveNumbersATableAndTheirData) {
  LPMESSAGE message = BuildTestMessage();
  ASSERT_NE(message, nullptr);
  LPMAPITABLE table = nullptr;
  ASSERT_EQ(message->GetAttachmentTable(0, &table), S_OK);
  ULONG count = 0;
  ASSERT_EQ(table->GetRowCount(0, &count), S_OK);
  EXPECT_EQ(count, 3u);

  // Attachment numbers also start at 0, so number 1 is compared with the second entry of
  // TestAttachments.
  LPATTACH attach = nullptr;
  ASSERT_EQ(message->OpenAttach(1, nullptr, 0, &attach), S_OK);
  LPSPropValue data = nullptr;
  ASSERT_EQ(HrGetOneProp(attach, PR_ATTACH_DATA_BIN, &data), S_OK);
  // The length comes from cb, so a zero byte inside the data does not end the comparison.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data->Value.bin.lpb), data->Value.bin.cb),
            TestAttachments()[1].bytes);
  MAPIFreeBuffer(data);

  // Deleting leaves the open handle unable to save and takes the row away.
  ASSERT_EQ(message->DeleteAttach(1, 0, nullptr, 0), S_OK);
  EXPECT_EQ(attach->SaveChanges(0), MAPI_E_OBJECT_DELETED);
  attach->Release();
  // This is the table opened before the deletion. Its count falls from 3 to 2, so it follows the
  // message and is no snapshot.
  ASSERT_EQ(table->GetRowCount(0, &count), S_OK);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(message->OpenAttach(1, nullptr, 0, &attach), MAPI_E_NOT_FOUND);
  EXPECT_EQ(message->DeleteAttach(1, 0, nullptr, 0), MAPI_E_NOT_FOUND);

  // New attachments take new numbers.
  ULONG number = 0;
  ASSERT_EQ(message->CreateAttach(nullptr, 0, &number, &attach), S_OK);
  // Numbers 0, 1 and 2 have been given out. Number 1 is free again after the deletion, yet the new
  // attachment gets 3, so an old number cannot come to mean another attachment.
  EXPECT_EQ(number, 3u);
  attach->Release();
  table->Release();
  message->Release();
}

TEST(Message, CopyToCarriesRecipientsAndAttachmentsUnlessExcluded) {
  LPMESSAGE source = BuildTestMessage();
  ASSERT_NE(source, nullptr);
  struct Case {
    std::vector<ULONG> exclude;
    size_t recipients, attachments;
  } cases[] = {{{}, 2, 3}, {{PR_MESSAGE_ATTACHMENTS}, 2, 0}, {{PR_MESSAGE_RECIPIENTS, PR_MESSAGE_ATTACHMENTS}, 0, 0}};
  for (const Case& c : cases) {
    LPMESSAGE copy = nullptr;
    ASSERT_EQ(zt::mapi::CreateMessage(nullptr, &copy), S_OK);
    // Builds the tag array by hand: the count in the first element, then the tags. With two
    // exclusions it holds three elements, {2, tag, tag}; with none it is just {0}.
    std::vector<ULONG> tags(c.exclude.size() + 1);
    tags[0] = static_cast<ULONG>(c.exclude.size());
    std::copy(c.exclude.begin(), c.exclude.end(), tags.begin() + 1);
    ASSERT_EQ(source->CopyTo(0, nullptr, reinterpret_cast<LPSPropTagArray>(tags.data()), 0, nullptr,
                             &IID_IMessage, copy, 0, nullptr),
              S_OK);
    EXPECT_EQ(RecipientNames(copy).size(), c.recipients);
    LPMAPITABLE table = nullptr;
    ASSERT_EQ(copy->GetAttachmentTable(0, &table), S_OK);
    ULONG count = 0;
    table->GetRowCount(0, &count);
    EXPECT_EQ(count, c.attachments);
    table->Release();
    // Only a copy with nothing excluded can match the source in full.
    if (c.exclude.empty()) {
      EXPECT_EQ(DescribeMessage(copy), DescribeMessage(source));
    }
    copy->Release();
  }
  source->Release();
}

TEST(Message, AnEmbeddedMessageIsSavedWithItsAttachmentReadBackAndCopied) {
  LPMESSAGE message = nullptr;
  ASSERT_EQ(zt::mapi::CreateMessage(nullptr, &message), S_OK);
  AddEmbeddedMessage(message);
  LPATTACH plain = nullptr;
  ULONG number = 0;
  ASSERT_EQ(message->CreateAttach(nullptr, 0, &number, &plain), S_OK);
  LPUNKNOWN none = nullptr;
  // The attachment is new and holds no message, and without MAPI_CREATE in the flags the call must
  // not make one.
  EXPECT_EQ(plain->OpenProperty(PR_ATTACH_DATA_OBJ, &IID_IMessage, 0, 0, &none), MAPI_E_NOT_FOUND);
  plain->Release();

  LPMESSAGE copy = nullptr;
  ASSERT_EQ(zt::mapi::CreateMessage(nullptr, &copy), S_OK);
  ASSERT_EQ(message->CopyTo(0, nullptr, nullptr, 0, nullptr, &IID_IMessage, copy, 0, nullptr), S_OK);
  // The embedded message went in before the plain attachment, so it has number 0 in the source and
  // in the copy.
  LPMESSAGE original = OpenEmbeddedMessage(message, 0);
  ASSERT_NE(original, nullptr);
  const std::string described = DescribeMessage(original);
  EXPECT_NE(described.find("Weitergeleitet"), std::string::npos) << described;
  EXPECT_EQ(RecipientNames(original), (std::vector<std::string>{"Hans M\xfcller", "Zentrale"}));
  EXPECT_NE(described.find(TestAttachments()[0].fileName), std::string::npos) << described;

  // The copy holds a message of its own with the same contents.
  LPMESSAGE copied = OpenEmbeddedMessage(copy, 0);
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, original);
  EXPECT_EQ(DescribeMessage(copied), described);
  copied->Release();
  original->Release();
  copy->Release();
  message->Release();
}

TEST(Message, SubmitGoesToTheHookOrMarksTheMessage) {
  int calls = 0;
  LPMESSAGE seen = nullptr;
  LPMESSAGE message = nullptr;
  // The hook fails only for FORCE_SUBMIT. That shows both that the flags reach it and that its
  // result is what SubmitMessage returns.
  ASSERT_EQ(zt::mapi::CreateMessage(
                [&](LPMESSAGE m, ULONG flags) {
                  ++calls;
                  seen = m;
                  return flags == FORCE_SUBMIT ? MAPI_E_NETWORK_ERROR : S_OK;
                },
                &message),
            S_OK);
  EXPECT_EQ(message->SubmitMessage(0), S_OK);
  EXPECT_EQ(message->SubmitMessage(FORCE_SUBMIT), MAPI_E_NETWORK_ERROR);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(seen, message);
  message->Release();

  // Without a hook, submitting succeeds and sets MSGFLAG_SUBMIT on the message; SetReadFlag(0)
  // then adds MSGFLAG_READ, and MSGFLAG_UNSENT is still set beside them.
  ASSERT_EQ(zt::mapi::CreateMessage(nullptr, &message), S_OK);
  ASSERT_EQ(message->SubmitMessage(0), S_OK);
  ASSERT_EQ(message->SetReadFlag(0), S_OK);
  LPSPropValue flags = nullptr;
  ASSERT_EQ(HrGetOneProp(message, PR_MESSAGE_FLAGS, &flags), S_OK);
  EXPECT_EQ(flags->Value.ul, MSGFLAG_UNSENT | MSGFLAG_SUBMIT | MSGFLAG_READ);
  MAPIFreeBuffer(flags);
  message->Release();
}

TEST(Message, TablesOpenAsPropertiesToo) {
  LPMESSAGE message = BuildTestMessage();
  ASSERT_NE(message, nullptr);
  LPUNKNOWN unk = nullptr;
  ASSERT_EQ(message->OpenProperty(PR_MESSAGE_RECIPIENTS, &IID_IMAPITable, 0, 0, &unk), S_OK);
  ULONG count = 0;
  // The cast matches the interface id asked for in OpenProperty; the two must be changed together.
  static_cast<LPMAPITABLE>(unk)->GetRowCount(0, &count);
  EXPECT_EQ(count, 2u);
  unk->Release();
  ASSERT_EQ(message->OpenProperty(PR_BODY, &IID_IStream, 0, 0, &unk), S_OK);
  char text[64] = {};
  ULONG got = 0;
  // Reads at most 63 bytes into the zeroed buffer, so the last byte stays zero and the text is
  // terminated for the comparison.
  static_cast<IStream*>(unk)->Read(text, sizeof text - 1, &got);
  EXPECT_STREQ(text, "Bitte sehen Sie die Anlagen.\r\n");
  unk->Release();
  message->Release();
}

}  // namespace
