// The characters of identifiers (user ids, telebook and group names):
// letters, digits, backspace, "#._-+" and the code page's bytes 129 to 254.
// One rule for the fax client and the setups, which link only this.
#ifndef ZT_LEGACY_CLIENT_SHARED_IDENTIFIER_CHARS_H
#define ZT_LEGACY_CLIENT_SHARED_IDENTIFIER_CHARS_H

bool IsCharAllowed(int character);
// 1 when every character passes IsCharAllowed (an empty text passes), else 0.
int IsStringAllowed(const char* text);

#endif
