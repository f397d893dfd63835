/*
 * Collects conversion problems in a list and turns them into one MAPI block for the caller. Add
 * gathers entries during the conversion, Publish copies them into the block, and
 * FormatProblemReport later makes the readable text from that block. Names, texts and reports are
 * all linked to the block, so freeing it frees them too.
 */
#include "mapi/convert/problem_report.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <utility>

#include "common/trace/trace.h"
#include "mapi/providers/library_state.h"

namespace {

// Shared by callers that get no text; it is static, so it must be neither freed nor written to.
char g_szEmpty[1] = "";

// A copy of text linked to the block; null when no memory could be had.
LPSTR CopyMore(const std::string& text, void* block) {
  void* copy = nullptr;
  if (FAILED(gAllocMore(static_cast<ULONG>(text.size() + 1), block, &copy))) return nullptr;
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return static_cast<LPSTR>(copy);
}

std::string Hex(HRESULT hr) {
  char text[16];
  // The cast to ULONG comes first so that a negative HRESULT is not sign-extended where long has
  // 64 bits: 0x80040115 stays ten characters and fits.
  std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(static_cast<ULONG>(hr)));
  return text;
}

std::string CompactText(const ConversionProblems& p) {
  std::string out;
  for (ULONG i = 0; i < p.cEntries; ++i) {
    const ConversionProblem& e = p.aEntries[i];
    if (i) out += "; ";
    out += std::string(e.lpszName) + ": " + ProblemKindName(e.ulKind) + " (" + e.lpszText + ", " + Hex(e.hResult) +
           ")";
  }
  return out;
}

std::string LongText(const ConversionProblems& p) {
  std::string out;
  for (ULONG i = 0; i < p.cEntries; ++i) {
    const ConversionProblem& e = p.aEntries[i];
    out += std::string(e.lpszName) + "\r\n    " + ProblemKindName(e.ulKind) + ": " + e.lpszText +
           "\r\n    hResult = " + Hex(e.hResult) + "\r\n";
  }
  return out;
}

}  // namespace

const char* ProblemKindName(ULONG ulKind) {
  switch (ulKind) {
    case kProblemSkipped: return "skipped";
    case kProblemUnreadable: return "unreadable";
    case kProblemNotRendered: return "not rendered";
    case kProblemServer: return "server failure";
    case kProblemNotSupported: return "not supported";
    case kProblemAccessDenied: return "access denied";
  }
  return "failed";
}

LPSTR FormatProblemReport(ConversionProblems* lpProblem, BOOL fCompact) {
  if (lpProblem == nullptr) return g_szEmpty;
  // A reference to the field itself, so the text made below is kept and later calls return the
  // same pointer. If memory ran out the field stays null and the next call tries again.
  LPSTR& cached = fCompact ? lpProblem->lpszCompact : lpProblem->lpszLong;
  if (cached == nullptr) cached = CopyMore(fCompact ? CompactText(*lpProblem) : LongText(*lpProblem), lpProblem);
  return cached ? cached : g_szEmpty;
}

void ProblemList::Add(std::string name, ProblemKind kind, HRESULT hr, std::string text) {
  // Traced before the push, which moves name and text away.
  TracePrintf(__FILE__, __LINE__, 1, "%s: %s, %s, hResult = %lx\n", name.c_str(), ProblemKindName(kind), text.c_str(),
              static_cast<unsigned long>(hr));
  entries_.push_back({std::move(name), kind, hr, std::move(text)});
}

bool ProblemList::Has(ProblemKind kind) const {
  for (const Entry& e : entries_)
    if (e.kind == kind) return true;
  return false;
}

ConversionProblems* ProblemList::Publish() const {
  if (entries_.empty()) return nullptr;
  void* block = nullptr;
  // The struct declares one entry but the block holds as many as needed: for three, the part
  // before aEntries plus three entries.
  const size_t size = offsetof(ConversionProblems, aEntries) + entries_.size() * sizeof(ConversionProblem);
  if (FAILED(gAllocBuff(static_cast<ULONG>(size), &block))) {
    TracePrintf(__FILE__, __LINE__, 0, "gAllocBuff() failed\n");
    return nullptr;
  }
  // Zeroing sets cEntries to 0 for the loop and both report pointers to null, which
  // FormatProblemReport takes as not made yet.
  std::memset(block, 0, size);
  auto* problems = static_cast<ConversionProblems*>(block);
  for (const Entry& e : entries_) {
    ConversionProblem& out = problems->aEntries[problems->cEntries];
    out.lpszName = CopyMore(e.name, block);
    out.lpszText = CopyMore(e.text, block);
    if (out.lpszName == nullptr || out.lpszText == nullptr) {
      TracePrintf(__FILE__, __LINE__, 0, "gAllocMore() failed\n");
      // Frees the strings linked so far along with the block.
      gFreeBuff(block);
      return nullptr;
    }
    out.ulKind = e.kind;
    out.hResult = e.hr;
    ++problems->cEntries;
  }
  return problems;
}
