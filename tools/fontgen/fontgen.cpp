// Renders the page library's twenty bitmap fonts from a monospaced serif
// face and writes them as a C++ include: five cell sizes, each regular,
// italic, bold and bold italic, 256 glyphs a font. The glyph rows are
// stored compressed in the page format; the library expands them once.
//
// Usage: zt_fontgen OUTPUT.inc [REGULAR ITALIC BOLD BOLDITALIC]
// (default faces: GNU FreeFont's FreeMono family, fonts-freefont-ttf).
//
// Codes: 33..126 ASCII; 161..255 ISO 8859-1; 128..147 the Windows-1252
// characters where that code page has one, and the spacing accents ring,
// double acute, ogonek and caron at 129, 141, 143 and 144, which it leaves
// free. Codes 0..32, 127, 148..160, 175 and 240 are blank.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/compress/lib_comp.h"

namespace {

struct Cell {
  int width, height;
};
constexpr Cell kCells[5] = {{22, 33}, {20, 28}, {17, 24}, {14, 20}, {11, 16}};

const char* kDefaultFaces[4] = {
    "/usr/share/fonts/truetype/freefont/FreeMono.ttf",
    "/usr/share/fonts/truetype/freefont/FreeMonoOblique.ttf",
    "/usr/share/fonts/truetype/freefont/FreeMonoBold.ttf",
    "/usr/share/fonts/truetype/freefont/FreeMonoBoldOblique.ttf",
};

bool Blank(int code) {
  return code <= 32 || code == 127 || (code >= 148 && code <= 160) || code == 175 || code == 240;
}

// The character a code stands for, 0 for a blank code.
unsigned CharacterOf(int code) {
  static const unsigned kHigh[20] = {0x20AC, 0x02DA, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020,
                                     0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x02DD,
                                     0x017D, 0x02DB, 0x02C7, 0x2018, 0x2019, 0x201C};
  if (Blank(code)) return 0;
  if (code >= 128 && code <= 147) return kHigh[code - 128];
  return static_cast<unsigned>(code);
}

// Scales the face so that its advance fills the cell's width and its
// ascender-to-descender span the cell's height; gives the baseline row.
int SizeFace(FT_Face face, const Cell& cell) {
  const double em = face->units_per_EM;
  FT_UInt index = FT_Get_Char_Index(face, 'M');
  FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE);
  const double advance = face->glyph->metrics.horiAdvance / em;
  const double span = (face->ascender - face->descender) / em;
  FT_UInt xPixels = static_cast<FT_UInt>(std::lround(cell.width / advance));
  FT_UInt yPixels = static_cast<FT_UInt>(std::lround(cell.height / span));
  FT_Set_Pixel_Sizes(face, xPixels, yPixels);
  return static_cast<int>(std::lround(face->ascender / em * yPixels));
}

// One glyph into rows of the cell (leftmost pixel in the least significant
// bit), rendered 1-bit with the face's hinting, which keeps thin strokes;
// the glyph is centred on the cell by its advance.
void Render(FT_Face face, const Cell& cell, int baseline, unsigned character, std::vector<unsigned char>& out,
            int& missing) {
  const int rowBytes = (cell.width + 7) / 8;
  std::vector<unsigned char> rows(static_cast<size_t>(rowBytes) * cell.height, 0);
  FT_UInt index = character != 0 ? FT_Get_Char_Index(face, character) : 0;
  if (character != 0 && index == 0) ++missing;
  if (index != 0 && FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) == 0 &&
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) == 0) {
    const FT_Bitmap& bm = face->glyph->bitmap;
    const int advance = static_cast<int>(face->glyph->advance.x >> 6);
    const int left = face->glyph->bitmap_left + (cell.width - advance) / 2;
    const int top = baseline - face->glyph->bitmap_top;
    for (unsigned r = 0; r < bm.rows; ++r)
      for (unsigned c = 0; c < bm.width; ++c) {
        int x = left + static_cast<int>(c), y = top + static_cast<int>(r);
        if (x < 0 || y < 0 || x >= cell.width || y >= cell.height) continue;
        if (bm.buffer[r * bm.pitch + c / 8] & (0x80 >> (c % 8))) rows[y * rowBytes + x / 8] |= static_cast<unsigned char>(1u << (x & 7));
      }
  }
  out.insert(out.end(), rows.begin(), rows.end());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 6) {
    std::fprintf(stderr, "usage: %s OUTPUT.inc [REGULAR ITALIC BOLD BOLDITALIC]\n", argv[0]);
    return 2;
  }
  const char* faces[4];
  for (int i = 0; i < 4; ++i) faces[i] = argc == 6 ? argv[2 + i] : kDefaultFaces[i];
  // Table order within a size: regular, italic, bold, bold italic.
  FT_Library library;
  if (FT_Init_FreeType(&library) != 0) return 1;
  std::vector<unsigned char> glyphs;
  for (int size = 0; size < 5; ++size) {
    for (int style = 0; style < 4; ++style) {
      FT_Face face;
      if (FT_New_Face(library, faces[style], 0, &face) != 0) {
        std::fprintf(stderr, "cannot open %s\n", faces[style]);
        return 1;
      }
      int baseline = SizeFace(face, kCells[size]);
      int missing = 0;
      for (int code = 0; code < 256; ++code) Render(face, kCells[size], baseline, CharacterOf(code), glyphs, missing);
      if (missing > 0) std::fprintf(stderr, "%s: %d characters missing (left blank)\n", faces[style], missing);
      FT_Done_Face(face);
    }
  }
  FT_Done_FreeType(library);

  unsigned char* stream = nullptr;
  int32_t length = 0;
  if (lc_CompressMem(glyphs.data(), static_cast<int32_t>(glyphs.size()), &stream, &length) != 0) return 1;
  FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) return 1;
  std::fprintf(out,
               "// Generated by tools/fontgen (zt_fontgen); do not edit. Glyph shapes rendered\n"
               "// from GNU FreeFont FreeMono, FreeMonoOblique, FreeMonoBold and FreeMonoBoldOblique\n"
               "// (GPL-3+ with the font exception). The page-format stream of every font's\n"
               "// glyph rows in table order, %zu bytes expanded.\n",
               glyphs.size());
  std::fprintf(out, "constexpr long kFontGlyphBytes = %zu;\n", glyphs.size());
  std::fprintf(out, "constexpr unsigned char kFontGlyphStream[%d] = {", length);
  for (int32_t i = 0; i < length; ++i) std::fprintf(out, "%s0x%02x,", i % 16 == 0 ? "\n    " : " ", stream[i]);
  std::fprintf(out, "\n};\n");
  std::fclose(out);
  std::free(stream);
  return 0;
}
