// SPDX-License-Identifier: GPL-3.0-or-later
#include "clean/history_store.h"

#include <fcntl.h>

#include <algorithm>
#include <charconv>
#include <istream>
#include <limits>
#include <new>

#include <nlohmann/json.hpp>

#include "platform/fs/atomic_file.h"
#include "platform/fs/file_read_buffer.h"
#include "platform/fs/item_identity.h"
#include "platform/fs/regular_file.h"
#include "rules/compact_log_entry.h"
#include "rules/json_fields.h"

namespace tidemark {

namespace fs = std::filesystem;
namespace jf = json_fields;
using nlohmann::json;
using Event = json::parse_event_t;

namespace {

// Thrown from a parser callback: the reader asked to stop, or the text
// cannot be a history at all.
struct StopReading {};
struct NotAHistory {};

// The three marks are written into file names and searched for again by scanHistoryFolder and, for
// items files, isItemsFileName. Changing one cuts the link to files already on disk.
constexpr std::string_view kItemsMark = ".cleanup-";
constexpr std::string_view kSetAsideMark = "unreadable-";
constexpr std::string_view kIdsMark = "-ids-to-";

using json_fields::dumped;

// What a reader does with each part of a history as it is parsed.
struct HistoryHandlers {
  EntryVisit entry;                              // each trashed entry; false stops
  // May be left empty, as readTrashedEntries does; takeElement tests it before calling. The other
  // handlers are called without such a test.
  std::function<void(CleanupFailure&)> failure;  // each failure
  // Each report object (its lists already handed on and emptied), and
  // whether every element of its lists decoded; false stops.
  std::function<bool(const json& object, bool listsDecoded)> report;
  // Something at the top level that is not an object.
  std::function<void()> notAReport;
};

// Parses a history text whose reports come one by one: the elements of each
// report's "trashed" and "failures" lists are decoded and handed on as soon
// as each is read, and never held in the report's JSON. The entries of an
// items file of the compact form ("format": 2) come in groups by folder,
// after the facts they share ("common"). Says whether the whole text was
// read; throws StopReading when a handler stopped it.
class HistoryParser {
 public:
  explicit HistoryParser(const HistoryHandlers& handlers) : h_(handlers) {}

  // With exceptions turned off, a syntax error gives a discarded document and so false, but
  // whatever came before the error has already gone to the handlers. StopReading is not caught
  // here and passes through to the caller.
  bool parse(std::istream& in) {
    try {
      const json document = json::parse(
          in, [this](int depth, Event event, json& parsed) { return take(depth, event, parsed); }, false);
      return !document.is_discarded();
    } catch (const NotAHistory&) {
      return false;
    }
  }

 private:
  enum class List { none, trashed, failures, format, common };

  // Called by the JSON library for each event. Depth 0 is the top-level array, 1 a report, 2 its
  // members, 3 the elements of its lists, 4 the members of a compact group, 5 the entries in a
  // group's "items". Returning false drops the value just read from the document, which is what
  // keeps memory small.
  bool take(int depth, Event event, json& parsed) {
    const bool ends = event == Event::object_end || event == Event::array_end || event == Event::value;
    switch (depth) {
      case 0:
        // A history is an array at the top. Anything else, such as a lone object or number, ends
        // the parse at its first event.
        if (event == Event::array_start || event == Event::array_end) return true;
        throw NotAHistory{};
      case 1:
        if (event == Event::object_start) startReport();
        if (!ends) return true;
        if (!parsed.is_object()) {
          h_.notAReport();
        } else if (!h_.report(parsed, decoded_)) {
          throw StopReading{};
        }
        // The handler has seen the report, so it need not stay in the document, whose array
        // therefore stays empty.
        return false;
      case 2: takeMember(event, parsed); return true;
      case 3:
        if (list_ == List::none || !ends) {
          // A new group starts clean; otherwise the folder and the hadItems flag of the group
          // before would carry over to it.
          if (list_ == List::trashed && compact_ && event == Event::object_start) group_ = {};
          return true;
        }
        if (list_ == List::trashed && compact_) {
          // In the compact form the elements are groups, whose entries were handed on at depth 5.
          // What is left to check at the end of one is that it was an object and had an "items"
          // list.
          if (!parsed.is_object() || !group_.hadItems) decoded_ = false;
          return false;
        }
        takeElement(parsed);
        return false;
      case 4:
        if (list_ == List::trashed && compact_) takeGroupMember(event, parsed);
        return true;
      case 5:
        // The nested values of a plain entry or of the shared facts can reach this depth too;
        // inItems is set only inside the "items" of a compact group, so they pass through
        // untouched.
        if (!group_.inItems || !ends) return true;
        takeCompactEntry(parsed);
        return false;
      default: return true;
    }
  }

