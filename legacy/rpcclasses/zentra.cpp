/*
 * Keeps the one session of the process and sends the user's requests over it: logon, settings,
 * user records, scanners, groups, printers, board and signature. login connects through
 * GetClientAddr, which puts the new client into TheSession(); the record and list calls take it
 * from there and give null or 12 when there is none. CleanupHostConnection takes it away again
 * after logout or a refused logon. Lists are copied into members of the object before the stub's
 * result is released, so they last until the same method runs again. Session state is common to
 * the ZENTRA objects, while fetched records and lists belong to one object.
 */
#include "legacy/rpcclasses/zentra.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/rpc/rpc_program.h"
#include "common/stubs1996/alpha1996_stubs.h"
#include "common/stubs1996/rpc_nt.h"
#include "common/xdr/fixed_fields.h"
#include "legacy/rpcclasses/session.h"
#include "legacy/rpcclasses/ttrace.h"

using ztxdr::FieldText;
using ztxdr::SetFieldText;

namespace ztlegacy {

Session& TheSession() {
  static Session session;
  return session;
}

long BoolResult(const bool_t* answer) {
  if (TheSession().client == nullptr) return kNoConnection;
  if (answer == nullptr) return kCallFailed;
  return *answer ? kOk : kRefused;
}

}  // namespace ztlegacy

using namespace ztlegacy;

namespace {

constexpr u_long kUserProgram = 16011967;
constexpr long kDefaultBlock = 30;
constexpr long kMostBlock = 200;

// Logon answers of the server and what login makes of them.
long LoginResult(int32_t status) {
  // The server's numbers are not passed through: its 8 becomes 9, since 8 already stands for a
  // failed call in this library, and its 5 becomes 11.
  switch (status) {
    case 0: return kOk;
    case 4: return 4;   // logged in elsewhere
    case 6: return 6;   // unknown user
    case 8: return 9;   // wrong password
    case 5: return 11;  // no logon free
    default: return 10;
  }
}

// Asks the server for a block size and keeps it in *cache, where 0 means not read yet. The result
// lies between 1 and 200: a configured "250" gives 200, while "0" or text that is no number gives
// the default 30. Without a client the default is returned and not kept, so a later connection
// still asks.
long BlockSize(const char* name, long* cache) {
  if (*cache != 0) return *cache;
  CLIENT* client = TheSession().client;
  long size = kDefaultBlock;
  a_get_config_i request{};
  SetFieldText(request.name, name);
  if (client != nullptr) {
    if (a_str81* value = zt1996::a_get_config_1(&request, client)) {
      long parsed = 0;
      if (std::sscanf(*value, "%ld", &parsed) == 1 && parsed > 0) size = std::min(parsed, kMostBlock);
      *cache = size;  // a failed call asks again next time
    }
  }
  return size;
}

// The value COVER names the user's desk document holding the cover page.
constexpr char kCoverValue[] = "COVER";

// What is read once per connection is read again on the next one.
void ForgetSessionValues(Session& session) {
  session.journal_block = 0;
  session.telebook_block = 0;
  session.cover[0] = '\0';
  // Runs on cleanup as well as on connect, so a number remembered earlier no longer matches after
  // either; it can rise by more than one between two logons.
  ++session.connection;
}

}  // namespace

ZENTRA::ZENTRA() = default;
ZENTRA::~ZENTRA() = default;

