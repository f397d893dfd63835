/*
 * Runs the dialog that edits one printer of a printer server. The second element of the request
 * selects the server, and the printer is then looked up by name in that server's collection, so
 * mServer has to be set before FetchObject or AddObject can work. DataRead copies mPrinter into
 * the controls, DataWrite copies them back, and AddObject hands the same object to the collection.
 * The printer type steers the form: ArrangePrinterTypeFields enables or disables paper size and
 * split page by it, and DataWrite goes by that enabled state. The lists carry enumeration values
 * as item data, so they must be filled before a printer is shown.
 */
#include "admin/gui/routing/printer_details.h"

#include <iterator>

#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/input_routines.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/text_helpers.h"
#include "platform/ui/forms/runtime.h"
#include "platform/ui/responder.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;
using zt::com::ComPtr;

constexpr DetailsKeys kPrinterKeys{"PrinterName", "PrinterNotExist", "PrinterExist", kFilterNoBrackets};

// The lists' entries in their order; the item data is the enumeration value.
struct Entry {
  const char* label;
  SHORT value;
};
constexpr Entry kPrinterTypes[] = {
    {"PRN_ASCII", ztPT_ASCII},       {"PRN_FAX", ztPT_FAX},
    {"PRN_HP_LJ", ztPT_HPLJ},        {"PRN_HP_LJ_COMP", ztPT_HPLJ_COMP},
    {"PRN_HP_LJ_IIP", ztPT_HPLJ_IIP}, {"PRN_HP_LJ_III", ztPT_HPLJ_III},
    {"PRN_HP_DJ", ztPT_DJ},          {"PRN_HP_DJ500", ztPT_DJ500},
    {"PRN_PS", ztPT_PS},             {"PRN_PS_COMP", ztPT_PS_COMP},
    {"PRN_HP_LJ_FAST", ztPT_HPLJ_FAST}, {"PRN_WINDOWS", ztPT_WINDOWS},
};
constexpr Entry kPaperSizes[] = {{"PAPER_A4", ztPST_A4}, {"PAPER_LEGAL", ztPST_LEGAL}, {"PAPER_LETTER", ztPST_LETTER}};

// The array's size is deduced, so an entry added to one of the tables above appears in its list
// without any other change.
template <size_t N>
void ComboFill(ComboBox& list, const Entry (&entries)[N]) {
  RunTrapped([&] {
    list.Clear();
    for (const Entry& entry : entries)
      Step([&] {
        list.AddItem(Label(entry.label));
        // NewIndex is the position the entry just added was given, so the value lands on its own
        // text whatever order the box keeps.
        list.ItemData(list.NewIndex(), entry.value);
      });
  });
}

// The result is the enumeration value, not the position: with the second paper size selected
// ListIndex is 1 and the result is ztPST_LEGAL.
SHORT SelectedItemData(const ComboBox& list) {
  // No selection makes ItemData fail, as the write of a list without one.
  return static_cast<SHORT>(list.ItemData(list.ListIndex()));
}

}  // namespace

frmPrinterDetails::frmPrinterDetails() : DetailsProtocolForm("frmPrinterDetails", kPrinterKeys) {}

