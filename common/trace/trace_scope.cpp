// The scope tracers' entry and exit texts.
#include "common/trace/trace.h"

void CTraceFunc::Enter() { TracePrintfPlain(nullptr, 0, TRACE_CALL, "-->%s()\n", name_); }

CTraceFunc::~CTraceFunc() {
  // The traced variable is read only now, through the stored pointer, so it must outlive the
  // tracer; a variable declared before it in the same block does. A null pointer reports 0.
  const uint32_t result = result_ ? read_(result_) : 0;
  if (decimal_) {
    // The cast brings the sign back: a stored 0xffffffff prints as -1.
    TracePrintfPlain(nullptr, 0, TRACE_CALL, "<--%s(), ret = %d\n", name_, static_cast<int32_t>(result));
  } else {
    // Widened from 32 unsigned bits, so -1 prints as ffffffff even where long has 64 bits.
    TracePrintfPlain(nullptr, 0, TRACE_CALL, "<--%s(), ret = %lx\n", name_, static_cast<unsigned long>(result));
  }
}

CTraceProc::CTraceProc(const char* name) : name_(name) { TracePrintfPlain(nullptr, 0, TRACE_CALL, "-->%s()\n", name_); }

CTraceProc::~CTraceProc() { TracePrintfPlain(nullptr, 0, TRACE_CALL, "<--%s()\n", name_); }

CTraceCtor::CTraceCtor(const char* class_name) : name_(class_name) {
  TracePrintfPlain(nullptr, 0, TRACE_CALL, "-->%s::%s()\n", name_, name_);
}

CTraceCtor::~CTraceCtor() { TracePrintfPlain(nullptr, 0, TRACE_CALL, "<--%s::%s()\n", name_, name_); }

CTraceDtor::CTraceDtor(const char* class_name) : name_(class_name) {
  TracePrintfPlain(nullptr, 0, TRACE_CALL, "-->%s::~%s()\n", name_, name_);
}

CTraceDtor::~CTraceDtor() { TracePrintfPlain(nullptr, 0, TRACE_CALL, "<--%s::~%s()\n", name_, name_); }
