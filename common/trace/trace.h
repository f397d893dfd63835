/* The trace channel: one per process. Lines at or below the current level go
 * to the trace file (when one is open), to a message box up to the dialog
 * level, and to the debug output. Tracing never fails towards its caller and
 * never changes the thread's last error. */
#ifndef ZT_COMMON_TRACE_TRACE_H
#define ZT_COMMON_TRACE_TRACE_H
#pragma GCC visibility push(default)

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Levels; each line's prefix carries the letter. */
enum {
  TRACE_ERROR = 0, /* "E" */
  TRACE_WARNING = 1, /* "W" */
  TRACE_DEBUG = 2, /* "D" */
  TRACE_CALL = 3 /* "C": function entry and exit */
};

/* Size of the buffer one line is formatted into; longer lines are cut. */
#define TRACE_LINE_CHARS 1024

/* Sets the current level (2 at start); lines with a higher level are dropped. */
void TraceSetLevel(int level);

/* Opens the trace file unless one is open or name is null or empty: "con" (in
 * any case) is the console (standard output), any other name is appended to.
 * Unbuffered. A failed open leaves no file, so a later open may succeed. */
void TraceOpenFile(const char* name);

/* Writes one line: "MM/DD/YY hh:mm:ss L[file:line] " in local time, L the
 * level's letter and file the name after its last '/' or '\', then the
 * formatted message. */
void TracePrintf(const char* file, int line, int level, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

/* Writes the formatted message alone; file and line are accepted, not used. */
void TracePrintfPlain(const char* file, int line, int level, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

/* The output stages, each given the finished text. TraceOutput runs them in
 * order: file (opening ZT_DEBUGFILE on the first text ever), message box
 * (ZT_DIALOGLEVEL read on first use), debug output. */
void TraceWriteFile(const char* text);
void TraceDialog(int level, const char* text);
void TraceOutput(int level, const char* text);

#ifdef __cplusplus
}

/* Scope tracers: construction writes the entry text, destruction the exit
 * text, both at level 3 without a prefix. The names are kept as pointers, so
 * they must be string literals or outlive the tracer. Use the TRACE_* macros
 * below, which write the prefix line first. */

/* "-->name()\n" ... "<--name(), ret = <result in hex>\n"; result is read at
 * the end, as 32 bits. */
class CTraceFunc {
 public:
  template <class T>
  CTraceFunc(const char* name, const T* result) : CTraceFunc(name, result, false) {}
  ~CTraceFunc();
  CTraceFunc(const CTraceFunc&) = delete;
  CTraceFunc& operator=(const CTraceFunc&) = delete;

 protected:
  template <class T>
  CTraceFunc(const char* name, const T* result, bool decimal)
      : name_(name), result_(result), read_(&Read<T>), decimal_(decimal) {
    Enter();
  }

 private:
  template <class T>
  static uint32_t Read(const void* p) {
    return static_cast<uint32_t>(*static_cast<const T*>(p));
  }
  void Enter();
  const char* name_;
  const void* result_;
  uint32_t (*read_)(const void*);
  bool decimal_;
};

/* The same with the result in decimal: "<--name(), ret = <result>\n". */
class CTraceFuncDec : public CTraceFunc {
 public:
  template <class T>
  CTraceFuncDec(const char* name, const T* result) : CTraceFunc(name, result, true) {}
};

/* "-->name()\n" ... "<--name()\n". */
class CTraceProc {
 public:
  explicit CTraceProc(const char* name);
  ~CTraceProc();
  CTraceProc(const CTraceProc&) = delete;
  CTraceProc& operator=(const CTraceProc&) = delete;

 private:
  const char* name_;
};

/* A constructor of class: "-->class::class()\n" ... "<--class::class()\n". */
class CTraceCtor {
 public:
  explicit CTraceCtor(const char* class_name);
  ~CTraceCtor();
  CTraceCtor(const CTraceCtor&) = delete;
  CTraceCtor& operator=(const CTraceCtor&) = delete;

 private:
  const char* name_;
};

/* A destructor of class: "-->class::~class()\n" ... "<--class::~class()\n". */
class CTraceDtor {
 public:
  explicit CTraceDtor(const char* class_name);
  ~CTraceDtor();
  CTraceDtor(const CTraceDtor&) = delete;
  CTraceDtor& operator=(const CTraceDtor&) = delete;

 private:
  const char* name_;
};

/* Entry of a traced scope: the prefix line of the caller's file and line,
 * then the tracer, which lives to the end of the enclosing block. */
#define TRACE_SCOPE_PREFIX_() TracePrintf(__FILE__, __LINE__, TRACE_CALL, "%s", "")
#define TRACE_FUNC(name, result) \
  TRACE_SCOPE_PREFIX_();         \
  CTraceFunc zt_trace_scope_(name, result)
#define TRACE_FUNC_DEC(name, result) \
  TRACE_SCOPE_PREFIX_();             \
  CTraceFuncDec zt_trace_scope_(name, result)
#define TRACE_PROC(name)   \
  TRACE_SCOPE_PREFIX_();   \
  CTraceProc zt_trace_scope_(name)
#define TRACE_CTOR(class_name) \
  TRACE_SCOPE_PREFIX_();       \
  CTraceCtor zt_trace_scope_(class_name)
#define TRACE_DTOR(class_name) \
  TRACE_SCOPE_PREFIX_();       \
  CTraceDtor zt_trace_scope_(class_name)

#endif /* __cplusplus */

#pragma GCC visibility pop
#endif
