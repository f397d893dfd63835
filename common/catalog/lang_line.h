// Reading and splitting the lines of a text catalog (".apd") file.
#ifndef ZT_COMMON_CATALOG_LANG_LINE_H
#define ZT_COMMON_CATALOG_LANG_LINE_H

#include <cstddef>
#include <cstdio>

// Longest line, key and text in characters (the buffers hold one more).
inline constexpr std::size_t kLangMaxChars = 1024;

// Outcome of reading one line.
enum class LangLineResult {
  kLine,   // something was stored
  kEmpty,  // the line ended with nothing stored (a backslash before its end)
  kEnd,    // end of file with nothing stored
};

// Reads one line into line (kLangMaxChars + 1 bytes), terminated. Carriage
// returns are dropped; a line feed ends the line once something is stored, so
// blank lines vanish. Escapes: \n gives CR LF, \t a TAB, a backslash before a
// line end ends the line, before anything else it is dropped and the
// character read on its own. Characters past kLangMaxChars are dropped.
LangLineResult LangReadLine(std::FILE* file, char* line);

// Splits a line into key and text (kLangMaxChars + 1 bytes each). Returns
// false for comment lines (first non-blank ";") and lines without a key.
// Blanks before the key are skipped; the key runs to the first ':' (the
// whole line without one). After the colon spaces, TABs and double quotes are
// skipped; a closing quote that is the last non-space character ends the text.
bool LangParseLine(const char* line, char* key, char* text);

#endif