  // Clears what one report's members say about its form, so that a compact report can be followed
  // by a plain one.
  void startReport() {
    decoded_ = true;
    compact_ = false;
    listed_ = false;
    facts_.reset();
  }

  // A member of a report: which list follows, or what it says of them.
  void takeMember(Event event, const json& parsed) {
    if (event == Event::key) {
      // The key and its value come as separate events, so the key is remembered here until the
      // value arrives.
      pending_ = parsed == "trashed"    ? List::trashed
                 : parsed == "failures" ? List::failures
                 : parsed == "format"   ? List::format
                 : parsed == "common"   ? List::common
                                        : List::none;
      return;
    }
    // Only an array opens a list. The event that closes it sets list_ back to none, so the
    // elements of later members are not taken for entries.
    list_ = event == Event::array_start && (pending_ == List::trashed || pending_ == List::failures) ? pending_
                                                                                                     : List::none;
    if (list_ == List::trashed) {
      // The facts the entries share come first; a form told after them cannot change what was read.
      if (compact_ && !facts_) decoded_ = false;
      listed_ = true;
    } else if (pending_ == List::format && event == Event::value) {
      // A null format counts as no format. Any other value than kCompactFormat makes the report
      // undecoded, as its entries could not be understood.
      const std::optional<std::int64_t> format = parsed.is_null() ? std::nullopt : jf::asInt64(parsed);
      compact_ = format == kCompactFormat;
      if ((!parsed.is_null() && !compact_) || listed_) decoded_ = false;
    } else if (pending_ == List::common && event == Event::object_end) {
      // The facts are complete only when their object ends, and they must have come before the
      // entries, which are decoded with them one by one.
      facts_ = sharedFactsFromJson(parsed);
      if (!facts_ || listed_) decoded_ = false;
    }
    // The start of an object or array keeps pending_, since its end event is still to come:
    // "common" is recognised at object_end only because of this.
    if (event != Event::object_start && event != Event::array_start) pending_ = List::none;
  }

  // The folder of a group of compact entries, and its list of them.
  void takeGroupMember(Event event, const json& parsed) {
    if (event == Event::key) {
      group_.pending = parsed.get_ref<const std::string&>();
      return;
    }
    if (group_.pending == "folder" || group_.pending == "folderBytes") {
      // The folder comes before its items, as a string.
      if (event != Event::value || group_.hadItems) decoded_ = false;
      // Both spellings of the folder are gathered in one small object, from which groupFolderField
      // makes the path once the items begin.
      group_.folder[group_.pending] = parsed;
    } else if (group_.pending == "items") {
      group_.inItems = event == Event::array_start;
      if (group_.inItems) {
        const jf::Field<std::string> folder = groupFolderField(group_.folder);
        // A second "items" list in the same group, or a folder that cannot be decoded, marks the
        // whole report undecoded, though reading goes on.
        if (!folder.ok || group_.hadItems) decoded_ = false;
        group_.path = folder.value;
        group_.hadItems = true;
      } else if (event != Event::array_end) {
        decoded_ = false;
      }
    }
  }

  void takeCompactEntry(const json& record) {
    // Without the shared facts no compact entry can be completed, so each counts as undecoded.
    std::optional<CleanupLogEntry> entry = facts_ ? entryFromCompactJson(record, *facts_, group_.path) : std::nullopt;
    if (!entry) {
      decoded_ = false;
    } else if (!h_.entry(*entry)) {
      throw StopReading{};
    }
  }

