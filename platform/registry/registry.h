// The registry functions of the Windows API, ANSI forms, over the
// file-backed store (registry_store.h). Key names compare without regard to
// case; access masks and security are accepted and ignored. Results are
// Windows error codes (ERROR_SUCCESS on success).
#ifndef ZT_PLATFORM_REGISTRY_REGISTRY_H
#define ZT_PLATFORM_REGISTRY_REGISTRY_H
#pragma GCC visibility push(default)

#include <cstdint>

#include "platform/base/win_error.h"
#include "platform/com/types.h"

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;

inline HKEY const HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(std::uintptr_t{0x80000000u});
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(std::uintptr_t{0x80000001u});
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(std::uintptr_t{0x80000002u});
inline HKEY const HKEY_USERS = reinterpret_cast<HKEY>(std::uintptr_t{0x80000003u});

// The error codes are the platform's (platform/base/win_error.h).

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;
inline constexpr DWORD REG_QWORD = 11;

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Opens subKey below key, creating the missing keys on the way; a null or
// empty subKey opens key itself again. *disposition (may be null) tells
// whether the last key was created.
LONG RegCreateKeyEx(HKEY key, const char* subKey, DWORD reserved, char* keyClass, DWORD options,
                    REGSAM sam, void* security, PHKEY result, DWORD* disposition);
// Opens an existing subKey (ERROR_FILE_NOT_FOUND, *result null otherwise).
LONG RegOpenKeyEx(HKEY key, const char* subKey, DWORD options, REGSAM sam, PHKEY result);
LONG RegCloseKey(HKEY key);

// Stores a value (null or empty name: the key's default value).
LONG RegSetValueEx(HKEY key, const char* name, DWORD reserved, DWORD type, const BYTE* data,
                   DWORD size);
// Reads a value: *type and *size (bytes) are set; data may be null to ask
// for the size; a too small buffer gives ERROR_MORE_DATA with the size
// needed in *size.
LONG RegQueryValueEx(HKEY key, const char* name, DWORD* reserved, DWORD* type, BYTE* data,
                     DWORD* size);
// RegGetValue's flags: the value types taken (a value of another type gives
// ERROR_UNSUPPORTED_TYPE), and RRF_NOEXPAND.
inline constexpr DWORD RRF_RT_REG_NONE = 0x1;
inline constexpr DWORD RRF_RT_REG_SZ = 0x2;
inline constexpr DWORD RRF_RT_REG_EXPAND_SZ = 0x4;
inline constexpr DWORD RRF_RT_REG_BINARY = 0x8;
inline constexpr DWORD RRF_RT_REG_DWORD = 0x10;
inline constexpr DWORD RRF_RT_REG_MULTI_SZ = 0x20;
inline constexpr DWORD RRF_RT_REG_QWORD = 0x40;
inline constexpr DWORD RRF_RT_ANY = 0xFFFF;
inline constexpr DWORD RRF_NOEXPAND = 0x10000000;
inline constexpr DWORD ERROR_UNSUPPORTED_TYPE = 1630;
// Reads the value name (null or empty: the default value) of subKey below
// key (null or empty: key itself) in one look at the store; type, data and
// size as for RegQueryValueEx. Strings are never expanded, so a REG_EXPAND_SZ
// value is read only with RRF_NOEXPAND (ERROR_INVALID_PARAMETER otherwise,
// and for RRF_RT_REG_EXPAND_SZ alone without it); a string read ends with a
// NUL, one added when the stored data has none.
LONG RegGetValue(HKEY key, const char* subKey, const char* name, DWORD flags, DWORD* type, void* data,
                 DWORD* size);
LONG RegDeleteValue(HKEY key, const char* name);
// Deletes subKey, which must have no subkeys (ERROR_ACCESS_DENIED otherwise).
LONG RegDeleteKey(HKEY key, const char* subKey);
// Deletes subKey with everything below it; a null subKey empties key.
LONG RegDeleteTree(HKEY key, const char* subKey);

// The index-th subkey's name (sizes in characters: the buffer's on entry,
// the name's without its NUL on return). ERROR_NO_MORE_ITEMS past the end.
LONG RegEnumKeyEx(HKEY key, DWORD index, char* name, DWORD* nameChars, DWORD* reserved,
                  char* keyClass, DWORD* classChars, FILETIME* lastWrite);
// The index-th value: name as for RegEnumKeyEx, type and data as for
// RegQueryValueEx.
LONG RegEnumValue(HKEY key, DWORD index, char* name, DWORD* nameChars, DWORD* reserved,
                  DWORD* type, BYTE* data, DWORD* dataSize);
// Counts and longest lengths of the key's subkeys and values (each out
// parameter may be null).
LONG RegQueryInfoKey(HKEY key, char* keyClass, DWORD* classChars, DWORD* reserved,
                     DWORD* subKeys, DWORD* maxSubKeyChars, DWORD* maxClassChars, DWORD* values,
                     DWORD* maxValueNameChars, DWORD* maxValueBytes, DWORD* securityBytes,
                     FILETIME* lastWrite);

// The older forms working on default values of subkeys.
LONG RegOpenKey(HKEY key, const char* subKey, PHKEY result);
LONG RegCreateKey(HKEY key, const char* subKey, PHKEY result);
// Sets the default value of subKey (created when missing) to the text (type
// must be REG_SZ; the text's own length counts, dataSize is ignored).
LONG RegSetValue(HKEY key, const char* subKey, DWORD type, const char* data, DWORD dataSize);
// Reads the default value of subKey as text; a key without one reads "".
// *size is in bytes including the NUL.
LONG RegQueryValue(HKEY key, const char* subKey, char* data, LONG* size);

#pragma GCC visibility pop
#endif
