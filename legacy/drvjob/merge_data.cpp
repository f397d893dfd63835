/*
 * Finds the "#KEY value#" items in the driver's text and applies them to the job. SetFaxMergeData
 * walks a terminated copy of the text, ExtractKeyAndValue splits off one item and moves the
 * position on, and Apply puts the value into the send record, the paper source or the receiver
 * list. Receiver groups are resolved through the telebook, member by member. Unknown keys are
 * passed over, while missing memory or an unreadable group ends the walk with 8. TransmissionDlg
 * has to come first, because it clears the record and the paper source.
 */
#include "legacy/drvjob/merge_data.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "legacy/client/shared/receiver_check.h"
#include "legacy/drvjob/debug_message.h"
#include "legacy/drvjob/driver_app.h"
#include "legacy/drvjob/driver_exports.h"
#include "legacy/drvjob/job_state.h"
#include "legacy/rpcclasses/telebook.h"
#include "legacy/rpcclasses/ztutil.h"
#include "platform/base/mul_div.h"

namespace ztdrv {

namespace {

struct Key {
  const char* text;
  MergeKey code;
};
// The first key an item begins with wins, so a new key that begins with an existing one would have
// to stand before it.
constexpr Key kKeys[] = {{"LAST_DOCPAGE", kLastDocPage}, {"PAPER", kPaper},
                         {"PHONE", kPhone},              {"PRIORITY", kPriority},
                         {"RECEIVERGROUP", kReceiverGroup}, {"RESOLUTION", kResolution},
                         {"RETRIES", kRetries},          {"SENDTIME", kSendTime},
                         {"TITLE", kTitle}};

constexpr long kFaxNet = 1;
constexpr int kPriorityMost = 100;
constexpr int kPriorityScale = 32767;

// A decimal value as the C library reads it, kept in 16 bits.
short NumberOf(const char* value) { return static_cast<short>(std::atoi(value)); }

// What an item came to.
enum class Applied { kDone, kGroupUnread, kNoMemory };

// A receiver that is no telebook entry and no number the server takes (or
// would not fit its entry) is refused, never cut; false when the list has
// no memory for it.
bool AppendCheckedReceiver(const char* receiver) {
  // A refused receiver still gives true: only missing memory may stop the call, and the remaining
  // items are applied.
  if (!IsSendableReceiver(receiver)) {
    DebugMessage(kDebugError, "SetFaxMergeData - receiver <%s> refused: no telebook entry or number", receiver);
    return true;
  }
  if (AppendReceiver(receiver)) return true;
  DebugMessage(kDebugError, "SetFaxMergeData - no memory for receiver <%s>", receiver);
  return false;
}

// Appends the group's suitable members (the debug line written when the
// server could not be read).
Applied AppendGroup(const char* name) {
  DebugMessage(kDebugInfo, "SetFaxMergeData - receiver group - <%s>", name);
  TELEBOOK& telebook = MergeTelebook();
  const o_tgroup* group = telebook.getTGroup(name);
  // Null means the server could not be read and ends the call with 8; a record with an empty name,
  // below, means there is no such group and only skips the item.
  if (group == nullptr) {
    DebugMessage(kDebugError, "SetFaxMergeData - (getTGroup) Problems with RPC connection");
    return Applied::kGroupUnread;
  }
  if (group->group[0] == '\0') {
    DebugMessage(kDebugError, "SetFaxMergeData - group <%s> doesn't exist on the server", name);
    return Applied::kDone;
  }
  // The name is copied before the next telebook call, so the lookup of the members does not depend
  // on the returned record staying as it is.
  char group_id[sizeof group->group];
  std::memcpy(group_id, group->group, sizeof group_id);
  PTRLIST* members = telebook.getTGroupEntries(group_id, 1);
  if (members == nullptr) {
    DebugMessage(kDebugError, "SetFaxMergeData - (getTGroupEntries) Problems with RPC connection");
    return Applied::kGroupUnread;
  }
  for (long i = 0; i < members->getSize(); ++i) {
    const auto* member = static_cast<const o_tgroupl*>((*members)[i]);
    const o_tebul* entry = telebook.getTBookEntry(member->member.tebu, member->member.entry, 1);
    // An entry the telebook does not return, or returns empty, costs only that member; the rest of
    // the group is still added.
    if (entry == nullptr || entry->tebu[0] == '\0') {
      DebugMessage(kDebugError, "SetFaxMergeData: telebook book entry does not exist");
      continue;
    }
    // A fax job takes only members whose entry is a fax one. For a telex job the net type is not
    // compared.
    if (pa_s_rec->net_type == kFaxNet && entry->net_type != kFaxNet) {
      DebugMessage(kDebugError, "SetFaxMergeData: telebook book entry is not fax receiver");
      continue;
    }
    // The receiver is written as telebook, colon, entry. strnlen bounds both parts, since a field
    // filled to its last byte has no terminator.
    const std::string receiver = std::string(member->member.tebu, strnlen(member->member.tebu, sizeof member->member.tebu)) + ":" +
                                 std::string(member->member.entry, strnlen(member->member.entry, sizeof member->member.entry));
    DebugMessage(kDebugInfo, "SetFaxMergeData - Receiver: %s", receiver.c_str());
    if (!AppendCheckedReceiver(receiver.c_str())) return Applied::kNoMemory;
  }
  return Applied::kDone;
}

// Applies one item.
Applied Apply(long code, const char* value) {
  switch (code) {
    case kPaper: {
      if (*value == '\0') break;
      const short paper = NumberOf(value);
      DebugMessage(kDebugInfo, "SetFaxMergeData - Paper source - <%d>", paper);
      // A number outside 0 to 9 leaves the paper source alone. This also keeps out -1, the value
      // that lays the stored background under a page again.
      if (paper >= 0 && paper <= 9) Job().paper_source = paper;
      break;
    }
    case kPhone:
      if (*value != '\0' && !AppendCheckedReceiver(value)) return Applied::kNoMemory;
      break;
    case kPriority: {
      if (*value == '\0') break;
      const short priority = NumberOf(value);
      DebugMessage(kDebugInfo, "SetFaxMergeData - Priority - <%d>", priority);
      // The percentage is stretched to the range of a short: 0 stays 0 and 100 becomes 32767.
      // Numbers outside 0 to 100 leave the priority as it was.
      if (priority >= 0 && priority <= kPriorityMost)
        pa_s_rec->priority = static_cast<short>(MulDiv(priority, kPriorityScale, kPriorityMost));
      break;
    }
    case kReceiverGroup:
      if (*value != '\0') return AppendGroup(value);
      break;
    case kResolution:
      // The comparison is exact, capitals included; any other word leaves the resolution
      // unchanged.
      if (std::strcmp(value, "NORMAL") == 0) {
        pa_s_rec->resolution = 2;
        DebugMessage(kDebugInfo, "SetFaxMergeData - Resolution - normal");
      } else if (std::strcmp(value, "FINE") == 0) {
        pa_s_rec->resolution = 1;
        DebugMessage(kDebugInfo, "SetFaxMergeData - Resolution - fine");
      }
      break;
    case kRetries:
      if (*value == '\0') break;
      pa_s_rec->max_repeats = NumberOf(value);
      DebugMessage(kDebugInfo, "SetFaxMergeData - Retries - <%d>", pa_s_rec->max_repeats);
      break;
    case kSendTime:
      DebugMessage(kDebugInfo, "SetFaxMergeData: send time - <%s>", value);
      // NOW and DELAYED touch only the night tariff; a date touches only the send time.
      if (std::strcmp(value, "NOW") == 0) pa_s_rec->night_tariff = 0;
      else if (std::strcmp(value, "DELAYED") == 0) pa_s_rec->night_tariff = 1;
      // A text that is no date leaves the send time as it was.
      else if (const time_t when = str2time_t(value); when != -1) pa_s_rec->send_time = static_cast<int32_t>(when);
      else DebugMessage(kDebugError, "SetFaxMergeData: send time <%s> is no date", value);
      break;
    case kTitle:
      DebugMessage(kDebugInfo, "SetFaxMergeData - comment - <%s>", value);
      // Clearing the field first removes the rest of a longer title and leaves the terminator that
      // strncpy may not write.
      std::memset(pa_s_rec->comment, 0, sizeof pa_s_rec->comment);
      std::strncpy(pa_s_rec->comment, value, sizeof pa_s_rec->comment - 1);
      break;
    default:
      break;
  }
  return Applied::kDone;
}

}  // namespace

// With "#PHONE 4711#" the item is the 10 characters between the signs. PHONE takes 5 of them, the
// blank is skipped, "4711" is copied and the position ends behind the closing sign. The size must
// be at least 1, for the terminator.
long ExtractKeyAndValue(const char** position, long* code, char* value, std::size_t size) {
  std::memset(value, 0, size);
  const char* open = std::strchr(*position, '#');
  if (open == nullptr) return kRefused;
  const char* close = std::strchr(open + 1, '#');
  if (close == nullptr) {
    *position = open + 1;
    return kRefused;
  }
  const char* item = open + 1;
  const std::size_t item_length = static_cast<std::size_t>(close - item);
  for (const Key& key : kKeys) {
    const std::size_t key_length = std::strlen(key.text);
    // Only the beginning is compared, so no blank is needed after the key: "#PAPER3#" gives the
    // value "3", just as "#PAPER 3#" does.
    if (item_length < key_length || std::strncmp(item, key.text, key_length) != 0) continue;
    *code = key.code;
    const char* text = item + key_length;
    while (text < close && *text == ' ') ++text;
    // The cleared buffer supplies the terminator, because at most size - 1 bytes are copied; a
    // 32-byte buffer takes 31.
    const std::size_t length = std::min(static_cast<std::size_t>(close - text), size - 1);
    std::memcpy(value, text, length);
    *position = close + 1;
    DebugMessage(kDebugInfo, "ExtractKeyAndValue - Key: #%s# Value: <%s>", key.text, value);
    return kOk;
  }
  *position = close + 1;
  DebugMessage(kDebugInfo, "ExtractKeyAndValue - No valid key/value pair found");
  return kRefused;
}

}  // namespace ztdrv