  void takeElement(const json& element) {
    if (list_ == List::trashed) {
      std::optional<CleanupLogEntry> entry = logEntryFromJson(element);
      if (!entry) {
        // One bad entry does not end the reading: the entries after it still reach the handler,
        // and the report handler learns of it through listsDecoded.
        decoded_ = false;
      } else if (!h_.entry(*entry)) {
        throw StopReading{};
      }
      return;
    }
    std::optional<CleanupFailure> failure = failureFromJson(element);
    if (!failure) {
      decoded_ = false;
    } else if (h_.failure) {
      h_.failure(*failure);
    }
  }

  // The group of compact entries being read.
  struct Group {
    std::string pending;  // the member whose value comes next
    json folder = json::object();
    std::optional<std::string> path;
    bool inItems = false;
    bool hadItems = false;
  };

  // Held by reference, so the handlers must outlive the parser.
  const HistoryHandlers& h_;
  List pending_ = List::none;
  List list_ = List::none;
  bool decoded_ = true;
  bool compact_ = false;
  bool listed_ = false;  // the entries came
  std::optional<SharedEntryFacts> facts_;
  Group group_;
};

// How opening a stored file went.
struct Opened {
  // Null when the file could not be opened. If neither flag is set then, something is there that
  // could not be read.
  std::unique_ptr<FileReadBuffer> buffer;
  bool missing = false;
  bool notRegular = false;
};

// No file, or no folder for it: nothing stored yet.
bool isMissing(const std::error_code& error) {
  // not_a_directory means that a part of the path is a file, so no history can lie below it.
  return error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
}

Opened openStored(const fs::path& file) {
  std::error_code error;
  Opened opened{FileReadBuffer::open(file, error)};
  opened.missing = !opened.buffer && isMissing(error);
  opened.notRegular = !opened.buffer && error == notRegularFileError();
  return opened;
}

// The report's scalars, written after its lists (a reader needs them only at its end).
std::string headerMembers(const CleanupReport& report, std::int64_t id) {
  // Builds on summaryOf, so only the fields copied there reach an items file. The id is the one
  // passed in, whatever the report carried.
  CleanupReport summary = summaryOf(report);
  summary.id = id;
  json header = toJson(summary);
  header.erase("trashed");
  header.erase("failures");
  std::string text = dumped(header);
  // A header {"a":1} becomes "a":1} here: the opening brace was already written before the
  // entries, and this closing brace ends the report.
  return text.substr(1);  // without its "{": the members and the closing brace
}

// The failures and the report's scalars, which follow its entries.
void writeEnd(AtomicFileWriter& writer, const std::vector<CleanupFailure>& failures, const CleanupReport& report,
              std::int64_t id) {
  writer.write(R"(,"failures":[)");
  for (std::size_t i = 0; i < failures.size(); ++i) {
    if (i > 0) writer.write(",");
    writer.write(dumped(toJson(failures[i])));
  }
  writer.write("],");
  writer.write(headerMembers(report, id));
  writer.write("]");
}

// The name comes from the stored JSON, so it must be a plain name in the history's folder: no
// slash, no leading dot. The mark is compared together with the number, so for id 7
// "history.cleanup-7.json" passes and "history.cleanup-17.json" does not.
bool isItemsFileName(const std::string& name, std::int64_t id) {
  if (name.empty() || name.front() == '.' || name.find('/') != std::string::npos) return false;
  const std::string stem = fs::path(name).stem().string();
  return stem.ends_with(std::string(kItemsMark) + std::to_string(id));
}

// Reads the digits at the start and ignores what follows, so "57.json" gives 57 and a number
// before a line break is read too. Nothing for zero, a negative number, one too large for 64 bits,
// or text that does not start with a number.
std::optional<std::int64_t> numberAt(std::string_view text) {
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end == text.data() || number <= 0) return std::nullopt;
  return number;
}

// A report of the summary's form: no lists, their file's name and counts.
std::optional<RecordedCleanup> summaryFromJson(json object, const fs::path& folder) {
  // A summary has no lists; empty ones give the object the shape of a full report, so that
  // reportFromJson can decode both forms.
  object["trashed"] = json::array();
  object["failures"] = json::array();
  std::optional<CleanupReport> report = reportFromJson(object);
  auto items = jf::optional<std::string>(object, "items", jf::asString);
  auto count = jf::required<std::int64_t>(object, "trashedCount", jf::asInt64);
  auto bytes = jf::required<std::int64_t>(object, "trashedBytes", jf::asInt64);
  auto failures = jf::optional<std::int64_t>(object, "failureCount", jf::asInt64);
  // The id is required here, since it ties the summary to its items file. The count is only looked
  // at once it is known to have decoded.
  if (!report || !report->id || !(items.ok && count.ok && bytes.ok && failures.ok) || *count.value < 0) {
    return std::nullopt;
  }
  RecordedCleanup recorded{std::move(*report)};
  if (items.value) {
    // A name that does not fit the id rejects the whole summary, which makes readStoredCleanups
    // report the history as unreadable.
    if (!isItemsFileName(*items.value, *recorded.report.id)) return std::nullopt;
    recorded.itemsFile = folder / *items.value;
  }
  recorded.trashedCount = *count.value;
  recorded.trashedBytes = *bytes.value;
  // summaryJson leaves the count out when there were no failures, so a missing one means 0.
  recorded.failureCount = failures.value.value_or(0);
  return recorded;
}

json summaryJson(const RecordedCleanup& recorded) {
  if (recorded.isInline) return toJson(recorded.report);
  json object = toJson(summaryOf(recorded.report));
  // The absence of "trashed" is how readStoredCleanups tells a summary from a report with inline
  // lists, so both lists must go even when empty.
  object.erase("trashed");
  object.erase("failures");
  // Only the name is stored and is joined to the history's own folder on reading, so the folder
  // can be moved as a whole.
  if (recorded.itemsFile) object["items"] = recorded.itemsFile->filename().string();
  object["trashedCount"] = recorded.trashedCount;
  object["trashedBytes"] = recorded.trashedBytes;
  if (recorded.failureCount > 0) object["failureCount"] = recorded.failureCount;
  return object;
}

// Reads the items file of `cleanup`: its entries to `visit`, its failures
// to `failure`, its report's scalars to `header`.
ListsRead readItemsFile(const RecordedCleanup& cleanup, const EntryVisit& visit,
                        const std::function<void(CleanupFailure&)>& failure, json* header = nullptr) {
  Opened opened = openStored(*cleanup.itemsFile);
  if (!opened.buffer) return ListsRead::unreadable;
  int reports = 0;
  // Turns false when the report has undecoded elements or another id than the summary, or when
  // something other than a report is in the file.
  bool matches = true;
  const HistoryHandlers handlers{visit, failure,
                                 [&](const json& object, bool decoded) {
                                   ++reports;
                                   const auto id = jf::asInt64(jf::member(object, "id"));
                                   matches = matches && decoded && id == cleanup.report.id;
                                   if (header) *header = object;
                                   return true;
                                 },
                                 [&] { matches = false; }};
  std::istream in(opened.buffer.get());
  try {
    const bool whole = HistoryParser(handlers).parse(in);
    // This verdict comes after the entries have been handed out, so a caller given unreadable may
    // already have acted on some of them. A read error is asked for separately, because to the
    // parser it can look like the end of the text.
    if (!whole || !matches || reports != 1 || opened.buffer->error()) return ListsRead::unreadable;
  } catch (const StopReading&) {
    return ListsRead::stopped;
  } catch (const std::bad_alloc&) {
    return ListsRead::unreadable;
  }
  return ListsRead::complete;
}

// Whether an entry's trashed copy still lies where it went. The home's Trash
// is not at hand here; a copy is looked for by its path, which is enough to
// decide what to keep.
bool isStillWhereItWent(const CleanupLogEntry& entry) {
  if (!entry.trashedPath) return false;
  // The path is used as recorded. With no recorded identity, whatever lies at the path counts as
  // the copy.
  const std::optional<ItemState> state = stateAt(AT_FDCWD, entry.trashedPath->c_str());
  return state && (!entry.trashedIdentity || isStillItemFoundByName(*entry.trashedIdentity, *state));
}

bool followUpsMayAct(const CleanupReport& report) { return !report.trashEmptied && !report.restoredCount; }

// The largest number that follows "id": anywhere in `file`, also where it
// cannot be parsed any more: the ids a damaged history gave.
std::int64_t largestIdIn(const fs::path& file) {
  // Scans the raw characters instead of parsing: for "id":57, the five characters of the key
  // match, 5 and 7 make 57, and the comma ends the number. Gives 0 when the file cannot be opened
  // or holds no id.
  Opened opened = openStored(file);
  if (!opened.buffer) return 0;
  constexpr std::string_view kKey = R"("id":)";
  std::int64_t largest = 0;
  std::size_t matched = 0;  // of kKey, then digits follow
  std::int64_t number = -1;
  for (int c = opened.buffer->sbumpc(); c != std::char_traits<char>::eof(); c = opened.buffer->sbumpc()) {
    if (matched == kKey.size()) {
      // Below a tenth of the maximum, ten times the number plus a digit still fits in 64 bits. A
      // longer run of digits ends at this bound.
      if (c >= '0' && c <= '9' && number < std::numeric_limits<std::int64_t>::max() / 10) {
        number = std::max<std::int64_t>(number, 0) * 10 + (c - '0');
        continue;
      }
      // Spaces are skipped only between the colon and the first digit; after a digit, a space ends
      // the number.
      if (c == ' ' && number < 0) continue;
      largest = std::max(largest, number);
      matched = 0;
      number = -1;
    }
    // A character that breaks a match may itself be the quote that starts the key, so it counts as
    // the first matched character then. The character that ended a number is tested here as well.
    matched = c == kKey[matched] ? matched + 1 : (c == kKey[0] ? 1 : 0);
  }
  // A file cut off in the middle of a number never reaches the comparison in the loop, so the last
  // number is compared here. With none pending it is -1 and cannot win.
  return std::max(largest, number);
}

}  // namespace

