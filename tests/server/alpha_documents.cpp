// The user program's documents: the three pots of each user, journals,
// document records and operations, sending, pages and signatures, whole and
// in byte ranges.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/server/alpha_families.h"
#include "tests/server/alpha_family_support.h"
#include "tests/server/printouts.h"
#include "values.h"

namespace zttest {

// Fax id 0 with a user name is that user's working document, made on first request; any other
// lookup creates nothing and answers null for an unknown user or id. An empty user name with id 0
// takes the ordinary lookup. The pointer leads into the store, so it must not be used after
// DeleteDocument erases that entry.
StoredDocument* UserProgramStore::Find(const std::string& user, int32_t faxid) {
  if (faxid == 0 && !user.empty()) {
    StoredDocument& working = Owner(user).documents[0];
    // The flag marks the entry as set up, so pot and user are filled in once and later calls leave
    // the working document as its last user left it.
    if (!working.working) {
      working.working = true;
      working.pot = kPotDesk;
      SetText(working.desk.user, user);
    }
    return &working;
  }
  const auto owner = documents.find(user);
  if (owner == documents.end()) return nullptr;
  const auto it = owner->second.documents.find(faxid);
  return it == owner->second.documents.end() ? nullptr : &it->second;
}

// Narrows the lookup above to one pot: a document that exists but fails In(pot) is answered as
// null, just like an unknown id. Most handlers use that null as their "not found".
StoredDocument* UserProgramStore::Find(const std::string& user, short pot, int32_t faxid) {
  StoredDocument* document = Find(user, faxid);
  return document != nullptr && document->In(pot) ? document : nullptr;
}

// The user's own document wins. Only when there is none does the search go through the other
// owners' common desk documents. Fax ids are counted per owner, so several owners may hold the
// same id; the first match met is the one returned.
const StoredDocument* UserProgramStore::FindReadable(const std::string& user, short pot, int32_t faxid) {
  if (const StoredDocument* own = Find(user, pot, faxid)) return own;
  // Id 0 is left out because it means a working document, which belongs to one user and has no
  // place in a search across owners.
  if (pot != kPotDesk || faxid == 0) return nullptr;
  for (const auto& [owner, documents] : this->documents) {
    const auto it = documents.documents.find(faxid);
    if (owner != user && it != documents.documents.end() && it->second.In(kPotDesk) &&
        (it->second.is_public || it->second.desk.flag))
      return &it->second;
  }
  return nullptr;
}

// Takes the next id from the owner's own counter, so ids are unique within one user and not across
// users. Returns the id; callers then fetch the document with Find to fill it.
int32_t UserProgramStore::AddDocument(const std::string& user, short pot) {
  UserDocuments& owner = Owner(user);
  const int32_t faxid = owner.next_faxid++;
  StoredDocument& document = owner.documents[faxid];
  document.pot = pot;
  // Id and user go into all three records, received, desk and job, whatever the pot, because a
  // document can change pot later and is then read through another record.
  document.received.faxid = document.desk.faxid = document.job.job.faxid = faxid;
  SetText(document.received.user, user);
  SetText(document.desk.user, user);
  SetText(document.job.job.user, user);
  return faxid;
}

// Seeds a received document as if a fax had come in. The page count in the record is taken from
// the vector, and the document is flagged as new so that the flag queries count it.
int32_t UserProgramStore::Receive(const std::string& user, const std::string& sender,
                                  const std::string& extension, const std::vector<Bytes>& pages) {
  const int32_t faxid = AddDocument(user, kPotReceived);
  StoredDocument& document = *Find(user, faxid);
  SetText(document.received.sender, sender);
  SetText(document.received.extension, extension);
  document.received.pages = static_cast<short>(pages.size());
  document.read_flag = true;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // Page numbers start at 1 and code 0 holds the image: the first element goes under key {1, 0},
    // the second under {2, 0}.
    document.pages[{static_cast<short>(i + 1), 0}] = pages[i];
  }
  return faxid;
}