// Returns 0 when the items were applied, 4 when LAST_DOCPAGE was among them, and 8 when an item
// could not be carried out. Null data or a length of 0 or less counts as empty text and gives 0.
extern "C" long SetFaxMergeData(const char* data, long length) {
  using namespace ztdrv;
  DriverScope scope;
  // The driver's data need not be terminated: only the terminated copy is
  // read, the debug line too.
  const std::size_t size = data != nullptr && length > 0 ? static_cast<std::size_t>(length) : 0;
  std::string text(data != nullptr ? data : "", size);
  // Cuts the copy at the first zero byte, so the length passed in may include a terminator.
  text.resize(strnlen(text.c_str(), size));
  DebugMessage(kDebugEntry, "SetFaxMergeData - %s", text.c_str());
  long rc = kOk;
  char value[kMergeValueSize];
  const char* position = text.c_str();
  // The receivers come whole or not at all: without memory for one the
  // list goes back to what it held before, so the job does not go out to
  // the others alone and a second try names each receiver once.
  const bool had_list = ppReceiver != nullptr;
  const long kept = lPDCountReceiver;
  while (*position != '\0') {
    if (*position != '#') {
      ++position;
      continue;
    }
    long code = -1;
    // The position stands on a "#" here, so even a refused item moves it forward by at least one
    // character; the loop depends on that to end.
    if (ExtractKeyAndValue(&position, &code, value, sizeof value) != kOk) continue;
    if (code == kLastDocPage) {
      // The walk goes on after this key, so items behind it still count; a later failure returns 8
      // instead of 4.
      rc = kRefused;
      continue;
    }
    const Applied applied = Apply(code, value);
    if (applied == Applied::kDone) continue;
    if (applied == Applied::kNoMemory) {
      // A list that existed before the call is cut back to its earlier count. One made during the
      // call is freed with its array, so ppReceiver is null again as it was at the start.
      if (had_list) DropReceiversFrom(kept);
      else ReleaseReceivers();
    }
    DebugMessage(kDebugExit, "SetFaxMergeData: rc = %ld", kFailed);
    return kFailed;
  }
  DebugMessage(kDebugExit, "SetFaxMergeData: rc = %ld", rc);
  return rc;
}