// Connects to the server and makes the new client the session's. When anything fails on the way,
// null is returned and the session keeps the client it had. A server text that starts with a digit
// is read as a dotted address, with no name lookup after it.
CLIENT* ZENTRA::GetClientAddr(const char* server) {
  ZT_TRACE_METHOD("ZENTRA::GetClientAddr");
  if (server == nullptr || *server == '\0' || zt1996::rpc_nt_init() != 0) return nullptr;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  if (std::isdigit(static_cast<unsigned char>(server[0]))) {
    if (inet_pton(AF_INET, server, &address.sin_addr) != 1) return nullptr;
  } else {
    addrinfo hints{};
    // Limits the answers to IPv4, which the cast to sockaddr_in below relies on.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(server, nullptr, &hints, &found) != 0 || found == nullptr) return nullptr;
    address.sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
  }
  u_long program = kUserProgram + static_cast<u_long>(ztrpc::ParseProgramOffset(std::getenv("ZENTRARPCOFFSET")));
  int socket = RPC_ANYSOCK;
  // The port in address is still 0, which makes clnttcp_create ask the server's portmapper for it.
  // With RPC_ANYSOCK the library opens the socket itself and closes it in clnt_destroy; the two
  // zeros choose its default buffer sizes.
  CLIENT* client = clnttcp_create(&address, static_cast<uint32_t>(program), 1, &socket, 0, 0);
  if (client == nullptr) {
    TTrace.tracePrintf(__FILE__, __LINE__, "ZENTRA::GetClientAddr", T_TRACE::kWarning, "no client for %s: %s",
                       server, clnt_spcreateerror("clnttcp_create"));
    return nullptr;
  }
  Session& session = TheSession();
  // The old client goes only now that its successor exists. Pointers to it held elsewhere are dead
  // from here on.
  if (session.client != nullptr) clnt_destroy(session.client);
  session.client = client;
  ForgetSessionValues(session);
  return client;
}

// Drops the client and the logon number but leaves user, server and language set. It can be called
// without a client.
void ZENTRA::CleanupHostConnection() {
  ZT_TRACE_METHOD("ZENTRA::CleanupHostConnection");
  Session& session = TheSession();
  zt1996::rpc_nt_exit();
  if (session.client != nullptr) clnt_destroy(session.client);
  session.client = nullptr;
  session.login = 0;
  ForgetSessionValues(session);
}

CLIENT* ZENTRA::clsGetClient() { return TheSession().client; }
int32_t ZENTRA::clsGetLoginId() { return TheSession().login; }

void ZENTRA::setUserId(const char* user) { SetFieldText(TheSession().user, user); }
void ZENTRA::setAlphaserver(const char* server) { SetFieldText(TheSession().server, server); }
const char* ZENTRA::clsGetUserId() { return TheSession().user; }
const char* ZENTRA::clsGetAlphaServer() { return TheSession().server; }

long ZENTRA::clsSetLanguage(char code) {
  // strchr also finds the terminating zero of its text, so '\0' would pass as a known code without
  // the second test.
  if (std::strchr("GFAISU", code) == nullptr || code == '\0') return kRefused;
  TheSession().language = code;
  return kOk;
}

char ZENTRA::clsGetLanguage() { return TheSession().language; }

zentra_language ZENTRA::clsGetLanguageId() {
  switch (TheSession().language) {
    case 'G': return german_germany;
    case 'F': return french_france;
    default: return english_us;
  }
}

long ZENTRA::clsGetJournalBlockSize() { return BlockSize("JOURNALBLK", &TheSession().journal_block); }
long ZENTRA::clsGetTelebookBlockSize() { return BlockSize("PHONEBOOKB", &TheSession().telebook_block); }

const char* ZENTRA::clsGetCoverName() {
  Session& session = TheSession();
  if (session.cover[0] != '\0') return session.cover;
  if (session.client != nullptr) {
    a_get_config_i request{};
    SetFieldText(request.name, kCoverValue);
    if (a_str81* value = zt1996::a_get_config_1(&request, session.client)) {
      // An unset value keeps the default; a failed call asks again next time.
      const std::string name = FieldText(*value);
      // An empty cover means not read yet, so the default name is stored when the server's value
      // is empty; otherwise each call would ask again.
      SetFieldText(session.cover, name.empty() ? std::string(kCoverValue) : name);
      return session.cover;
    }
  }
  return kCoverValue;
}

long ZENTRA::clsGetConnection() { return TheSession().connection; }

