// The job of the process (one at a time): the session objects, the job's
// desk document, the page counter, the paper source and the flags of the
// send road, with the receiver list the exported data show.
#ifndef ZT_LEGACY_DRVJOB_JOB_STATE_H
#define ZT_LEGACY_DRVJOB_JOB_STATE_H

#include <cstdint>
#include <string_view>
#include <vector>

class JOURNAL;
class TELEBOOK;

namespace ztdrv {

inline constexpr long kNoDocument = 2147483647;
inline constexpr long kOk = 0;
inline constexpr long kRefused = 4;
inline constexpr long kFailed = 8;
inline constexpr std::size_t kReceiverEntryBytes = 31;
inline constexpr long kReceiverListStep = 1000;

struct JobState {
  JOURNAL* journal = nullptr;
  long faxid = kNoDocument;
  short pages = 0;
  short paper_source = 0;
  bool send_active = false;
  bool completed_log = true;
  long receiver_capacity = 0;  // entries the list's array holds
  // The background page fetched last, as stored (empty: none); paper
  // source -1 lays it under a page again.
  std::vector<char> background;
};
JobState& Job();

// The telebook object of the merge items, made on first use and kept until
// the library is unloaded.
TELEBOOK& MergeTelebook();

// Opens the session: the session objects, then, without a connection, the
// login dialog (user and host of zentra.ini proposed) and the login. 0
// logged on (the send record then holds the user id), 4 the user gave up,
// 8 the dialog could not run or the login failed; the objects stay.
long OpenSession();

// A document the server made for the job becomes the job document and the
// send record's faxid ("<step> - Faxid of created document: %ld"); an id
// that is none gives false after "<step> - Problems with RPC connection".
bool TakeJobDocument(long faxid, const char* step);

// Appends one receiver to the list (made with room for 1000, grown by 1000
// when full), in a block of its own; false when memory runs out.
bool AppendReceiver(std::string_view receiver);
// Frees the entries from `count` on; the list holds its first `count`.
void DropReceiversFrom(long count);
// Frees every entry and the array; the list is empty.
void ReleaseReceivers();

// The end of every job: the receiver list freed, the logout and the end of
// the connection, the session objects gone, the user choice and flags
// cleared, no document, no page and no background. The paper source stays.
void ResetJob();

}  // namespace ztdrv

#endif
