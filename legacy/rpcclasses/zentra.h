// The session class of the class library: the RPC client of the user
// program (1996 interface), the login, the user, the server, the language
// and the list block sizes, in class data shared by every object of the
// process. Methods that act on the server answer 0 success, 4 refused by the
// server, 8 the call failed, 12 no connection; records and lists belong to
// the object until the same method runs again or the object dies.
#ifndef ZT_LEGACY_RPCCLASSES_ZENTRA_H
#define ZT_LEGACY_RPCCLASSES_ZENTRA_H

#include <rpc/rpc.h>

#include <string>
#include <vector>

#include "common/xdr/device_records.h"
#include "common/xdr/document_records.h"
#include "common/xdr/event_records.h"
#include "common/xdr/install_records.h"
#include "common/xdr/user_records.h"
#include "legacy/rpcclasses/ptrlist.h"

// The session languages; the red board keeps its entries by language.
enum zentra_language : short { german_germany = 0, english_us = 1, french_france = 2 };

class ZENTRA {
 public:
  // Hardware feature bits of scanners.
  static constexpr long clssetHWFNormal = 1;
  static constexpr long clssetHWFScan = 16;

  ZENTRA();
  ~ZENTRA();
  ZENTRA(const ZENTRA&) = delete;
  ZENTRA& operator=(const ZENTRA&) = delete;

  // 0 logged in; 4 logged in elsewhere; 6 unknown user; 8 the server cannot
  // be reached (no client could be made: host down, name unknown) or the
  // call failed; 9 wrong password; 10, 11 refused for another reason.
  long login(const char* user, const char* password, const char* server);
  // 0, 8, 12; the connection ends on every path but 12.
  long logout();

  static CLIENT* GetClientAddr(const char* server);
  static void CleanupHostConnection();
  static CLIENT* clsGetClient();
  static int32_t clsGetLoginId();

  static void setUserId(const char* user);
  static void setAlphaserver(const char* server);
  static const char* clsGetUserId();
  static const char* clsGetAlphaServer();
  // 'G', 'F', 'A', 'I', 'S', 'U': 0; any other code 4, language unchanged.
  static long clsSetLanguage(char code);
  static char clsGetLanguage();
  static zentra_language clsGetLanguageId();

  // The server's JOURNALBLK and PHONEBOOKB: 30 when unset, 0 or no number,
  // at most 200; read once per connection.
  static long clsGetJournalBlockSize();
  static long clsGetTelebookBlockSize();
  // The server's COVER: the comment of the user's desk document that holds
  // the cover page; "COVER" when unset; read once per connection.
  static const char* clsGetCoverName();
  // A number that changes with every connection made or ended.
  static long clsGetConnection();

  a_user_rec* getAUserRecord();
  o_user_rec* getOUserRecord();
  long setDefScanner(const char* scanner, short mode);
  // Stores the user's a_user_rec (a_put_user_1); once stored it is the
  // record this object keeps. 0, 4, 8, 12.
  long putAUserRecord(const a_user_rec* record);
  // Stores the master's record of the user (a_put_o_user_1). 0, 4, 8, 12.
  long putOUserRecord(const o_user_rec* record);
  // The server's check that the user may have that substitute
  // (a_check_cycle_1): 0 accepted, 4 refused (the substitutes would run in
  // a circle), 8, 12.
  long checkCycle(const char* substitute_host, const char* substitute);
  // Changes the user's own password (a_cha_pw_1): 0 changed, 6 unknown
  // user, 9 wrong old password, 10 refused for another reason, 8, 12. The
  // passwords are neither traced nor kept.
  long changePassword(const char* old_password, const char* new_password);
  // The server's scanners (old device records: id first, comment among the
  // fields) with every feature bit of mask; all of them, or those free now.
  PTRLIST* getAllScanners(long mask);
  PTRLIST* getFreeScanners(long mask);
  PTRLIST* getUserList();
  PTRLIST* getUserGroups();
  PTRLIST* getPrinterList();
  a_board_entry* getBoardEntries(long force);
  page_dat* getSignature();
  long putSignature(page_dat* signature);

 private:
  bool have_a_user_ = false;
  a_user_rec a_user_{};
  o_user_rec o_user_{};
  PTRLIST* Scanners(bool only_free, long mask);

  ztlegacy::OwnedList<o_faxl> scanners_;
  ztlegacy::OwnedList<o_user_rec> users_;
  ztlegacy::OwnedList<o_group> groups_;
  ztlegacy::OwnedList<o_printer> printers_;
  std::vector<a_board_entry> board_;
  int32_t board_marker_ = 0;
  std::vector<char> signature_bytes_;
  page_dat signature_{};
};

#endif
