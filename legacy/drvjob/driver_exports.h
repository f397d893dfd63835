// The exports of the driver job library as the fax printer driver calls
// them, once per job: TransmissionDlg, any number of SetFaxMergeData,
// StoreFaxPage per page, then SendFaxDoc or DeleteFaxDoc; a telex job ends
// with SendTelex. Results: 0 success, 4 refused or cancelled, 8 failure.
// The data the driver may read are the library's; it frees nothing.
#ifndef ZT_LEGACY_DRVJOB_DRIVER_EXPORTS_H
#define ZT_LEGACY_DRVJOB_DRIVER_EXPORTS_H

#include "common/xdr/document_records.h"
#include "platform/ui/window.h"

class ZENTRA;

extern "C" {

long TransmissionDlg(zt::ui::HWND hwndParent, const char* title, int fax);
long SendTelex(const char* text, long size);
long StoreFaxPage(const void* bitmap, long size, short index, short paper_source);
long SendFaxDoc();
long DeleteFaxDoc();
long SetFaxMergeData(const char* data, long length);
// The older build's unload notice: 1.
int WEP(int exit_type);

extern a_s_rec* pa_s_rec;
extern ZENTRA* pzentra;
extern char** ppReceiver;
extern long lPDCountReceiver;
extern int fCoverpage;
extern char userid[11];
extern char alphaid[36];

}

#endif