bool RecordedCleanup::keepsItems() const {
  // A cleanup that keeps only its summary may still have a positive trashedCount, so the count
  // alone does not say that there are entries to read.
  return isInline ? !report.trashed.empty() : itemsFile.has_value() && trashedCount > 0;
}

RecordedCleanup recordedInline(CleanupReport report) {
  RecordedCleanup recorded{std::move(report), true};
  // The counts are taken from the moved report: the parameter's lists are no longer to be relied
  // on after the move.
  recorded.trashedCount = static_cast<std::int64_t>(recorded.report.trashed.size());
  recorded.trashedBytes = trashedBytes(recorded.report);
  recorded.failureCount = static_cast<std::int64_t>(recorded.report.failures.size());
  return recorded;
}

// Copies field by field and leaves the lists out. A scalar added to CleanupReport must be added
// here too, or it is lost from the stored summaries and from the end of each items file.
CleanupReport summaryOf(const CleanupReport& report) {
  CleanupReport summary;
  summary.date = report.date;
  summary.deletedBytes = report.deletedBytes;
  summary.trashEmptied = report.trashEmptied;
  summary.restoredCount = report.restoredCount;
  summary.id = report.id;
  return summary;
}

// For "history.json" and id 7 this gives "history.cleanup-7.json" in the same folder, the form
// that isItemsFileName accepts and scanHistoryFolder finds.
fs::path itemsFileOf(const fs::path& file, std::int64_t id) {
  return file.parent_path() /
         (file.stem().string() + std::string(kItemsMark) + std::to_string(id) + file.extension().string());
}

