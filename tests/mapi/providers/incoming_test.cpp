// Received documents become mail messages: their properties and their
// content as attachments by kind, the fetch in both of the server's list
// forms, the marking and deletion by interface version and profile, the
// wait after a lost login, and the switches that keep the poll off the
// server. Over real RPC against the test server.
#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "mapi/providers/transport.h"
#include "tests/mapi/providers/incoming_fixture.h"

namespace zttest {
namespace {

// A fax of two pages whose first carries the protocol text (flags 0x13).
Received TwoPageFax() {
  // Page keys are pairs of page number and part. The words match them bit by bit: 0x13 has bits 0,
  // 1 and 4 set, the three parts seeded for page 1, and 0x1 has bit 0, the one part of page 2.
  // Keep both in step when changing a page. Receive derives the page count from the highest page
  // number, here 2.
  Received r;
  r.sender = "Bau GmbH";
  r.ident = "+49301234";
  r.comment = "Angebot";
  r.pages = {{{1, 0}, FaxPage(100)}, {{1, 1}, FaxPage(300)}, {{1, 4}, BytesOf("Sendebericht: OK\n")},
             {{2, 0}, FaxPage(900)}};
  r.words = {{1, 0x13}, {2, 0x1}};
  return r;
}

// Runs the same fax through both image layouts in one logon. Part {1, 4} becomes text.txt, the
// images follow, and the log comes last; the order of the file names is part of the expectation.
TEST_F(IncomingTest, AFaxGivesItsProtocolItsImagesAndItsLogAsAttachments) {
  struct Case {
    bool singlePage;
    std::vector<std::string> files;
    int tiffPages;  // directories of each image file
  };
  // tiffPages is counted per file, not per fax: one fax.tif with two directories, or fax01.tif and
  // fax02.tif with one directory each. Both add up to the two seeded pages.
  const Case cases[] = {
      {false, {"text.txt", "fax.tif", "FaxLogFile.txt"}, 2},
      {true, {"text.txt", "fax01.tif", "fax02.tif", "FaxLogFile.txt"}, 1},
  };
  LogonWith({});
  for (const Case& c : cases) {
    // The environment variable outlives a case, so each case sets or clears it explicitly before
    // polling; TearDown removes it for the tests that follow.
    SCOPED_TRACE(c.singlePage);
    if (c.singlePage) setenv("ZT_SINGLEPAGE", "", 1);
    else unsetenv("ZT_SINGLEPAGE");
    Receive(TwoPageFax());
    ASSERT_EQ(Poll(), 1u);
    MessagePtr message(Start());
    EXPECT_TRUE(zt::mapi::MessageWasSaved(message.get()));
    EXPECT_EQ(FileNames(message.get()), c.files);
    for (const SeenAttachment& a : Attachments(message.get())) {
      if (a.file.find(".tif") != std::string::npos) {
        EXPECT_EQ(a.display, "Fax Image");
        // tiffinfo needs a real file, so the attachment's bytes are written out first. It prints
        // one compression line per directory, so equal counts of both texts show that every page
        // is Group 4 and not just the first.
        const std::string info = Tool({"tiffinfo", Saved(a)});
        EXPECT_EQ(Occurrences(info, "TIFF Directory at offset"), static_cast<size_t>(c.tiffPages)) << info;
        EXPECT_EQ(Occurrences(info, "Compression Scheme: CCITT Group 4"), static_cast<size_t>(c.tiffPages));
      } else if (a.file == "text.txt") {
        EXPECT_EQ(a.display, "Text");
        EXPECT_EQ(a.bytes, "Sendebericht: OK\n");
      } else {
        EXPECT_EQ(a.display, "LOG");
        // The two default log entries of Received, each ended by a newline.
        EXPECT_EQ(a.bytes, "Empfang 1\nEmpfang 2\n");
      }
    }
    // Delivered in this session's pass: nothing is pending any more.
    server().WithHost(kHost, [](HostState& h) { h.store.documents.clear(); });
    // The default switches keep a delivered document on the server, so the store is emptied before
    // this poll. A result of 1 here would mean that the provider still holds a pending document
    // from its earlier fetch.
    EXPECT_EQ(Poll(), 0u);
  }
}

// Checks the message against the values of TwoPageFax and the defaults of Received: line "12"
// gives the key FAX:12, and the comment becomes the subject. No gateway is configured, so no mail
// user is expected, and the content travels in attachments, not in a body.
TEST_F(IncomingTest, TheMessageCarriesTheDocumentsPropertiesAndItsOwnerAsRecipient) {
  LogonWith({});
  const int32_t faxid = Receive(TwoPageFax());
  ASSERT_EQ(Poll(), 1u);
  MessagePtr message(Start());
  LPMESSAGE m = message.get();
  EXPECT_EQ(ValueOf(m, PR_ZT_PAGE_COUNT), "2");
  EXPECT_EQ(ValueOf(m, PR_ZT_DOC_ID), std::to_string(faxid));
  EXPECT_EQ(ValueOf(m, PR_SENDER_ADDRTYPE), "FAX");
  EXPECT_EQ(ValueOf(m, PR_SENDER_EMAIL_ADDRESS), "+49301234");
  EXPECT_EQ(ValueOf(m, PR_SENT_REPRESENTING_NAME), ValueOf(m, PR_SENDER_NAME));
  EXPECT_EQ(ValueOf(m, PR_MESSAGE_CLASS), "IPM.Note");
  EXPECT_EQ(ValueOf(m, PR_SUBJECT), "Angebot");
  EXPECT_EQ(ValueOf(m, PR_ZT_LINE_KEY), "FAX:12");
  EXPECT_EQ(ValueOf(m, PR_ZT_MAIL_USER), "<missing>");
  EXPECT_EQ(ValueOf(m, PR_BODY), "<missing>");
  LPSPropValue submitted = nullptr;
  // The submit time must be the document's own reception time, 1700000000. SetUp fixes the clock
  // at 1750000000, so a message stamped with the current time would fail here.
  ASSERT_EQ(HrGetOneProp(m, PR_CLIENT_SUBMIT_TIME, &submitted), S_OK);
  FILETIME expected{};
  ASSERT_TRUE(Time2FileTime(1700000000, &expected));
  // A FILETIME is one 64-bit value split in two, so both halves have to agree.
  EXPECT_EQ(submitted->Value.ft.dwLowDateTime, expected.dwLowDateTime);
  EXPECT_EQ(submitted->Value.ft.dwHighDateTime, expected.dwHighDateTime);
  MAPIFreeBuffer(submitted);
  LPMAPITABLE table = nullptr;
  ASSERT_EQ(m->GetRecipientTable(0, &table), S_OK);
  ULONG rows = 0;
  EXPECT_EQ(table->GetRowCount(0, &rows), S_OK);
  EXPECT_EQ(rows, 1u);
  table->Release();
}

// Sends one document of each non-fax kind through the same logon. The status picks the kind, which
// decides the attachment's display name, its file name and the prefix of the line key.
TEST_F(IncomingTest, EachKindOfDocumentGivesItsAttachmentUnderItsNames) {
  struct Case {
    const char* kind;
    int32_t status;
    SeededPages pages;
    const char* display;
    const char* file;
    const char* lineKey;
    Bytes content;  // the file's bytes; empty for the voice, which sox reads
  };
  // The telex has two pages to show that their texts are joined in page order into a single file:
  // "TELEX 1\n" then "TELEX 2\n".
  const Case cases[] = {
      {"telex", A_DOC_TELEX, {{{1, 6}, BytesOf("TELEX 1\n")}, {{2, 6}, BytesOf("TELEX 2\n")}}, "Telex", "telex.txt",
       "TELEX:12", BytesOf("TELEX 1\nTELEX 2\n")},
      {"voice", A_DOC_VOICE, {{{1, 14}, VoiceBlock(8000)}}, "Voice", "voice.wav", "VOICE:12", {}},
      {"video", A_DOC_VIDEO, {{{1, 15}, VideoBlock(1, Pattern(3000, 9))}}, "Video", "video.avi", "VIDEO:12",
       Pattern(3000, 9)},
      {"sms", A_DOC_SMS, {{{1, 16}, BytesOf("Bin gleich da")}}, "SMS", "sms.txt", "SMS:12", BytesOf("Bin gleich da")},
  };
  // With deletion on, each document leaves the server once delivered, so the next case's poll
  // finds its own document and not the previous one.
  LogonWith({.incomingCopy = true, .incomingDelete = true});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Received r;
    r.ident = "+4917012";
    r.sender = "Bert";
    r.status = c.status;
    r.pages = c.pages;
    Receive(r);
    ASSERT_EQ(Poll(), 1u);
    MessagePtr message(Start());
    const std::vector<SeenAttachment> seen = Attachments(message.get());
    // Must be an ASSERT: the lines below index both the content attachment and the log.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].display, c.display);
    EXPECT_EQ(seen[0].file, c.file);
    EXPECT_EQ(seen[1].file, "FaxLogFile.txt");
    EXPECT_EQ(ValueOf(message.get(), PR_ZT_LINE_KEY), c.lineKey);
    if (!c.content.empty()) {
      EXPECT_EQ(BytesOf(seen[0].bytes), c.content);
    } else {
      // A voice file has no expected bytes in the table. Its header is checked instead, by letting
      // soxi report the encoding and the sample rate of the saved file.
      const std::string path = Saved(seen[0]);
      EXPECT_EQ(Tool({"soxi", "-e", path}), "u-law");
      EXPECT_EQ(Tool({"soxi", "-s", path}), "8000");
    }
  }
}

// With the comment left empty, the subject is built from a label for the kind plus the sender's
// name, or the number if the name is empty. The two SMS cases differ in the name alone, which
// shows that the name wins when both are present.
TEST_F(IncomingTest, WithoutCommentTheSubjectNamesTheKindAndTheSenderOrItsNumber) {
  struct Case {
    int32_t status;
    const char* sender;
    const char* subject;
  };
  const Case cases[] = {
      {A_DOC_SMS, "", "LabelSmsFrom +4917012"},
      {A_DOC_SMS, "Bert", "LabelSmsFrom Bert"},
      {0, "", "LabelFaxFrom +4917012"},
  };
  LogonWith({.incomingCopy = true, .incomingDelete = true});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subject);
    Received r;
    r.ident = "+4917012";
    r.sender = c.sender;
    r.line = "GSM7";
    r.status = c.status;
    // The seeded part has to fit the status: part 16 for an SMS, part 0 with a fax image
    // otherwise.
    r.pages = c.status == A_DOC_SMS ? SeededPages{{{1, 16}, BytesOf("Hallo")}} : SeededPages{{{1, 0}, FaxPage(5)}};
    Receive(r);
    ASSERT_EQ(Poll(), 1u);
    MessagePtr message(Start());
    EXPECT_EQ(ValueOf(message.get(), PR_SUBJECT), c.subject);
    EXPECT_EQ(ValueOf(message.get(), PR_ZT_LINE_KEY), c.status == A_DOC_SMS ? "SMS:GSM7" : "FAX:GSM7");
  }
}

