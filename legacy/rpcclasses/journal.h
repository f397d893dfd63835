// The document class of the class library: pots, documents, pages, logs,
// printing, sending and scanning of the session's user (print documents
// belong to the pseudo-owner ".winpr"). Results as in zentra.h; records and
// lists belong to the object until the same method runs again.
#ifndef ZT_LEGACY_RPCCLASSES_JOURNAL_H
#define ZT_LEGACY_RPCCLASSES_JOURNAL_H

#include <cstdint>
#include <vector>

#include "common/xdr/document_records.h"
#include "legacy/rpcclasses/ptrlist.h"

// The pot of a document and the selection of a pot list.
enum topftype : long { topf_send = 0, topf_received = 1, topf_desk = 2 };
enum selectiontype : long { sel_all = 0, sel_new = 1, sel_failed = 2, sel_common = 3 };

// An element of JOURNAL::combineDocs' array.
struct fax_info {
  long pot;
  long faxid;
  short pages;
};

class JOURNAL {
 public:
  // Page codes of getDocPage and putDocPage.
  static constexpr short clssetPCTAsIs = 0;
  static constexpr short clssetPCTFine = 1;
  static constexpr short clssetPCTNormal = 2;
  static constexpr short clssetPCTAscii = 4;
  static constexpr short clssetPCTTelex = 6;

  JOURNAL() = default;
  ~JOURNAL() = default;
  JOURNAL(const JOURNAL&) = delete;
  JOURNAL& operator=(const JOURNAL&) = delete;

  long isBifStatus(long pot, long unused);
  long loadDocPtrList(long pot, long selection, long start, long count);
  PTRLIST* getEDocPtrList() { return received_.List(); }
  PTRLIST* getSDocPtrList() { return sent_.List(); }
  PTRLIST* getPDocPtrList() { return desk_.List(); }
  a_e_rec* getEDoc(long faxid);
  a_s_rec* getSDoc(long faxid);
  a_p_rec* getPDoc(long faxid);
  a_get_inf_o* getDocInf(long pot, long faxid, long flag);

  page_dat* getDocPage(long pot, long faxid, short page, short code);
  long putDocPage(long faxid, short page, short code, page_dat* data);
  long putPrintDocPage(long faxid, short page, short code, page_dat* data);
  long insertDocPage(long faxid, short page);
  long delPoolPage(long faxid, short page);
  long copyDoc(long pot, long faxid, long to_faxid);
  long copyDocPage(long pot, long faxid, short page, long to_faxid, short to_page);
  long makeDoc();
  long makePrintDoc();
  long delDoc(long pot, long faxid);
  long delPrintDoc(long pot, long faxid);
  long combineDocs(fax_info* documents, long count);

  long setReadFlag(long pot, long faxid) { return setbif(pot, faxid, 0); }
  long setbif(long pot, long faxid, long flag);
  long setPublic(long faxid, long flag);
  long putComment2Doc(long pot, long faxid, const char* comment);
  char* getLog(long pot, long faxid, long unused, int32_t* length);
  long putLog(long pot, long faxid, const char* text);

  long printDoc(long pot, long faxid, short first, short last, const char* printer, short copies);
  long printPrintDoc(long pot, long faxid, short first, short last, const char* printer, short copies);
  long sendDoc(long faxid, a_s_rec* job);
  long cancelJob(long faxid);
  long restartSendJob(long faxid);
  long scanDoc(const char* scanner, long features, const char* comment);
  // Hands a document to another user (and pot) of the server, or to each
  // member of a user group (a_forward_1); 0, 4, 8, 12.
  long forwardDoc(long pot, long faxid, const char* host, const char* user, const char* group, long to_pot);

  // The page block length of putDocPage: "MaxPageBlockLen" of zentra.ini,
  // 16384 by default, held within 512 to 32768.
  static long PageBlockLength();

 private:
  long PutPage(const char* owner, long faxid, short page, short code, page_dat* data);
  long MakeDocument(const char* owner);
  long DeleteDocument(const char* owner, long pot, long faxid);
  long Print(const char* owner, long pot, long faxid, short first, short last, const char* printer,
             short copies);

  ztlegacy::OwnedList<a_e_rec> received_;
  ztlegacy::OwnedList<a_s_rec> sent_;
  ztlegacy::OwnedList<a_p_rec> desk_;
  a_e_rec e_doc_{};
  a_s_rec s_doc_{};
  a_p_rec p_doc_{};
  a_get_inf_o info_{};
  std::vector<char> page_bytes_;
  page_dat page_{};
  std::vector<char> log_;
};

#endif
