// The watch list window's view ("Merkliste", form 9550): server documents
// (pot, id, comment) that other windows put on it while the user works with
// them, each pot and id at most once. "&OK" or a double click opens the
// first selected one in the fax window, "&Entfernen" takes the selected
// rows off the list (the server's documents stay). Only the column widths
// outlive the window: OK and the double click write them, the next window
// reads them.
#ifndef ZT_LEGACY_CLIENT_FRAME_DOCLIST_VIEW_H
#define ZT_LEGACY_CLIENT_FRAME_DOCLIST_VIEW_H

#include <cstdint>
#include <string>

#include "legacy/client/shared/subclassed_tree.h"
#include "platform/ui/dialog/documents.h"

namespace zt::client {

using namespace zt::ui;

inline constexpr UINT IDD_DOCLIST = 9550;
inline constexpr int IDC_DOCLIST_TREE = 9554;
inline constexpr int IDC_DOCLIST_OK = 9551;
inline constexpr int IDC_DOCLIST_DELETE = 9553;
inline constexpr UINT kNothingSelected = 1273;

// A document as other windows put it on the watch list.
struct DOCLIST_ENTRY {
  std::int32_t pot;  // topftype: 0 send, 1 received, 2 desk
  std::int32_t id;
  char comment[31];
};

class CViewDoclist : public CFormView {
 public:
  CViewDoclist();
  ~CViewDoclist() override;
  void OnInitialUpdate() override;
  // The list and the two buttons follow the window's size.
  void OnSize(int width, int height) override;

  // A row for the document unless its pot and id are listed already; an
  // unknown pot adds nothing.
  void AddDocument(const DOCLIST_ENTRY& entry);
  // The listed document's comment; the list's result, 0 when the document
  // is not listed or the pot is unknown.
  LRESULT SetDocumentComment(std::int32_t pot, std::int32_t id, const char* comment);
  // Takes the document (by pot and id) off the list; the list's result, 0
  // when it is not listed or the pot is unknown.
  LRESULT RemoveDocument(const DOCLIST_ENTRY& entry);

  CSubclassedSftTree m_tree;
  char m_szKeyPrefix[80] = "DocList";

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override;

 private:
  void OnOk();
  void OnDelete();
  // The row of the pot text and id text; -1 when none is.
  int FindRow(const std::string& pot, const std::string& id) const;
  // The row of a document; -1 when it is not listed or the pot is unknown.
  int FindDocument(std::int32_t pot, std::int32_t id) const;
  std::string Cell(int row, int column) const;
  LRESULT SetCell(int row, int column, const std::string& text);
  // Selected rows: with single selection the current one, if any.
  int CountSelected() const;
  LRESULT Tree(UINT msg, WPARAM wparam = 0, LPARAM lparam = 0) const;
};

}  // namespace zt::client

#endif
