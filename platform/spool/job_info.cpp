/*
 * Turns a job into a level 1 record in a caller's buffer and into byte strings for the spooler's
 * socket, with decoders that undo them. Encoder and decoder must agree on field order, because the
 * texts carry no tags, just a zero byte after each but the last, which runs to the end of the
 * body. A text with a zero byte inside would shift those after it.
 */
#include "platform/spool/job_info.h"

#include <cstring>
#include <vector>

#include "platform/com/ansi.h"
#include "platform/spool/handle_table.h"
#include "platform/spool/spool_wire.h"

namespace zt_spool {

BOOL JobInfo1Pack(const JobDescription& job, LPBYTE buffer, DWORD size, DWORD* needed) {
  const std::u16string texts[] = {zt::com::Utf8ToWide(job.printer), zt::com::Utf8ToWide(job.user),
                                  zt::com::Utf8ToWide(job.document), zt::com::Utf8ToWide(job.datatype),
                                  zt::com::Utf8ToWide(job.status_text)};
  DWORD total = sizeof(JOB_INFO_1W);
  for (const std::u16string& text : texts) total += static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR));
  // Set before the size check, so that a call with a null buffer learns the size to bring next
  // time.
  if (needed) *needed = total;
  if (!buffer || size < total) return Fail(ERROR_INSUFFICIENT_BUFFER);
  // Strings from the end of the buffer backwards, on the even addresses
  // UTF-16 needs.
  LPBYTE end = buffer + (size & ~1u);
  LPWSTR places[5];
  // Last text first, which leaves the printer name at the lowest address.
  for (int i = 4; i >= 0; --i) places[i] = PackBelow(&end, texts[i]);
  JOB_INFO_1W info{};
  info.JobId = job.id;
  info.pPrinterName = places[0];
  info.pUserName = places[1];
  info.pDocument = places[2];
  info.pDatatype = places[3];
  info.pStatus = places[4];
  info.Status = job.status;
  info.Priority = 1;
  // Copied in whole, since the caller's buffer need not be aligned for the record.
  std::memcpy(buffer, &info, sizeof info);
  return TRUE;
}

std::string JobDescriptionEncode(const JobDescription& job) {
  return WireWord(job.id) + WireWord(job.status) + job.printer + '\0' + job.user + '\0' + job.document + '\0' +
         job.datatype + '\0' + job.status_text;
}

bool JobDescriptionDecode(const std::string& body, JobDescription* job) {
  if (body.size() < 8) return false;
  job->id = WireWordAt(body, 0);
  job->status = WireWordAt(body, 4);
  std::string* fields[] = {&job->printer, &job->user, &job->document, &job->datatype, &job->status_text};
  size_t at = 8;
  for (size_t i = 0; i < 5; ++i) {
    // Four texts must end in a zero byte; the fifth takes what is left, even nothing. With "P" at
    // offset 8, end is 9 and the next text starts at 10.
    const size_t end = i < 4 ? body.find('\0', at) : body.size();
    if (end == std::string::npos) return false;
    fields[i]->assign(body, at, end - at);
    at = end + 1;
  }
  return true;
}

bool JobChangeOf(DWORD level, LPBYTE job, DWORD command, JobChange* change) {
  *change = JobChange{level, command, 0, {}};
  if (level != 1) return true;
  if (!job) return Fail(ERROR_INVALID_PARAMETER);
  const auto* info = reinterpret_cast<const JOB_INFO_1W*>(job);
  change->status = info->Status;
  change->status_text = Narrow(info->pStatus);
  return true;
}

// end, error, status (4 bytes each), then user \0 document \0 status text.
std::string JobStateEncode(const JobState& state) {
  return WireWord(static_cast<std::uint32_t>(state.end)) + WireWord(state.error) + WireWord(state.status) +
         state.user + '\0' + state.document + '\0' + state.status_text;
}

bool JobStateDecode(const std::string& body, JobState* state) {
  size_t at = 0;
  std::uint32_t end = 0, error = 0, status = 0;
  if (!WireReadWord(body, &at, &end) || !WireReadWord(body, &at, &error) || !WireReadWord(body, &at, &status))
    return false;
  state->end = static_cast<JobEnd>(end);
  state->error = error;
  state->status = status;
  std::string user, document;
  // Without both terminators the three texts keep their old values and the result is still true: a
  // 12-byte body gives the numbers alone.
  if (WireReadText(body, &at, &user) && WireReadText(body, &at, &document)) {
    state->user = user;
    state->document = document;
    state->status_text = body.substr(at);
  }
  return true;
}

}  // namespace zt_spool