// Once the new connection stands, the earlier one is gone, so a refused logon leaves the process
// without any client. If the server cannot be reached at all, the earlier session stays in use.
// User and server are recorded only after the server accepted the logon.
long ZENTRA::login(const char* user, const char* password, const char* server) {
  ZT_TRACE_METHOD("ZENTRA::login");
  // A host that is down or a name that does not resolve: the server cannot
  // be reached.
  CLIENT* client = GetClientAddr(server);
  if (client == nullptr) return kCallFailed;
  a_login_i request{};
  SetFieldText(request.user, user);
  SetFieldText(request.password, password);
  a_login_o* answer = zt1996::a_login_1(&request, client);
  // explicit_bzero is not optimised away, as a plain memset on a buffer no longer read may be.
  explicit_bzero(request.password, sizeof request.password);
  long result = answer == nullptr ? kCallFailed : LoginResult(answer->status);
  if (result != kOk) {
    TTrace.tracePrintf(__FILE__, __LINE__, "ZENTRA::login", T_TRACE::kWarning, "login of %s refused: %ld",
                       user ? user : "", result);
    CleanupHostConnection();
    return result;
  }
  TheSession().login = answer->login;
  setUserId(user);
  setAlphaserver(server);
  return kOk;
}

long ZENTRA::logout() {
  ZT_TRACE_METHOD("ZENTRA::logout");
  Session& session = TheSession();
  if (session.client == nullptr) return kNoConnection;
  a_logout_i request{};
  std::memcpy(request.user, session.user, sizeof request.user);
  request.login = session.login;
  // Records just whether an answer came, not what it says. The connection is closed in both cases,
  // so a failed call also ends the session here.
  bool called = zt1996::a_logout_1(&request, session.client) != nullptr;
  CleanupHostConnection();
  return called ? kOk : kCallFailed;
}

// Asks the server once and then answers from the object's copy, unlike getOUserRecord, which asks
// at each call.
a_user_rec* ZENTRA::getAUserRecord() {
  ZT_TRACE_METHOD("ZENTRA::getAUserRecord");
  if (have_a_user_) return &a_user_;
  CLIENT* client = TheSession().client;
  if (client == nullptr) return nullptr;
  a_userid user;
  std::memcpy(user, TheSession().user, sizeof user);
  a_user_rec* record = zt1996::a_get_user_1(&user, client);
  if (record == nullptr) return nullptr;
  a_user_ = *record;
  have_a_user_ = true;
  return &a_user_;
}

o_user_rec* ZENTRA::getOUserRecord() {
  ZT_TRACE_METHOD("ZENTRA::getOUserRecord");
  CLIENT* client = TheSession().client;
  if (client == nullptr) return nullptr;
  a_get_o_user_i request{};
  std::memcpy(request.host, TheSession().server, sizeof request.host);
  std::memcpy(request.user, TheSession().user, sizeof request.user);
  o_user_rec* record = zt1996::a_get_o_user_1(&request, client);
  if (record == nullptr) return nullptr;
  o_user_ = *record;
  return &o_user_;
}

long ZENTRA::setDefScanner(const char* scanner, short mode) {
  ZT_TRACE_METHOD("ZENTRA::setDefScanner");
  CLIENT* client = TheSession().client;
  if (client == nullptr) return kNoConnection;
  // The stub stores a whole record, so the current one is fetched first and the other fields go
  // back as they were read.
  a_user_rec* record = getAUserRecord();
  if (record == nullptr) return kCallFailed;
  SetFieldText(record->Scanner, scanner);
  record->Resolution = mode;
  return BoolResult(zt1996::a_put_user_1(record, client));
}

namespace {

// Stores a copy of the record through the stub: 0, 4 (also for no record),
// 8, 12.
template <typename Record, typename Stub>
long PutRecord(const Record* record, Stub stub) {
  CLIENT* client = TheSession().client;
  // The client is tested before the record, so a null record without a connection gives 12, not 4.
  if (client == nullptr) return kNoConnection;
  if (record == nullptr) return kRefused;
  Record stored = *record;
  return BoolResult(stub(&stored, client));
}

}  // namespace

long ZENTRA::putAUserRecord(const a_user_rec* record) {
  ZT_TRACE_METHOD("ZENTRA::putAUserRecord");
  const long result = PutRecord(record, zt1996::a_put_user_1);
  // A result of 0 also proves that record is not null, since PutRecord refuses null with 4. A
  // refused store leaves the cached copy alone.
  if (result == kOk) {
    a_user_ = *record;
    have_a_user_ = true;
  }
  return result;
}

long ZENTRA::putOUserRecord(const o_user_rec* record) {
  ZT_TRACE_METHOD("ZENTRA::putOUserRecord");
  return PutRecord(record, zt1996::a_put_o_user_1);
}

