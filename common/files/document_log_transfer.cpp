// Export and import of a document's log lines as a text file.
#include <cstdio>
#include <cstring>

#include "common/files/document_files.h"
#include "common/files/page_part_transfer.h"
#include "common/stubs/document_stubs.h"
#include "common/trace/trace.h"
#include "common/util/string_copy.h"

namespace {

// Lines asked for per call, and the pot the log of a new document lives in.
constexpr int32_t kLogLinesPerCall = 10;
constexpr short kDeskPot = 2;
// Longest line read from a log file; longer lines go as several.
constexpr size_t kLogFileLineChars = 1024;

void FreeLogAnswer(a_get_logl_o* answer) {
  xdr_free(reinterpret_cast<xdrproc_t>(xdr_a_get_logl_o), reinterpret_cast<char*>(answer));
}

// Writes the log to file; true when every line was written.
bool WriteLog(RpcClient* client, const char* user, int32_t document, short pot, const char* language,
              std::FILE* file) {
  a_get_logl_i request{};
  ztfiles::SetUserField(request.user, user);
  request.pot = pot;
  request.faxid = document;
  request.value1 = kLogLinesPerCall;
  StrCopyN(request.text, language, sizeof request.text - 1);
  for (;;) {
    a_get_logl_o* answer = a_get_logl_1(&request, client);
    if (answer == nullptr) {
      RpcTraceCallFailure(client, "a_get_logl_1");
      return false;
    }
    if (answer->flag == 0) {
      FreeLogAnswer(answer);
      return false;
    }
    if (answer->list == nullptr) {
      FreeLogAnswer(answer);
      return true;
    }
    bool written = true;
    for (const a_line_node* node = answer->list; node != nullptr && written; node = node->next) {
      // A line fills its field without a terminator when it is 101 bytes long.
      written = std::fprintf(file, "%.*s\n", static_cast<int>(sizeof node->line), node->line) >= 0;
    }
    const int32_t next = answer->count;
    FreeLogAnswer(answer);
    if (!written) return false;
    if (next <= request.start) {
      // A cursor that does not move would ask for the same lines forever.
      TracePrintf(__FILE__, __LINE__, TRACE_WARNING, "a_get_logl_1: cursor %d does not advance\n", next);
      return false;
    }
    request.start = next;
  }
}

}  // namespace

int32_t ExportDocLog(RpcClient* client, const char* user, int32_t document, short pot, const char* language,
                     const char* path) {
  std::FILE* file = std::fopen(path, "w");
  if (file == nullptr) return 0;
  bool written = WriteLog(client, user, document, pot, language != nullptr ? language : "", file);
  return ztfiles::CloseExported(file, path, written) ? 1 : 0;
}

int32_t ImportDocLog(RpcClient* client, const char* user, int32_t document, const char* path) {
  std::FILE* file = std::fopen(path, "r");
  if (file == nullptr) return kDocFileNotRead;
  a_put_log_i request{};
  ztfiles::SetUserField(request.user, user);
  request.pot = kDeskPot;
  request.faxid = document;
  char line[kLogFileLineChars + 1];
  int32_t result = kDocFileOk;
  while (std::fgets(line, sizeof line, file) != nullptr) {
    size_t length = std::strlen(line);
    if (length > 0 && line[length - 1] == '\n') line[--length] = '\0';
    request.log_len = static_cast<u_int>(length + 1);  // the terminating zero travels too
    request.log_val = line;
    bool_t* stored = a_put_log_1(&request, client);
    if (stored == nullptr) RpcTraceCallFailure(client, "a_put_log_1");
    if (stored == nullptr || *stored == 0) {
      result = kDocFileCallFailed;
      break;
    }
  }
  if (result == kDocFileOk && std::ferror(file) != 0) result = kDocFileNotRead;
  std::fclose(file);
  return result;
}
