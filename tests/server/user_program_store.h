// The user program's documents, pages, telebooks, recipient groups, events,
// mail-user lines, gateway users, notice board, printers, groups and the
// other records it answers, as one part of a host's state. Tests seed and
// inspect it through TestServer::WithHost (HostState::store).
#ifndef ZT_TESTS_SERVER_USER_PROGRAM_STORE_H
#define ZT_TESTS_SERVER_USER_PROGRAM_STORE_H

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "documents.h"
#include "events.h"
#include "installation.h"
#include "telebooks.h"
#include "tests/server/list_keys.h"

namespace zttest {

// Pots of a document.
constexpr short kPotSent = 0;
constexpr short kPotReceived = 1;
constexpr short kPotDesk = 2;

// Status the newer procedures answer for a key they do not hold.
constexpr short kNotFound = 25;

using Bytes = std::vector<uint8_t>;

struct StoredDocument {
  short pot = kPotDesk;
  // A send job made from a desk document keeps that document on the desk
  // beside it, under the same number, until the client deletes it there.
  bool desk_copy = false;
  // The record of each pot; the one of `pot` is the document's. The received
  // and send records are kept in their extended forms.
  ts_a_e_rec_v1 received{};
  ts_a_p_rec desk{};
  ts_a_s_rec_v1 job{};
  std::map<std::pair<short, short>, Bytes> pages;  // (page, code) -> bytes
  std::map<short, int32_t> page_info;  // seeded words; others follow the codes
  std::vector<std::string> log;
  bool read_flag = false;
  bool is_public = false;
  // The user's desk document 0, where a desk document is worked on: a
  // copy's target whose pages are read and written, never in a list.
  bool working = false;
  short status = 0;  // what a_exc_status_1 exchanges
  bool cancelled = false;
  int restarts = 0;
  std::vector<ts_a_print_dok_i> prints;

  // Whether the document is in the pot, itself or as a desk copy.
  bool In(short in_pot) const { return pot == in_pot || (in_pot == kPotDesk && desk_copy); }
};

// A send order as it came: "a_sende_1", "a_send_new_1/0" or
// "a_send_new_1/1", its record and the four texts of a_send_new_1.
struct SendOrder {
  std::string user;
  int32_t faxid = 0;
  std::string form;
  ts_a_s_rec_v1 job{};
  std::string text, name, text2, text3;
};

struct UserDocuments {
  int32_t next_faxid = 1;
  std::map<int32_t, StoredDocument> documents;  // by fax id
  Bytes signature;
  std::vector<ts_a_put_scan_i> scans;
};

struct Telebook {
  ts_o_tebu record{};
  KeyedMap<ts_o_tebul> entries;  // by entry identifier
};

struct RecipientGroup {
  ts_o_tgroup record{};
  KeyPairSet members;  // (telebook, entry)
};

// A client that asked for event datagrams.
struct Subscription {
  int32_t login;
  uint32_t ip;    // as the client sent it (network order in a host long)
  uint16_t port;  // likewise
  ts_a_event_filter filter;
};

struct GatewayUser {
  std::string extension;  // up to 20 characters
  int32_t number = 0;
};

struct ReplyAddress {
  std::string reply_number;  // up to 20 characters
  std::string comment;
  bool flag = false;
};

struct UserProgramStore {
  // Documents.
  std::map<std::string, UserDocuments> documents;  // by owner
  std::vector<std::string> notes;                  // lines of the server's log
  std::vector<SendOrder> send_orders;              // every accepted one, in order

  // Telebooks and recipient groups, by identifier.
  KeyedMap<Telebook> telebooks;
  KeyedMap<RecipientGroup> tgroups;
  std::vector<std::string> directory;  // lines the external telebook finds
  std::map<int32_t, std::vector<std::string>> queries;  // query -> result lines
  int32_t next_query = 1;

  // Events, mail-user lines, gateway users, notice board, reply addresses.
  std::vector<Subscription> subscriptions;
  std::map<std::string, ts_a_get_muser_line_o> mail_users;  // by mail address
  std::map<std::pair<std::string, std::string>, GatewayUser> gateway_users;  // (type, mail)
  std::map<short, std::vector<ts_a_board_entry>> board;  // by colour, oldest first
  // (net type, number, user, host) -> reply address.
  std::map<std::tuple<short, std::string, std::string, std::string>, ReplyAddress> reply_addresses;

  // Installation: printers, user groups and their members.
  KeyedMap<ts_o_printer> printers;  // by name
  std::map<std::string, ts_o_group> groups;      // by name
  std::vector<ts_o_groupl> group_members;
  std::set<std::string> busy_scanners;  // devices a user holds at the moment
  // The page a scan leaves in its new desk document (none when empty).
  Bytes scanned_page;

  // Records of the procedures no client calls, kept so they round-trip.
  std::map<std::string, ts_a_proc29_o> proc29;  // by identifier
  std::vector<std::string> proc1000_texts;
  std::vector<ts_a_proc1004_i> proc1004;
  std::vector<ts_a_proc1010_i_v1> proc1010;
  std::vector<int32_t> proc140_values;
  bool proc124_flag = false;
  int routing_reloads = 0;
  int config_reloads = 0;

  // The documents of an owner (created on first use).
  UserDocuments& Owner(const std::string& user) { return documents[user]; }
  // A document, or null; document 0 is every user's working document.
  StoredDocument* Find(const std::string& user, int32_t faxid);
  // A document of one pot (a send job's desk copy counts as on the desk),
  // or null.
  StoredDocument* Find(const std::string& user, short pot, int32_t faxid);
  // A document the user may read in a pot: the user's own, or on the desk
  // another user's common one of that id; null when none.
  const StoredDocument* FindReadable(const std::string& user, short pot, int32_t faxid);
  // Stores a new document of the owner in a pot and returns its fax id.
  int32_t AddDocument(const std::string& user, short pot);
  // Puts a document into the received pot as the line `extension` would.
  int32_t Receive(const std::string& user, const std::string& sender, const std::string& extension,
                  const std::vector<Bytes>& pages);
};

}  // namespace zttest

#endif
