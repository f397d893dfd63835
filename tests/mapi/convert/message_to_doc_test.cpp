// Messages rendered into server documents over real RPC: the body on fax
// pages, TIFF and text attachments, the kinds left out, failures that leave
// nothing behind, the whole message as TNEF, telex and SMS text pages.
#include <filesystem>

#include "common/bitmap/bitmap_fonts.h"
#include "mapi/convert/text_pages.h"
#include "tests/mapi/convert/conversion_fixture.h"

namespace zttest {
namespace {

// The rows of the page that hold ink, and the columns between which it lies.
struct Ink {
  // The start values are an empty range, so the first inked pixel sets both ends. A band without
  // ink keeps right at -1, which the tests read as "no ink here".
  int32_t left = INT32_MAX, right = -1;
};
// Looks at rows top to bottom - 1 over the full page width. Because bottom is excluded,
// neighbouring bands can be checked one after the other without sharing a row.
Ink InkOfRows(const Bitmap* page, int32_t top, int32_t bottom) {
  Ink ink;
  for (int32_t y = top; y < bottom; ++y)
    for (int32_t x = 0; x < page->width; ++x)
      if (bm_GetPixel(page, x, y)) ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
  return ink;
}

// Three pages of text: lines of differing lengths.
std::string ThreePagesOfText(std::vector<std::string>* lines) {
  std::string text;
  // Two full pages and 20 lines more, so the third page is partly filled. The longest line is
  // number 119 with 9 + 59 = 68 characters, which is short enough not to wrap, so entry n of lines
  // is also the n-th line laid out.
  for (int i = 0; i < 2 * kTextLinesPerPage + 20; ++i) {
    lines->push_back("Zeile " + std::to_string(i) + std::string(static_cast<size_t>(i % 60), 'W'));
    text += lines->back() + "\r\n";
  }
  return text;
}

class MessageToDocTest : public ConversionTest {};

TEST_F(MessageToDocTest, ABodyOfThreePagesGivesThreePagesLaidOutByTheFontsMetrics) {
  std::vector<std::string> lines;
  LPMESSAGE message = MessageOf(ThreePagesOfText(&lines));
  const Converted c = Convert(message, kNetFax);
  // Released before the first ASSERT, because a failed ASSERT returns from the test and would skip
  // a later Release. The other tests keep the same order.
  message->Release();
  ASSERT_EQ(c.hr, S_OK) << c.full;
  EXPECT_EQ(c.pages, 3);
  EXPECT_EQ(c.compact, "");
  EXPECT_EQ(PagesOfType(c.document, 0), (std::vector<short>{1, 2, 3}));
  const int32_t cellWidth = kFontCellWidth[kTextFontSize], cellHeight = kFontCellHeight[kTextFontSize];
  // Counts on across the pages and is not reset, so it ties row r of page p to the text line (p -
  // 1) * kTextLinesPerPage + r.
  size_t line = 0;
  for (short page = 1; page <= 3; ++page) {
    Bitmap* bitmap = PageBitmap(c.document, page);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->width, kFaxPageWidth);
    EXPECT_EQ(bitmap->height, kFaxPageHeight);
    // Each line's ink lies in its cell row from the left margin, as wide as
    // its characters; nothing lies between the rows or below the last.
    for (int row = 0; row < kTextLinesPerPage; ++row, ++line) {
      const int32_t top = kTextTop + row * kTextLineHeight;
      const Ink ink = InkOfRows(bitmap, top, top + cellHeight);
      // The strip between the bottom of this cell and the top of the next row must be white. A
      // letter drawn too low or with the wrong line height would leave ink here.
      EXPECT_EQ(InkOfRows(bitmap, top + cellHeight, top + kTextLineHeight).right, -1) << page << "/" << row;
      // Reached on page three once the 20 remaining lines are used up: the rows there must hold no
      // ink.
      if (line >= lines.size()) {
        EXPECT_EQ(ink.right, -1) << page << "/" << row;
        continue;
      }
      EXPECT_GE(ink.left, kTextLeft) << page << "/" << row;
      EXPECT_LT(ink.left, kTextLeft + cellWidth) << page << "/" << row;
      // The bounds pin the last character to its own cell. "Zeile 0" has 7 characters, so its
      // rightmost ink must lie at least 6 and less than 7 cell widths from the left margin.
      EXPECT_LT(ink.right, kTextLeft + cellWidth * static_cast<int32_t>(lines[line].size())) << page << "/" << row;
      EXPECT_GE(ink.right, kTextLeft + cellWidth * static_cast<int32_t>(lines[line].size() - 1)) << page << "/" << row;
    }
    EXPECT_EQ(InkOfRows(bitmap, 0, kTextTop).right, -1);
    bm_FreeBitmap(bitmap);
  }
}

TEST_F(MessageToDocTest, ATiffAttachmentGivesItsOwnPagesBehindTheBody) {
  const std::string tif = PathOf("three.tif");
  // Each page has a different figure and the last one a different height, so a swapped, repeated
  // or cropped page shows up as differing pixels. Group 4 codes two-level images, hence
  // -monochrome.
  const ToolResult made = RunTool({"convert", "-size", "1728x1100", "xc:white", "-fill", "black", "-draw",
                                   "rectangle 100 100 900 300", "(", "-size", "1728x1100", "xc:white", "-fill",
                                   "black", "-draw", "circle 800 500 800 200", ")", "(", "-size", "1728x2200",
                                   "xc:white", "-fill", "black", "-draw", "rectangle 1500 2000 1700 2190", ")",
                                   "-monochrome", "-units", "PixelsPerInch", "-density", "204x196", "-compress",
                                   "Group4", tif});
  ASSERT_EQ(made.status, 0) << made.output;
  // The suffix is in capitals on purpose: the attachment must be taken for a TIFF all the same.
  LPMESSAGE message = MessageOf("Anbei der Scan.", {{"scan.TIF", ReadFileBytes(tif)}});
  const Converted c = Convert(message, kNetFax);
  message->Release();
  ASSERT_EQ(c.hr, S_OK) << c.full;
  ASSERT_EQ(c.pages, 4);
  for (short page = 2; page <= 4; ++page) {
    Bitmap* bitmap = PageBitmap(c.document, page);
    ASSERT_NE(bitmap, nullptr);
    // ImageMagick counts the images in a TIFF from 0 and the body is document page 1, so document
    // page 2 is compared with image [0]. The wanted result is no differing pixel, not a similar
    // picture.
    EXPECT_EQ(DifferingPixels(bitmap, tif + "[" + std::to_string(page - 2) + "]"), "0") << "page " << page;
    bm_FreeBitmap(bitmap);
  }
}

TEST_F(MessageToDocTest, ExecutablesAreLeftOutByNameOrContentAndNamedWhileTheRestGoes) {
  // Setup.exe is a program by name only, while bild.txt and run.dat are programs by their first
  // bytes only. The explicit length 8 keeps the zero bytes, at which a plain literal would end,
  // and "\x7f" stands apart because the E after it would be read as a further hex digit.
  LPMESSAGE message = MessageOf("Text.", {{"setup.exe", "harmless bytes"},
                                          {"liesmich.txt", "Bitte lesen.\r\n"},
                                          {"bild.txt", std::string("MZ\x90\0\3\0\0\0", 8) + "PE"},
                                          {"run.dat", "\x7f" "ELF\2\1\1"},
                                          {"backup.zip", "PK\3\4"}});
  const Converted c = Convert(message, kNetFax);
  message->Release();
  // Leaving attachments out is no failure: the result stays S_OK and the problem list alone tells
  // the sender what did not go.
  ASSERT_EQ(c.hr, S_OK) << c.full;
  EXPECT_EQ(c.pages, 2) << "the body and the text";
  // The entries follow the order of the attachments, and liesmich.txt is missing from them because
  // it was rendered.
  EXPECT_EQ(c.compact,
            "setup.exe: skipped (left out: program, 0x00000000); bild.txt: skipped (left out: program, 0x00000000); "
            "run.dat: skipped (left out: program, 0x00000000); backup.zip: skipped (left out: archive, 0x00000000)");
}

TEST_F(MessageToDocTest, AnAttachmentByReferenceIsNeverOpenedAndLeftOut) {
  LPMESSAGE message = MessageOf("Text.");
  ULONG number = 0;
  LPATTACH attach = nullptr;
  ASSERT_EQ(message->CreateAttach(nullptr, 0, &number, &attach), S_OK);
  const std::string secret = PathOf("secret.txt");
  // The file exists and can be read, so if the path were followed its text would give a second
  // page and the page count below would be 2.
  WriteFileBytes(secret, "not for the recipient");
  SPropValue props[] = {LongValue(PR_ATTACH_METHOD, ATTACH_BY_REFERENCE), TextValue(PR_ATTACH_PATHNAME, secret.c_str()),
                        TextValue(PR_ATTACH_FILENAME, "secret.txt")};
  ASSERT_EQ(attach->SetProps(3, props, nullptr), S_OK);
  // In MAPI an attachment's properties reach the message only with SaveChanges; released without
  // it, the attachment would be lost.
  ASSERT_EQ(attach->SaveChanges(0), S_OK);
  attach->Release();
  const Converted c = Convert(message, kNetFax);
  message->Release();
  ASSERT_EQ(c.hr, S_OK) << c.full;
  EXPECT_EQ(c.pages, 1) << "the body only";
  EXPECT_EQ(c.compact, "secret.txt: skipped (not attached by value, 0x00000000)");
}

TEST_F(MessageToDocTest, AnAttachmentThatCannotBeRenderedFailsWithNoDocumentLeft) {
  const std::set<int32_t> before = Documents();
  // The attachment ahead of the bad one is fine, so the conversion fails after part of the message
  // could be handled. The 8 bytes are a complete TIFF header whose directory offset, 8, points
  // just past the end of the file.
  LPMESSAGE message = MessageOf("Text.", {{"ok.txt", "fine"}, {"kaputt.tif", std::string("II*\0\x08\0\0\0", 8)}});
  const Converted c = Convert(message, kNetFax);
  message->Release();
  EXPECT_TRUE(FAILED(c.hr));
  EXPECT_EQ(c.document, -2);
  EXPECT_EQ(c.pages, 0);
  // Comparing the whole set of documents shows a half-made one even though its number is not
  // returned.
  EXPECT_EQ(Documents(), before);
  EXPECT_NE(c.compact.find("kaputt.tif: unreadable (not a TIFF file the page reader can read"), std::string::npos)
      << c.compact;
}

TEST_F(MessageToDocTest, AServerThatRefusesAPageLeavesNoDocument) {
  const std::set<int32_t> before = Documents();
  // The same fault makes CPCTStream::Save fail in the page stream tests, so here it strikes while
  // page data is being stored.
  server().SetFault("alpha", 60, Fault::Refuse(0));
  LPMESSAGE message = MessageOf("Text.");
  const Converted c = Convert(message, kNetFax);
  message->Release();
  // Cleared before the checks, so that the refusal does not reach into calls made after the
  // conversion.
  server().ClearFaults();
  EXPECT_EQ(c.hr, MAPI_E_CALL_FAILED);
  EXPECT_EQ(c.document, -2);
  EXPECT_EQ(Documents(), before);
  EXPECT_NE(c.compact.find("body: server failure"), std::string::npos) << c.compact;
}

TEST_F(MessageToDocTest, TheStoredTnefBlockHoldsEveryAttachmentWithItsBytes) {
  // The set covers bytes above 0x7F, a program and an empty file. The program is left out of the
  // fax pages, but the TNEF block must still carry it.
  const std::vector<TestAttachment> attachments = {
      {"notiz.txt", "Sehr geehrte Damen und Herren,\r\n\xe4\xf6\xfc\r\n"},
      {"tool.exe", std::string("MZ\0\0", 4) + std::string(300, '\x90')},
      {"leer.txt", ""}};
  LPMESSAGE message = MessageOf("Im Anhang.", attachments);
  const Converted c = Convert(message, kNetFax);
  message->Release();
  ASSERT_EQ(c.hr, S_OK) << c.full;
  // The block is stored with page 1 of the same document under page type 11, beside the fax page.
  const Bytes block = PageOf(c.document, 1, 11);
  ASSERT_FALSE(block.empty());
  const std::string file = PathOf("winmail.dat"), folder = PathOf("extracted");
  WriteFileBytes(file, std::string(block.begin(), block.end()));
  std::filesystem::create_directory(folder);
  // The external tnef tool first lists the names and then unpacks the files, so the block is
  // judged by a reader other than the code that wrote it.
  const ToolResult listed = RunTool({"tnef", "-t", "-f", file});
  ASSERT_EQ(listed.status, 0) << listed.output;
  const ToolResult extracted = RunTool({"tnef", "-C", folder, "-f", file});
  ASSERT_EQ(extracted.status, 0) << extracted.output;
  for (const TestAttachment& a : attachments) {
    EXPECT_NE(listed.output.find(a.fileName), std::string::npos) << a.fileName;
    // The empty attachment is checked by its name in the listing only; the others must also come
    // out byte for byte.
    if (!a.bytes.empty()) {
      EXPECT_EQ(ReadFileBytes(folder + "/" + a.fileName), a.bytes) << a.fileName;
    }
  }
}

TEST_F(MessageToDocTest, AnEmbeddedMessageGoesByItsBody) {
  // The outer body is empty and adds no page, so both pages counted below come from the embedded
  // message.
  LPMESSAGE message = MessageOf("");
  AddEmbeddedMessage(message);
  LPMESSAGE embedded = OpenEmbeddedMessage(message, 0);
  ASSERT_NE(embedded, nullptr);
  std::string body;
  // One line more than a page holds, so the embedded body takes exactly two pages.
  for (int i = 0; i < kTextLinesPerPage + 1; ++i) body += "weitergeleitet\n";
  SPropValue text = TextValue(PR_BODY, body.c_str());
  ASSERT_EQ(embedded->SetProps(1, &text, nullptr), S_OK);
  ASSERT_EQ(embedded->SaveChanges(0), S_OK);
  embedded->Release();
  const Converted c = Convert(message, kNetFax);
  message->Release();
  ASSERT_EQ(c.hr, S_OK) << c.full;
  EXPECT_EQ(c.pages, 2) << "the embedded body only; its own attachment is not rendered";
}

TEST_F(MessageToDocTest, TelexAndSmsGiveOneTextPageOfTheBodysBytes) {
  struct Case {
    LONG netType;
    short pageType;
  } cases[] = {{kNetTelex, 6}, {kNetSms, 16}};
  // The literal is split before the last e, which is a hex digit and would otherwise be read as
  // part of \xdf. The line end and the bytes above 0x7F must arrive unchanged.
  const std::string body = "Termin morgen 10 Uhr\r\nGr\xfc\xdf" "e";
  for (const Case& k : cases) {
    LPMESSAGE message = MessageOf(body, {{"anlage.txt", "nicht im Text"}});
    const Converted c = Convert(message, k.netType);
    message->Release();
    ASSERT_EQ(c.hr, S_OK) << c.full;
    EXPECT_EQ(c.pages, 1);
    EXPECT_EQ(PagesOfType(c.document, k.pageType), std::vector<short>{1});
    EXPECT_EQ(PageOf(c.document, 1, k.pageType), BytesOf(body)) << k.netType;
    // No fax page is drawn beside the text page, and the attachment adds nothing to it either.
    EXPECT_TRUE(PagesOfType(c.document, 0).empty());
  }
}

TEST_F(MessageToDocTest, NetTypesWithoutARenderingAreNotSupportedAndMakeNoDocument) {
  const std::set<int32_t> before = Documents();
  for (LONG netType : std::initializer_list<LONG>{kNetVideo, 3, 0, 7}) {
    LPMESSAGE message = MessageOf("Text.");
    const Converted c = Convert(message, netType);
    message->Release();
    EXPECT_EQ(c.hr, MAPI_E_NO_SUPPORT) << netType;
    EXPECT_EQ(c.document, -2) << netType;
    EXPECT_NE(c.compact.find("format not supported."), std::string::npos) << netType;
  }
  // One comparison after the loop is enough: a document left by any of the four runs would still
  // be in the set.
  EXPECT_EQ(Documents(), before);
}

TEST_F(MessageToDocTest, BadParametersAreRefusedAndTheDocumentIsMinusTwo) {
  // The outputs start with values the call would not return, so the checks prove that it sets them
  // even when it refuses its arguments. A caller that frees the problem list afterwards then finds
  // null and not a stray pointer.
  LONG document = 99, pages = 99;
  ConversionProblems* problems = reinterpret_cast<ConversionProblems*>(1);
  EXPECT_EQ(Message2Doc(nullptr, support_, session_.get(), kNetFax, &problems, &document, &pages, 0), E_INVALIDARG);
  EXPECT_EQ(document, -2);
  EXPECT_EQ(problems, nullptr);
}

}  // namespace
}  // namespace zttest