long ZENTRA::checkCycle(const char* substitute_host, const char* substitute) {
  ZT_TRACE_METHOD("ZENTRA::checkCycle");
  CLIENT* client = TheSession().client;
  if (client == nullptr) return kNoConnection;
  a_check_cycle_i request{};
  std::memcpy(request.user, TheSession().user, sizeof request.user);
  SetFieldText(request.substitute_host, substitute_host);
  SetFieldText(request.substitute_user, substitute);
  return BoolResult(zt1996::a_check_cycle_1(&request, client));
}

long ZENTRA::changePassword(const char* old_password, const char* new_password) {
  ZT_TRACE_METHOD("ZENTRA::changePassword");
  CLIENT* client = TheSession().client;
  if (client == nullptr) return kNoConnection;
  a_cha_pw_i request{};
  std::memcpy(request.user, TheSession().user, sizeof request.user);
  request.admin = FALSE;
  SetFieldText(request.old_password, old_password);
  SetFieldText(request.new_password, new_password);
  const int32_t* answer = zt1996::a_cha_pw_1(&request, client);
  // Both passwords are wiped before the answer is looked at, so the early return for a failed call
  // is covered too.
  explicit_bzero(request.old_password, sizeof request.old_password);
  explicit_bzero(request.new_password, sizeof request.new_password);
  if (answer == nullptr) return kCallFailed;
  // The server answers with the codes of the logon.
  switch (*answer) {
    case A_LOGIN_OK: return kOk;
    case A_LOGIN_UNKNOWN_USER: return 6;
    case A_LOGIN_WRONG_PASSWORD: return 9;
    default: return 10;
  }
}

PTRLIST* ZENTRA::Scanners(bool only_free, long mask) {
  scanners_.Clear();
  CLIENT* client = TheSession().client;
  if (client == nullptr) return nullptr;
  int32_t features = static_cast<int32_t>(mask);
  a_get_faxl_ll_o* answer =
      only_free ? zt1996::a_get_frei_ll_1(&features, client) : zt1996::a_get_faxl_ll_1(&features, client);
  // Null stands for a failed call; when no scanner matches, the caller gets an empty list instead.
  if (answer == nullptr) return nullptr;
  for (o_faxl_node* node = answer->list; node != nullptr; node = node->next) scanners_.Add(node->device);
  Release(xdr_a_get_faxl_ll_o, answer);
  return scanners_.List();
}

PTRLIST* ZENTRA::getAllScanners(long mask) {
  ZT_TRACE_METHOD("ZENTRA::getAllScanners");
  return Scanners(false, mask);
}

PTRLIST* ZENTRA::getFreeScanners(long mask) {
  ZT_TRACE_METHOD("ZENTRA::getFreeScanners");
  return Scanners(true, mask);
}

// Gathers the users block by block, with the telebook's block size, until a block adds nobody new.
// User and host name together identify a user, so equal names on two hosts are both kept. With
// blocks of 30 the second adds at most 29, as its first user is the repeat. A failure midway gives
// null, not a partial list.
PTRLIST* ZENTRA::getUserList() {
  ZT_TRACE_METHOD("ZENTRA::getUserList");
  users_.Clear();
  CLIENT* client = TheSession().client;
  if (client == nullptr) return nullptr;
  long block = clsGetTelebookBlockSize();
  a_get_system_userlist_llb_i request{};
  for (;;) {
    request.count = static_cast<int32_t>(block);
    a_get_system_userlist_llb_o* answer = zt1996::a_get_system_userlist_llb_1(&request, client);
    if (answer == nullptr) {
      users_.Clear();
      return nullptr;
    }
    long added = 0;
    for (o_user_node* node = answer->list; node != nullptr; node = node->next) {
      // Each next block starts at the last user, which comes again.
      if (users_.Size() > 0 && FieldText(node->user.UserName) == FieldText(users_.Back().UserName) &&
          FieldText(node->user.HostName) == FieldText(users_.Back().HostName))
        continue;
      users_.Add(node->user);
      ++added;
    }
    Release(xdr_a_get_system_userlist_llb_o, answer);
    // Also catches an empty first block, for which Back() below would have no record to return.
    if (added == 0) break;
    std::memcpy(request.start_user, users_.Back().UserName, sizeof request.start_user);
    std::memcpy(request.host, users_.Back().HostName, sizeof request.host);
  }
  return users_.List();
}