StoredCleanups readStoredCleanups(const fs::path& file) {
  Opened opened = openStored(file);
  // A missing file gives an empty result with no flag set. Something that is not a regular file is
  // flagged as that and not as unreadable, so callers can tell the two apart.
  if (!opened.buffer) return {{}, !opened.missing && !opened.notRegular, opened.notRegular};
  StoredCleanups stored;
  // An empty file cannot have held a cleanup.
  if (opened.buffer->sgetc() == std::char_traits<char>::eof() && !opened.buffer->error()) return stored;
  // Gathers the inline entries and failures of the report being parsed, as its JSON arrives with
  // the lists already emptied.
  CleanupReport lists;
  const fs::path folder = file.parent_path();
  const HistoryHandlers handlers{[&lists](CleanupLogEntry& entry) {
                                   lists.trashed.push_back(std::move(entry));
                                   return true;
                                 },
                                 [&lists](CleanupFailure& failure) { lists.failures.push_back(std::move(failure)); },
                                 [&](const json& object, bool decoded) {
                                   std::optional<RecordedCleanup> recorded;
                                   // An undecoded report leaves nothing recorded, so it is dropped
                                   // and the history marked unreadable, while the reports around
                                   // it are kept.
                                   if (!decoded) {
                                   } else if (object.contains("trashed")) {
                                     if (std::optional<CleanupReport> report = reportFromJson(object)) {
                                       report->trashed = std::move(lists.trashed);
                                       report->failures = std::move(lists.failures);
                                       recorded = recordedInline(std::move(*report));
                                     }
                                   } else if (lists.trashed.empty() && lists.failures.empty()) {
                                     recorded = summaryFromJson(object, folder);
                                   }
                                   if (recorded) {
                                     stored.cleanups.push_back(std::move(*recorded));
                                   } else {
                                     stored.unreadable = true;
                                   }
                                   // Emptied also after a report that was refused, or its entries
                                   // would be added to the next one.
                                   lists = {};
                                   return true;
                                 },
                                 [&stored] { stored.unreadable = true; }};
  std::istream in(opened.buffer.get());
  try {
    // Reports completed before a syntax or read error stay in the result; the flag tells that
    // there may be more.
    if (!HistoryParser(handlers).parse(in) || opened.buffer->error()) stored.unreadable = true;
  } catch (const std::bad_alloc&) {
    stored.unreadable = true;
  }
  return stored;
}

