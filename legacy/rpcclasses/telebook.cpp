/*
 * Carries telebook, entry and group requests of the session's user to the server, and moves
 * telebooks to and from text files. As a rule a request starts zeroed, gets the session's server
 * and user from Asker, then its key fields, and goes out through a zt1996 stub. Yes-or-no answers
 * become result codes in Status; records and lists are copied into members of the object. List
 * methods clear their member first, so earlier pointers end even if the new call fails. Export and
 * import are built on getTBookEntries and putTBookEntry, so an export also replaces the list a
 * caller got from getTBookEntries.
 */
#include "legacy/rpcclasses/telebook.h"

#include <cstring>

#include "common/stubs1996/alpha1996_stubs.h"
#include "common/xdr/fixed_fields.h"
#include "legacy/rpcclasses/session.h"
#include "legacy/rpcclasses/telebook_text.h"
#include "legacy/rpcclasses/ttrace.h"
#include "legacy/rpcclasses/zentra.h"

using namespace ztlegacy;
using ztxdr::FieldText;
using ztxdr::SetFieldText;

namespace {

// The asker of a request: the session's server and user.
template <typename Request>
void Asker(Request& request) {
  // The full width of the request's fields is copied, so the session's arrays must be at least as
  // long. Any record with host and user fits the template; getTGroupEntries uses it on its results
  // too.
  std::memcpy(request.host, TheSession().server, sizeof request.host);
  std::memcpy(request.user, TheSession().user, sizeof request.user);
}

long Status(CLIENT* client, const bool_t* answer) {
  if (client == nullptr) return kNoConnection;
  if (answer == nullptr) return kCallFailed;
  return *answer ? kOk : kRefused;
}

}  // namespace

TELEBOOK::TELEBOOK() = default;

// Asked of the session at every call: a client kept from construction would
// dangle once the session reconnects.
CLIENT* TELEBOOK::Client() { return ZENTRA::clsGetClient(); }

PTRLIST* TELEBOOK::getTBooks() {
  ZT_TRACE_METHOD("TELEBOOK::getTBooks");
  tebus_.Clear();
  if (Client() == nullptr) return nullptr;
  a_get_tebu_ll_i request{};
  Asker(request);
  o_get_tebu_ll_o* answer = zt1996::a_get_tebu_ll_1(&request, Client());
  if (answer == nullptr) return nullptr;
  for (o_tebu_node* node = answer->list; node != nullptr; node = node->next) tebus_.Add(node->tebu);
  // The nodes belong to the stub's result, so the release has to wait until the loop has copied
  // the records.
  Release(xdr_o_get_tebu_ll_o, answer);
  return tebus_.List();
}

o_tebu* TELEBOOK::getTBook(const char* tebu) {
  ZT_TRACE_METHOD("TELEBOOK::getTBook");
  if (Client() == nullptr) return nullptr;
  a_get_tebu_i request{};
  Asker(request);
  SetFieldText(request.tebu, tebu);
  o_tebu* answer = zt1996::a_get_tebu_1(&request, Client());
  if (answer == nullptr) return nullptr;
  // The caller gets the object's own copy, which the next successful getTBook overwrites; a failed
  // one leaves it as it was.
  tebu_ = *answer;
  return &tebu_;
}

long TELEBOOK::putTBook(o_tebu* tebu) {
  ZT_TRACE_METHOD("TELEBOOK::putTBook");
  if (Client() == nullptr) return kNoConnection;
  a_put_tebu_i request{};
  Asker(request);
  if (tebu != nullptr) request.tebu = *tebu;
  return Status(Client(), zt1996::a_put_tebu_1(&request, Client()));
}

long TELEBOOK::delTBook(const char* tebu) {
  ZT_TRACE_METHOD("TELEBOOK::delTBook");
  if (Client() == nullptr) return kNoConnection;
  a_del_tebu_i request{};
  Asker(request);
  SetFieldText(request.tebu, tebu);
  return Status(Client(), zt1996::a_del_tebu_1(&request, Client()));
}

