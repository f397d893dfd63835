// A server document as a set of local files and back: every stored part of
// every page as one raw file "<base>.<page><letter>", the log lines as
// "<base>.log" and the page flag words as the word file "<base>.inf". The
// files hold the server's data unchanged, so an exported document can be
// imported again. All server access goes through the user program's stubs.
#ifndef ZT_COMMON_FILES_DOCUMENT_FILES_H
#define ZT_COMMON_FILES_DOCUMENT_FILES_H

#include <cstdint>

#include "common/rpc/rpc_client.h"

// Results of the page and log transfers.
inline constexpr int32_t kDocFileOk = 0;
inline constexpr int32_t kDocFileNotCreated = 9;    // the file cannot be created
inline constexpr int32_t kDocFileWriteFailed = 10;  // a write failed
inline constexpr int32_t kDocFileFlushFailed = 11;  // flushing or closing the file failed
inline constexpr int32_t kDocFileNotRead = 12;      // the file cannot be opened or read
inline constexpr int32_t kDocFileCallFailed = 16;   // a call failed or the server refused
inline constexpr int32_t kDocFilePartMissing = 25;  // the server has no such part

// Highest page and part numbers of the file set; pages count from 1.
inline constexpr int32_t kDocMaxPages = 1000;
inline constexpr int32_t kDocMaxPart = 16;

// The parts that hold text: printed text and telex text.
inline constexpr int32_t kDocPrintedTextPart = 4;
inline constexpr int32_t kDocTelexTextPart = 6;

// Stores part `part` of page `page` of the document at path, byte for byte,
// fetched in blocks of 1024 bytes. 0, or a kDocFile* code; the file is
// removed again after any failure.
int32_t ExportPageRaw(RpcClient* client, const char* user, int32_t document, short pot, short page,
                      short part, const char* path);

// Sends the file at path as part `part` of page `page` of the document, in
// blocks of 1024 bytes. An empty file sends nothing and succeeds. 0,
// kDocFileNotRead or kDocFileCallFailed.
int32_t ImportPageRaw(RpcClient* client, const char* user, int32_t document, short page, short part,
                      const char* path);

// Writes the document's log lines, one per text line, to path; the lines
// come in the language `language` (at most 30 characters; empty for the
// server's default). 1 written, 0 failed (the file is then removed).
int32_t ExportDocLog(RpcClient* client, const char* user, int32_t document, short pot, const char* language,
                     const char* path);

// Adds every line of the text file at path (at most 1024 characters each;
// longer lines go as several) to the document's log. 0, kDocFileNotRead or
// kDocFileCallFailed.
int32_t ImportDocLog(RpcClient* client, const char* user, int32_t document, const char* path);

// Writes the text parts of pages first to last (from 1) into one text file:
// of each page its printed text, else its telex text; pages without either
// are skipped. A first page above the last gives an empty file. 1 written,
// 0 failed (the file is then removed).
int32_t ExportDocText(RpcClient* client, const char* user, short pot, int32_t document, int32_t first,
                      int32_t last, const char* path);

// True when any of the first pageCount flag words (at most 1000) marks a
// printed or telex text part.
bool DocHasTextParts(const int32_t* flags, int32_t pageCount);

// Exports the whole document to the file set of base; *count is the number
// of files written. A part the server does not have is a warning on the
// standard error stream; any other failure of a part ends the export, removes
// the files it wrote and says so on the standard error stream (*count 0).
void DocExport(RpcClient* client, const char* user, int32_t document, short pot, const char* base,
               int32_t* count);

// Creates a new document from the file set that pattern names ("dir/base"
// or "dir\base"; no folder means the current one): the log file and every
// page part file are imported, other files (the .inf among them) skipped.
// With verbose, the folder and base name are written to the standard output.
// *document (when not null) receives the new document's number, *count the
// number of files imported; a file that fails is a warning on the standard
// error stream and the import goes on.
void DocImport(RpcClient* client, const char* user, const char* pattern, bool verbose, int32_t* document,
               int32_t* count);

#endif
