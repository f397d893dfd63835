// Picture files cut short or with headers that claim more than they hold:
// every reader refuses them with a failure, reads nothing past their end,
// allocates nothing for the claim and leaves the handle empty.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/platform/imaging/kit_files_fixture.h"

namespace zt::imaging::testing {
namespace {

// A sound file of the format: the kit's own where it writes the format,
// else a peer's.
using Maker = std::function<std::string(const ScratchDir&)>;

// Calls nothing in the kit itself: it hands back a closure that the test runs later, so building
// the case table at program start writes no files. The closure copies format and depth because it
// outlives this call. The kit writes its own page and the bytes are read back, with the bitmap
// freed in between, as the file on disk is all that is needed.
Maker Saved(int format, int bits_per_pixel = 1) {
  return [=](const ScratchDir& folder) {
    BITMAPHANDLE b = PageOf(PageGrid());
    const std::string path = folder.PathOf("sound");
    EXPECT_EQ(L_SaveBitmap(path.c_str(), &b, format, bits_per_pixel, 0), SUCCESS);
    L_FreeBitmap(&b);
    return ReadFileBytes(path);
  };
}

// The peer's output is called "peer" with no extension, so a command for a tool that goes by names
// must put the format in front, as in "JPEG:{out}". Black and white sources are made 576 by 720,
// so pbmtomacp has a full page and needs no centring.
Maker Peer(std::vector<std::string> command, bool colour = false) {
  return [=](const ScratchDir& folder) {
    const std::string in = folder.PathOf(colour ? "source.ppm" : "source.pbm");
    WriteFileBytes(in, NetpbmOf(colour ? ColourGrid() : PageGrid(576, 720)));
    RunPeer(command, in, folder.PathOf("peer"));
    return ReadFileBytes(folder.PathOf("peer"));
  };
}

// One way to damage a sound file. The test tries cut, then find, then bytes; a zero cut or an
// empty string skips that step. The three helpers below each fill in one kind of damage and leave
// the others at their skipping values.
struct HostileCase {
  const char* label;
  const char* file;  // its name (some formats go by their extension)
  Maker make;
  size_t cut = 0;            // keep this many bytes (0: all; SIZE_MAX: half)
  std::string find;          // a text to replace...
  std::string replacement;   // ...with this
  size_t at = 0;             // or bytes to write at an offset
  std::string bytes;
};

// GoogleTest finds this by argument lookup and prints the label instead of the raw bytes of the
// case.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.label; }

// A keep of 0 would leave the file whole, so a case must keep at least one byte.
HostileCase Cut(const char* label, const char* file, Maker make, size_t keep) {
  return HostileCase{label, file, std::move(make), keep, "", "", 0, ""};
}

// Overwrites bytes in place, so the file keeps its length while a header field starts to lie.
HostileCase Patch(const char* label, const char* file, Maker make, size_t at, std::string bytes) {
  return HostileCase{label, file, std::move(make), 0, "", "", at, std::move(bytes)};
}

// For fields whose offset is not fixed: the text is looked up in the file made at test time.
HostileCase Replace(const char* label, const char* file, Maker make, std::string find, std::string with) {
  return HostileCase{label, file, std::move(make), 0, std::move(find), std::move(with), 0, ""};
}

// No real file has this many bytes, so the value can stand for "half of whatever the maker gives",
// which is not known until the peer has run.
constexpr size_t kHalf = SIZE_MAX;
// These must stay above kHostile: objects in one file are initialised in the order they are
// defined, and the table joins them together. kFF7F4 is 0x7FFFFFFF with the low byte first, k7F4
// the same number with the high byte first, for formats such as PNG.
const std::string kFF2("\xFF\xFF", 2), kFF4("\xFF\xFF\xFF\xFF", 4), k7F4("\x7F\xFF\xFF\xFF", 4),
    kFF7F4("\xFF\xFF\xFF\x7F", 4);

// Strings holding zero bytes carry an explicit length, since a bare literal would end at its first
// zero. Some claims are only large rather than extreme: the bytes A0 86 01 00 at offset 22 of a
// BMP read as 0x000186A0, a height of 100000 rows. The JPEG case looks for 00 20 00 30, a height
// of 32 and a width of 48, because the segments before the frame header vary in length.
const HostileCase kHostile[] = {
    Cut("bmp_header_cut", "a.bmp", Saved(FILE_BMP), 20),
    Cut("bmp_rows_cut", "a.bmp", Saved(FILE_BMP), kHalf),
    Patch("bmp_giant_width", "a.bmp", Saved(FILE_BMP), 18, kFF7F4),
    Patch("bmp_height_beyond_file", "a.bmp", Saved(FILE_BMP), 22, std::string("\xA0\x86\x01\x00", 4)),
    Patch("bmp_pixels_past_end", "a.bmp", Saved(FILE_BMP), 10, kFF7F4),
    Cut("bmp_run_length_cut", "a.bmp", Peer({"convert", "{in}", "-type", "Palette", "-compress", "RLE", "BMP3:{out}"}, true), kHalf),
    Patch("os2_giant_size", "a.bmp", Saved(FILE_OS2), 18, kFF2 + kFF2),
    Cut("pcx_header_cut", "a.pcx", Saved(FILE_PCX), 64),
    Cut("pcx_rows_cut", "a.pcx", Saved(FILE_PCX), kHalf),
    Patch("pcx_giant_size", "a.pcx", Saved(FILE_PCX), 8, kFF2 + kFF2),
    Patch("pcx_giant_line", "a.pcx", Saved(FILE_PCX), 66, kFF2),
    Cut("sun_header_cut", "a.ras", Saved(FILE_SUN_RAS), 16),
    Cut("sun_rows_cut", "a.ras", Saved(FILE_SUN_RAS), kHalf),
    Patch("sun_giant_size", "a.ras", Saved(FILE_SUN_RAS), 4, kFF4 + kFF4),
    Patch("sun_map_past_end", "a.ras", Saved(FILE_SUN_RAS), 24, std::string("\0\0\0\x01\x00\xFF\xFF\xFF", 8)),
    Cut("targa_header_cut", "a.tga", Saved(FILE_TGA, 8), 10),
    Cut("targa_rows_cut", "a.tga", Saved(FILE_TGA, 8), kHalf),
    Patch("targa_giant_size", "a.tga", Saved(FILE_TGA, 8), 12, kFF2 + kFF2),
    Patch("targa_id_past_end", "a.tga", Saved(FILE_TGA, 8), 0, "\xFF"),
    Cut("targa_run_length_cut", "a.tga", Peer({"ppmtotga", "-cmap", "{in}"}, true), kHalf),
    Cut("tiff_header_cut", "a.tif", Saved(FILE_TIF), 6),
    Cut("tiff_strips_cut", "a.tif", Saved(FILE_TIF_CCITT_G4), kHalf),
    Cut("tiff_uncompressed_cut", "a.tif", Saved(FILE_TIF), kHalf),
    Cut("cals_header_cut", "a.cal", Saved(FILE_CALS), 1000),
    Cut("cals_stream_cut", "a.cal", Saved(FILE_CALS), 2048 + 100),
    Replace("cals_giant_size", "a.cal", Saved(FILE_CALS), "rpelcnt: 000203,000097", "rpelcnt: 999999,999999"),
    Cut("pict_header_cut", "a.pct", Saved(FILE_PICT), 530),
    Cut("pict_rows_cut", "a.pct", Saved(FILE_PICT), kHalf),
    Patch("pict_giant_bounds", "a.pct", Saved(FILE_PICT), 574, std::string("\x7F\xFF\x7F\xFF", 4)),
    Cut("macpaint_rows_cut", "a.mac", Peer({"pbmtomacp", "{in}"}), kHalf),
    Cut("macpaint_header_only", "a.mac", Peer({"pbmtomacp", "{in}"}), 513),
    Cut("gem_header_cut", "a.img", Peer({"pbmtogem", "{in}"}), 10),
    Cut("gem_rows_cut", "a.img", Peer({"pbmtogem", "{in}"}), kHalf),
    Patch("gem_giant_size", "a.img", Peer({"pbmtogem", "{in}"}), 12, kFF2 + kFF2),
    Patch("gem_header_past_end", "a.img", Peer({"pbmtogem", "{in}"}), 2, kFF2),
    Cut("msp_rows_cut", "a.msp", [](const ScratchDir&) { return MspFile(PageGrid(), false); }, kHalf),
    Patch("msp_giant_size", "a.msp", [](const ScratchDir&) { return MspFile(PageGrid(), true); }, 4, kFF2 + kFF2),
    Cut("msp_map_cut", "a.msp", [](const ScratchDir&) { return MspFile(PageGrid(), true); }, 100),
    Cut("jpeg_data_cut", "a.jpg", Peer({"convert", "{in}", "JPEG:{out}"}, true), kHalf),
    Replace("jpeg_giant_size", "a.jpg", Peer({"convert", "{in}", "JPEG:{out}"}, true), std::string("\x00\x20\x00\x30", 4),
            kFF2 + kFF2),
    Cut("gif_data_cut", "a.gif", Peer({"convert", "{in}", "GIF:{out}"}, true), kHalf),
    Patch("gif_giant_size", "a.gif", Peer({"convert", "{in}", "GIF:{out}"}, true), 6, kFF2 + kFF2),
    Cut("png_data_cut", "a.png", Peer({"convert", "{in}", "PNG24:{out}"}, true), kHalf),
    Patch("png_giant_size", "a.png", Peer({"convert", "{in}", "PNG24:{out}"}, true), 16, k7F4 + k7F4),
};

class HostileFile : public ::testing::TestWithParam<HostileCase> {
 protected:
  // Shared by the maker and the damaged file. Their names differ ("sound", "source" and "peer"
  // against "a" with an extension), so neither overwrites the other.
  ScratchDir folder_{"zt_kit_hostile"};
};

TEST_P(HostileFile, IsRefusedAndLeavesTheHandleEmpty) {
  const HostileCase& c = GetParam();
  std::string bytes = c.make(folder_);
  // A maker that failed would give an empty or tiny file, which a reader refuses for the wrong
  // reason; this stops the test before that counts as a pass.
  ASSERT_GT(bytes.size(), 64u);
  // The minimum keeps resize from growing a file that is already shorter than the cut, which would
  // pad it with zeros.
  if (c.cut) bytes.resize(c.cut == kHalf ? bytes.size() / 2 : std::min(c.cut, bytes.size()));
  if (!c.find.empty()) {
    const size_t at = bytes.find(c.find);
    // Without this a text that is not found would leave the file undamaged.
    ASSERT_NE(at, std::string::npos);
    // Changes the first match alone. The replacements in the table are as long as the texts they
    // replace, so later offsets stay where they were.
    bytes.replace(at, c.find.size(), c.replacement);
  }
  // std::string::replace throws when the offset lies past the end, so the sound file must reach at
  // least as far as c.at.
  if (!c.bytes.empty()) bytes.replace(c.at, c.bytes.size(), c.bytes);
  const std::string path = folder_.PathOf(c.file);
  WriteFileBytes(path, bytes);
  BITMAPHANDLE b;
  // A marker: the zero expected below can then only come from the load clearing the handle, not
  // from its starting state.
  b.Width = 77;
  FILEINFO info;
  // Not asserted, because some damage already shows here. The load is tried in either case, with
  // depth 0 when there is no information to take one from.
  const int known = L_FileInfo(path.c_str(), &info);
  const int rc = L_LoadBitmap(path.c_str(), &b, known == SUCCESS ? info.BitsPerPixel : 0, 1);
  EXPECT_NE(rc, SUCCESS);
  // A failure has to be a negative code, not just any value other than SUCCESS.
  EXPECT_LT(rc, 0);
  EXPECT_EQ(b.Width, 0);
  EXPECT_EQ(b.Data, nullptr);
  EXPECT_EQ(b.Flags & BITMAP_ALLOCATED, 0u);
  // Reached with a bitmap only when the expectations above have failed; it keeps that failure from
  // leaking as well.
  if (rc == SUCCESS) L_FreeBitmap(&b);
}

// The label becomes part of the test's name, so labels must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Readers, HostileFile, ::testing::ValuesIn(kHostile),
                         [](const ::testing::TestParamInfo<HostileCase>& i) { return std::string(i.param.label); });

}  // namespace
}  // namespace zt::imaging::testing
