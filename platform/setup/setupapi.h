// The Setup API calls the installers make: opening a Windows 4 style INF
// file, naming its directories, and installing one of its sections (files
// copied, deleted and renamed, registry values added and deleted, ini
// entries updated), with the default file queue callback and the restart
// prompt. Every call sets the last Windows error on failure.
//
// An INF is text from outside: its target and source names never leave the
// directories they name. "..", absolute names, '/' or '\' in a file name and
// links that point out of their directory are refused, and a section with
// any such name is refused whole, before anything of it is written.
#ifndef ZT_PLATFORM_SETUP_SETUPAPI_H
#define ZT_PLATFORM_SETUP_SETUPAPI_H
#pragma GCC visibility push(default)

#include <cstdint>
#include <string>

#include "platform/base/win_error.h"
#include "platform/base/win_types.h"
#include "platform/registry/registry.h"

struct HWND__;
using HWND = HWND__*;
using HINF = void*;
using HSPFILEQ = void*;
using UINT_PTR = std::uintptr_t;
inline HINF const INVALID_HANDLE_VALUE_INF = reinterpret_cast<HINF>(~std::uintptr_t{0});

inline constexpr DWORD INF_STYLE_OLDNT = 0x1;
inline constexpr DWORD INF_STYLE_WIN4 = 0x2;

// Opens the INF at path; only INF_STYLE_WIN4 is read, and its [Version]
// signature must be "$Windows NT$", "$Windows 95$" or "$Chicago$". The class
// must be null. INVALID_HANDLE_VALUE_INF with the last error
// (ERROR_FILE_NOT_FOUND, ERROR_WRONG_INF_STYLE, ERROR_EXPECTED_SECTION_NAME,
// ERROR_BAD_SECTION_NAME_LINE with *error_line set when it is not null).
HINF SetupOpenInfFile(const char* path, const char* inf_class, DWORD style, UINT* error_line);
void SetupCloseInfFile(HINF inf);

// Directory ids the INF's [DestinationDirs] may name: 10 the Windows
// directory and 11 the system directory always; others (the installers
// use 78000 and up) as set here, an absolute folder each. FALSE with
// ERROR_INVALID_PARAMETER for a relative folder or an id below 0x8000.
BOOL SetupSetDirectoryId(HINF inf, DWORD id, const char* folder);

// What SetupInstallFromInfSection does.
inline constexpr UINT SPINST_LOGCONFIG = 0x001;  // recorded, no effect
inline constexpr UINT SPINST_INIFILES = 0x002;
inline constexpr UINT SPINST_REGISTRY = 0x004;
inline constexpr UINT SPINST_INI2REG = 0x008;  // recorded, no effect
inline constexpr UINT SPINST_FILES = 0x010;
inline constexpr UINT SPINST_BITREG = 0x020;
inline constexpr UINT SPINST_REGSVR = 0x040;
inline constexpr UINT SPINST_UNREGSVR = 0x080;
inline constexpr UINT SPINST_PROFILEITEMS = 0x100;
inline constexpr UINT SPINST_COPYINF = 0x200;
inline constexpr UINT SPINST_PROPERTIES = 0x400;
inline constexpr UINT SPINST_ALL = 0x7FF;

// Copy flags. Those that act here: NEWER (a target newer than the source, by
// version record or else by modification time, is kept; the callback is
// asked first and may let it be replaced), FORCE_NEWER (a newer target is
// kept without asking), WARNIFSKIP (a kept target is reported as a warning
// by the default callback), NOOVERWRITE and REPLACEONLY. LANGUAGEAWARE and
// FORCE_IN_USE are accepted and change nothing: files carry no language and
// a file in use is replaced like any other.
inline constexpr DWORD SP_COPY_DELETESOURCE = 0x1;
inline constexpr DWORD SP_COPY_REPLACEONLY = 0x2;
inline constexpr DWORD SP_COPY_NEWER = 0x4;
inline constexpr DWORD SP_COPY_NOOVERWRITE = 0x8;
inline constexpr DWORD SP_COPY_LANGUAGEAWARE = 0x20;
inline constexpr DWORD SP_COPY_FORCE_IN_USE = 0x200;
inline constexpr DWORD SP_COPY_FORCE_NEWER = 0x2000;
inline constexpr DWORD SP_COPY_WARNIFSKIP = 0x4000;

// Per-file flags of a copy line ("target,source,,flags"). NOVERSIONCHECK
// (0x4) acts: the file is copied whatever the target's age. FORCE_FILE_IN_USE
// (0x8) changes nothing here (see SP_COPY_FORCE_IN_USE); WARN_IF_SKIP (0x1)
// adds SP_COPY_WARNIFSKIP, NO_OVERWRITE (0x10) SP_COPY_NOOVERWRITE.
inline constexpr DWORD COPYFLG_WARN_IF_SKIP = 0x1;
inline constexpr DWORD COPYFLG_NOVERSIONCHECK = 0x4;
inline constexpr DWORD COPYFLG_FORCE_FILE_IN_USE = 0x8;
inline constexpr DWORD COPYFLG_NO_OVERWRITE = 0x10;

