// The send dialog (template 2300), written once for the fax client and the
// driver job library. The person chooses fax or telex, receivers (entries
// of a telebook of that kind, recipient groups, typed numbers) into the
// receivers list, and the send options of the send record: priority,
// resolution, send time (now, at a date and time, at the night tariff),
// retries, comment and cover page. "new entry" and "new group" open the
// telebook entry dialog and the group editor; the lists are read again
// after them.
//
// The client's build sends each of its desk documents to every receiver
// itself (groups expanded into their members' telebook entries), lists the
// receivers the server did not take in the notice "Benachrichtigung" and
// ends with 2301; the desk documents stay as they are. The driver's build
// (ZT_DRIVER_DIALOGS) fills its send record and receiver list from the same
// controls instead; it shows "&Anlegen" (2321), which the client's hides.
#ifndef ZT_LEGACY_CLIENT_SHARED_SEND_SELECT_DIALOG_H
#define ZT_LEGACY_CLIENT_SHARED_SEND_SELECT_DIALOG_H

#include <string>
#include <vector>

#include "common/xdr/document_records.h"
#include "legacy/client/shared/dialog_base.h"
#include "legacy/client/shared/page_bitmap.h"
#include "legacy/client/shared/subclassed_tree.h"
#include "legacy/client/shared/telebook_entry_blocks.h"
#include "legacy/rpcclasses/telebook.h"

#if !defined(ZT_DRIVER_DIALOGS)
class JOURNAL;
#endif

inline constexpr UINT IDD_SEND_SELECT = 2300;
inline constexpr int IDC_SEND_SEND = 2301;
inline constexpr int IDC_SEND_CANCEL = 2302;
inline constexpr int IDC_SEND_FAX = 2303;
inline constexpr int IDC_SEND_TELEX = 2304;
inline constexpr int IDC_SEND_TBOOK = 2306;
inline constexpr int IDC_SEND_ENTRIES = 2308;
inline constexpr int IDC_SEND_GROUPS = 2310;
inline constexpr int IDC_SEND_NUMBER = 2312;
inline constexpr int IDC_SEND_ADD = 2313;
inline constexpr int IDC_SEND_REMOVE = 2314;
inline constexpr int IDC_SEND_RECEIVERS = 2316;
inline constexpr int IDC_SEND_COMMENT = 2317;
inline constexpr int IDC_SEND_NEW_ENTRY = 2319;
inline constexpr int IDC_SEND_NEW_GROUP = 2320;
inline constexpr int IDC_SEND_CREATE = 2321;
inline constexpr int IDC_SEND_PRIORITY = 2323;
inline constexpr int IDC_SEND_RES_STORED = 2325;
inline constexpr int IDC_SEND_RES_FINE = 2326;
inline constexpr int IDC_SEND_RES_NORMAL = 2327;
inline constexpr int IDC_SEND_NOW = 2329;
inline constexpr int IDC_SEND_AT = 2330;
inline constexpr int IDC_SEND_TIME = 2331;
inline constexpr int IDC_SEND_NIGHT = 2332;
inline constexpr int IDC_SEND_RETRIES = 2334;
inline constexpr int IDC_SEND_COVER = 2350;

inline constexpr int kSendCommentLimit = 30;
inline constexpr char kSendEntriesKey[] = "SendTele";
inline constexpr char kSendGroupsKey[] = "SendGroup";
inline constexpr char kSendReceiversKey[] = "SendRecv";

// One row of the receivers list: a telebook entry ("telebook:entry"), a
// recipient group (its id) or a typed number.
struct SendReceiver {
  enum Kind { kEntry, kGroup, kNumber } kind;
  std::string id;
};

