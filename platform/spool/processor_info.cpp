/*
 * Checks the server and environment a call names, lays processor names out as level 1 records, and
 * turns a list of names into one string and back. The functions share no state, so a list encoded
 * in one process can be decoded in another and then packed there.
 */
#include "platform/spool/processor_info.h"

#include <cstring>

#include "platform/com/ansi.h"
#include "platform/spool/handle_table.h"
#include "platform/spool/spool_wire.h"

namespace zt_spool {

BOOL LocalEnvironment(const char* server, const char* environment) {
  if (server && *server) return Fail(ERROR_INVALID_NAME);
  if (environment && *environment && std::strcmp(environment, kEnvironment) != 0)
    return Fail(ERROR_INVALID_ENVIRONMENT);
  return TRUE;
}

BOOL ProcessorsPack(const std::vector<std::string>& names, DWORD level, LPBYTE buffer, DWORD size, DWORD* needed,
                    DWORD* returned) {
  if (!needed || !returned) return Fail(ERROR_INVALID_PARAMETER);
  *needed = 0;
  *returned = 0;
  if (level != 1) return Fail(ERROR_INVALID_LEVEL);
  std::vector<std::string> ansi;
  // The names a and bcd need two records plus 2 and 4 bytes. Sizes are taken after conversion, as
  // the code page can change a name's length.
  size_t total = names.size() * sizeof(PRINTPROCESSOR_INFO_1A);
  for (const std::string& name : names) {
    ansi.push_back(zt::com::WideToAnsi(zt::com::Utf8ToWide(name)));
    total += ansi.back().size() + 1;
  }
  *needed = static_cast<DWORD>(total);
  // An empty list fits any buffer, even none.
  if (total > 0 && (!buffer || size < total)) return Fail(ERROR_INSUFFICIENT_BUFFER);
  LPBYTE end = buffer ? buffer + size : nullptr;
  for (size_t i = 0; i < ansi.size(); ++i) {
    PRINTPROCESSOR_INFO_1A info{PackBelow(&end, ansi[i])};
    std::memcpy(buffer + i * sizeof info, &info, sizeof info);
  }
  *returned = static_cast<DWORD>(ansi.size());
  return TRUE;
}

// Each name followed by its \0.
std::string NamesEncode(const std::vector<std::string>& names) {
  std::string body;
  for (const std::string& name : names) body += name + '\0';
  return body;
}

bool NamesDecode(const std::string& body, std::vector<std::string>* names) {
  names->clear();
  // With a closing zero assured, each find below succeeds. An empty body is an empty list, and two
  // zeros in a row give an empty name.
  if (!body.empty() && body.back() != '\0') return false;
  for (size_t at = 0; at < body.size();) {
    const size_t end = body.find('\0', at);
    names->push_back(body.substr(at, end - at));
    at = end + 1;
  }
  return true;
}

}  // namespace zt_spool