std::string encodeCleanups(const std::vector<RecordedCleanup>& cleanups) {
  std::string text = "[";
  for (const RecordedCleanup& cleanup : cleanups) {
    if (text.size() > 1) text += ',';
    text += dumped(summaryJson(cleanup));
  }
  return text + "]";
}

ListsRead readTrashedEntries(const RecordedCleanup& cleanup, const EntryVisit& visit) {
  if (cleanup.isInline) {
    for (const CleanupLogEntry& stored : cleanup.report.trashed) {
      // The visitor may change or move from its entry, so it gets a copy and the recorded report
      // stays as it was.
      CleanupLogEntry entry = stored;
      if (!visit(entry)) return ListsRead::stopped;
    }
    return ListsRead::complete;
  }
  // Without entries to keep, no file is opened and the visitor is not called, even if the summary
  // names an items file.
  if (!cleanup.keepsItems()) return ListsRead::complete;
  return readItemsFile(cleanup, visit, nullptr);
}

std::optional<CleanupReport> wholeReport(const RecordedCleanup& cleanup) {
  // A cleanup without an items file gives just its scalars, with empty lists.
  if (cleanup.isInline || !cleanup.itemsFile) return cleanup.report;
  CleanupReport report = cleanup.report;
  const ListsRead read = readItemsFile(
      cleanup,
      [&report](CleanupLogEntry& entry) {
        report.trashed.push_back(std::move(entry));
        return true;
      },
      [&report](CleanupFailure& failure) { report.failures.push_back(std::move(failure)); });
  // A list read only in part is not returned, so a caller cannot take it for the whole.
  if (read != ListsRead::complete) return std::nullopt;
  return report;
}