// Fetches a single block and does no paging itself; exportTBook calls it repeatedly with the last
// id it got. Pointers into the previous block are dead once this has been called again.
PTRLIST* TELEBOOK::getTBookEntries(const char* tebu, long net_type, const char* start, long count) {
  ZT_TRACE_METHOD("TELEBOOK::getTBookEntries");
  entries_.Clear();
  if (Client() == nullptr) return nullptr;
  a_get_tebul_ll_i request{};
  Asker(request);
  SetFieldText(request.tebu, tebu);
  request.net_type = static_cast<int32_t>(net_type);
  SetFieldText(request.start_entry, start);
  request.count = static_cast<int32_t>(count);
  o_get_tebul_ll_o* answer = zt1996::a_get_tebul_ll_1(&request, Client());
  if (answer == nullptr) return nullptr;
  for (o_tebul_node* node = answer->list; node != nullptr; node = node->next) entries_.Add(node->entry);
  Release(xdr_o_get_tebul_ll_o, answer);
  return entries_.List();
}

o_tebul* TELEBOOK::getTBookEntry(const char* tebu, const char* entry, long flag) {
  ZT_TRACE_METHOD("TELEBOOK::getTBookEntry");
  if (Client() == nullptr) return nullptr;
  a_get_tebul_i request{};
  Asker(request);
  SetFieldText(request.tebu, tebu);
  SetFieldText(request.entry, entry);
  request.execute = flag ? TRUE : FALSE;
  o_tebul* answer = zt1996::a_get_tebul_1(&request, Client());
  if (answer == nullptr) return nullptr;
  entry_ = *answer;
  return &entry_;
}

long TELEBOOK::putTBookEntry(o_tebul* entry) {
  ZT_TRACE_METHOD("TELEBOOK::putTBookEntry");
  if (Client() == nullptr) return kNoConnection;
  a_put_tebul_i request{};
  Asker(request);
  if (entry != nullptr) request.entry = *entry;
  return Status(Client(), zt1996::a_put_tebul_1(&request, Client()));
}

long TELEBOOK::delTBookEntry(const char* tebu, const char* entry) {
  ZT_TRACE_METHOD("TELEBOOK::delTBookEntry");
  if (Client() == nullptr) return kNoConnection;
  a_del_tebul_i request{};
  Asker(request);
  SetFieldText(request.tebu, tebu);
  SetFieldText(request.entry, entry);
  return Status(Client(), zt1996::a_del_tebul_1(&request, Client()));
}

// The file is opened before the server is asked, so an existing file at path is emptied even when
// the first block fails. Without a connection the result is 4 and not 12, because a null list is
// all that is seen here.
long TELEBOOK::exportTBook(const char* tebu, long net_type, const char* path) {
  ZT_TRACE_METHOD("TELEBOOK::exportTBook");
  FILE* file = path ? std::fopen(path, "wb") : nullptr;
  if (file == nullptr) return 6;
  long block = ZENTRA::clsGetTelebookBlockSize();
  std::string last;
  bool any = false;
  long result = kOk;
  for (;;) {
    PTRLIST* list = getTBookEntries(tebu, net_type, last.c_str(), block);
    if (list == nullptr) {
      result = kRefused;
      break;
    }
    long written = 0;
    for (long i = 0; i < list->getSize(); ++i) {
      const o_tebul& entry = *static_cast<o_tebul*>((*list)[i]);
      // Each next block starts at the last entry written, which comes again.
      if (any && FieldText(entry.entry) == last) continue;
      // The id is noted before the net type filter, and a filtered entry counts in written too. A
      // block that holds just the other net type therefore still moves the start on instead of
      // ending the export. last is a copy because the next getTBookEntries destroys the entry.
      last = FieldText(entry.entry);
      any = true;
      ++written;
      if ((net_type == net_fax || net_type == net_telex) && entry.net_type != net_type) continue;
      std::string line = TelebookLine(entry);
      std::fwrite(line.data(), 1, line.size(), file);
    }
    // With blocks of 30, the first brings 30 new entries and the second, starting at the
    // thirtieth, 29. The export ends at a block that brings nothing but the repeated entry, or
    // nothing at all.
    if (written == 0) break;
  }
  // Closing flushes the buffered lines, so a full disk may show up here first. An earlier failure
  // code is kept.
  if (std::fclose(file) != 0 && result == kOk) result = 6;
  return result;
}

