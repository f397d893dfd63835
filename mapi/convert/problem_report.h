// What went wrong while a message was converted: one entry per attachment
// or step (its name, the kind of problem, the HRESULT, a text), handed to
// the caller as one MAPI block that MAPIFreeBuffer frees whole, and its text
// in a compact one-line form or a long form.
#ifndef ZT_MAPI_CONVERT_PROBLEM_REPORT_H
#define ZT_MAPI_CONVERT_PROBLEM_REPORT_H

#include <string>
#include <vector>

#include "platform/mapi/mapi_interfaces.h"

enum ProblemKind : ULONG {
  kProblemSkipped = 1,   // a kind never sent (an executable, an archive...): left out, the rest goes
  kProblemUnreadable,    // the data could not be read as what it claims to be
  kProblemNotRendered,   // no page could be made of it (the print path failed)
  kProblemServer,        // a server step failed
  kProblemNotSupported,  // nothing to render it with for the net type
  kProblemAccessDenied,  // the user may not do it
};

struct ConversionProblem {
  LPSTR lpszName;  // the attachment's name, or the step
  ULONG ulKind;    // ProblemKind
  HRESULT hResult;
  LPSTR lpszText;
};

// One block from MAPIAllocateBuffer; the strings (and the texts that
// FormatProblemReport makes) are linked to it with MAPIAllocateMore.
struct ConversionProblems {
  ULONG cEntries;
  LPSTR lpszCompact;  // made by FormatProblemReport on first ask
  LPSTR lpszLong;
  ConversionProblem aEntries[1];
};

// The problem description as text, compact (one line: "name: kind (text,
// 0x...)" joined by "; ") or long (a block of lines per entry); "" for null
// or when no memory could be had. The text lives in the problem's memory.
LPSTR FormatProblemReport(ConversionProblems* lpProblem, BOOL fCompact);

// The English name of a kind.
const char* ProblemKindName(ULONG ulKind);

// Problems collected during one conversion.
class ProblemList {
 public:
  void Add(std::string name, ProblemKind kind, HRESULT hr, std::string text);
  bool Empty() const { return entries_.empty(); }
  bool Has(ProblemKind kind) const;
  // The block for the caller, or null when there is nothing to report or
  // no memory (traced).
  ConversionProblems* Publish() const;

 private:
  struct Entry {
    std::string name;
    ProblemKind kind;
    HRESULT hr;
    std::string text;
  };
  std::vector<Entry> entries_;
};

#endif
