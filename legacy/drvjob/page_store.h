// Storing the driver's pages into the job document: the document made with
// the first page, the user's background paper laid under a page, landscape
// pages turned upright (page_form.h), the page counter.
#ifndef ZT_LEGACY_DRVJOB_PAGE_STORE_H
#define ZT_LEGACY_DRVJOB_PAGE_STORE_H

#include <vector>

#include "common/xdr/document_records.h"

namespace ztdrv {

// The export's work: 0 stored as the next page, 8 failed (nothing stored,
// the page counter as it was).
long StorePage(const void* bitmap, long size, short index, short paper);

// Lays the background of the paper source (a slot 0 to 9 of the user
// record, or -1: the one fetched last) under the working copy and
// compresses the result into `out`: 0 merged, 4 no background (nothing
// done), 8 failure.
long MergeBackPaper(std::vector<unsigned char>& page, long paper, page_dat* out);

}  // namespace ztdrv

#endif