// Fills the text fields to their limit, where a dropped last character or a read running on into
// the next field would show.
TEST_F(IncomingTest, TextFieldsOfFullWidthAreKeptWholeInBothListForms) {
  struct Case {
    int version;
    const char* line;  // the widest line id of the list form
  };
  // The two list forms differ in the width of the line id: 10 characters at version 12, 20 at
  // version 13.
  const Case cases[] = {{12, "1234567890"}, {13, "12345678901234567890"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    // The old logon ends before LogonWith changes the host's interface version. From the second
    // round on, LogonWith writes its switches into the existing service instead of making a new
    // one.
    EndLogon();
    LogonWith({.incomingCopy = true, .incomingDelete = true}, c.version);
    Received r = TwoPageFax();
    r.line = c.line;
    r.comment = std::string(30, 'k');
    r.ident = std::string(20, '7');
    Receive(r);
    ASSERT_EQ(Poll(), 1u);
    MessagePtr message(Start());
    EXPECT_EQ(ValueOf(message.get(), PR_ZT_LINE_KEY), std::string("FAX:") + c.line);
    EXPECT_EQ(ValueOf(message.get(), PR_SUBJECT), std::string(30, 'k'));
    EXPECT_EQ(ValueOf(message.get(), PR_SENDER_EMAIL_ADDRESS), std::string(20, '7'));
  }
}

// The reply address stored on the server replaces the document's own sender number, +49301234,
// from interface version 10 on. Version 9 is the last below that limit and keeps the number
// although the same reply address is stored.
TEST_F(IncomingTest, TheSenderComesFromTheServersReplyAddressFromVersionTen) {
  struct Case {
    int version;
    const char* address;
  };
  const Case cases[] = {{9, "+49301234"}, {10, "+49309999"}, {13, "+49309999"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    EndLogon();
    server().WithHost(kHost, [](HostState& h) {
      h.store.documents.clear();
      h.store.reply_addresses[{1, "+49301234", kUser, kHost}] = ReplyAddress{"+49309999", "Zentrale", false};
    });
    LogonWith({.incomingCopy = true, .incomingDelete = true}, c.version);
    // Has to follow LogonWith, which creates the probe session this writes through. The new-mail
    // thread cannot set the indicator itself because the fixture holds its mutex.
    SetIndicators(1, 0);
    Receive(TwoPageFax());
    ASSERT_EQ(Poll(), 1u);
    MessagePtr message(Start());
    EXPECT_EQ(ValueOf(message.get(), PR_SENDER_EMAIL_ADDRESS), c.address);
  }
}

// Follows three documents from one list fetch to three messages. The fetch is counted by
// procedure, so the test also shows which list form a version uses and that the other one is left
// alone.
TEST_F(IncomingTest, NewDocumentsBecomeOneMessageEachAndTheLastForcesTheNewMailCheck) {
  struct Case {
    int version;
    uint32_t listProcedure;
    uint32_t otherList;
  };
  const Case cases[] = {{12, kProcGetReceivedBlock, kProcGetReceivedNew},
                        {13, kProcGetReceivedNew, kProcGetReceivedBlock}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    EndLogon();
    server().WithHost(kHost, [](HostState& h) {
      h.store.documents.clear();
      h.store.notes.clear();
      // The call counts below are exact, so what an earlier case recorded has to go first; the
      // same holds for the notes.
      h.calls.clear();
    });
    LogonWith({}, c.version);
    std::vector<int32_t> faxids;
    for (const char* comment : {"eins", "zwei", "drei"}) {
      Received r = TwoPageFax();
      r.comment = comment;
      faxids.push_back(Receive(r));
    }
    // Cleared after the logon and before the poll, so that a flag found set later can come from
    // the deliveries alone.
    ClearForcedBiff();
    ASSERT_EQ(Poll(), 1u);
    EXPECT_EQ(AlphaCalls(c.listProcedure), 1);
    EXPECT_EQ(AlphaCalls(c.otherList), 0);
    std::vector<std::string> subjects;
    for (int i = 0; i < 3; ++i) {
      // Checked before each StartMessage, hence after none, one and two deliveries. The flag is
      // therefore still down with a document pending, and the third delivery raises it.
      EXPECT_EQ(ForcedBiff(), 0);
      MessagePtr message(Start());
      subjects.push_back(ValueOf(message.get(), PR_SUBJECT));
      // Pending documents are answered without asking the server.
      if (i < 2) {
        EXPECT_EQ(Poll(), 1u);
      }
    }
    EXPECT_EQ(subjects, (std::vector<std::string>{"eins", "zwei", "drei"}));
    EXPECT_EQ(ForcedBiff(), 1);
    // Still one list call after three polls and three messages: the later polls were answered from
    // what the first had fetched.
    EXPECT_EQ(AlphaCalls(c.listProcedure), 1);
    const std::vector<std::string> notes =
        server().ReadHost<std::vector<std::string>>(kHost, [](HostState& h) { return h.store.notes; });
    EXPECT_EQ(notes, std::vector<std::string>{"alpha version ist " + std::to_string(c.version)});
    // Nothing pending: the next message is not filled.
    MessagePtr idle(Start());
    EXPECT_FALSE(zt::mapi::MessageWasSaved(idle.get()));
  }
}

// Below version 10 a delivered document is marked by putting its read flag, from version 10 on by
// exchanging its status. The counts show that exactly one of the two is used, and that marking
// also happens when the document is deleted afterwards.
TEST_F(IncomingTest, TheDocumentIsMarkedByTheServersGenerationAndDeletedWhenTheProfileSays) {
  struct Case {
    int version;
    bool remove;
    int readFlagPuts;
    int statusExchanges;
  };
  const Case cases[] = {{9, false, 1, 0}, {9, true, 1, 0}, {10, false, 0, 1}, {13, true, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.version << (c.remove ? " delete" : " keep"));
    EndLogon();
    server().WithHost(kHost, [](HostState& h) {
      h.store.documents.clear();
      h.calls.clear();
    });
    LogonWith({.incomingCopy = true, .incomingDelete = c.remove}, c.version);
    SetIndicators(1, 0);
    const int32_t faxid = Receive(TwoPageFax());
    ASSERT_EQ(Poll(), 1u);
    MessagePtr message(Start());
    EXPECT_TRUE(zt::mapi::MessageWasSaved(message.get()));
    EXPECT_EQ(AlphaCalls(kProcPutReadFlag), c.readFlagPuts);
    EXPECT_EQ(AlphaCalls(kProcExchangeStatus), c.statusExchanges);
    EXPECT_EQ(AlphaCalls(kProcDeleteDocument), c.remove ? 1 : 0);
    EXPECT_EQ(Exists(faxid), !c.remove);
    // A deleted document cannot be looked at: Document would return an empty record, whose values
    // say nothing about the marking.
    if (!c.remove) {
      const StoredDocument d = Document(faxid);
      // Receive seeds the flag as true, so false is evidence that the provider changed it.
      if (c.version < 10) EXPECT_FALSE(d.read_flag);
      else EXPECT_EQ(d.status, kFetchedStatus);
    }
  }
}

// The message is saved before the document is marked. If marking fails, the price is a second copy
// at the next fetch and not a lost document.
TEST_F(IncomingTest, AFailedMarkingKeepsTheSavedMessageAndTheDocumentComesAgain) {
  LogonWith({});
  const int32_t faxid = Receive(TwoPageFax());
  // Limited to one call, so the first marking fails and the second one, further down, goes
  // through.
  server().SetFault("alpha", kProcExchangeStatus, Fault::ProcUnavailable().Times(1));
  ASSERT_EQ(Poll(), 1u);
  HRESULT hr = S_OK;
  // Passing hr makes Start hand back the result instead of expecting S_OK.
  MessagePtr first(Start(&hr));
  EXPECT_EQ(hr, MAPI_E_NETWORK_ERROR);
  EXPECT_TRUE(zt::mapi::MessageWasSaved(first.get()));
  EXPECT_EQ(Document(faxid).status, 0);
  // The next fetch brings it again, and this time it is marked.
  ASSERT_EQ(Poll(), 1u);
  MessagePtr second(Start());
  EXPECT_EQ(ValueOf(second.get(), PR_ZT_DOC_ID), std::to_string(faxid));
  EXPECT_EQ(Document(faxid).status, kFetchedStatus);
}

TEST_F(IncomingTest, AGatewayLogonPutsTheLinesMailUserOnTheMessage) {
  struct Case {
    const char* line;
    const char* mailUser;
  };
  const Case cases[] = {{"12", "NOTES:anna@bau"}, {"13", "<missing>"}};
  LogonWith({.incomingCopy = true, .incomingDelete = true, .gateway = "NOTES"});
  // Stored after the logon, so the expected mail user can only come from a lookup made later than
  // that.
  server().WithHost(kHost, [](HostState& h) { h.store.gateway_users[{"NOTES", "anna@bau"}] = GatewayUser{"12", 1}; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Received r = TwoPageFax();
    r.line = c.line;
    Receive(r);
    ASSERT_EQ(Poll(), 1u);
    MessagePtr message(Start());
    EXPECT_TRUE(zt::mapi::MessageWasSaved(message.get()));
    EXPECT_EQ(ValueOf(message.get(), PR_ZT_MAIL_USER), c.mailUser);
  }
}

// Unlike a failed marking, this failure comes before the save: the message stays unsaved and the
// document unmarked, with status 0.
TEST_F(IncomingTest, AFailedGatewayLookupLeavesTheMessageUnsavedAndMovesOn) {
  LogonWith({.incomingCopy = true, .incomingDelete = false, .gateway = "NOTES"});
  const int32_t faxid = Receive(TwoPageFax());
  server().SetFault("alpha", 134, Fault::ProcUnavailable().Times(1));
  ASSERT_EQ(Poll(), 1u);
  HRESULT hr = S_OK;
  MessagePtr message(Start(&hr));
  EXPECT_EQ(hr, MAPI_E_NETWORK_ERROR);
  EXPECT_FALSE(zt::mapi::MessageWasSaved(message.get()));
  EXPECT_EQ(Document(faxid).status, 0);
  // The flag rises when the last pending document is done with, so a value of 1 shows that the
  // failed document was taken off the pending ones and does not block the queue.
  EXPECT_EQ(ForcedBiff(), 1);
}

// Counts the calls of each poll after a login is lost. The first poll asks for the list and finds
// the login gone, the next eleven make none of the counted calls, and the twelfth checks the login
// again.
TEST_F(IncomingTest, ALostLoginLeavesTheServerAloneForTwelvePolls) {
  LogonWith({}, 9);
  // News without a document, and a login the server no longer knows and
  // does not take again.
  SetIndicators(1, 0);
  server().SetFault("alpha", kProcCheckLogin, Fault::Refuse(0));
  server().SetFault("alpha", kProcLogin, Fault::ProcUnavailable());
  // Cleared after the logon, so the single note counted below was put by the first poll and not by
  // logging on.
  server().WithHost(kHost, [](HostState& h) { h.calls.clear(); });
  EXPECT_EQ(Poll(), 0u);
  EXPECT_EQ(AlphaCalls(kProcGetReceivedBlock), 1);
  // How many checks one attempt makes is not fixed here; the number is taken as a baseline, and a
  // second attempt must double it.
  const int checks = AlphaCalls(kProcCheckLogin);
  EXPECT_GE(checks, 1);
  for (int poll = 1; poll < 12; ++poll) {
    SCOPED_TRACE(poll);
    EXPECT_EQ(Poll(), 0u);
    EXPECT_EQ(AlphaCalls(kProcGetReceivedBlock), 1);
    EXPECT_EQ(AlphaCalls(kProcPutNote), 1);
    EXPECT_EQ(AlphaCalls(kProcCheckLogin), checks);
  }
  // The twelfth checks the login again, which fails again: another twelve.
  EXPECT_EQ(Poll(), 0u);
  EXPECT_EQ(AlphaCalls(kProcCheckLogin), 2 * checks);
  // The failed check on the twelfth poll stops there; the list is not asked for again.
  EXPECT_EQ(AlphaCalls(kProcGetReceivedBlock), 1);
  EXPECT_EQ(Poll(), 0u);
  // One more silent poll shows that the failure started a new wait instead of a check on every
  // poll.
  EXPECT_EQ(AlphaCalls(kProcCheckLogin), 2 * checks);
}

// Both indicators are raised and a document is waiting, so everything but the switches speaks for
// asking the server.
TEST_F(IncomingTest, WithBothSwitchesOffThePollNeverAsksTheServer) {
  struct Case {
    int version;
  };
  for (const Case c : {Case{9}, Case{12}}) {
    SCOPED_TRACE(c.version);
    EndLogon();
    LogonWith({.incomingCopy = false, .outgoingReport = false}, c.version);
    Receive(TwoPageFax());
    SetIndicators(1, 1);
    // Taken after the logon and the seeding, since logging on makes calls of its own. It counts
    // calls of all procedures, so any request by the polls would show.
    const size_t before = AllCalls();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Poll(), 0u);
    EXPECT_EQ(AllCalls(), before);
  }
}

// A page that cannot be converted is an ordinary failure, not an exception: the image is left out,
// the log still comes, and no error text is written to the body. The exception test further down
// expects that text.
TEST_F(IncomingTest, AFailingAttachmentLeavesTheMessageWithoutItAndWithoutABody) {
  LogonWith({});
  Received r = TwoPageFax();
  r.pages = {{{1, 0}, BytesOf("not a page")}};
  r.words = {{1, 0x1}};
  Receive(r);
  ASSERT_EQ(Poll(), 1u);
  MessagePtr message(Start());
  EXPECT_TRUE(zt::mapi::MessageWasSaved(message.get()));
  EXPECT_EQ(FileNames(message.get()), std::vector<std::string>{"FaxLogFile.txt"});
  EXPECT_EQ(ValueOf(message.get(), PR_BODY), "<missing>");
}

// A message whose attachments after the first `passing` raise an exception
// (`throwing` of them), as a message of a mail client's store might;
// everything else is the real one's. It lives on the test's stack.
class ThrowingMessage final : public IMessage {
 public:
  // Takes no reference on inner, so the caller must keep the message alive for as long as this
  // object is used.
  ThrowingMessage(LPMESSAGE inner, int passing, int throwing)
      : inner_(inner), passing_(passing), throwing_(throwing) {}
  // Hands out the inner message's interfaces; calls made through the result go past this wrapper
  // and its exceptions.
  HRESULT QueryInterface(REFIID riid, void** ppv) override { return inner_->QueryInterface(riid, ppv); }
  // The reference counts are fixed and nothing is ever deleted, because the object lives on the
  // stack and ends with its scope.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetLastError(HRESULT h, ULONG f, LPMAPIERROR* e) override { return inner_->GetLastError(h, f, e); }
  HRESULT SaveChanges(ULONG f) override { return inner_->SaveChanges(f); }
  HRESULT GetProps(LPSPropTagArray t, ULONG f, ULONG* c, LPSPropValue* v) override { return inner_->GetProps(t, f, c, v); }
  HRESULT GetPropList(ULONG f, LPSPropTagArray* t) override { return inner_->GetPropList(f, t); }
  HRESULT OpenProperty(ULONG t, LPCIID i, ULONG o, ULONG f, LPUNKNOWN* u) override {
    return inner_->OpenProperty(t, i, o, f, u);
  }
  HRESULT SetProps(ULONG c, LPSPropValue v, LPSPropProblemArray* p) override { return inner_->SetProps(c, v, p); }
  HRESULT DeleteProps(LPSPropTagArray t, LPSPropProblemArray* p) override { return inner_->DeleteProps(t, p); }
  HRESULT CopyTo(ULONG a, LPCIID b, LPSPropTagArray c, ULONG d, LPMAPIPROGRESS e, LPCIID f, LPVOID g, ULONG h,
                 LPSPropProblemArray* i) override {
    return inner_->CopyTo(a, b, c, d, e, f, g, h, i);
  }
  HRESULT CopyProps(LPSPropTagArray a, ULONG b, LPMAPIPROGRESS c, LPCIID d, LPVOID e, ULONG f,
                    LPSPropProblemArray* g) override {
    return inner_->CopyProps(a, b, c, d, e, f, g);
  }
  HRESULT GetNamesFromIDs(LPSPropTagArray* a, LPGUID b, ULONG c, ULONG* d, LPMAPINAMEID** e) override {
    return inner_->GetNamesFromIDs(a, b, c, d, e);
  }
  HRESULT GetIDsFromNames(ULONG a, LPMAPINAMEID* b, ULONG c, LPSPropTagArray* d) override {
    return inner_->GetIDsFromNames(a, b, c, d);
  }
  HRESULT GetAttachmentTable(ULONG f, LPMAPITABLE* t) override { return inner_->GetAttachmentTable(f, t); }
  HRESULT OpenAttach(ULONG n, LPCIID i, ULONG f, LPATTACH* a) override { return inner_->OpenAttach(n, i, f, a); }
  // The passing calls are used up first, then the throwing ones, and after those calls reach the
  // inner message again. With passing 1 and throwing 1, the first call succeeds, the second raises
  // and the third succeeds.
  HRESULT CreateAttach(LPCIID i, ULONG f, ULONG* n, LPATTACH* a) override {
    if (passing_ > 0) {
      --passing_;
    } else if (throwing_ > 0) {
      --throwing_;
      // Raised before the inner message is touched, so no half-made attachment is left to appear
      // in its table.
      throw std::runtime_error("store full");
    }
    return inner_->CreateAttach(i, f, n, a);
  }
  HRESULT DeleteAttach(ULONG n, ULONG u, LPMAPIPROGRESS p, ULONG f) override { return inner_->DeleteAttach(n, u, p, f); }
  HRESULT GetRecipientTable(ULONG f, LPMAPITABLE* t) override { return inner_->GetRecipientTable(f, t); }
  HRESULT ModifyRecipients(ULONG f, LPADRLIST l) override { return inner_->ModifyRecipients(f, l); }
  HRESULT SubmitMessage(ULONG f) override { return inner_->SubmitMessage(f); }
  HRESULT SetReadFlag(ULONG f) override { return inner_->SetReadFlag(f); }

 private:
  LPMESSAGE inner_;
  int passing_;
  int throwing_;
};

// An exception from the mail client's store must end inside StartMessage as a result code. One
// raised by the image is survived with a hint in the body; a second one, raised by the log, gives
// up the message.
TEST_F(IncomingTest, AnExceptionInAnAttachmentStepStaysInTheProvider) {
  struct Case {
    int throwing;      // attachments that raise
    HRESULT result;
    bool saved;
    std::vector<std::string> files;
    const char* body;
  };
  const Case cases[] = {
      // The image step raises: the log still comes, and the body points to it.
      {1, S_OK, true, {"text.txt", "FaxLogFile.txt"}, "Error in Faxserver-Document, see Logfile\n"},
      // The log raises too: the message is given up, the document waits for the next fetch.
      {2, E_FAIL, false, {"text.txt"}, "Error in Faxserver-Document, see Logfile\n"},
  };
  LogonWith({});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.throwing);
    const int32_t faxid = Receive(TwoPageFax());
    ASSERT_EQ(Poll(), 1u);
    LPMESSAGE inner = nullptr;
    ASSERT_EQ(zt::mapi::CreateMessage(nullptr, &inner), S_OK);
    // Declared before the wrapper and so destroyed after it; this is the reference that keeps
    // inner alive while guarded uses it.
    MessagePtr keep(inner);
    // The protocol text is attached first; the image is the next.
    ThrowingMessage guarded(inner, 1, c.throwing);
    ULONG ref = 0;
    HRESULT hr = S_OK;
    EXPECT_NO_THROW(hr = logon_->StartMessage(0, &guarded, &ref));
    EXPECT_EQ(hr, c.result);
    // The inner message is inspected, not the wrapper. In the second case it still shows text.txt
    // and the body, since both were set before the message was given up, but it was never saved.
    EXPECT_EQ(zt::mapi::MessageWasSaved(inner), c.saved);
    EXPECT_EQ(FileNames(inner), c.files);
    EXPECT_EQ(ValueOf(inner, PR_BODY), c.body);
    EXPECT_EQ(Document(faxid).status, c.saved ? kFetchedStatus : 0);
    // The first case leaves its marked document on the server; each case is to start from an empty
    // store.
    server().WithHost(kHost, [](HostState& h) { h.store.documents.clear(); });
  }
}