namespace {

// The received document in its older form: the extension cut to 10.
ts_a_e_rec OlderReceived(const ts_a_e_rec_v1& r) {
  ts_a_e_rec old{};
  old.faxid = r.faxid;
  // The length copied is that of the older field, so each newer field copied this way must be at
  // least as long as its older counterpart.
  std::memcpy(old.user, r.user, sizeof old.user);
  old.status = r.status;
  old.short1 = r.short1;
  old.pages = r.pages;
  std::memcpy(old.comment, r.comment, sizeof old.comment);
  std::memcpy(old.ident, r.ident, sizeof old.ident);
  old.received = r.received;
  old.short2 = r.short2;
  // The extension differs in length between the two forms, so it goes through text conversion and
  // not through memcpy like the other fields.
  SetText(old.extension, Text(r.extension));
  std::memcpy(old.sender, r.sender, sizeof old.sender);
  return old;
}

// Distinct page numbers of a document, ascending.
std::vector<short> PageNumbers(const StoredDocument& d) {
  // The page map is ordered by (page, code), so entries of one page stand next to each other and
  // comparing with the last number is enough. Keys {1,0}, {1,4}, {3,0} give 1, 3: gaps in the
  // numbering stay gaps.
  std::vector<short> numbers;
  for (const auto& [key, bytes] : d.pages) {
    if (numbers.empty() || numbers.back() != key.first) numbers.push_back(key.first);
  }
  return numbers;
}

// The information word of a page: the seeded one, or one bit per code stored
// (code 0 and 1 the page images, 4 printed text, 6 telex, 14 voice, 15
// video, 16 short message).
int32_t PageWord(const StoredDocument& d, short page) {
  // A seeded word replaces the computed one altogether, so a test can describe pages whose bytes
  // were never stored.
  const auto seeded = d.page_info.find(page);
  if (seeded != d.page_info.end()) return seeded->second;
  int32_t word = 0;
  for (const auto& [key, bytes] : d.pages) {
    // A page with codes 0 and 4 gives 1 + 16 = 17. Codes outside 0 to 30 have no bit, which keeps
    // the shift inside the positive range of the word; a result of 0 means no such code is stored
    // for the page.
    if (key.first == page && key.second >= 0 && key.second < 31) word |= 1 << key.second;
  }
  return word;
}

// Moves every page from `from` on by `step` (+1 opens a gap, -1 closes one).
void ShiftPages(StoredDocument& d, short from, int step) {
  // Builds a new map because map keys cannot be changed in place. With from = 2 and step +1, pages
  // 1, 2, 3 become 1, 3, 4. With step -1 the page just before `from` must already be gone, or the
  // moved entries would land on its keys.
  std::map<std::pair<short, short>, Bytes> shifted;
  for (auto& [key, bytes] : d.pages) {
    std::pair<short, short> target = key;
    if (key.first >= from) target.first = static_cast<short>(key.first + step);
    shifted[target] = std::move(bytes);
  }
  d.pages = std::move(shifted);
}

// Replaces the target page as a whole: first every code stored for it is erased, then every code
// of the source page is copied. `from` and `to` must be different objects, since the erasing could
// otherwise remove the very page to be copied.
void CopyPage(const StoredDocument& from, short page, StoredDocument& to, short to_page) {
  for (auto it = to.pages.begin(); it != to.pages.end();) {
    it = it->first.first == to_page ? to.pages.erase(it) : std::next(it);
  }
  for (const auto& [key, bytes] : from.pages) {
    if (key.first == page) to.pages[{to_page, key.second}] = bytes;
  }
}

// Writes one range at `offset`; a range at offset 0 starts the bytes anew.
// A range beyond the end, or whose length disagrees with its bytes, fails.
bool WriteRange(Bytes& target, int32_t offset, int32_t length, const char* data, u_int size) {
  // The length is given twice, as a number and as the size of the data; both must agree before
  // anything is touched.
  if (offset < 0 || length < 0 || static_cast<u_int>(length) != size) return false;
  // Clearing at offset 0 is what lets a shorter page replace a longer one. An empty range at
  // offset 0 therefore leaves the target empty and succeeds.
  if (offset == 0) target.clear();
  // Ranges may overlap or follow the stored bytes but may not leave a hole. With 10 bytes stored,
  // offset 10 with 4 bytes grows them to 14, offset 4 with 3 bytes overwrites bytes 4 to 6, and
  // offset 12 fails.
  if (static_cast<std::size_t>(offset) > target.size()) return false;
  if (target.size() < static_cast<std::size_t>(offset) + size) target.resize(offset + size);
  // An empty range may come with a null data pointer, which memcpy must not be given.
  if (size != 0) std::memcpy(target.data() + offset, data, size);
  return true;
}

// Fills flag, size and the range [offset, offset + length) of `bytes`.
template <typename Result>
void ReadRange(const Bytes* bytes, int32_t offset, int32_t length, Result& out, ts_page_dat& data) {
  // Null means there is nothing to read: the answer stays as the caller made it, with the flag
  // unset by this function.
  if (bytes == nullptr) return;
  out.flag = TRUE;
  // The size is that of the whole data and not of the range, so the caller can tell how many more
  // ranges to ask for. It is also filled when the range itself turns out to be empty or out of
  // bounds.
  out.size = static_cast<int>(bytes->size());
  if (offset < 0 || length <= 0 || static_cast<std::size_t>(offset) >= bytes->size()) return;
  // Cuts the range at the end of the data: of 100 bytes, offset 96 with length 64 answers 4. The
  // check above ensures the subtraction cannot go below zero.
  const std::size_t n = std::min<std::size_t>(length, bytes->size() - offset);
  SetBytes(&data.ts_page_dat_len, &data.ts_page_dat_val, bytes->data() + offset, n);
}

void SetPageData(ts_page_dat& out, const Bytes& bytes) {
  SetBytes(&out.ts_page_dat_len, &out.ts_page_dat_val, bytes.data(), bytes.size());
}

// Makes a copy, so what is stored does not depend on the request's buffer after the call.
Bytes ToBytes(const ts_page_dat& data) {
  return Bytes(data.ts_page_dat_val, data.ts_page_dat_val + data.ts_page_dat_len);
}

// Accepts a null document, so handlers can pass the result of Find straight in. A stored page
// without bytes gives a pointer to empty bytes, while null means that no such page and code exist.
const Bytes* FindPage(const StoredDocument* d, short page, short code) {
  if (d == nullptr) return nullptr;
  const auto it = d->pages.find({page, code});
  return it == d->pages.end() ? nullptr : &it->second;
}

// The log of a document as one text, a line feed after each line.
Bytes LogText(const StoredDocument& d) {
  Bytes text;
  for (const std::string& line : d.log) {
    // The lines "a" and "bc" become the five bytes of "a\nbc\n". The offsets that GetLogRange
    // takes count these bytes, line feeds included.
    text.insert(text.end(), line.begin(), line.end());
    text.push_back('\n');
  }
  return text;
}

// The documents of a user in one pot, by fax id.
std::map<int32_t, const StoredDocument*> PotOf(UserProgramStore& s, const std::string& user, short pot) {
  // An unknown user gets an empty map and no entry in the store. The values are pointers into the
  // store, so the result is meant for use within one call.
  std::map<int32_t, const StoredDocument*> pot_documents;
  const auto owner = s.documents.find(user);
  if (owner == s.documents.end()) return pot_documents;
  for (const auto& [faxid, document] : owner->second.documents) {
    // The working document is skipped: it lives in the desk pot under id 0, but is not a document
    // that lists or counts should show.
    if (document.In(pot) && !document.working) pot_documents[faxid] = &document;
  }
  return pot_documents;
}

// Whether a listed document belongs to a list's selection: 0 all, 1 those
// with the new flag, 2 those a_bif_1 counts (in the send pot: the sendings
// that failed), 3 the common desk documents.
bool Selected(const StoredDocument& d, short selection) {
  // Selections 1 and 2 both come down to read_flag, which is true for a document that is still
  // new: Receive, Forward and PutScan set it. An unknown selection lists everything, as 0 does.
  switch (selection) {
    case 1:
    case 2:
      return d.read_flag;
    case 3:
      return d.is_public || d.desk.flag;
    default:
      return true;
  }
}

// The common desk documents of every user by (fax id, owner), as one list.
std::vector<const StoredDocument*> CommonDeskBlock(UserProgramStore& s, int32_t start, int32_t count) {
  // Keyed by fax id and then owner because ids are counted per user: if two users each have a
  // common document 5, both must appear, and in a fixed order.
  std::map<std::pair<int32_t, std::string>, const StoredDocument*> common;
  for (const auto& [owner, documents] : s.documents)
    for (const auto& [faxid, d] : documents.documents)
      if (d.In(kPotDesk) && !d.working && Selected(d, 3)) common[{faxid, owner}] = &d;
  std::vector<const StoredDocument*> block;
  // The start key needs an owner part too. The empty string sorts before every owner of the start
  // id, while "\x7f", used for a negative count, sorts behind ordinary ASCII names of that id.
  for (const auto* d : Block(common, {start, count < 0 ? std::string(1, '\x7f') : std::string()}, count))
    block.push_back(*d);
  return block;
}

// Turns a login into its user and picks one block from that user's pot. A login that belongs to no
// user gives an empty block, so the list handlers answer an empty list and not an error. The
// pointers lead into the store.
std::vector<const StoredDocument*> JournalBlock(CallContext& c, int32_t login, short pot, int32_t start,
                                                int32_t count, short selection = 0) {
  std::vector<const StoredDocument*> block;
  const std::string user = LoginUser(c.host, login);
  if (user.empty()) return block;
  // Common desk documents come from every owner, so they cannot be taken from this one user's
  // documents as the other selections are.
  if (pot == kPotDesk && selection == 3) return CommonDeskBlock(Store(c), start, count);
  // Straight from the owner's documents, so a block of a long journal costs
  // no more than its own items.
  const auto owner = Store(c).documents.find(user);
  if (owner == Store(c).documents.end()) return block;
  return Block(owner->second.documents, start, count, [pot, selection](const StoredDocument& d) {
    // The test runs inside Block, on the owner's full map, because that map holds all pots
    // together as well as the working document.
    return d.In(pot) && !d.working && Selected(d, selection);
  });
}

// Shared by the journal answers, which differ only in record type. Out and Node are named by the
// caller, and `fill` converts one stored document into the node's record. The count always matches
// the nodes appended.
template <typename Out, typename Node, typename Fill>
void FillJournal(const std::vector<const StoredDocument*>& block, Out& out, Fill fill) {
  ListBuilder<Node> list(&out.list);
  for (const StoredDocument* document : block) fill(*document, list.Append()->rec);
  out.count = static_cast<int>(block.size());
}

void FillReceived(const StoredDocument& d, ts_a_e_rec& rec) { rec = OlderReceived(d.received); }
void FillDesk(const StoredDocument& d, ts_a_p_rec& rec) {
  rec = d.desk;
  // A document is common if either mark is set, the one PutPublic changes or the one in the desk
  // record; Selected and FindReadable apply the same rule.
  rec.flag = d.is_public || d.desk.flag;
  // The record's page count follows the pages the document holds; a seeded
  // count stands for a document whose pages were never stored.
  if (const std::size_t pages = PageNumbers(d).size(); pages > 0) rec.short1 = static_cast<short>(pages);
}
void FillSent(const StoredDocument& d, ts_a_s_rec& rec) { rec = d.job.job; }

// ------------------------------------------------------------------ journals

void MakeDocument(CallContext& c, ts_userid_value& in, ts_int_value& out) {
  const std::string user = Text(in.value);
  // On refusal the value is not written, so no fax id is handed out. Testing the user first keeps
  // documents from being added for names the host does not know.
  if (c.Refusing() || c.host.users.count(user) == 0 || WithoutLogon(c, in.value)) return;
  out.value = Store(c).AddDocument(user, kPotDesk);
}

void GetReceivedList(CallContext& c, ts_a_get_e_i& in, ts_a_get_e_o& out) {
  if (c.Refusing()) return;
  // Start 0 and count 0 ask for the whole pot in one answer; the block procedures further down
  // pass the caller's own start and count.
  FillJournal<ts_a_get_e_o, ts_a_e_node>(JournalBlock(c, in.login, kPotReceived, 0, 0), out, FillReceived);
}

void GetDeskList(CallContext& c, ts_a_get_e_i& in, ts_a_get_p_o& out) {
  if (c.Refusing()) return;
  FillJournal<ts_a_get_p_o, ts_a_p_node>(JournalBlock(c, in.login, kPotDesk, 0, 0), out, FillDesk);
}

void GetSentList(CallContext& c, ts_a_get_e_i& in, ts_a_get_s_o& out) {
  if (c.Refusing()) return;
  FillJournal<ts_a_get_s_o, ts_a_s_node>(JournalBlock(c, in.login, kPotSent, 0, 0), out, FillSent);
}

void GetReceivedBlock(CallContext& c, ts_a_get_eb_i& in, ts_a_get_e_o& out) {
  if (c.Refusing()) return;
  // Notes the request before looking anything up, so a test can see what was asked even when the
  // login is unknown and the block is empty. Refused calls are not noted.
  c.host.journal_blocks.push_back({kPotReceived, in.selection, in.start_faxid, in.count});
  const auto block = JournalBlock(c, in.login, kPotReceived, in.start_faxid, in.count, in.selection);
  FillJournal<ts_a_get_e_o, ts_a_e_node>(block, out, FillReceived);
}

void GetDeskBlock(CallContext& c, ts_a_get_eb_i& in, ts_a_get_p_o& out) {
  if (c.Refusing()) return;
  c.host.journal_blocks.push_back({kPotDesk, in.selection, in.start_faxid, in.count});
  const auto block = JournalBlock(c, in.login, kPotDesk, in.start_faxid, in.count, in.selection);
  FillJournal<ts_a_get_p_o, ts_a_p_node>(block, out, FillDesk);
}

void GetSentBlock(CallContext& c, ts_a_get_eb_i& in, ts_a_get_s_o& out) {
  if (c.Refusing()) return;
  c.host.journal_blocks.push_back({kPotSent, in.selection, in.start_faxid, in.count});
  const auto block = JournalBlock(c, in.login, kPotSent, in.start_faxid, in.count, in.selection);
  FillJournal<ts_a_get_s_o, ts_a_s_node>(block, out, FillSent);
}

// Unlike the older block call, this one reports a refusal in a status field and carries the full
// received record. It passes no selection on, so JournalBlock uses 0 and lists all of the pot's
// documents.
void GetReceivedBlockNew(CallContext& c, ts_a_get_eb_i& in, ts_a_get_e_rec_new_ll_o& out) {
  if (c.Refusing()) {
    out.status = static_cast<short>(*c.refusal);
    return;
  }
  const auto block = JournalBlock(c, in.login, kPotReceived, in.start_faxid, in.count);
  ListBuilder<ts_a_e_rec_new_node> list(&out.list);
  for (const StoredDocument* document : block) {
    ts_a_e_rec_new& rec = list.Append()->rec;
    // The version number chooses the arm of the union that gets encoded, so it has to match the
    // arm filled in on the next line.
    rec.vers = 1;
    rec.ts_a_e_rec_new_u.v1 = document->received;
  }
  out.count = static_cast<int>(block.size());
}

void GetReceived(CallContext& c, ts_a_get_edoc_i& in, ts_a_e_rec& out) {
  if (c.Refusing()) return;
  // Only the user's own received documents are reachable here; common documents exist in the desk
  // pot alone.
  if (const StoredDocument* d = Store(c).Find(Text(in.user), kPotReceived, in.faxid)) out = OlderReceived(d->received);
}

void GetDesk(CallContext& c, ts_a_get_edoc_i& in, ts_a_p_rec& out) {
  if (c.Refusing() || WithoutLogon(c, in.user)) return;
  // Goes through FindReadable, so another user's common desk document can be read under its id
  // when the user has no desk document with that id.
  if (const StoredDocument* d = Store(c).FindReadable(Text(in.user), kPotDesk, in.faxid)) out = d->desk;
}

void GetSent(CallContext& c, ts_a_get_edoc_i& in, ts_a_s_rec& out) {
  if (c.Refusing()) return;
  if (const StoredDocument* d = Store(c).Find(Text(in.user), kPotSent, in.faxid)) out = d->job.job;
}

void GetReceivedNew(CallContext& c, ts_a_get_edoc_i& in, ts_a_get_edoc_new_o& out) {
  // Set before the early return, so that a failed answer names version 1 as well, with the record
  // left unfilled.
  out.rec.vers = 1;
  // The store is not searched at all for a refused call. Both cases then meet in one null test,
  // where the refusal's own code takes precedence over kNotFound.
  const StoredDocument* d = c.Refusing() ? nullptr : Store(c).Find(Text(in.user), kPotReceived, in.faxid);
  if (d == nullptr) {
    out.status = c.Refusing() ? static_cast<short>(*c.refusal) : kNotFound;
    return;
  }
  out.rec.ts_a_e_rec_new_u.v1 = d->received;
}

void GetSentNew(CallContext& c, ts_a_get_sdoc_new_i& in, ts_a_get_sdoc_new_o& out) {
  const auto& key = in.ts_a_get_sdoc_new_i_u.v1;
  out.rec.vers = 1;
  const StoredDocument* d = c.Refusing() ? nullptr : Store(c).Find(Text(key.user), kPotSent, key.faxid);
  if (d == nullptr) {
    out.status = c.Refusing() ? static_cast<short>(*c.refusal) : kNotFound;
    return;
  }
  // Answers the whole job record, while the older GetSent gives only the job part inside it.
  out.rec.ts_a_s_rec_new_u.v1 = d->job;
}

// The send jobs of the user that the request names, from the start fax id
// (second long) on, at most the count (third long; 0 all).
void GetSentListNew(CallContext& c, ts_a_get_s_rec_new_ll_i& in, ts_a_get_s_rec_new_ll_o& out) {
  if (c.Refusing()) {
    out.status = static_cast<short>(*c.refusal);
    return;
  }
  const auto& request = in.ts_a_get_s_rec_new_ll_i_u.v1;
  // The user is named in the request itself, so no login is resolved here; an unknown name gives
  // an empty list with count 0.
  const auto jobs = PotOf(Store(c), Text(request.id), kPotSent);
  const auto block = Block(jobs, request.value2, request.value3);
  ListBuilder<ts_a_s_rec_new_node> list(&out.list);
  for (const auto* entry : block) {
    ts_a_s_rec_new& rec = list.Append()->rec;
    rec.vers = 1;
    // PotOf's map already holds pointers and Block answers pointers to the map's values, hence the
    // double dereference.
    rec.ts_a_s_rec_new_u.v1 = (*entry)->job;
  }
  out.count = static_cast<int>(block.size());
}

// --------------------------------------------------------- document changes

void CopyDocument(CallContext& c, ts_a_cp_dok_i& in, ts_bool_value& out) {
  if (c.Refusing() || WithoutLogon(c, in.user)) return;
  const std::string user = Text(in.user);
  // The source may be another user's common desk document, but the target is looked up among the
  // user's own documents only. Target id 0 copies into the working document, creating it if
  // needed.
  const StoredDocument* from = Store(c).FindReadable(user, in.pot, in.from_faxid);
  StoredDocument* to = Store(c).Find(user, in.to_faxid);
  if (from == nullptr || to == nullptr || from == to) return;
  // Pages and page words are replaced together, because a seeded word left from the old content
  // would override what PageWord computes for the new pages. Comment, log and pot of the target
  // stay as they are.
  to->pages = from->pages;
  to->page_info = from->page_info;
  out.value = TRUE;
}

void DeleteDocument(CallContext& c, ts_a_del_dok_i& in, ts_bool_value& out) {
  if (c.Refusing() || WithoutLogon(c, in.user)) return;
  const std::string user = Text(in.user);
  StoredDocument* d = Store(c).Find(user, in.pot, in.faxid);
  if (d == nullptr) return;
  out.value = TRUE;
  // A send job and its desk copy go one at a time.
  if (d->desk_copy) {
    // Example: a desk document sent with SendNew has pot sent and desk_copy set. Deleting it from
    // the sent pot makes it a plain desk document again; deleting it from the desk leaves only the
    // job. Either way the entry survives, and the next deletion erases it.
    d->desk_copy = false;
    if (in.pot != kPotDesk) d->pot = kPotDesk;
    return;
  }
  // This frees the document, so `d` must not be used after it.
  Store(c).Owner(user).documents.erase(in.faxid);
}

// Picks the record by the document's own pot and not by the pot a request named. For a job with a
// desk copy that means the job's comment, even when the request reached it through the desk.
char* CommentOf(StoredDocument& d) {
  switch (d.pot) {
    case kPotReceived:
      return d.received.comment;
    case kPotSent:
      return d.job.job.comment;
    default:
      return d.desk.comment;
  }
}

void PutComment(CallContext& c, ts_a_put_comment_i& in, ts_bool_value& out) {
  if (c.Refusing() || WithoutLogon(c, in.user)) return;
  StoredDocument* d = Store(c).Find(Text(in.user), in.pot, in.faxid);
  if (d == nullptr) return;
  // Copies the full field length, so all three comment fields CommentOf can return must be at
  // least as long as the request's.
  std::memcpy(CommentOf(*d), in.comment, sizeof in.comment);
  out.value = TRUE;
}

void PutPublic(CallContext& c, ts_a_put_public_i& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  StoredDocument* d = Store(c).Find(Text(in.user), in.faxid);
  if (d == nullptr) return;
  d->is_public = in.is_public != 0;
  out.value = TRUE;
}

void PutLog(CallContext& c, ts_a_put_log_i& in, ts_bool_value& out) {
  if (c.Refusing() || WithoutLogon(c, in.user)) return;
  StoredDocument* d = Store(c).Find(Text(in.user), in.faxid);
  if (d == nullptr) return;
  // The line ends at the first zero byte or at log_len, whichever comes first, so a terminator
  // sent along is not stored. No line feed is added here; LogText puts one after each line.
  d->log.emplace_back(in.log.log_val, strnlen(in.log.log_val == nullptr ? "" : in.log.log_val, in.log.log_len));
  out.value = TRUE;
}

// Lines from the cursor `start` on, at most `value1` of them (all when not
// positive); the count answers the cursor of the next request.
void GetLog(CallContext& c, ts_a_get_logl_i& in, ts_a_get_logl_o& out) {
  if (c.Refusing() || WithoutLogon(c, in.user)) return;
  const StoredDocument* d = Store(c).Find(Text(in.user), in.pot, in.faxid);
  if (d == nullptr) return;
  out.flag = TRUE;
  const std::size_t first = in.start < 0 ? 0 : static_cast<std::size_t>(in.start);
  std::size_t end = d->log.size();
  if (in.value1 > 0) end = std::min(end, first + static_cast<std::size_t>(in.value1));
  ListBuilder<ts_line_node> list(&out.list);
  for (std::size_t i = first; i < end; ++i) {
    ts_line_node* node = list.Append();
    // Longer lines are cut so that one byte of the field remains for the terminator.
    std::memcpy(node->line, d->log[i].data(), std::min<std::size_t>(d->log[i].size(), sizeof node->line - 1));
  }
  out.count = static_cast<int>(std::max(first, end));
}

void GetInfo(CallContext& c, ts_a_get_inf_i& in, ts_a_get_inf_o& out) {
  if (c.Refusing() || WithoutLogon(c, in.user)) return;
  const StoredDocument* d = Store(c).Find(Text(in.user), in.pot, in.faxid);
  if (d == nullptr) return;
  const std::vector<short> numbers = PageNumbers(*d);
  out.pages = static_cast<int>(numbers.size());
  // Entries follow the order of the existing pages, not their numbers: pages 1 and 3 fill info[0]
  // and info[1]. At most 1000 words are written, though the page count above is the full one.
  for (std::size_t i = 0; i < numbers.size() && i < 1000; ++i) out.info[i] = PageWord(*d, numbers[i]);
}

void PutReadFlag(CallContext& c, ts_a_put_bif_i& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  StoredDocument* d = Store(c).Find(Text(in.user), in.pot, in.faxid);
  if (d == nullptr) return;
  d->read_flag = in.bif != 0;
  out.value = TRUE;
}

// Sets the flag like PutReadFlag but also hands back the old one. The separate ok field is needed
// because a false `before` alone could also mean that the document was not found.
void ExchangeReadFlag(CallContext& c, ts_a_put_bif_i& in, ts_a_exc_bif_o& out) {
  if (c.Refusing()) return;
  StoredDocument* d = Store(c).Find(Text(in.user), in.pot, in.faxid);
  if (d == nullptr) return;
  out.before = d->read_flag;
  d->read_flag = in.bif != 0;
  out.ok = TRUE;
}

// Counts through PotOf, so the working document never contributes. Both flag queries below use it
// and therefore cannot disagree.
int CountFlagged(UserProgramStore& s, const std::string& user, short pot) {
  int n = 0;
  for (const auto& [faxid, d] : PotOf(s, user, pot)) n += d->read_flag ? 1 : 0;
  return n;
}

void HasFlagged(CallContext& c, ts_a_bif_i& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  out.value = CountFlagged(Store(c), Text(in.user), in.pot) > 0;
}

// Version 0: {user, a short (1), the pot}; the answer counts the flagged
// documents and says whether there are any.
void HasFlaggedNew(CallContext& c, ts_a_bif_new_i& in, ts_a_bif_new_o& out) {
  if (c.Refusing()) return;
  const auto& request = in.ts_a_bif_new_i_u.v0;
  const int n = CountFlagged(Store(c), Text(request.user), request.short2);
  out.ts_a_bif_new_o_u.v0.value = n;
  out.ts_a_bif_new_o_u.v0.flag = n > 0;
}

void ExchangeStatus(CallContext& c, ts_a_exc_status_i& in, ts_a_exc_status_o& out) {
  if (c.Refusing()) return;
  StoredDocument* d = Store(c).Find(Text(in.user), in.pot, in.faxid);
  if (d == nullptr) return;
  out.before = d->status;
  // This status is a field of the stored document itself, separate from the status inside the
  // received record.
  d->status = in.status;
  out.ok = TRUE;
}

void PrintDocument(CallContext& c, ts_a_print_dok_i& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  StoredDocument* d = Store(c).Find(Text(in.user), in.pot, in.faxid);
  // The printer is checked before anything is noted, so an order for an unknown printer leaves no
  // trace in the document's prints.
  if (d == nullptr || c.host.store.printers.count(Text(in.printer)) == 0) return;
  d->prints.push_back(in);
  KeepPrintout(Store(c), Text(in.user), in, *d);
  out.value = TRUE;
}

// Copies the document into the destination user's pot on this host; a
// destination group forwards to every member of that group.
void Forward(CallContext& c, ts_a_forward_i& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  UserProgramStore& s = Store(c);
  const StoredDocument* from = s.Find(Text(in.user), in.pot, in.faxid);
  const std::string host = Text(in.to_host);
  // Only this host can be the destination: its own address or an empty host name. Any other host
  // leaves the answer unset.
  if (from == nullptr || (!host.empty() && host != c.host.address)) return;
  std::vector<std::string> targets;
  if (!Text(in.to_user).empty()) targets.push_back(Text(in.to_user));
  for (const ts_o_groupl& member : s.group_members) {
    // An empty group name must not match here, or members whose group field is empty would become
    // targets of a forward meant for a single user.
    if (!Text(in.to_group).empty() && Text(member.group) == Text(in.to_group)) targets.push_back(Text(member.user));
  }
  if (targets.empty()) return;
  // Copied by value because AddDocument changes the store inside the loop, possibly for the same
  // owner; the copies then do not depend on `from`.
  const StoredDocument copy = *from;
  for (const std::string& target : targets) {
    if (c.host.users.count(target) == 0) return;
    const int32_t faxid = s.AddDocument(target, in.to_pot);
    StoredDocument& d = *s.Find(target, faxid);
    d.pages = copy.pages;
    d.page_info = copy.page_info;
    d.log = copy.log;
    d.read_flag = true;
    d.received = copy.received;
    // The received record copied above still carries the source's id and user, so both are set
    // again for the new owner, and the page count is taken from the pages actually copied.
    d.received.faxid = faxid;
    SetText(d.received.user, target);
    d.received.pages = static_cast<short>(PageNumbers(d).size());
  }
  out.value = TRUE;
}

// ------------------------------------------------------------------- sending

// Makes a desk document (or a job once more) the send job `job` of
// a_send_new_1; the desk keeps its copy.
bool MakeJob(CallContext& c, const std::string& user, int32_t faxid, const ts_a_s_rec_v1& job) {
  StoredDocument* d = Store(c).Find(user, faxid);
  // A received document cannot become a job. Desk documents and existing sent jobs can, the latter
  // to be sent once more.
  if (d == nullptr || d->pot == kPotReceived) return false;
  // Must run before the pot changes, since it depends on the old one. The document is not
  // duplicated: one entry stands for both the job and its desk copy, and DeleteDocument later uses
  // this flag to take them apart.
  if (d->pot == kPotDesk) d->desk_copy = true;
  d->pot = kPotSent;
  d->job = job;
  // The caller's record was just copied over the document's own, so id, user and page count are
  // put back to what the store knows.
  d->job.job.faxid = faxid;
  SetText(d->job.job.user, user);
  d->job.job.pages = static_cast<short>(PageNumbers(*d).size());
  std::memcpy(d->job.job.comment, job.job.comment, sizeof job.job.comment);
  d->cancelled = false;
  return true;
}

// The send job of a_sende_1 is a copy of the document in the sent pot under
// a fax id of its own; the document stays where it is, so one document goes
// to several receivers, each a job of its own.
void Send(CallContext& c, ts_a_sende_i& in, ts_int_value& out) {
  if (c.Refusing() || WithoutLogon(c, in.user)) return;
  const std::string user = Text(in.user);
  UserProgramStore& s = Store(c);
  const StoredDocument* from = s.Find(user, in.faxid);
  // The working document, id 0, is not sendable through this call, and neither are received
  // documents.
  if (from == nullptr || in.faxid == 0 || from->pot == kPotReceived) return;
  const StoredDocument copy = *from;
  // Example: sending desk document 3 when the next id is 7 creates job 7 in the sent pot and
  // leaves 3 on the desk. Sending 3 again creates job 8.
  const int32_t faxid = s.AddDocument(user, kPotSent);
  StoredDocument& d = *s.Find(user, faxid);
  d.pages = copy.pages;
  d.page_info = copy.page_info;
  d.log = copy.log;
  d.job.job = in.job;
  d.job.job.faxid = faxid;
  SetText(d.job.job.user, user);
  d.job.job.pages = static_cast<short>(PageNumbers(d).size());
  // The value says that the send was accepted; it is not the new job's fax id.
  out.value = 1;
  // The order is noted with the id of the document that was sent, while the job record in it
  // carries the job's new id.
  s.send_orders.push_back({user, in.faxid, "a_sende_1", d.job, "", "", "", ""});
}

// A send order of a_send_new_1 with its texts.
template <class Order>
SendOrder NewSendOrder(const Order& order, int version, const ts_a_s_rec_v1& job) {
  // A template because the two request versions are different types with the same field names. The
  // version goes into the procedure text, giving "a_send_new_1/0" or "a_send_new_1/1".
  return {Text(order.user), order.faxid, "a_send_new_1/" + std::to_string(version), job, Text(order.text),
          Text(order.name), Text(order.text2), Text(order.text3)};
}

void SendNew(CallContext& c, ts_a_send_new_i& in, ts_a_send_new_o& out) {
  out.vers = 0;
  ts_a_send_new_o_v0& answer = out.ts_a_send_new_o_u.v0;
  if (c.Refusing()) {
    answer.status = static_cast<short>(*c.refusal);
    return;
  }
  std::string user;
  int32_t faxid = 0;
  ts_a_s_rec_v1 job{};
  if (in.vers == 0) {
    user = Text(in.ts_a_send_new_i_u.v0.user);
    faxid = in.ts_a_send_new_i_u.v0.faxid;
    // Version 0 brings only the inner job part; the remaining fields of the newer record stay zero
    // from its initialisation.
    job.job = in.ts_a_send_new_i_u.v0.job;
  } else {
    user = Text(in.ts_a_send_new_i_u.v1.user);
    faxid = in.ts_a_send_new_i_u.v1.faxid;
    job = in.ts_a_send_new_i_u.v1.job;
  }
  // The id is echoed even when the job is not found; the status alone tells success.
  answer.value = faxid;
  answer.status = MakeJob(c, user, faxid, job) ? 0 : kNotFound;
  if (answer.status != 0) return;
  // Notes the job as the caller sent it, before MakeJob's corrections to id, user and page count,
  // so a test can check the request itself. Failed requests have already returned.
  Store(c).send_orders.push_back(in.vers == 0 ? NewSendOrder(in.ts_a_send_new_i_u.v0, 0, job)
                                              : NewSendOrder(in.ts_a_send_new_i_u.v1, 1, job));
}

// Takes the user field as an array of exactly 11 characters, so a field of another size does not
// compile. A document still outside the sent pot counts as not found.
StoredDocument* FindJob(CallContext& c, const char (&user)[11], int32_t faxid) {
  return Store(c).Find(Text(user), kPotSent, faxid);
}

void CancelJob(CallContext& c, ts_a_cancel_s_i& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  StoredDocument* d = FindJob(c, in.user, in.faxid);
  // Cancelling twice answers true only the first time; RestartJob clears the mark, after which the
  // job can be cancelled again.
  if (d == nullptr || d->cancelled) return;
  d->cancelled = true;
  out.value = TRUE;
}

void RestartJob(CallContext& c, ts_a_cancel_s_i& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  StoredDocument* d = FindJob(c, in.user, in.faxid);
  if (d == nullptr) return;
  d->cancelled = false;
  // The repeat counter starts over, so the restarted job has all its attempts again; `restarts`
  // keeps the number of times this was asked.
  d->job.job.repeats_done = 0;
  ++d->restarts;
  out.value = TRUE;
}

// Common part of the old and new change calls. Only the fields assigned here change; receiver,
// page count and the other job fields keep their values.
bool ChangeJob(CallContext& c, const ts_a_cha_s_rec_i& in) {
  StoredDocument* d = FindJob(c, in.user, in.faxid);
  if (d == nullptr) return false;
  ts_a_s_rec& job = d->job.job;
  job.priority = in.priority;
  std::memcpy(job.comment, in.comment, sizeof job.comment);
  job.send_time = in.send_time;
  job.night_tariff = in.night_tariff;
  job.max_repeats = in.repeats;
  job.resolution = in.resolution;
  return true;
}

void ChangeJobRecord(CallContext& c, ts_a_cha_s_rec_i& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  out.value = ChangeJob(c, in);
}

void ChangeJobRecordNew(CallContext& c, ts_a_cha_s_rec_new_i& in, ts_short_value& out) {
  if (c.Refusing()) {
    out.value = static_cast<short>(*c.refusal);
    return;
  }
  const auto& change = in.ts_a_cha_s_rec_new_i_u.v1;
  if (!ChangeJob(c, change.change)) {
    out.value = kNotFound;
    return;
  }
  // The second lookup uses the same user and id that ChangeJob has just found, so it cannot be
  // null here. The extra value lies outside the inner job record that ChangeJob edits.
  FindJob(c, change.change.user, change.change.faxid)->job.value3 = change.value;
}

// A scan order on a free scanner leaves a new desk document with the
// order's comment and the seeded page; a busy scanner refuses it.
void PutScan(CallContext& c, ts_a_put_scan_i& in, ts_bool_value& out) {
  const std::string user = Text(in.user);
  if (c.Refusing() || c.host.users.count(user) == 0) return;
  UserProgramStore& s = Store(c);
  // Checked before the order is noted, so a refused scan appears neither in the user's scans nor
  // on the desk.
  if (s.busy_scanners.count(Text(in.scanner)) != 0) return;
  s.Owner(user).scans.push_back(in);
  // The id was added in the same expression, so Find's result can be dereferenced without a test.
  StoredDocument& d = *s.Find(user, s.AddDocument(user, kPotDesk));
  std::memcpy(d.desk.comment, in.comment, sizeof in.comment);
  // Without a seeded page the document is still created, only with no pages.
  if (!s.scanned_page.empty()) d.pages[{1, 0}] = s.scanned_page;
  d.read_flag = true;
  out.value = TRUE;
}

void PutNote(CallContext& c, ts_a_put_note_i& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  const char* text = in.note.note_val == nullptr ? "" : in.note.note_val;
  // The note ends at its first zero byte or at note_len. Notes belong to the server, not to a
  // user, and GetNotes lists them in the order they came.
  Store(c).notes.emplace_back(text, strnlen(text, in.note.note_len));
  out.value = TRUE;
}

// The send jobs of the user in the request, each as an entry of version 0.
void ListJobs(CallContext& c, ts_a_proc1009_i& in, ts_a_proc1009_o& out) {
  if (c.Refusing()) {
    out.status = static_cast<short>(*c.refusal);
    return;
  }
  const auto jobs = PotOf(Store(c), Text(in.ts_a_proc1009_i_u.v0.user), kPotSent);
  ListBuilder<ts_a_proc1009_node> list(&out.list);
  // The map is ordered by fax id, so the jobs come in that order, all of them in one answer and
  // each with this host's address beside it.
  for (const auto& [faxid, d] : jobs) {
    ts_a_proc1009_entry& entry = list.Append()->entry;
    entry.vers = 0;
    entry.ts_a_proc1009_entry_u.v0.job = d->job.job;
    SetText(entry.ts_a_proc1009_entry_u.v0.host, c.host.address);
  }
  out.count = static_cast<int>(jobs.size());
}

// --------------------------------------------------------------------- pages

void GetPage(CallContext& c, ts_a_get_page_i& in, ts_page_dat& out) {
  if (c.Refusing() || WithoutLogon(c, in.user)) return;
  // A missing document and a missing page end the same way: nothing is written to the answer.
  if (const Bytes* page = FindPage(Store(c).Find(Text(in.user), in.pot, in.faxid), in.page, in.code)) {
    SetPageData(out, *page);
  }
}

void PutPage(CallContext& c, ts_a_put_page_i& in, ts_bool_value& out) {
  if (c.Refusing() || WithoutLogon(c, in.user)) return;
  StoredDocument* d = Store(c).Find(Text(in.user), in.faxid);
  // The request names no pot, so any document of the user can be written, and id 0 reaches the
  // working document. Page numbers start at 1.
  if (d == nullptr || in.page < 1) return;
  // Replaces only this code of the page; other codes stored under the same page number stay.
  d->pages[{in.page, in.code}] = ToBytes(in.data);
  out.value = TRUE;
}

void GetPageRange(CallContext& c, ts_a_get_pageb_i& in, ts_a_get_pageb_o& out) {
  if (c.Refusing() || WithoutLogon(c, in.user)) return;
  ReadRange(FindPage(Store(c).Find(Text(in.user), in.pot, in.faxid), in.page, in.code), in.offset, in.length,
            out, out.data);
}

void PutPageRange(CallContext& c, ts_a_put_pageb_i& in, ts_bool_value& out) {
  if (c.Refusing() || WithoutLogon(c, in.user)) return;
  StoredDocument* d = Store(c).Find(Text(in.user), in.faxid);
  if (d == nullptr || in.page < 1) return;
  // The first range creates the page, so no PutPage is needed before it. Ranges must then come in
  // order from offset 0, since WriteRange refuses one that starts beyond the bytes stored so far.
  Bytes& page = d->pages[{in.page, in.code}];
  out.value = WriteRange(page, in.offset, in.length, in.data.ts_page_dat_val, in.data.ts_page_dat_len);
}

void InsertPage(CallContext& c, ts_a_ins_page_i& in, ts_bool_value& out) {
  if (c.Refusing() || WithoutLogon(c, in.user)) return;
  StoredDocument* d = Store(c).Find(Text(in.user), in.faxid);
  if (d == nullptr || in.page < 1) return;
  // The gap must be opened first, or the new page would overwrite the old one. Inserting at 2 into
  // pages 1 and 2 gives 1, an empty 2, and the old 2 as 3.
  ShiftPages(*d, in.page, +1);
  // An entry without bytes is enough to make the page exist: PageNumbers counts it and PageWord
  // gives 1 for it unless a word is seeded.
  d->pages[{in.page, 0}] = Bytes();
  out.value = TRUE;
}

void DeletePage(CallContext& c, ts_a_ins_page_i& in, ts_bool_value& out) {
  if (c.Refusing() || WithoutLogon(c, in.user)) return;
  StoredDocument* d = Store(c).Find(Text(in.user), in.faxid);
  // A page is deletable only if it has an entry under code 0.
  if (d == nullptr || FindPage(d, in.page, 0) == nullptr) return;
  // All codes of the page go, not just the image, and they go before the shift: deleting 2 from
  // pages 1, 2, 3 removes 2 and then renumbers 3 to 2. Anything left of the old page 2 would
  // otherwise mix with the new one.
  std::erase_if(d->pages, [&](const auto& page) { return page.first.first == in.page; });
  ShiftPages(*d, static_cast<short>(in.page + 1), -1);
  out.value = TRUE;
}

void CopyPageOp(CallContext& c, ts_a_cp_page_i& in, ts_bool_value& out) {
  if (c.Refusing() || WithoutLogon(c, in.user)) return;
  const std::string user = Text(in.user);
  const StoredDocument* from = Store(c).FindReadable(user, in.pot, in.faxid);
  StoredDocument* to = Store(c).Find(user, in.to_faxid);
  // A page word of 0 is taken to mean that the source page does not exist.
  if (from == nullptr || to == nullptr || in.to_page < 1 || PageWord(*from, in.page) == 0) return;
  if (from == to) {
    // Within one document CopyPage would erase the target page before reading the source, and
    // copying a page onto itself would lose it. Reading from a full copy avoids that.
    const StoredDocument copy = *from;
    CopyPage(copy, in.page, *to, in.to_page);
  } else {
    CopyPage(*from, in.page, *to, in.to_page);
  }
  out.value = TRUE;
}

void GetWholeLog(CallContext& c, ts_a_proc21_i& in, ts_page_dat& out) {
  if (c.Refusing()) return;
  if (const StoredDocument* d = Store(c).Find(Text(in.user), in.pot, in.faxid)) SetPageData(out, LogText(*d));
}

// A range (value1 = offset, value2 = length) of the log text.
void GetLogRange(CallContext& c, ts_a_proc58_i& in, ts_a_proc58_o& out) {
  if (c.Refusing()) return;
  const StoredDocument* d = Store(c).Find(Text(in.user), in.pot, in.faxid);
  if (d == nullptr) return;
  // The text is built anew for each range. PutLog only appends lines, so offsets already read stay
  // valid while a client fetches a growing log piece by piece.
  const Bytes text = LogText(*d);
  ReadRange(&text, in.value1, in.value2, out, out.data);
}

// The server's notes: value1 the asked number, value2 how many there are.
void GetNotes(CallContext& c, ts_int_value& in, ts_a_proc39_o& out) {
  if (c.Refusing()) return;
  const auto& notes = Store(c).notes;
  out.value1 = in.value;
  out.value2 = static_cast<int>(notes.size());
  ListBuilder<ts_line_node> list(&out.list);
  // All notes are listed, whatever number was asked; each is cut to 100 bytes.
  for (const std::string& note : notes) {
    std::memcpy(list.Append()->line, note.data(), std::min<std::size_t>(note.size(), 100));
  }
}

// ----------------------------------------------------------------- signature

void GetSignature(CallContext& c, ts_userid_value& in, ts_page_dat& out) {
  if (c.Refusing()) return;
  // Looks the user up with find, so that merely asking for a signature creates no entry in the
  // store.
  const auto owner = Store(c).documents.find(Text(in.value));
  if (owner != Store(c).documents.end()) SetPageData(out, owner->second.signature);
}

void PutSignature(CallContext& c, ts_a_put_sig_i& in, ts_bool_value& out) {
  const std::string user = Text(in.user);
  if (c.Refusing() || c.host.users.count(user) == 0) return;
  Store(c).Owner(user).signature = ToBytes(in.data);
  out.value = TRUE;
}

void GetSignatureRange(CallContext& c, ts_a_get_sigb_i& in, ts_a_get_sigb_o& out) {
  if (c.Refusing()) return;
  const auto owner = Store(c).documents.find(Text(in.user));
  // An empty signature is answered like a missing one, with the flag unset. GetPageRange differs:
  // a stored page without bytes sets the flag and gives size 0.
  if (owner == Store(c).documents.end() || owner->second.signature.empty()) return;
  ReadRange(&owner->second.signature, in.offset, in.length, out, out.data);
}

void PutSignatureRange(CallContext& c, ts_a_put_sigb_i& in, ts_bool_value& out) {
  const std::string user = Text(in.user);
  if (c.Refusing() || c.host.users.count(user) == 0) return;
  // Follows the same rules as page ranges: offset 0 starts the signature anew, and later ranges
  // must join on to the bytes already there.
  out.value = WriteRange(Store(c).Owner(user).signature, in.offset, in.length, in.data.ts_page_dat_val,
                         in.data.ts_page_dat_len);
}

// Accepts the request without acting on it. Only a refusal writes the value.
void Ignore(CallContext& c, ts_a_proc136_i&, ts_short_value& out) {
  if (c.Refusing()) out.value = static_cast<short>(*c.refusal);
}

}  // namespace

