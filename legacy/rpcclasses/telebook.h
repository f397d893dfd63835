// The telebook class of the class library: telebooks, their entries and the
// recipient groups of the session's user, on the session's RPC client
// (asked of ZENTRA at each call). Results as in
// zentra.h; each object keeps the results of its calls until the same kind
// of call runs again or the object dies.
#ifndef ZT_LEGACY_RPCCLASSES_TELEBOOK_H
#define ZT_LEGACY_RPCCLASSES_TELEBOOK_H

#include <rpc/rpc.h>

#include <deque>
#include <string>

#include "common/xdr/telebook_records.h"
#include "legacy/rpcclasses/ptrlist.h"

enum nettypetype : short { net_fax = 1, net_telex = 2 };

class TELEBOOK {
 public:
  // Rights bits of a rights byte.
  static constexpr unsigned char clssetPRead = 1;
  static constexpr unsigned char clssetPExecute = 2;
  static constexpr unsigned char clssetPAdd = 4;
  static constexpr unsigned char clssetPModify = 8;
  static constexpr unsigned char clssetPDelete = 16;
  static constexpr unsigned char clssetPPerm = 32;

  TELEBOOK();
  ~TELEBOOK() = default;
  TELEBOOK(const TELEBOOK&) = delete;
  TELEBOOK& operator=(const TELEBOOK&) = delete;

  PTRLIST* getTBooks();
  o_tebu* getTBook(const char* tebu);
  long putTBook(o_tebu* tebu);
  long delTBook(const char* tebu);

  PTRLIST* getTBookEntries(const char* tebu, long net_type, const char* start, long count);
  o_tebul* getTBookEntry(const char* tebu, const char* entry, long flag);
  long putTBookEntry(o_tebul* entry);
  long delTBookEntry(const char* tebu, const char* entry);

  // 0 written; 4 a block could not be read (the lines before stay); 6 the
  // file could not be opened.
  long exportTBook(const char* tebu, long net_type, const char* path);
  // 0 all stored; 5 read error or a line that does not fit the format (it
  // is not stored); 6 file not opened; 7 no memory; 12 not connected; else
  // the result of the first store that failed.
  long importTBook(const char* tebu, const char* path);

  PTRLIST* getTGroups();
  o_tgroup* getTGroup(const char* group);
  long putTGroup(o_tgroup* group);
  long delTGroup(const char* group);
  PTRLIST* getTGroupEntries(const char* group, long flag);
  long putTGroupEntry(o_tgroupl* member);
  long delTGroupEntry(const char* group, const char* tebu, const char* entry);

  // Asks the server's external telebook for the entries that match the
  // texts (a_query_extern_tebu_1; up to ten, a null or empty one asks
  // nothing); *query receives the server's number of the query. 0, 8, 12.
  static constexpr int kExternQueryTexts = 10;
  long queryExternTebu(const char* const texts[kExternQueryTexts], long* query);
  // The lines the query found since its last fetch (a_fetch_extern_tebu_1),
  // as a PTRLIST of terminated texts; *value is the server's answer, which
  // is negative once the server knows the query no more (it is done). Null
  // on failure and without connection.
  PTRLIST* fetchExternTebu(long query, long* value);

 private:
  static CLIENT* Client();

  ztlegacy::OwnedList<o_tebu> tebus_;
  o_tebu tebu_{};
  ztlegacy::OwnedList<o_tebul> entries_;
  o_tebul entry_{};
  ztlegacy::OwnedList<o_tgroup> groups_;
  o_tgroup group_{};
  ztlegacy::OwnedList<o_tgroupl> members_;
  std::deque<std::string> extern_lines_;
  PTRLIST extern_list_;
};

#endif