// Goes through a whole session instead of calling the logon directly: the pass itself has to
// repeat poll and message until nothing is pending.
TEST_F(IncomingTest, TheHarnessTakesEveryNewDocumentIntoTheInboxInOnePass) {
  EXPECT_EQ(MakeService({TextProp(PR_ZT_SERVER, kHost), TextProp(PR_ZT_USER, kUser), TextProp(PR_ZT_PASSWORD, kPassword),
                         BooleanProp(PR_ZT_INCOMING_COPY, true), BooleanProp(PR_ZT_INCOMING_DELETE, true)}),
            S_OK);
  for (const char* comment : {"eins", "zwei", "drei"}) {
    Received r = TwoPageFax();
    r.comment = comment;
    Receive(r);
  }
  ASSERT_EQ(StartSession(), S_OK);
  zt::mapi::RunTransportPass(session_);
  std::vector<LPMESSAGE> inbox = zt::mapi::FolderMessages(session_, zt::mapi::Folder::Inbox);
  std::vector<std::string> subjects;
  for (LPMESSAGE m : inbox) {
    subjects.push_back(ValueOf(m, PR_SUBJECT));
    // Each message in the returned list carries a reference that the caller releases, here and
    // after the second pass.
    m->Release();
  }
  EXPECT_EQ(subjects, (std::vector<std::string>{"eins", "zwei", "drei"}));
  EXPECT_TRUE(server().ReadHost<bool>(kHost, [](HostState& h) { return h.store.documents[kUser].documents.empty(); }));
  // The next pass, on the platform clock, finds nothing new.
  ClockAdvance(std::chrono::seconds(zt::mapi::kPollSeconds));
  // SetUp stopped the clock, so without advancing it by the poll interval this pass would not show
  // what a later poll does.
  zt::mapi::RunTransportPass(session_);
  inbox = zt::mapi::FolderMessages(session_, zt::mapi::Folder::Inbox);
  // Still the three messages of the first pass: they stay in the inbox, and none was delivered
  // twice.
  EXPECT_EQ(inbox.size(), 3u);
  for (LPMESSAGE m : inbox) m->Release();
}

}  // namespace
}  // namespace zttest
