// A page put into a desk document at a place just made for it: the server
// first inserts an empty page there, then the page is stored into it. An
// empty page left behind by a refused store would be saved into the
// document with the next save, so a refused store takes it out again.
#ifndef ZT_LEGACY_CLIENT_SHARED_INSERTED_PAGE_H
#define ZT_LEGACY_CLIENT_SHARED_INSERTED_PAGE_H

#include "common/xdr/document_records.h"

class JOURNAL;

enum class InsertedPage {
  kStored,          // the page is there
  kInsertRefused,   // nothing changed
  kStoreRefused,    // the inserted page was taken out again: nothing changed
  kLeftUnfilled,    // the store and the removal were refused: an empty page stays
};

// Stores the page (page code 0; the caller keeps its data) into page n of
// the desk document, which the caller has just inserted; a refused store
// deletes page n again.
InsertedPage StoreInsertedPage(JOURNAL& journal, long document, short n, page_dat* page);
// Inserts page n into the desk document, then stores the page into it as
// StoreInsertedPage does.
InsertedPage InsertAndStorePage(JOURNAL& journal, long document, short n, page_dat* page);

#endif
