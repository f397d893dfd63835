/*
 * Stores a page into a slot inserted for it and takes the slot out again if the store is refused;
 * the result tells how the document was left.
 */
#include "legacy/client/shared/inserted_page.h"

#include "legacy/rpcclasses/journal.h"
#include "legacy/rpcclasses/ttrace.h"

InsertedPage StoreInsertedPage(JOURNAL& journal, long document, short n, page_dat* page) {
  if (journal.putDocPage(document, n, JOURNAL::clssetPCTAsIs, page) == 0) return InsertedPage::kStored;
  // Page n is still the one just inserted, so deleting it moves the following pages back to their
  // old numbers.
  const long removed = journal.delPoolPage(document, n);
  if (removed == 0) return InsertedPage::kStoreRefused;
  TTrace.tracePrintf(__FILE__, __LINE__, "StoreInsertedPage", T_TRACE::kWarning,
                     "empty page %d of document %ld not removed: %ld", n, document, removed);
  return InsertedPage::kLeftUnfilled;
}

InsertedPage InsertAndStorePage(JOURNAL& journal, long document, short n, page_dat* page) {
  if (journal.insertDocPage(document, n) != 0) return InsertedPage::kInsertRefused;
  return StoreInsertedPage(journal, document, n, page);
}
