// Sequential file output of the forms runtime (FreeFile, Open ... For Output,
// Print #, Close): lines in the code page (Windows-1252) with CR LF ends.
#ifndef ZT_PLATFORM_UI_FORMS_FILE_OUTPUT_H
#define ZT_PLATFORM_UI_FORMS_FILE_OUTPUT_H
#pragma GCC visibility push(default)

#include <string>

namespace zt::ui {

// The lowest file number not open (1 to 255); error 67 when all are.
int FreeFile();
// Creates or empties the file for writing under the number. Errors: 52 for
// a number outside 1..255, 55 when the number is open, 76 when the folder
// does not exist, 75 when the file cannot be written.
void OpenForOutput(int number, const std::string& path);
// Print #number, text: the text (UTF-8, characters the code page lacks
// become "?") and CR LF. Error 52 when the number is not open, 61 when the
// disk takes no more.
void PrintLine(int number, const std::string& text);
// Closes the file (error 52 when not open is not raised: Close of a closed
// number does nothing, as in the forms runtime); a write that fails at close
// raises 61.
void Close(int number);
// Closes every open file.
void CloseAll();

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
