/*
 * Converts telebook entries to text lines and back. The reader splits and checks the whole line
 * before it writes to the entry, which is what keeps a refused line from leaving a half-filled
 * record.
 */
#include "legacy/rpcclasses/telebook_text.h"

#include <vector>

#include "common/xdr/fixed_fields.h"

namespace ztlegacy {

using ztxdr::FieldText;
using ztxdr::SetFieldText;

std::string TelebookLine(const o_tebul& entry) {
  std::string line;
  line += FieldText(entry.entry) + ";";
  line += FieldText(entry.text) + ";";
  line += FieldText(entry.number) + ";";
  line += entry.flag == 1 ? "I;" : "E;";
  line += entry.net_type == 1 ? "F;" : "T;";
  line += FieldText(entry.name) + ";\r\n";
  return line;
}

bool ParseTelebookLine(const std::string& line, o_tebul* entry) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (fields.size() < 6) {
    std::size_t end = line.find(';', start);
    if (end == std::string::npos) return false;
    fields.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  // For "A;1;2;I;F;x;" and a CR, the six fields are consumed and rest is the CR alone.
  std::string rest = line.substr(start);
  if (!rest.empty() && rest != "\r") return false;
  const std::size_t widths[6] = {10, 30, 20, 1, 1, 30};
  for (int i = 0; i < 6; ++i)
    if (fields[i].size() > widths[i] && i != 3 && i != 4) return false;
  SetFieldText(entry->entry, fields[0]);
  SetFieldText(entry->text, fields[1]);
  SetFieldText(entry->number, fields[2]);
  char internal = fields[3].empty() ? '\0' : fields[3][0];
  char net = fields[4].empty() ? '\0' : fields[4][0];
  // Other text in the two flag fields, or none, is no error: it gives 0 here and net type 1 below.
  entry->flag = internal == 'I' || internal == 'i' ? 1 : 0;
  entry->net_type = net == 'T' || net == 't' ? 2 : 1;
  SetFieldText(entry->name, fields[5]);
  return true;
}

}  // namespace ztlegacy