// Notifications of the file queue callback; param1 is a FILEPATHS for each.
inline constexpr UINT SPFILENOTIFY_STARTQUEUE = 0x1;
inline constexpr UINT SPFILENOTIFY_ENDQUEUE = 0x2;
inline constexpr UINT SPFILENOTIFY_STARTDELETE = 0x5;
inline constexpr UINT SPFILENOTIFY_ENDDELETE = 0x6;
inline constexpr UINT SPFILENOTIFY_STARTRENAME = 0x8;
inline constexpr UINT SPFILENOTIFY_ENDRENAME = 0x9;
inline constexpr UINT SPFILENOTIFY_STARTCOPY = 0xB;
inline constexpr UINT SPFILENOTIFY_ENDCOPY = 0xC;
inline constexpr UINT SPFILENOTIFY_COPYERROR = 0xD;
inline constexpr UINT SPFILENOTIFY_TARGETNEWER = 0x40000;
// Answers: go on, or for TARGETNEWER TRUE to replace the newer target.
inline constexpr UINT FILEOP_ABORT = 0;
inline constexpr UINT FILEOP_DOIT = 1;
inline constexpr UINT FILEOP_SKIP = 2;

struct FILEPATHS {
  const char* Target;
  const char* Source;  // null for deletions
  UINT Win32Error;
  DWORD Flags;  // the copy flags in effect for the file
};

using PSP_FILE_CALLBACK = UINT (*)(void* context, UINT notification, UINT_PTR param1, UINT_PTR param2);

// Installs section. Its directives: CopyFiles (section names, or "@file"),
// DelFiles, RenFiles ("new,old" lines) with [DestinationDirs]
// ("section=id[,subfolder]", DefaultDestDir, else the system directory),
// sources from
// [SourceDisksNames] ("id=description,tag,,subfolder") and
// [SourceDisksFiles] ("file=id[,subfolder]") below source_root (a file not
// listed lies in source_root itself); AddReg and DelReg ("root,key,value,
// flags,data" with HKCR, HKCU, HKLM, HKU or HKR = relative_key); UpdateInis
// ("file,section,old entry,new entry"; the file a name in the Windows
// directory). Everything is checked before anything is written; then the
// files go first, then the ini entries and the registry. The devinfo
// parameters must be null. FALSE with the last error: ERROR_SECTION_NOT_FOUND,
// ERROR_INVALID_NAME for a name that would leave its directory,
// ERROR_FILE_NOT_FOUND for a missing source, ERROR_INVALID_PARAMETER for an
// unknown directory id, or the error of the copy, registry or ini write.
BOOL SetupInstallFromInfSection(HWND owner, HINF inf, const char* section, UINT flags, HKEY relative_key,
                                const char* source_root, UINT copy_flags, PSP_FILE_CALLBACK callback,
                                void* context, void* devinfo_set, void* devinfo_data);

// The default callback: progress text ("Copying <file>", "Deleting <file>")
// to the owner through the progress handler below; a newer target kept
// with SP_COPY_WARNIFSKIP is told in a warning box through the message-box
// responder, and kept. Its context comes from SetupInitDefaultQueueCallback
// and goes with SetupTermDefaultQueueCallback.
void* SetupInitDefaultQueueCallback(HWND owner);
void SetupTermDefaultQueueCallback(void* context);
UINT SetupDefaultQueueCallback(void* context, UINT notification, UINT_PTR param1, UINT_PTR param2);

// Where the default callback's progress text goes (null: nowhere). A program
// with windows sets the owner's text; tests record it.
using SetupProgressHandler = void (*)(HWND owner, const char* text);
void SetupSetProgressHandler(SetupProgressHandler handler);

inline constexpr int SPFILEQ_FILE_IN_USE = 0x1;
inline constexpr int SPFILEQ_REBOOT_RECOMMENDED = 0x2;
inline constexpr int SPFILEQ_REBOOT_IN_PROGRESS = 0x4;

// Without a file queue: asks through the message-box responder whether to
// restart, restarts nothing (this system is never restarted by a setup)
// and answers SPFILEQ_REBOOT_RECOMMENDED, whatever the answer. With a queue
// (none exist here) -1 with ERROR_INVALID_HANDLE.
int SetupPromptReboot(HSPFILEQ queue, HWND owner, BOOL scan_only);

#pragma GCC visibility pop
#endif