// Stores line by line and undoes nothing: after a failure the entries stored before it stay on the
// server, and the rest of the file is not read.
long TELEBOOK::importTBook(const char* tebu, const char* path) {
  ZT_TRACE_METHOD("TELEBOOK::importTBook");
  if (Client() == nullptr) return kNoConnection;
  FILE* file = path ? std::fopen(path, "rb") : nullptr;
  if (file == nullptr) return 6;
  long result = kOk;
  std::string line;
  for (;;) {
    line.clear();
    int c = 0;
    bool too_long = false;
    while ((c = std::fgetc(file)) != EOF && c != '\n') {
      // Characters past the limit are dropped but still read up to the line break, so an overlong
      // line takes bounded memory and is then refused as a whole.
      if (line.size() < kTelebookLineMost)
        line.push_back(static_cast<char>(c));
      else
        too_long = true;
    }
    if (std::ferror(file)) {
      result = 5;
      break;
    }
    // A last line without a line break still has its text here and is handled; the next round
    // reads EOF at once and ends the loop.
    if (c == EOF && line.empty()) break;
    if (line == "\r" || line.empty()) continue;
    o_tebul entry{};
    if (too_long || !ParseTelebookLine(line, &entry)) {
      TTrace.tracePrintf(__FILE__, __LINE__, "TELEBOOK::importTBook", T_TRACE::kWarning,
                         "line does not fit the telebook format: %.40s", line.c_str());
      result = 5;
      break;
    }
    SetFieldText(entry.tebu, tebu);
    result = putTBookEntry(&entry);
    if (result != kOk) break;
  }
  std::fclose(file);
  return result;
}

// Gathers blocks until one adds no new group. A further block starts at the last group held, and
// the loop skips that one when it comes again. A failure midway drops what was gathered, so the
// caller gets the complete list or null.
PTRLIST* TELEBOOK::getTGroups() {
  ZT_TRACE_METHOD("TELEBOOK::getTGroups");
  groups_.Clear();
  if (Client() == nullptr) return nullptr;
  a_get_tgroup_llb_i request{};
  Asker(request);
  request.count = static_cast<int32_t>(ZENTRA::clsGetTelebookBlockSize());
  for (;;) {
    a_get_tgroup_llb_o* answer = zt1996::a_get_tgroup_llb_1(&request, Client());
    if (answer == nullptr) {
      groups_.Clear();
      return nullptr;
    }
    long added = 0;
    for (o_tgroup_node* node = answer->list; node != nullptr; node = node->next) {
      if (groups_.Size() > 0 && FieldText(node->group.group) == FieldText(groups_.Back().group)) continue;
      groups_.Add(node->group);
      ++added;
    }
    Release(xdr_a_get_tgroup_llb_o, answer);
    // An empty first block also ends here, before Back() could be called on an empty list.
    if (added == 0) break;
    std::memcpy(request.start_group, groups_.Back().group, sizeof request.start_group);
  }
  return groups_.List();
}

o_tgroup* TELEBOOK::getTGroup(const char* group) {
  ZT_TRACE_METHOD("TELEBOOK::getTGroup");
  if (Client() == nullptr) return nullptr;
  a_get_tgroup_i request{};
  Asker(request);
  SetFieldText(request.group, group);
  o_tgroup* answer = zt1996::a_get_tgroup_1(&request, Client());
  if (answer == nullptr) return nullptr;
  group_ = *answer;
  return &group_;
}

long TELEBOOK::putTGroup(o_tgroup* group) {
  ZT_TRACE_METHOD("TELEBOOK::putTGroup");
  if (Client() == nullptr) return kNoConnection;
  a_put_tgroup_i request{};
  Asker(request);
  if (group != nullptr) request.group = *group;
  return Status(Client(), zt1996::a_put_tgroup_1(&request, Client()));
}

long TELEBOOK::delTGroup(const char* group) {
  ZT_TRACE_METHOD("TELEBOOK::delTGroup");
  if (Client() == nullptr) return kNoConnection;
  a_del_tgroup_i request{};
  Asker(request);
  SetFieldText(request.group, group);
  return Status(Client(), zt1996::a_del_tgroup_1(&request, Client()));
}

