// The cover page put before a fax. The user keeps it on the server as a desk
// document whose comment is the server's value COVER ("COVER" when unset):
// page 1 of it is the picture (the stored page form) and the printed-text
// form of the same page lists the fields, one a line "NAME x y", NAME one of
// the names below, x and y the page point where the field's text begins
// (its top-left corner). Each field is drawn there over white in the base
// library's bitmap font kCoverFontSize; other lines are skipped.
#ifndef ZT_LEGACY_CLIENT_SHARED_COVER_PAGE_H
#define ZT_LEGACY_CLIENT_SHARED_COVER_PAGE_H

#include <string>

#include "common/xdr/document_records.h"
#include "legacy/client/shared/page_bitmap.h"

class JOURNAL;
class ZENTRA;

inline constexpr int kCoverFontSize = 1;  // cells of 20 x 28 pixels

// The fields and what they show: the send record's number (RECEIVER) and
// comment (COMMENT), the session's user id (SENDER), the date and time of
// the platform clock in the session's language (DATE, TIME) and the target
// document's page count with the cover page (PAGES).
enum class CoverField { kReceiver, kComment, kSender, kDate, kTime, kPages };
struct CoverFieldName {
  const char* name;
  CoverField field;
};
inline constexpr CoverFieldName kCoverFields[] = {
    {"RECEIVER", CoverField::kReceiver}, {"COMMENT", CoverField::kComment}, {"SENDER", CoverField::kSender},
    {"DATE", CoverField::kDate},         {"TIME", CoverField::kTime},       {"PAGES", CoverField::kPages},
};

// Messages of the cover page (the shared resources).
inline constexpr unsigned kMsgNoCoverPage = 1441;      // "Kein Deckblatt vorhanden!"
inline constexpr unsigned kMsgCoverNotInserted = 1442;  // the common failure text

// Renders the user's cover page, its fields filled from the send record
// (which stays as it is), into the bitmap as a new upright page, 1 black
// (what the record held before is freed first), and inserts an empty page 1
// into the target desk document (0: the working copy) for it; the caller
// stores the bitmap there (ConvertLeadToCompressedFax without inversion)
// and, should that fail, deletes the inserted page again. The cover page is
// asked of the server once per connection. The session, the ignored value
// and the flag are not used. Non-zero on success; 0 after message 1441
// (no cover page, or one that cannot be read) or 1442 (no journal, bitmap
// or record, the target's page count not read or the page not inserted),
// with nothing inserted.
int InsertCoverPage(ZENTRA* session, JOURNAL* journal, long ignored, long flag, BITMAPHANDLE* bitmap,
                    a_s_rec* record, long target);

// The text a field shows for the send record and the page count.
std::string CoverFieldText(CoverField field, const a_s_rec& record, short pages);

#endif