std::error_code writeItemsFile(const fs::path& file, const CleanupReport& report, std::int64_t id) {
  std::error_code error;
  std::optional<AtomicFileWriter> writer = AtomicFileWriter::start(file, error);
  if (!writer) return error;
  // The shared facts are worked out from all entries before anything is written, because the
  // reader needs them ahead of the first entry.
  CompactListWriter list(sharedFactsOf(report.trashed), [&writer](std::string_view piece) { writer->write(piece); });
  // Opens the array and the report object; writeEnd closes both after the failures and the
  // scalars.
  writer->write("[{" + list.opening());
  for (const CleanupLogEntry& entry : report.trashed) list.add(entry);
  list.finish();
  writeEnd(*writer, report.failures, report, id);
  return writer->commit();
}

// Calls `change` on every entry in each of two passes, both times on an entry freshly read from
// the file, so it must do the same each time and not count or collect. Its result means "this
// entry changed", not "go on" as for other visitors. The cleanup must have an items file and an
// id.
std::error_code changeItemsFile(const RecordedCleanup& cleanup, const EntryVisit& change, bool& changed) {
  changed = false;
  const auto unreadable = std::make_error_code(std::errc::bad_message);
  // A first look, so that a file nothing changes in is not written again,
  // which gathers the facts the changed entries share. Whatever form the
  // file had, it is written again in the compact one.
  SharedFactsBuilder shared;
  const ListsRead looked = readItemsFile(
      cleanup,
      [&](CleanupLogEntry& entry) {
        // `change` stands first so that it is still called after an earlier entry has changed. The
        // entry is added to the shared facts afterwards, in its changed form.
        changed = change(entry) || changed;
        shared.add(entry);
        return true;
      },
      nullptr);
  if (looked != ListsRead::complete) return unreadable;
  if (!changed) return {};
  std::error_code error;
  std::optional<AtomicFileWriter> writer = AtomicFileWriter::start(*cleanup.itemsFile, error);
  if (!writer) return error;
  CompactListWriter list(shared.facts(), [&writer](std::string_view piece) { writer->write(piece); });
  writer->write("[{" + list.opening());
  std::vector<CleanupFailure> failures;
  json header;
  // The old file is read again while the new one is written, so only the failures and the scalars
  // are held in memory, not the entries.
  const ListsRead read = readItemsFile(
      cleanup,
      [&](CleanupLogEntry& entry) {
        change(entry);
        list.add(entry);
        return true;
      },
      [&failures](CleanupFailure& failure) { failures.push_back(std::move(failure)); }, &header);
  // Returning before the commit leaves the old items file in place.
  if (read != ListsRead::complete) return unreadable;
  // The scalars come from the items file itself, not from the summary in the history.
  std::optional<CleanupReport> report = reportFromJson(header);
  if (!report) return unreadable;
  list.finish();
  writeEnd(*writer, failures, *report, *cleanup.report.id);
  return writer->commit();
}

namespace {
// For "history.json" this is ".history.last-id" in the same folder.
fs::path lastIdFile(const fs::path& file) { return file.parent_path() / ("." + file.stem().string() + ".last-id"); }
}  // namespace

// Gives 0 when the file is missing, cannot be read or does not start with a positive number, so it
// is one source of the largest id among several (see setAsideName).
std::int64_t lastGivenId(const fs::path& file) {
  std::error_code error;
  const std::optional<std::string> text = readRegularFile(lastIdFile(file), error, 64);
  if (!text) return 0;
  return numberAt(*text).value_or(0);
}

std::error_code keepLastGivenId(const fs::path& file, std::int64_t id) {
  return writeFileAtomically(lastIdFile(file), std::to_string(id) + "\n");
}