PTRLIST* TELEBOOK::getTGroupEntries(const char* group, long flag) {
  ZT_TRACE_METHOD("TELEBOOK::getTGroupEntries");
  members_.Clear();
  if (Client() == nullptr) return nullptr;
  a_get_tgroupl_llb_i request{};
  Asker(request);
  SetFieldText(request.group, group);
  request.execute = flag ? TRUE : FALSE;
  request.count = static_cast<int32_t>(ZENTRA::clsGetTelebookBlockSize());
  for (;;) {
    a_get_tgroupl_llb_o* answer = zt1996::a_get_tgroupl_llb_1(&request, Client());
    if (answer == nullptr) {
      members_.Clear();
      return nullptr;
    }
    long added = 0;
    for (a_tgroup_member_node* node = answer->list; node != nullptr; node = node->next) {
      // Telebook and entry id together identify a member, so the same entry id in two telebooks is
      // not taken for the repeat.
      if (members_.Size() > 0 && FieldText(node->member.tebu) == FieldText(members_.Back().member.tebu) &&
          FieldText(node->member.entry) == FieldText(members_.Back().member.entry))
        continue;
      o_tgroupl member{};
      Asker(member);
      member.member = node->member;
      members_.Add(member);
      ++added;
    }
    Release(xdr_a_get_tgroupl_llb_o, answer);
    if (added == 0) break;
    std::memcpy(request.start_tebu, members_.Back().member.tebu, sizeof request.start_tebu);
    std::memcpy(request.start_entry, members_.Back().member.entry, sizeof request.start_entry);
  }
  return members_.List();
}

long TELEBOOK::putTGroupEntry(o_tgroupl* member) {
  ZT_TRACE_METHOD("TELEBOOK::putTGroupEntry");
  if (Client() == nullptr) return kNoConnection;
  o_tgroupl request{};
  if (member != nullptr) request = *member;
  // Runs after the copy, so the session's server and user replace whatever host and user the
  // caller's record held.
  Asker(request);
  return Status(Client(), zt1996::a_put_tgroupl_1(&request, Client()));
}

long TELEBOOK::delTGroupEntry(const char* group, const char* tebu, const char* entry) {
  ZT_TRACE_METHOD("TELEBOOK::delTGroupEntry");
  if (Client() == nullptr) return kNoConnection;
  a_del_tgroupl_i request{};
  Asker(request);
  SetFieldText(request.member.group, group);
  SetFieldText(request.member.tebu, tebu);
  SetFieldText(request.member.entry, entry);
  return Status(Client(), zt1996::a_del_tgroupl_1(&request, Client()));
}

long TELEBOOK::queryExternTebu(const char* const texts[kExternQueryTexts], long* query) {
  ZT_TRACE_METHOD("TELEBOOK::queryExternTebu");
  if (Client() == nullptr) return kNoConnection;
  a_query_extern_tebu_i request{};
  Asker(request);
  for (int i = 0; i < kExternQueryTexts && texts != nullptr; ++i) SetFieldText(request.query[i], texts[i]);
  const int32_t* answer = zt1996::a_query_extern_tebu_1(&request, Client());
  if (answer == nullptr) return kCallFailed;
  if (query != nullptr) *query = *answer;
  return kOk;
}

PTRLIST* TELEBOOK::fetchExternTebu(long query, long* value) {
  ZT_TRACE_METHOD("TELEBOOK::fetchExternTebu");
  extern_lines_.clear();
  extern_list_.clear();
  if (Client() == nullptr) return nullptr;
  int32_t number = static_cast<int32_t>(query);
  a_fetch_result_o* answer = zt1996::a_fetch_extern_tebu_1(&number, Client());
  if (answer == nullptr) return nullptr;
  if (value != nullptr) *value = answer->value;
  for (a_line_node* node = answer->list; node != nullptr; node = node->next) {
    // The list keeps bare pointers to the characters, so the strings must not move. A deque leaves
    // its elements in place on push_back; a vector would move them when it grows, and short texts
    // stored inside the string object would change address.
    extern_lines_.push_back(FieldText(node->line));
    extern_list_.add(extern_lines_.back().data());
  }
  Release(xdr_a_fetch_result_o, answer);
  return &extern_list_;
}
