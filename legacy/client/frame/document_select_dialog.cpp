/*
 * Supplies the two concrete document lists, received and sent, as data for the shared
 * CDocListDialog. Both constructors only forward their arguments and add one DocListKind, so the
 * lists differ through that table alone: pot, title, settings prefix, column headings, journal
 * call and row function. The base gets records through the journal call and has the row function
 * turn each into seven texts.
 */
#include "legacy/client/frame/document_select_dialog.h"

namespace zt::client {

namespace {

constexpr UINT kReceivedTitle = 1329;  // "Eingangsdokumente"
constexpr UINT kSentTitle = 1330;      // "Ausgangsdokumente"

// Received: the sender, when it came, and the sender's station.
std::array<std::string, kListColumns> ReceivedRow(const void* record) {
  // The cast is unchecked: the record must be an a_e_rec, so this function may be paired only with
  // a journal call that lists those.
  const auto* r = static_cast<const a_e_rec*>(record);
  return {NumberText(r->faxid), FieldText(r->sender),  DateText(r->received), TimeText(r->received),
          FieldText(r->comment), PageCountText(r->pages), FieldText(r->ident)};
}

// Sent: the number dialled, the send time, and the recipient's station.
std::array<std::string, kListColumns> SentRow(const void* record) {
  const auto* r = static_cast<const a_s_rec*>(record);
  return {NumberText(r->faxid), FieldText(r->number), DateText(r->send_time), TimeText(r->send_time),
          FieldText(r->comment), PageCountText(r->pages), FieldText(r->tsi)};
}

// Column by column, the heading ids, the numbers below them and the cells of ReceivedRow share one
// order. A column moved in one must move in all three; the two 2s stand at the id and the page
// count.
const DocListKind kReceivedList{topf_received,
                                kReceivedTitle,
                                kReceivedKeyPrefix,
                                {1386, 1393, 1388, 1389, 1390, 1391, 1394},
                                {2, 0, 0, 0, 0, 2, 0},
                                &JOURNAL::getEDocPtrList,
                                &ReceivedRow};

const DocListKind kSentList{topf_send,
                            kSentTitle,
                            kSentKeyPrefix,
                            {1386, 1397, 1388, 1389, 1390, 1391, 1394},
                            {2, 0, 0, 0, 0, 2, 0},
                            &JOURNAL::getSDocPtrList,
                            &SentRow};

}  // namespace

CDialogDocumentSelect::CDialogDocumentSelect(CWnd* parent, JOURNAL* journal, long* top_faxid, selectiontype selection,
                                             long* faxid, char* comment, BOOL page_pick, short insert_after)
    : CDocListDialog(parent, journal, top_faxid, selection, faxid, comment, page_pick, insert_after, FALSE,
                     kReceivedList) {}

CDialogSenddocSelect::CDialogSenddocSelect(CWnd* parent, JOURNAL* journal, long* top_faxid, selectiontype selection,
                                           long* faxid, char* comment, BOOL page_pick, short insert_after)
    : CDocListDialog(parent, journal, top_faxid, selection, faxid, comment, page_pick, insert_after, FALSE,
                     kSentList) {}

}  // namespace zt::client