class CDialogSendSelect : public CClientDialog {
 public:
#if defined(ZT_DRIVER_DIALOGS)
  // The driver's: owned by the window in the variable (none: no owner),
  // over the job's send record, its receiver list (the caller's entry 0
  // there, later entries the job's own blocks) and its cover flag.
  CDialogSendSelect(zt::ui::HWND* owner, a_s_rec* record, char*** receivers, int* cover);
#else
  // desk_position: accepted and not used; faxids: desk documents, ending
  // with 0; comments: theirs, 31 characters each (null: none).
  CDialogSendSelect(zt::ui::CWnd* parent, JOURNAL* journal, long* desk_position, const long* faxids,
                    const char (*comments)[31]);
#endif

 protected:
  // Both builds' start: the options shown from m_Record, fax or telex from
  // its net type, the telebooks and groups read, the number field limited.
  BOOL OnInitDialog() override;
  void OnOK() override { OnSend(); }
  void OnCancel() override;

  // The options of the controls into the record (net type, priority,
  // resolution, send time or night tariff, retries, comment); FALSE, with
  // "Ungültige Eingabe" and the focus on the field, for a value out of
  // range or a send time that is no date and time.
  BOOL ReadOptions(a_s_rec& record);
  // The receivers as the server takes them, each once: entries and numbers
  // as they are, each group as its members' "telebook:entry" (a member
  // whose entry is gone, or is no fax entry in a fax send, skipped). A
  // group that cannot be read, or has no member to send to, goes into
  // `failed` with its id.
  std::vector<std::string> ExpandReceivers(bool telex, std::vector<std::string>& failed);
  // The column widths kept and the dialog ended with the result.
  void EndWith(int result);
  // The commands of the controls both builds share; each build's
  // constructor calls it.
  void WireCommands();
  // What "send" does with the options read into *m_pRecord, the cover flag
  // in m_bCoverpage and the expanded receivers; `failed` holds the groups
  // that could not be read. Each build has its own (the client's sends and
  // ends with 2301).
  void Deliver(const std::vector<std::string>& receivers, std::vector<std::string>& failed);

  // The send record the options start from and are read into: the client's
  // own, the driver's job record in its build.
  a_s_rec m_Own{};
  a_s_rec* m_pRecord = &m_Own;
  BOOL m_bCoverpage = FALSE;
  TELEBOOK m_Telebook;

 private:
  void OnSend();
  void OnNetChange();
  void OnAdd();
  void OnRemove();
  void OnNewEntry();
  void OnNewGroup();
  void OnTbookSelChange();
  void OnTimeChoice();
  void InitGroups();
  void AddReceiver(SendReceiver receiver);
  BOOL IsTelex() const;
  // The list a click last came from, for "&Hinzufügen" without a number.
  int m_nAddFrom = IDC_SEND_ENTRIES;
  std::vector<SendReceiver> m_Receivers;
  CSubclassedSftTree m_Entries;
  CSubclassedSftTree m_Groups;
  CSubclassedSftTree m_ReceiverList;
  CTelebookEntryBlocks m_Blocks{m_Telebook, m_Entries};
  PTRLIST* m_pGroups = nullptr;

#if defined(ZT_DRIVER_DIALOGS)
  // "&Anlegen": the job handed to a user's desk through the user selection
  // instead of being sent.
  void OnCreateDoc();
  // The options and the cover flag into the job's record and flag.
  void TakeOptions();
  a_s_rec* m_pJobRecord;
  char*** m_pppReceiver;
  int* m_pCoverFlag;
#else
  // The send record of one document: the options, the document, its
  // pages and the comment it goes with.
  a_s_rec JobOf(std::size_t document);
  // The job to its receiver on a desk copy of the document with the
  // receiver's cover page as page 1; the copy goes again afterwards, so the
  // user's document stays as it is. FALSE when it was not sent; `covers`
  // turns false when no cover page could be made (after its message).
  BOOL SendWithCover(const a_s_rec& job, BITMAPHANDLE& bitmap, bool& covers);
  JOURNAL* m_pJournal;
  std::vector<long> m_FaxIds;
  std::vector<std::string> m_Comments;
  // The comment field as it was filled at the start: left so, each
  // document goes with its own comment.
  std::string m_strFirstComment;
#endif
};

#endif