PTRLIST* ZENTRA::getUserGroups() {
  ZT_TRACE_METHOD("ZENTRA::getUserGroups");
  groups_.Clear();
  CLIENT* client = TheSession().client;
  if (client == nullptr) return nullptr;
  a_get_groups_o* answer = zt1996::a_get_groups_1(nullptr, client);
  if (answer == nullptr) return nullptr;
  for (o_group_node* node = answer->list; node != nullptr; node = node->next) groups_.Add(node->group);
  Release(xdr_a_get_groups_o, answer);
  return groups_.List();
}

// The server's printers (a_get_printer_ll_1), for printing on the server.
PTRLIST* ZENTRA::getPrinterList() {
  ZT_TRACE_METHOD("ZENTRA::getPrinterList");
  printers_.Clear();
  CLIENT* client = TheSession().client;
  if (client == nullptr) return nullptr;
  a_get_printer_ll_o* answer = zt1996::a_get_printer_ll_1(nullptr, client);
  if (answer == nullptr) return nullptr;
  for (o_printer_node* node = answer->list; node != nullptr; node = node->next) printers_.Add(node->printer);
  Release(xdr_a_get_printer_ll_o, answer);
  return printers_.List();
}

a_board_entry* ZENTRA::getBoardEntries(long force) {
  ZT_TRACE_METHOD("ZENTRA::getBoardEntries");
  board_.clear();
  CLIENT* client = TheSession().client;
  if (client == nullptr) return nullptr;
  a_get_boardl_i request{};
  request.colour = clsGetLanguageId();
  // The marker is the highest value received so far by this object: after entries with 5, 9 and 7
  // the next request sends 9. Forcing sends 0 for this one call and does not reset the marker.
  request.value = force != 0 ? 0 : board_marker_;
  a_get_boardl_o* answer = zt1996::a_get_boardl_1(&request, client);
  if (answer == nullptr) return nullptr;
  for (a_board_entry* node = answer->list; node != nullptr; node = node->next) {
    board_.push_back(*node);
    board_marker_ = std::max(board_marker_, node->value);
  }
  Release(xdr_a_get_boardl_o, answer);
  // The copied next pointers still lead to the released nodes, so the chain is rebuilt inside
  // board_. This has to follow the last push_back, because a growing vector moves its elements.
  for (size_t i = 0; i < board_.size(); ++i) board_[i].next = i + 1 < board_.size() ? &board_[i + 1] : nullptr;
  return board_.empty() ? nullptr : board_.data();
}

page_dat* ZENTRA::getSignature() {
  ZT_TRACE_METHOD("ZENTRA::getSignature");
  signature_bytes_.clear();
  CLIENT* client = TheSession().client;
  if (client == nullptr) return nullptr;
  a_userid user;
  std::memcpy(user, TheSession().user, sizeof user);
  page_dat* answer = zt1996::a_get_sig_1(&user, client);
  if (answer == nullptr) return nullptr;
  // The bytes are copied before the release frees them. signature_ then points into
  // signature_bytes_, so the result is good until the next getSignature, which clears them.
  signature_bytes_.assign(answer->page_dat_val, answer->page_dat_val + answer->page_dat_len);
  Release(xdr_page_dat, answer);
  if (signature_bytes_.empty()) return nullptr;
  signature_.page_dat_len = static_cast<u_int>(signature_bytes_.size());
  signature_.page_dat_val = signature_bytes_.data();
  return &signature_;
}

long ZENTRA::putSignature(page_dat* signature) {
  ZT_TRACE_METHOD("ZENTRA::putSignature");
  CLIENT* client = TheSession().client;
  if (client == nullptr) return kNoConnection;
  a_put_sig_i request{};
  std::memcpy(request.user, TheSession().user, sizeof request.user);
  // Copies length and pointer, not the bytes, so the caller's buffer must last through the call
  // and stays the caller's. A null signature is sent with length 0.
  if (signature != nullptr) request.data = *signature;
  return BoolResult(zt1996::a_put_sig_1(&request, client));
}