void frmPrinterDetails::Design() {
  Caption("Printer Details");
  Move(0, 0, 6000, 4020);
  BorderStyle(vbFixedDialog);
  StartUpPosition(vbStartUpOwner);
  fraPrinter = Add<Frame>("fraPrinter", {120, 60, 5745, 735});
  fraPrinter->Caption("Printer");
  lblPrinterName = Add<zt::ui::Label>("lblPrinterName", {180, 315, 1680, 285}, fraPrinter);
  lblPrinterName->Caption("Printer Name:");
  edtPrinterName = AddKeyField("edtPrinterName", {1920, 270, 1560, 315}, *lblPrinterName, fraPrinter);

  fraGeneralData = Add<Frame>("fraGeneralData", {120, 855, 5745, 2325});
  fraGeneralData->Caption("General Data");
  SetFieldContainer(*fraGeneralData);
  struct Row {
    // A reference to the form's own pointer, so that the loop can store each label it makes in the
    // right member.
    zt::ui::Label*& label;
    const char* name;
    const char* caption;
  };
  // The labels sit at 345, 765, 1185, 1605 and 2025, each 45 below the top of its field (300, 720,
  // 1140, 1560, 1980). A new row has to keep both series in step.
  int top = 345;
  for (const Row& row : {Row{lblComment, "lblComment", "Comment:"}, Row{lblPrinterType, "lblPrinterType", "Printer Type:"},
                         Row{lblPaperSize, "lblPaperSize", "Paper Size:"}, Row{lblSplitPage, "lblSplitPage", "Split Page:"},
                         Row{lblFilterCommand, "lblFilterCommand", "Filter Command:"}}) {
    row.label = Add<zt::ui::Label>(row.name, {180, top, 1680, 285}, fraGeneralData);
    row.label->Caption(row.caption);
    top += 420;
  }
  edtComment = Add<TextBox>("edtComment", {1920, 300, 3600, 315}, fraGeneralData);
  cboPrinterType = Add<ComboBox>("cboPrinterType", {1920, 720, 3600, 315}, fraGeneralData);
  cboPrinterType->Style(vbComboDropdownList);
  cboPaperSize = Add<ComboBox>("cboPaperSize", {1920, 1140, 1800, 315}, fraGeneralData);
  cboPaperSize->Style(vbComboDropdownList);
  edtSplitPage = Add<TextBox>("edtSplitPage", {1920, 1560, 600, 315}, fraGeneralData);
  edtSplitPage->Alignment(vbRightJustify);
  updSplitPage = Add<UpDown>("updSplitPage", {2520, 1560, 255, 315}, fraGeneralData);
  edtFilterCommand = Add<TextBox>("edtFilterCommand", {1920, 1980, 3600, 315}, fraGeneralData);

  struct Filter {
    TextBox* field;
    int kind;
    int chars;
  };
  for (const Filter& f : {Filter{edtComment, kFilterAny, kPrinterCommentChars},
                          Filter{edtSplitPage, kFilterDigits, kSplitPageChars},
                          Filter{edtFilterCommand, kFilterAny, kFilterCommandChars}}) {
    // The handler keeps its own copy of f, because the list this loop runs over is gone by the
    // time a key is pressed.
    f.field->KeyPress = [f](int& KeyAscii) { FilterKeyPress(*f.field, f.kind, f.chars, KeyAscii); };
    Track(*f.field);
  }
  Track(*cboPrinterType, true);
  Track(*cboPaperSize);
  AddFormButtons({120, 3240, 5745, 495});
  cmdCancel->Cancel(true);
}

// The lengths come from the same constants as the key filters in Design, so a limit is changed in
// one place for both.
void frmPrinterDetails::InitFieldLimits() {
  Filling filling(*this);
  edtPrinterName->MaxLength(kPrinterNameChars);
  edtComment->MaxLength(kPrinterCommentChars);
  edtSplitPage->MaxLength(kSplitPageChars);
  edtFilterCommand->MaxLength(kFilterCommandChars);
  // The upper bound 999 just fits the three characters of kSplitPageChars; a higher bound would
  // need more characters as well.
  BindUpDown(*updSplitPage, *edtSplitPage, kSplitPageLow, kSplitPageHigh);
}

void frmPrinterDetails::PRINTERTYPEComboFill() {
  Filling filling(*this);
  ComboFill(*cboPrinterType, kPrinterTypes);
}

void frmPrinterDetails::PAPERSIZEComboFill() {
  Filling filling(*this);
  ComboFill(*cboPaperSize, kPaperSizes);
}

// The container comes first and the single fields after it, so that what the printer type decides
// for the three fields has the last word.
void frmPrinterDetails::ArrangePrinterTypeFields() {
  EnableContainer(*fraGeneralData);
  // Without a selected type SelectedItemData would fail. The fields then stay as the container
  // call left them, which is the case after ClearFields.
  if (cboPrinterType->ListIndex() < 0) return;
  const bool windows = SelectedItemData(*cboPrinterType) == ztPT_WINDOWS;
  // Both outcomes are set, not only the Windows one, so that changing from ztPT_WINDOWS to another
  // type enables the three fields again.
  for (Control* field : std::initializer_list<Control*>{cboPaperSize, edtSplitPage, updSplitPage})
    EnableField(*field, !windows);
}

// An index of -1 leaves a list without a selection, while split page starts at 0, the low end of
// the range ValidateFields accepts. The name is the key and is left alone.
bool frmPrinterDetails::ClearFields() {
  edtComment->Text("");
  edtFilterCommand->Text("");
  cboPrinterType->ListIndex(-1);
  cboPaperSize->ListIndex(-1);
  edtSplitPage->Text("0");
  return true;
}

bool frmPrinterDetails::DataRead() {
  IPrinter* printer = mPrinter.Get();
  edtPrinterName->Text(Trim(TextProperty(printer, &IPrinter::get_PrinterName)));
  edtComment->Text(Trim(TextProperty(printer, &IPrinter::get_Comment)));
  // The printer holds enumeration values and the lists work by position, so the value is searched
  // among the item data. In a list not yet filled there would be nothing to find.
  cboPrinterType->ListIndex(ComboIndexOfItemData(*cboPrinterType, Value<SHORT>(printer, &IPrinter::get_PrinterType)));
  cboPaperSize->ListIndex(ComboIndexOfItemData(*cboPaperSize, Value<SHORT>(printer, &IPrinter::get_PaperSize)));
  edtSplitPage->Text(Trim(std::to_string(Value<SHORT>(printer, &IPrinter::get_SplitPage))));
  edtFilterCommand->Text(Trim(TextProperty(printer, &IPrinter::get_FilterCommand)));
  return true;
}