// Built on first use: the joined table of the user program is made while
// the program's globals are initialised, in no fixed order across files.
std::span<const Procedure> AlphaDocumentProcedures() {
  // Each row ties a procedure number and name to its handler and to the XDR routines for request
  // and answer, whose types must match the two template arguments. Some procedures share a request
  // type, such as inserting and deleting a page, so the handler named in the row is what tells
  // them apart.
  static const Procedure kRows[] = {
      Row<ts_userid_value, ts_int_value, MakeDocument>(3, "a_mk_dok_1", xdr_ts_userid_value, xdr_ts_int_value),
      Row<ts_a_put_page_i, ts_bool_value, PutPage>(4, "a_put_page_1", xdr_ts_a_put_page_i, xdr_ts_bool_value),
      Row<ts_a_cp_dok_i, ts_bool_value, CopyDocument>(5, "a_cp_dok_1", xdr_ts_a_cp_dok_i, xdr_ts_bool_value),
      Row<ts_a_del_dok_i, ts_bool_value, DeleteDocument>(6, "a_del_dok_1", xdr_ts_a_del_dok_i, xdr_ts_bool_value),
      Row<ts_a_get_e_i, ts_a_get_e_o, GetReceivedList>(7, "a_get_e_1", xdr_ts_a_get_e_i, xdr_ts_a_get_e_o),
      Row<ts_a_get_e_i, ts_a_get_p_o, GetDeskList>(8, "a_get_p_1", xdr_ts_a_get_e_i, xdr_ts_a_get_p_o),
      Row<ts_a_get_e_i, ts_a_get_s_o, GetSentList>(9, "a_get_s_1", xdr_ts_a_get_e_i, xdr_ts_a_get_s_o),
      Row<ts_a_bif_i, ts_bool_value, HasFlagged>(10, "a_bif_1", xdr_ts_a_bif_i, xdr_ts_bool_value),
      Row<ts_a_get_page_i, ts_page_dat, GetPage>(14, "a_get_page_1", xdr_ts_a_get_page_i, xdr_ts_page_dat),
      Row<ts_a_ins_page_i, ts_bool_value, DeletePage>(15, "a_del_page_1", xdr_ts_a_ins_page_i, xdr_ts_bool_value),
      Row<ts_a_cp_page_i, ts_bool_value, CopyPageOp>(16, "a_cp_page_1", xdr_ts_a_cp_page_i, xdr_ts_bool_value),
      Row<ts_a_get_edoc_i, ts_a_e_rec, GetReceived>(17, "a_get_edoc_1", xdr_ts_a_get_edoc_i, xdr_ts_a_e_rec),
      Row<ts_a_get_edoc_i, ts_a_p_rec, GetDesk>(18, "a_get_pdoc_1", xdr_ts_a_get_edoc_i, xdr_ts_a_p_rec),
      Row<ts_a_get_edoc_i, ts_a_s_rec, GetSent>(19, "a_get_sdoc_1", xdr_ts_a_get_edoc_i, xdr_ts_a_s_rec),
      Row<ts_a_get_inf_i, ts_a_get_inf_o, GetInfo>(20, "a_get_inf_1", xdr_ts_a_get_inf_i, xdr_ts_a_get_inf_o),
      Row<ts_a_proc21_i, ts_page_dat, GetWholeLog>(21, "a_proc21_1", xdr_ts_a_proc21_i, xdr_ts_page_dat),
      Row<ts_a_put_log_i, ts_bool_value, PutLog>(22, "a_put_log_1", xdr_ts_a_put_log_i, xdr_ts_bool_value),
      Row<ts_a_put_comment_i, ts_bool_value, PutComment>(23, "a_put_comment_1", xdr_ts_a_put_comment_i, xdr_ts_bool_value),
      Row<ts_a_put_public_i, ts_bool_value, PutPublic>(24, "a_put_public_1", xdr_ts_a_put_public_i, xdr_ts_bool_value),
      Row<ts_a_sende_i, ts_int_value, Send>(25, "a_sende_1", xdr_ts_a_sende_i, xdr_ts_int_value),
      Row<ts_a_cancel_s_i, ts_bool_value, CancelJob>(36, "a_cancel_s_1", xdr_ts_a_cancel_s_i, xdr_ts_bool_value),
      Row<ts_a_cancel_s_i, ts_bool_value, RestartJob>(37, "a_restart_s_1", xdr_ts_a_cancel_s_i, xdr_ts_bool_value),
      Row<ts_a_ins_page_i, ts_bool_value, InsertPage>(38, "a_ins_page_1", xdr_ts_a_ins_page_i, xdr_ts_bool_value),
      Row<ts_int_value, ts_a_proc39_o, GetNotes>(39, "a_proc39_1", xdr_ts_int_value, xdr_ts_a_proc39_o),
      Row<ts_userid_value, ts_page_dat, GetSignature>(40, "a_get_sig_1", xdr_ts_userid_value, xdr_ts_page_dat),
      Row<ts_a_put_sig_i, ts_bool_value, PutSignature>(41, "a_put_sig_1", xdr_ts_a_put_sig_i, xdr_ts_bool_value),
      Row<ts_a_put_bif_i, ts_bool_value, PutReadFlag>(42, "a_put_bif_1", xdr_ts_a_put_bif_i, xdr_ts_bool_value),
      Row<ts_a_put_scan_i, ts_bool_value, PutScan>(48, "a_put_scan_1", xdr_ts_a_put_scan_i, xdr_ts_bool_value),
      Row<ts_a_forward_i, ts_bool_value, Forward>(52, "a_forward_1", xdr_ts_a_forward_i, xdr_ts_bool_value),
      Row<ts_a_print_dok_i, ts_bool_value, PrintDocument>(53, "a_print_dok_1", xdr_ts_a_print_dok_i, xdr_ts_bool_value),
      Row<ts_a_cha_s_rec_i, ts_bool_value, ChangeJobRecord>(54, "a_cha_s_rec_1", xdr_ts_a_cha_s_rec_i, xdr_ts_bool_value),
      Row<ts_a_proc58_i, ts_a_proc58_o, GetLogRange>(58, "a_proc58_1", xdr_ts_a_proc58_i, xdr_ts_a_proc58_o),
      Row<ts_a_get_pageb_i, ts_a_get_pageb_o, GetPageRange>(59, "a_get_pageb_1", xdr_ts_a_get_pageb_i, xdr_ts_a_get_pageb_o),
      Row<ts_a_put_pageb_i, ts_bool_value, PutPageRange>(60, "a_put_pageb_1", xdr_ts_a_put_pageb_i, xdr_ts_bool_value),
      Row<ts_a_get_sigb_i, ts_a_get_sigb_o, GetSignatureRange>(61, "a_get_sigb_1", xdr_ts_a_get_sigb_i, xdr_ts_a_get_sigb_o),
      Row<ts_a_put_sigb_i, ts_bool_value, PutSignatureRange>(62, "a_put_sigb_1", xdr_ts_a_put_sigb_i, xdr_ts_bool_value),
      Row<ts_a_get_logl_i, ts_a_get_logl_o, GetLog>(72, "a_get_logl_1", xdr_ts_a_get_logl_i, xdr_ts_a_get_logl_o),
      Row<ts_a_put_bif_i, ts_a_exc_bif_o, ExchangeReadFlag>(76, "a_exc_bif_1", xdr_ts_a_put_bif_i, xdr_ts_a_exc_bif_o),
      Row<ts_a_get_eb_i, ts_a_get_e_o, GetReceivedBlock>(85, "a_get_eb_1", xdr_ts_a_get_eb_i, xdr_ts_a_get_e_o),
      Row<ts_a_get_eb_i, ts_a_get_p_o, GetDeskBlock>(86, "a_get_pb_1", xdr_ts_a_get_eb_i, xdr_ts_a_get_p_o),
      Row<ts_a_get_eb_i, ts_a_get_s_o, GetSentBlock>(87, "a_get_sb_1", xdr_ts_a_get_eb_i, xdr_ts_a_get_s_o),
      Row<ts_a_exc_status_i, ts_a_exc_status_o, ExchangeStatus>(113, "a_exc_status_1", xdr_ts_a_exc_status_i, xdr_ts_a_exc_status_o),
      Row<ts_a_send_new_i, ts_a_send_new_o, SendNew>(132, "a_send_new_1", xdr_ts_a_send_new_i, xdr_ts_a_send_new_o),
      Row<ts_a_bif_new_i, ts_a_bif_new_o, HasFlaggedNew>(135, "a_bif_new_1", xdr_ts_a_bif_new_i, xdr_ts_a_bif_new_o),
      Row<ts_a_proc136_i, ts_short_value, Ignore>(136, "a_proc136_1", xdr_ts_a_proc136_i, xdr_ts_short_value),
      Row<ts_a_get_sdoc_new_i, ts_a_get_sdoc_new_o, GetSentNew>(137, "a_get_sdoc_new_1", xdr_ts_a_get_sdoc_new_i, xdr_ts_a_get_sdoc_new_o),
      Row<ts_a_cha_s_rec_new_i, ts_short_value, ChangeJobRecordNew>(138, "a_cha_s_rec_new_1", xdr_ts_a_cha_s_rec_new_i, xdr_ts_short_value),
      Row<ts_a_get_s_rec_new_ll_i, ts_a_get_s_rec_new_ll_o, GetSentListNew>(139, "a_get_s_rec_new_ll_1", xdr_ts_a_get_s_rec_new_ll_i, xdr_ts_a_get_s_rec_new_ll_o),
      Row<ts_a_get_edoc_i, ts_a_get_edoc_new_o, GetReceivedNew>(141, "a_get_edoc_new_1", xdr_ts_a_get_edoc_i, xdr_ts_a_get_edoc_new_o),
      Row<ts_a_get_eb_i, ts_a_get_e_rec_new_ll_o, GetReceivedBlockNew>(142, "a_get_e_rec_new_ll_1", xdr_ts_a_get_eb_i, xdr_ts_a_get_e_rec_new_ll_o),
      Row<ts_a_put_note_i, ts_bool_value, PutNote>(1001, "a_put_note_1", xdr_ts_a_put_note_i, xdr_ts_bool_value),
      Row<ts_a_proc1009_i, ts_a_proc1009_o, ListJobs>(1009, "a_proc1009_1", xdr_ts_a_proc1009_i, xdr_ts_a_proc1009_o),
  };
  // The span refers to the static array and so stays valid after the function returns.
  return kRows;
}

}  // namespace zttest
