// The converters over documents seeded on the test server, each file held
// against the standard tool that reads it.
#include "mapi/providers/document_converters.h"

#include <cstring>
#include <filesystem>

#include "common/bitmap/bitmap.h"
#include "platform/mapi/message.h"
#include "platform/mapi/property_tags.h"
#include "tests/mapi/providers/document_fixture.h"
#include "tests/platform/base/run_tool.h"

namespace zttest {
namespace {

// Runs the converters in both directions: stored pages, logs, voice and video out to files, and
// TIFFs or plain files into documents and messages. A test seeds a document in the server's store,
// calls one converter through the logged-in session, then checks the result code, the file and the
// trace. Flag words tell a converter which page types a document has, one word per page. Faults
// set on the server's page procedures show what is left behind when a transfer breaks off: failed
// downloads leave no file, and failed uploads delete their source.
class ConvertersTest : public DocumentTest {
 protected:
  CSession* session() { return session_.get(); }
};

TEST_F(ConvertersTest, FaxPagesWithoutAnImageAreSkippedAndTheOthersMakeOneG4Tiff) {
  const int32_t faxid = AddDocument(kPotReceived, {{{1, 0}, FaxPage(100)}, {{2, 6}, BytesOf("telex")},
                                                   {{3, 0}, FaxPage(900)}});
  // Word n describes page n + 1, and bit t stands for page type t: 0x1 is type 0, a fax image, and
  // 0x40 is type 6, the telex text on page 2.
  const std::vector<ULONG> flags = {0x1, 0x40, 0x1};
  const std::string path = PathOf("fax.tif");
  // Taking the trace here throws away what logging in and seeding wrote, so the check below sees
  // the conversion alone.
  Traced();
  ASSERT_EQ(Doc2TiffM(faxid, kPotReceived, 0, 3, flags.data(), 3, session(), path.c_str()), S_OK);
  EXPECT_NE(Traced().find("page 2 has no bitmap!"), std::string::npos);
  const std::string info = Tool({"tiffinfo", path});
  EXPECT_EQ(Occurrences(info, "TIFF Directory at offset"), 2u) << info;
  EXPECT_EQ(Occurrences(info, "Compression Scheme: CCITT Group 4"), 2u) << info;
  EXPECT_EQ(Occurrences(info, "Image Width: 1728"), 2u) << info;
}

TEST_F(ConvertersTest, OnePageMakesASinglePageTiffAndAPageWithoutImageNone) {
  const int32_t faxid = AddDocument(kPotReceived, {{{1, 0}, FaxPage(100)}, {{2, 1}, FaxPage(500)}});
  const std::vector<ULONG> flags = {0x1, 0x2};
  const std::string path = PathOf("page2.tif");
  // The page is given as a zero-based index: 1 is the second page, whose word 0x2 names type 1.
  // Index 2 further down lies past both words and is refused.
  ASSERT_EQ(Doc2TiffS(faxid, kPotReceived, 1, flags.data(), 2, session(), path.c_str()), S_OK);
  const std::string info = Tool({"tiffinfo", path});
  EXPECT_EQ(Occurrences(info, "TIFF Directory at offset"), 1u) << info;
  EXPECT_EQ(Occurrences(info, "Image Width: 1728"), 1u) << info;
  EXPECT_EQ(Doc2TiffS(faxid, kPotReceived, 2, flags.data(), 2, session(), PathOf("none.tif").c_str()), E_INVALIDARG);
  EXPECT_EQ(Doc2TiffM(faxid, kPotReceived, 0, 2, nullptr, 0, session(), path.c_str()), E_INVALIDARG);
}

TEST_F(ConvertersTest, AFailedExportStopsWithOutOfMemory) {
  // The flag word promises an image but the stored bytes are none, so the page gets past the flag
  // check and fails in the export. Unlike a page without an image, this ends the whole conversion.
  const int32_t faxid = AddDocument(kPotReceived, {{{1, 0}, BytesOf("not a page")}});
  const std::vector<ULONG> flags = {0x1};
  Traced();
  EXPECT_EQ(Doc2TiffM(faxid, kPotReceived, 0, 1, flags.data(), 1, session(), PathOf("bad.tif").c_str()),
            E_OUTOFMEMORY);
  EXPECT_NE(Traced().find("export failed!"), std::string::npos);
}

TEST_F(ConvertersTest, TextPagesOfTheirTypeAreFetchedInOrderWithoutSeparators) {
  struct Case {
    const char* name;
    HRESULT (*convert)(LONG, short, short, const ULONG*, ULONG, CSession*, const char*);
    short type;
  };
  const Case cases[] = {{"telex", Telex2Txt, 6}, {"sms", Sms2Txt, 16}, {"protocol", Faxpr2Txt, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Page 2 holds text of the type too, but its flag word says otherwise:
    // it is never asked for.
    const int32_t faxid = AddDocument(kPotReceived, {{{1, c.type}, BytesOf("first page\n")},
                                                     {{2, c.type}, BytesOf("not wanted\n")},
                                                     {{3, c.type}, Pattern(3000)}});
    const ULONG bit = PageBit(c.type);
    // The count runs past the flag words: the loop stays within them.
    const std::vector<ULONG> flags = {bit, 0x1, bit};
    const std::string path = PathOf(std::string(c.name) + ".txt");
    const int gets = GetCalls();
    ASSERT_EQ(c.convert(faxid, kPotReceived, 5, flags.data(), 3, session(), path.c_str()), S_OK);
    // Two size calls, one piece for the 11 bytes of page 1 and three pieces for the 3000 bytes of
    // page 3 make 6. A request for page 2 would raise the count even if its text were dropped
    // later.
    EXPECT_EQ(GetCalls() - gets, 2 + 1 + 3);  // each page: its size, then its pieces
    Bytes expected = BytesOf("first page\n");
    const Bytes third = Pattern(3000);
    expected.insert(expected.end(), third.begin(), third.end());
    EXPECT_EQ(BytesOf(ReadFileBytes(path)), expected);
  }
}

TEST_F(ConvertersTest, AFailedPageFetchDeletesTheTextFile) {
  const int32_t faxid = AddDocument(kPotReceived, {{{1, 6}, BytesOf("only page 1")}});
  // Both words claim a telex page but only page 1 is stored, so the fetch of page 2 fails after
  // page 1 has succeeded. The file must go as a whole, since half a telex would look complete.
  const std::vector<ULONG> flags = {0x40, 0x40};
  const std::string path = PathOf("telex.txt");
  EXPECT_EQ(Telex2Txt(faxid, kPotReceived, 2, flags.data(), 2, session(), path.c_str()), MAPI_E_NETWORK_ERROR);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(Telex2Txt(faxid, kPotReceived, 1, flags.data(), 1, session(), PathOf("no/such/folder.txt").c_str()),
            E_FAIL);
}

TEST_F(ConvertersTest, TheLogBecomesTextAndAMissingLogAnEmptyFile) {
  const int32_t faxid = AddDocument(kPotReceived, {});
  server().WithHost(kHost, [&](HostState& h) { h.store.Find(kUser, faxid)->log = {"first line", "second line"}; });
  const std::string logged = PathOf("log.txt");
  ASSERT_EQ(Log2Txt(faxid, kPotReceived, session(), logged.c_str()), S_OK);
  EXPECT_NE(ReadFileBytes(logged).find("second line"), std::string::npos);

  const std::string missing = PathOf("FaxLogFile.txt");
  // The id after the seeded document has no log. That counts as success with a file of zero bytes,
  // while a file that cannot be created is still an error.
  ASSERT_EQ(Log2Txt(faxid + 1, kPotReceived, session(), missing.c_str()), S_OK);
  ASSERT_TRUE(std::filesystem::exists(missing));
  EXPECT_EQ(std::filesystem::file_size(missing), 0u);
  EXPECT_EQ(Log2Txt(faxid + 1, kPotReceived, session(), PathOf("no/such/FaxLogFile.txt").c_str()), E_FAIL);
}

TEST_F(ConvertersTest, VoiceBecomesAMuLawWaveThatSoxReads) {
  // An odd number of one-byte samples gives the wave an odd data chunk, which RIFF pads to an even
  // length; the pad byte must not be counted as a sample.
  const size_t samples = 8001;
  const Bytes block = VoiceBlock(samples);
  const int32_t faxid = AddDocument(kPotReceived, {{{1, 14}, block}});
  const std::string path = PathOf("voice.wav");
  ASSERT_EQ(Raw2Wav(faxid, kPotReceived, session(), path.c_str()), S_OK);
  EXPECT_EQ(Tool({"soxi", "-e", path}), "u-law");
  EXPECT_EQ(Tool({"soxi", "-r", path}), "8000");
  EXPECT_EQ(Tool({"soxi", "-c", path}), "1");
  EXPECT_EQ(Tool({"soxi", "-s", path}), std::to_string(samples));

  // Decoded, the file gives the samples of the block after its header.
  const std::string raw = PathOf("voice.ul");
  WriteFileBytes(raw, std::string(block.begin() + 256, block.end()));
  // The same tool decodes the wave and the bare samples to 16-bit, so equal output means the
  // converter kept every sample and its order. The size check, 2 * 8001 = 16002 bytes, rules out
  // two empty files that merely match.
  Tool({"sox", path, "-t", "s16", PathOf("wave.s16")});
  Tool({"sox", "-t", "ul", "-r", "8000", "-c", "1", raw, "-t", "s16", PathOf("raw.s16")});
  EXPECT_EQ(ReadFileBytes(PathOf("wave.s16")), ReadFileBytes(PathOf("raw.s16")));
  EXPECT_EQ(ReadFileBytes(PathOf("wave.s16")).size(), 2 * samples);
}

TEST_F(ConvertersTest, VoiceWithoutItsHeaderOrWithoutABlockFailsAndLeavesNoFile) {
  // 100 bytes cannot hold the 256-byte header, and the second document has a fax page but nothing
  // of type 14.
  const int32_t shortVoice = AddDocument(kPotReceived, {{{1, 14}, Pattern(100)}});
  const int32_t noVoice = AddDocument(kPotReceived, {{{1, 0}, FaxPage(10)}});
  for (int32_t faxid : {shortVoice, noVoice}) {
    const std::string path = PathOf("voice.wav");
    Traced();
    EXPECT_EQ(Raw2Wav(faxid, kPotReceived, session(), path.c_str()), E_FAIL);
    EXPECT_NE(Traced().find("raw2wav() failed."), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  // Procedure 59 fetches page blocks. With the connection dropped there, the same short document
  // gives the network error instead of E_FAIL, so callers can tell a lost connection from bad
  // data.
  server().SetFault("alpha", 59, Fault::Drop());
  EXPECT_EQ(Raw2Wav(shortVoice, kPotReceived, session(), PathOf("voice.wav").c_str()), MAPI_E_NETWORK_ERROR);
}

TEST_F(ConvertersTest, VideoIsStoredWithoutItsHeaderUnderItsTypesExtension) {
  struct Case {
    int32_t type;
    const char* name;
  };
  const Case cases[] = {{1, "video.avi"}, {2, "video.wmv"}, {3, "video.mpg"}, {7, "video"}};
  const Bytes video = Pattern(5000, 9);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const int32_t faxid = AddDocument(kPotReceived, {{{1, 15}, VideoBlock(c.type, video)}});
    // Goes in as the bare name and comes back with the extension added in place, so the buffer
    // needs room beyond the name. The file itself is still written under path.
    char name[32] = "video";
    const std::string path = PathOf("video.bin");
    Traced();
    ASSERT_EQ(Raw2Avi(faxid, kPotReceived, session(), path.c_str(), name), S_OK);
    EXPECT_STREQ(name, c.name);
    EXPECT_EQ(BytesOf(ReadFileBytes(path)), video);
    // Compares two conditions, so the message must appear for type 7 and must be absent for the
    // known types.
    EXPECT_EQ(Traced().find("unknown video type 7") != std::string::npos, c.type == 7);
  }
}

TEST_F(ConvertersTest, AVideoShorterThanItsHeaderFails) {
  const int32_t faxid = AddDocument(kPotReceived, {{{1, 15}, Pattern(100)}});
  char name[32] = "video";
  const std::string path = PathOf("video.bin");
  Traced();
  EXPECT_EQ(Raw2Avi(faxid, kPotReceived, session(), path.c_str(), name), E_FAIL);
  EXPECT_NE(Traced().find("Read() failed"), std::string::npos);
  // The extension depends on the type in the header, so a block too short for its header must
  // leave the name as it was.
  EXPECT_STREQ(name, "video");
  EXPECT_FALSE(std::filesystem::exists(path));
}

// A three-page TIFF as ImageMagick writes it.
std::string ThreePageTiff(const ScratchDir& files) {
  const std::string path = files.PathOf("three.tif");
  Tool({"convert", "-size", "1728x400", "xc:white", "xc:black", "xc:white", "-monochrome", "-compress", "Group4",
        path});
  return path;
}

TEST_F(ConvertersTest, ATiffIsAppendedAfterTheDocumentsPagesUntilItHasNoMore) {
  const int32_t faxid = AddDocument(kPotDesk, {{{1, 0}, FaxPage(10)}, {{2, 0}, FaxPage(20)}});
  const std::string path = ThreePageTiff(files_);
  short pages = 2;
  // The last word already carries 0x40, and 0x41 afterwards shows that the fax bit is added to a
  // word and does not replace it. The first two words belong to pages that were there before and
  // stay unchanged.
  std::vector<ULONG> flags = {0x1, 0x1, 0, 0, 0x40};
  Traced();
  ASSERT_EQ(Tiff2Doc(faxid, 0, &pages, flags.data(), static_cast<ULONG>(flags.size()), session(), path.c_str()), S_OK);
  EXPECT_EQ(pages, 5);
  EXPECT_EQ(flags, (std::vector<ULONG>{0x1, 0x1, 0x1, 0x1, 0x41}));
  // Running out of TIFF pages is the normal end of the loop and must not be traced as a page that
  // failed.
  EXPECT_EQ(Traced().find("can't create bitmap!"), std::string::npos);
  EXPECT_FALSE(HasPage(faxid, 6, 0));
  for (short page = 3; page <= 5; ++page) {
    const Bytes stored = PageOf(faxid, page, 0);
    // The record only points into stored, so stored has to outlive the decoding, and only the
    // bitmap made from it is freed.
    CompBitmap record{static_cast<int32_t>(stored.size()), const_cast<uint8_t*>(stored.data())};
    Bitmap* bitmap = bm_CreateBitmapFromCompBitmap(&record);
    ASSERT_NE(bitmap, nullptr) << page;
    EXPECT_EQ(bitmap->width, 1728);
    bm_FreeBitmap(bitmap);
  }
}

// A TIFF of `count` small white pages: one page made by ImageMagick,
// copied by tiffcp.
std::string ManyPageTiff(const ScratchDir& files, int count) {
  const std::string one = files.PathOf("one.tif");
  Tool({"convert", "-size", "64x8", "xc:white", "-monochrome", "-compress", "Group4", one});
  const std::string path = files.PathOf("many.tif");
  std::vector<std::string> args = {"tiffcp"};
  for (int i = 0; i < count; ++i) args.push_back(one);
  // tiffcp takes its last argument as the output, so the target is added after all the copies.
  args.push_back(path);
  Tool(args);
  return path;
}

// Every page is carried up to the document's limit; a page beyond it fails
// the call with MAPI_E_TOO_BIG after the pages that fit, never silently.
TEST_F(ConvertersTest, ATiffCarriesEveryPageUpToTheDocumentsLimit) {
  struct Case {
    const char* what;
    int tiff_pages;
    short before;
    HRESULT result;
    short after;
  };
  // With the limit of 32000, the second case goes from 31997 to exactly 32000. The third starts at
  // 31998, so two pages fit and the third is refused with the count left at 32000. The last case
  // has no room for even one page.
  const Case cases[] = {
      {"past page 999", 1002, 0, S_OK, 1002},
      {"filling the document", 3, kMaxDocumentPages - 3, S_OK, kMaxDocumentPages},
      {"one page too many", 3, kMaxDocumentPages - 2, MAPI_E_TOO_BIG, kMaxDocumentPages},
      {"a full document", 1, kMaxDocumentPages, MAPI_E_TOO_BIG, kMaxDocumentPages},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The document stays empty whatever the case says: the converter numbers new pages from the
    // count in pages, so a nearly full document needs no seeded pages.
    const int32_t faxid = AddDocument(kPotDesk, {});
    const std::string path = ManyPageTiff(files_, c.tiff_pages);
    short pages = c.before;
    Traced();
    EXPECT_EQ(Tiff2Doc(faxid, 0, &pages, nullptr, 0, session(), path.c_str()), c.result);
    EXPECT_EQ(pages, c.after);
    // A document that was full from the start receives nothing, so there is no stored page to look
    // for.
    if (c.after > c.before) {
      EXPECT_TRUE(HasPage(faxid, c.after, 0));
    }
    EXPECT_FALSE(HasPage(faxid, c.after + 1, 0));
    EXPECT_EQ(std::filesystem::exists(path), c.result == S_OK);
    EXPECT_EQ(Traced().find("a document holds at most 32000 pages") != std::string::npos, c.result != S_OK);
  }
}

TEST_F(ConvertersTest, AFailedOrRefusedUploadStopsAndDeletesTheTiff) {
  const int32_t faxid = AddDocument(kPotDesk, {});
  struct Case {
    const char* what;
    Fault fault;
    HRESULT result;
  };
  // After(1) lets the first upload through and hits the second, which is why the count stops at 1
  // below.
  const Case cases[] = {{"refused", Fault::Refuse(0).After(1), MAPI_E_NO_ACCESS},
                        {"dropped", Fault::Drop().After(1), MAPI_E_NETWORK_ERROR}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case, because the failed call before has deleted the file.
    const std::string path = ThreePageTiff(files_);
    server().SetFault("alpha", 60, c.fault);
    short pages = 0;
    EXPECT_EQ(Tiff2Doc(faxid, 0, &pages, nullptr, 0, session(), path.c_str()), c.result);
    EXPECT_EQ(pages, 1);
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  short pages = 0;
  EXPECT_EQ(Tiff2Doc(faxid, 0, &pages, nullptr, 0, session(), PathOf("missing.tif").c_str()), E_OUTOFMEMORY);
}

TEST_F(ConvertersTest, AFileBecomesAnAttachmentByValue) {
  const std::string path = PathOf("note.txt");
  // The literal has a zero after "line", so the length 16 is given; without it the string would
  // end after four characters and the test would miss an attachment cut at the zero.
  WriteFileBytes(path, std::string("line\0with a zero", 16));
  LPMESSAGE message = nullptr;
  ASSERT_EQ(zt::mapi::CreateMessage(nullptr, &message), S_OK);
  ASSERT_EQ(AtatchFile(message, path.c_str(), "Notiz", "note.txt"), S_OK);
  LPATTACH attach = nullptr;
  ASSERT_EQ(message->OpenAttach(0, nullptr, 0, &attach), S_OK);
  // GetProps returns the values in the order of these tags, which the indexes 0 to 3 below rely
  // on.
  SizedSPropTagArray(4, tags) = {4, {PR_ATTACH_METHOD, PR_DISPLAY_NAME, PR_ATTACH_FILENAME, PR_ATTACH_DATA_BIN}};
  ULONG count = 0;
  LPSPropValue values = nullptr;
  ASSERT_EQ(attach->GetProps(reinterpret_cast<LPSPropTagArray>(&tags), 0, &count, &values), S_OK);
  EXPECT_EQ(values[0].Value.l, ATTACH_BY_VALUE);
  EXPECT_STREQ(values[1].Value.lpszA, "Notiz");
  EXPECT_STREQ(values[2].Value.lpszA, "note.txt");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(values[3].Value.bin.lpb), values[3].Value.bin.cb),
            std::string("line\0with a zero", 16));
  MAPIFreeBuffer(values);
  attach->Release();
  EXPECT_EQ(AtatchFile(message, PathOf("missing").c_str(), "x", "x"), STG_E_FILENOTFOUND);
  message->Release();
}

}  // namespace
}  // namespace zttest