// The name is the key and is never written. Paper size and split page are
// written only while their fields are enabled: a Windows printer keeps what
// is stored, a paper size the list does not offer included.
bool frmPrinterDetails::DataWrite() {
  // Each put is checked, so a refused value ends the write there, with the properties before it
  // already changed in mPrinter.
  IPrinter* printer = mPrinter.Get();
  OwnedBstr comment(BstrFromUtf8(Trim(edtComment->Text())));
  CheckHresult(printer->put_Comment(comment.b));
  CheckHresult(printer->put_PrinterType(SelectedItemData(*cboPrinterType)));
  if (cboPaperSize->Enabled()) CheckHresult(printer->put_PaperSize(SelectedItemData(*cboPaperSize)));
  // ValidateFields accepts 0 to 999 only, so the number fits the SHORT of the property.
  if (edtSplitPage->Enabled()) CheckHresult(printer->put_SplitPage(CInt(edtSplitPage->Text())));
  // The server runs the filter command by design; it is stored as typed.
  OwnedBstr filter(BstrFromUtf8(Trim(edtFilterCommand->Text())));
  CheckHresult(printer->put_FilterCommand(filter.b));
  return true;
}

// The checks follow the order of the fields on the form and stop at the first failure, so the user
// sees one message at a time.
bool frmPrinterDetails::ValidateFields() {
  if (FieldIsEmpty(*edtComment, EmptyFieldMessage(*lblComment))) return false;
  if (FieldIsEmpty(*cboPrinterType, EmptyFieldMessage(*lblPrinterType))) return false;
  if (FieldIsEmpty(*cboPaperSize, EmptyFieldMessage(*lblPaperSize))) return false;
  if (FieldIsEmpty(*edtSplitPage, EmptyFieldMessage(*lblSplitPage))) return false;
  // The range is checked after the empty check, so that an empty field gets its own message and
  // not one about the range.
  if (!CheckFieldRange(*edtSplitPage, lblSplitPage->Caption(), kSplitPageLow, kSplitPageHigh)) return false;
  return !FieldIsEmpty(*edtFilterCommand, EmptyFieldMessage(*lblFilterCommand));
}

void frmPrinterDetails::CTRLSetFocus() { SetFocusAndSelect(*edtComment); }

DetailsForm::Parents frmPrinterDetails::ResolveParents() {
  // Element 1's value alone names the printer server.
  const ParameterPair* host = RequestPair(1);
  if (!host) return Parents::kStayEmpty;
  ComPtr<IServers> servers = Object<IServers>(&Root(), &IAdministrator::get_Servers);
  OwnedBstr name(BstrFromUtf8(host->Value));
  // Dropping the old server first makes sure that a failed lookup cannot leave the previous one in
  // place for Printers.
  mServer.Reset();
  CheckHresult(servers->get_Item(name.b, mServer.Put()));
  if (!mServer) return Parents::kStayEmpty;
  // An unknown host name shows as an object marked new, not as a null pointer, so this flag
  // decides whether the server exists.
  if (Value<LONG>(mServer.Get(), &IServer::get_IsNew) != 0) {
    MsgBox(Label("ServerNotExist"), vbExclamation, Caption());
    return Parents::kUnload;
  }
  return Parents::kFound;
}

void frmPrinterDetails::FillCombos() {
  PRINTERTYPEComboFill();
  PAPERSIZEComboFill();
}

// The collection is asked from the server at each call and not kept. Without a server the
// object-not-set error is raised before the null pointer is used.
ComPtr<IPrinters> frmPrinterDetails::Printers() {
  if (!mServer) RaiseError(vbErrObjectNotSet);
  return Object<IPrinters>(mServer.Get(), &IServer::get_Printers);
}

// A true result only means that an object came back; whether it is a new or a stored printer is
// for ObjectIsNew to tell. The old printer is released first, so a failed lookup leaves mPrinter
// empty.
bool frmPrinterDetails::FetchObject(const std::string& key) {
  ComPtr<IPrinters> printers = Printers();
  OwnedBstr name(BstrFromUtf8(key));
  mPrinter.Reset();
  CheckHresult(printers->get_Item(name.b, mPrinter.Put()));
  return static_cast<bool>(mPrinter);
}

bool frmPrinterDetails::ObjectIsNew() { return Value<LONG>(mPrinter.Get(), &IPrinter::get_IsNew) != 0; }

// Only the printer is released. mServer stays, so that another printer of the same server can
// still be fetched.
void frmPrinterDetails::ReleaseObject() { mPrinter.Reset(); }

void frmPrinterDetails::AddObject() { CheckHresult(Printers()->Add(mPrinter.Get())); }

}  // namespace zt::admin::gui
