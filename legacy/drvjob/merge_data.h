// Merge items in the printed text: "#KEY value#" sets receivers, send
// options, the title and the paper source of the job.
#ifndef ZT_LEGACY_DRVJOB_MERGE_DATA_H
#define ZT_LEGACY_DRVJOB_MERGE_DATA_H

#include <cstddef>

namespace ztdrv {

// The keys in the order they are tried (an item belongs to the first key
// it begins with) and their codes.
enum MergeKey : long {
  kLastDocPage = 0,
  kPaper = 1,
  kPhone = 2,
  kPriority = 3,
  kReceiverGroup = 4,
  kResolution = 5,
  kRetries = 6,
  kSendTime = 7,
  kTitle = 9,
};

// A value holds at most 31 characters (longer ones are cut) and its end.
inline constexpr std::size_t kMergeValueSize = 32;

// Reads the item at the next "#" from *position on: 0 with the key's code
// and its value (after the key and its blanks, at most size - 1 characters
// up to the closing "#", terminated) when the item begins with a key, the
// position then past the closing "#"; 4 when there is no item (the position
// stays) or no key (the position past the item, or past its opening "#"
// when it has no closing one).
long ExtractKeyAndValue(const char** position, long* code, char* value, std::size_t size);

}  // namespace ztdrv

#endif
