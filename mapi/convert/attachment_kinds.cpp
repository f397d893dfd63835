/*
 * Sorts an attachment into one of the kinds the conversion can handle, trying its first bytes
 * before its file name. ClassifyAttachment asks ExecutableContent first, then looks for TIFF and
 * WAVE signatures, and only then searches kByName with the extension that ExtensionOf cuts out.
 * SafeExtension uses the same ExtensionOf but its own list, kPrintable, so a file may be classed
 * as printed and still have no extension to keep. Nothing here holds state; the tables are
 * constant.
 */
#include "mapi/convert/attachment_kinds.h"

#include <algorithm>
#include <cctype>

namespace {

// One row of kByName. The extension is written in lower case without its dot, because it is
// compared exactly with what ExtensionOf returns. A kSkipped row needs a reason in why:
// RenderAttachment appends it to a std::string, which a null pointer would break.
struct NamedKind {
  const char* extension;
  AttachmentKind kind;
  const char* why;
};

// Kinds by extension; what a name does not list is printed.
constexpr NamedKind kByName[] = {
    {"tif", AttachmentKind::kTiff, nullptr},       {"tiff", AttachmentKind::kTiff, nullptr},
    {"txt", AttachmentKind::kText, nullptr},       {"text", AttachmentKind::kText, nullptr},
    {"asc", AttachmentKind::kText, nullptr},       {"log", AttachmentKind::kText, nullptr},
    {"csv", AttachmentKind::kText, nullptr},       {"wav", AttachmentKind::kWave, nullptr},
    {"exe", AttachmentKind::kSkipped, "program"},  {"com", AttachmentKind::kSkipped, "program"},
    {"dll", AttachmentKind::kSkipped, "program"},  {"sys", AttachmentKind::kSkipped, "program"},
    {"scr", AttachmentKind::kSkipped, "program"},  {"pif", AttachmentKind::kSkipped, "program"},
    {"cpl", AttachmentKind::kSkipped, "program"},  {"msi", AttachmentKind::kSkipped, "program"},
    {"msp", AttachmentKind::kSkipped, "program"},  {"ocx", AttachmentKind::kSkipped, "program"},
    {"so", AttachmentKind::kSkipped, "program"},   {"elf", AttachmentKind::kSkipped, "program"},
    {"bin", AttachmentKind::kSkipped, "program"},  {"app", AttachmentKind::kSkipped, "program"},
    {"jar", AttachmentKind::kSkipped, "program"},  {"class", AttachmentKind::kSkipped, "program"},
    {"bat", AttachmentKind::kSkipped, "script"},   {"cmd", AttachmentKind::kSkipped, "script"},
    {"vbs", AttachmentKind::kSkipped, "script"},   {"vbe", AttachmentKind::kSkipped, "script"},
    {"js", AttachmentKind::kSkipped, "script"},    {"jse", AttachmentKind::kSkipped, "script"},
    {"wsf", AttachmentKind::kSkipped, "script"},   {"wsh", AttachmentKind::kSkipped, "script"},
    {"hta", AttachmentKind::kSkipped, "script"},   {"ps1", AttachmentKind::kSkipped, "script"},
    {"sh", AttachmentKind::kSkipped, "script"},    {"reg", AttachmentKind::kSkipped, "registry file"},
    {"lnk", AttachmentKind::kSkipped, "link"},     {"url", AttachmentKind::kSkipped, "link"},
    {"zip", AttachmentKind::kSkipped, "archive"},  {"rar", AttachmentKind::kSkipped, "archive"},
    {"7z", AttachmentKind::kSkipped, "archive"},   {"cab", AttachmentKind::kSkipped, "archive"},
    {"gz", AttachmentKind::kSkipped, "archive"},   {"tgz", AttachmentKind::kSkipped, "archive"},
    {"tar", AttachmentKind::kSkipped, "archive"},  {"iso", AttachmentKind::kSkipped, "archive"},
    {"mp3", AttachmentKind::kSkipped, "sound"},    {"wma", AttachmentKind::kSkipped, "sound"},
    {"avi", AttachmentKind::kSkipped, "video"},    {"wmv", AttachmentKind::kSkipped, "video"},
    {"mpg", AttachmentKind::kSkipped, "video"},    {"mp4", AttachmentKind::kSkipped, "video"},
};

// Extensions a printed copy keeps.
constexpr const char* kPrintable[] = {"pdf", "ps",  "eps", "png",  "jpg",  "jpeg", "gif", "bmp",
                                      "doc", "docx", "rtf", "xls", "xlsx", "ppt",  "pptx", "odt",
                                      "ods", "odp", "htm", "html", "xml"};

// substr shortens itself to what head holds, so a head shorter than the signature compares unequal
// and needs no length check.
bool StartsWith(std::string_view head, std::string_view magic) { return head.substr(0, magic.size()) == magic; }

// Programs and scripts by their first bytes.
const char* ExecutableContent(std::string_view head) {
  using namespace std::string_view_literals;
  if (StartsWith(head, "MZ"sv)) return "program";
  // The literal is in two pieces because E is a hex digit: written as one, the escape would run on
  // into it.
  if (StartsWith(head, "\x7f" "ELF"sv)) return "program";
  if (StartsWith(head, "\xfe\xed\xfa\xce"sv) || StartsWith(head, "\xfe\xed\xfa\xcf"sv) ||
      StartsWith(head, "\xce\xfa\xed\xfe"sv) || StartsWith(head, "\xcf\xfa\xed\xfe"sv) ||
      StartsWith(head, "\xca\xfe\xba\xbe"sv))
    return "program";
  if (StartsWith(head, "#!"sv)) return "script";
  return nullptr;
}

// Cuts the path first, then trailing dots and blanks, then takes what follows the last dot, in
// lower case. "C:\docs\Report.PDF. " becomes "Report.PDF" and gives "pdf"; "README" has no dot and
// gives "".
std::string ExtensionOf(std::string_view name) {
  const size_t slash = name.find_last_of("/\\:");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  // Trailing dots and blanks do not hide an extension.
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.remove_suffix(1);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return "";
  std::string ext(name.substr(dot + 1));
  // The parameter is unsigned char because std::tolower is undefined for negative values, which a
  // plain char above 0x7f may have.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

}  // namespace

// The order decides the answer. "notes.txt" starting with "MZ" is skipped as a program although
// its name says text, and "scan.dat" starting with "II*" and a zero byte is read as TIFF. An empty
// head matches no signature, so the name alone decides.
AttachmentClass ClassifyAttachment(std::string_view name, std::string_view head) {
  using namespace std::string_view_literals;
  if (const char* why = ExecutableContent(head)) return {AttachmentKind::kSkipped, why};
  // The sv suffix keeps the zero byte in these signatures; a plain C string would end at it and
  // compare fewer bytes.
  if (StartsWith(head, "II*\0"sv) || StartsWith(head, "MM\0*"sv)) return {AttachmentKind::kTiff, nullptr};
  // "WAVE" stands at offset 8, after "RIFF" and a four-byte size. The length test comes first
  // because substr(8, 4) throws on a head shorter than 8 bytes.
  if (head.size() >= 12 && StartsWith(head, "RIFF"sv) && head.substr(8, 4) == "WAVE"sv) return {AttachmentKind::kWave, nullptr};
  const std::string ext = ExtensionOf(name);
  for (const NamedKind& k : kByName)
    if (ext == k.extension) return {k.kind, k.why};
  // Reached for an extension kByName does not list and for a name without one.
  return {AttachmentKind::kPrinted, nullptr};
}

std::string SafeExtension(std::string_view name) {
  const std::string ext = ExtensionOf(name);
  for (const char* p : kPrintable)
    if (ext == p) return ext;
  return "";
}