// Besides listing, this deletes leftover temporary files, so the caller must hold the history's
// lock: without it, a file another process is still writing could be removed. If the folder cannot
// be read to its end, the result holds what was found until then.
HistoryFolder scanHistoryFolder(const fs::path& file) {
  removeAbandonedTemporaries(lastIdFile(file));
  HistoryFolder folder;
  const std::string stem = file.stem().string();
  const std::string extension = file.extension().string();
  const std::string itemsPrefix = stem + std::string(kItemsMark);
  const std::string temporaryPrefix = "." + itemsPrefix;
  std::error_code error;
  for (fs::directory_iterator it(file.parent_path(), error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with(itemsPrefix) && name.ends_with(extension)) {
      const std::string_view digits =
          std::string_view(name).substr(itemsPrefix.size(), name.size() - itemsPrefix.size() - extension.size());
      const std::optional<std::int64_t> id = numberAt(digits);
      // Only a number written exactly as itemsFileOf writes it counts: "12" does, while "007" and
      // "12x" read as 7 and 12 and do not match their own text.
      if (id && std::to_string(*id) == digits) folder.itemsFiles.emplace_back(*id, it->path());
    } else if (name.starts_with(temporaryPrefix) && name.find(extension + ".tmp-") != std::string::npos) {
      // Every writer holds the lock, so a temporary file seen now is a killed one's.
      std::error_code ignored;
      // The name alone is not enough to delete something; it must be a regular file too. A failure
      // to remove it is ignored and does not end the scan.
      if (it->is_regular_file(ignored)) fs::remove(it->path(), ignored);
    } else if (name.starts_with(stem + ".") && name.find(kSetAsideMark) != std::string::npos) {
      // A name ending in "-ids-to-57.json" gives 57. The overflow's set-aside files start with the
      // same stem and dot, so their ids count too.
      const auto ids = name.rfind(kIdsMark);
      if (ids == std::string::npos) continue;
      const std::optional<std::int64_t> last = numberAt(std::string_view(name).substr(ids + kIdsMark.size()));
      if (last) folder.largestSetAsideId = std::max(folder.largestSetAsideId, *last);
    }
  }
  return folder;
}

// Must run while the file still lies at its old place, as it reads it to build the name. With one
// readable cleanup, nothing of it left in the Trash and 4 as the largest id, the stamp is followed
// by "-1-cleanup-0-in-trash-ids-to-4".
std::string setAsideName(const fs::path& file, const std::string& stamp) {
  std::string name = file.stem().string() + "." + std::string(kSetAsideMark) + stamp;
  std::int64_t largest = 0;
  std::int64_t inTrash = 0;
  const StoredCleanups stored = readStoredCleanups(file);
  for (const RecordedCleanup& cleanup : stored.cleanups) {
    largest = std::max(largest, cleanup.report.id.value_or(0));
    if (!followUpsMayAct(cleanup.report)) continue;
    // The outcome is not looked at: of an items file that breaks off, the entries read until then
    // are counted.
    readTrashedEntries(cleanup, [&inTrash](CleanupLogEntry& entry) {
      if (isStillWhereItWent(entry)) ++inTrash;
      return true;
    });
  }
  // The readable reports may not include the newest, so the raw text, the kept last id and the
  // items files are asked as well. The largest goes into the name, where scanHistoryFolder finds
  // it again, so that a new history does not give an id twice.
  largest = std::max({largest, largestIdIn(file), lastGivenId(file)});
  for (const auto& [id, path] : scanHistoryFolder(file).itemsFiles) largest = std::max(largest, id);
  if (const std::size_t count = stored.cleanups.size(); count > 0) {
    name +=
        "-" + std::to_string(count) + (count == 1 ? "-cleanup-" : "-cleanups-") + std::to_string(inTrash) + "-in-trash";
  }
  if (largest > 0) name += std::string(kIdsMark) + std::to_string(largest);
  return name + file.extension().string();
}

bool mayHaveItemInTrash(const RecordedCleanup& cleanup) {
  if (!followUpsMayAct(cleanup.report) || !cleanup.keepsItems()) return false;
  // The visitor stops at the first copy still there, so with the second of three entries present
  // the third is not read. Only a complete read shows that nothing is left; an unreadable items
  // file therefore counts as maybe.
  const ListsRead read = readTrashedEntries(cleanup, [](CleanupLogEntry& entry) { return !isStillWhereItWent(entry); });
  return read != ListsRead::complete;
}

}  // namespace tidemark
