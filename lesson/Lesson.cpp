// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lesson/Lesson.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <system_error>
#include <tuple>
#include <unordered_set>

#include <toml++/toml.h>

#include "base/FileRead.h"
#include "base/QuoteText.h"
#include "lesson/AlarmStates.h"
#include "model/PlantTime.h"
#include "model/PlantValues.h"
#include "model/Steg.h"

namespace lesson {

namespace problems {
// Turns lesson files in TOML and solution files of plain commands into checked structures,
// stopping at the first problem and reporting it with its path and line. A lesson passes through a
// read with a byte limit, a scan of its nesting depth, toml++'s parser and then LessonReader,
// which fills the Lesson part by part. The order of those parts matters: the start snapshot and
// the alarms are read before the events, checks and end that are judged against them. Conditions
// are parsed against a source of alarm states, either the caller's or one built from the lesson's
// own alarms. A solution is read line by line, and when a lesson is given, LessonCommandCheck
// holds its commands to the lesson's start and alarm tags.
const ProblemCode kCannotReadLesson{"Lesson", "cannot read the lesson %1: %2"};
const ProblemCode kCannotReadSolution{"Lesson", "cannot read the solution %1: %2"};
const ProblemCode kStartSnapshot{"Lesson", "cannot load the snapshot %1: %2"};
// Puts a line number before a problem, which is either a plain text or another failure. Nested
// inside kInFile it reads "PATH:12: problem", which is why kInFile has no space after its own
// colon.
const ProblemCode kAtLine{"Lesson", "%1: %2"};
const ProblemCode kInFile{"Lesson", "%1:%2"};
const ProblemCode kCarriageReturn{"Lesson",
                                  "a carriage return inside a line: lines must end in LF or CR LF"};
const ProblemCode kBadCommand{"Lesson", "bad command %1: %2"};
const ProblemCode kBeforeStart{"Lesson",
                               "the command %1 comes before the lesson's start (step %2)"};
const ProblemCode kNoSuchAlarm{
    "Lesson", "the command %1 names no alarm of the lesson: %2 is not one of its tags"};
}  // namespace problems

// The table is written by hand, so a code added to the namespace above must be added here too or
// callers of this function will not see it. The span points into a static array and stays valid
// after the return.
std::span<const ProblemCode* const> problem_codes() {
    using namespace problems;
    static const ProblemCode* const kCodes[] = {
        &kCannotReadLesson, &kCannotReadSolution, &kStartSnapshot, &kAtLine,     &kInFile,
        &kCarriageReturn,   &kBadCommand,         &kBeforeStart,   &kNoSuchAlarm};
    return kCodes;
}

namespace {

// A file name in a message, unquoted before its line: "PATH:LINE: ...".
std::string file_text(const std::string& path) {
    return escape_text(path, kQuotedPathLength);
}

// How much of toml++'s own error text a message shows.
constexpr std::size_t kProblemLength = 200;

// How deep a lesson's TOML may nest. toml++ reads (and frees) every level of
// a dotted key or of nested arrays and tables by recursion, so a small file
// nesting thousands deep would exhaust the stack; a lesson needs three
// levels at most.
constexpr std::size_t kMaxKeyParts = 8;  // "a.b.c": 3 parts
// Counts the brackets open at one moment, not those in the whole file. A header such as [[event]]
// opens two levels and closes them again on the same line, so a lesson with many tables does not
// add up to the limit.
constexpr std::size_t kMaxNesting = 16;  // arrays and tables, "[" and "{"

// Skips the string that starts at `at` (a quote) in `text`, as TOML reads
// it: basic or literal, on one line or multi-line; `line` counts the line
// ends passed. Returns the index after its closing quote, or where it
// stops unclosed (toml++ then says what is wrong).
std::size_t skip_string(std::string_view text, std::size_t at, int& line) {
    const char quote = text[at];
    const bool basic = quote == '"';
    // An empty string such as "" has only two quotes together, so it fails this test, and the loop
    // then closes it at the second quote. Near the end of the text substr() returns fewer than
    // three characters, which also compares unequal.
    const bool multi = text.substr(at, 3) == std::string(3, quote);
    std::size_t i = at + (multi ? 3 : 1);
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            if (!multi) {
                // The index returned is that of the line end itself, not counted here:
                // check_depth() meets it next and counts it once.
                return i;
            }
            ++line;
        } else if (basic && c == '\\') {
            // An escape is passed as two characters, so that an escaped quote does not close the
            // string. That jump would also pass over a line end right behind the backslash, so it
            // is counted here to keep the line numbers right.
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++line;
            }
            i += 2;
            continue;
        } else if (c == quote) {
            if (!multi) {
                return i + 1;
            }
            if (text.substr(i, 3) == std::string(3, quote)) {
                // Up to two more quotes belong to the text before the end.
                std::size_t end = i + 3;
                // A multi-line string may end in quotes of its own: in """a""""" the last five
                // quotes are two of text and three that close. The end moves from i + 3 to at most
                // i + 5. Without this, one quote left over would seem to open a new string and
                // hide the brackets after it.
                while (end < text.size() && end < i + 5 && text[end] == quote) {
                    ++end;
                }
                return end;
            }
        }
        ++i;
    }
    return i;
}

// Whether `document` nests no deeper than kMaxKeyParts and kMaxNesting,
// read as TOML is read as far as strings, comments, brackets and the dots
// between a key's parts go; if it does, the first place, "LINE: problem".
// Everything else is left to toml++.
Status check_depth(std::string_view document) {
    // Counted from 1 and shared with skip_string() by reference, so a string over several lines
    // does not shift the numbers in later messages.
    int line = 1;
    std::size_t nesting = 0;
    std::size_t parts = 1;  // of the dotted name being read
    for (std::size_t i = 0; i < document.size();) {
        const char c = document[i];
        if (c == '"' || c == '\'') {
            // `parts` is deliberately left alone, and dots inside the quotes are passed over with
            // the string. So a."b.c".d counts three parts: one at the start and one more for each
            // of the two dots outside the quotes.
            i = skip_string(document, i, line);  // a quoted part of a name goes on
            continue;
        }
        if (c == '#') {
            // Stops on the line end rather than after it, so that the next turn of the loop counts
            // the line and starts a new name. Brackets and quotes in a comment must be skipped,
            // since they need not be balanced.
            while (i < document.size() && document[i] != '\n') {
                ++i;
            }
            continue;
        }
        if (c == '.') {
            // The point in a number counts as well, but does no harm: the '=' or ',' before a
            // value has set `parts` back to 1, so 1.5 reaches only 2.
            if (++parts > kMaxKeyParts) {
                return Status::error(std::to_string(line) + ": a key of more than " +
                                     std::to_string(kMaxKeyParts) + " dotted parts");
            }
        } else if (c == '[' || c == '{') {
            if (++nesting > kMaxNesting) {
                return Status::error(std::to_string(line) +
                                     ": arrays and tables nested more than " +
                                     std::to_string(kMaxNesting) + " deep");
            }
            // A bracket starts a new name, so the parts of a key do not carry over into a table
            // header or an inline table's first key.
            parts = 1;
        } else if (c == ']' || c == '}') {
            // A closing bracket too many leaves the count at 0. The type is unsigned, so
            // subtracting from 0 would wrap to a huge value and the next opening bracket would be
            // judged against that.
            nesting -= nesting > 0 ? 1 : 0;
            parts = 1;
        } else if (c != ' ' && c != '\t' && c != '_' && c != '-' && c != '+' &&
                   std::isalnum(static_cast<unsigned char>(c)) == 0) {
            parts = 1;  // the end of a name: '=', ',', a line end, …
        }
        if (c == '\n') {
            ++line;
        }
        ++i;
    }
    return Status();
}

// Reads the parsed document into a Lesson, stopping at the first rule
// broken. Every node read carries its line from toml++'s source positions.
class LessonReader {
  public:
    // The reader writes straight into `lesson`, which must outlive it and must already have its
    // path set, because read_start() looks for the snapshot beside that path. `states` may be
    // null; read() then supplies a source of its own.
    LessonReader(Lesson& lesson, const StateSource* states) : lesson_(lesson), states_(states) {}

    // The first rule the file breaks, "LINE: problem", or ok.
    Status read(const toml::table& root) {
        // Runs before anything is looked up, so a misspelt 'format' or 'title' is reported as an
        // unknown key, together with the expected ones, rather than as a missing key.
        if (Status status = allowed_keys(
                root, "the lesson",
                {"format", "title", "title_sv", "description", "description_sv", "pass_mark",
                 "show_score", "snapshot", "alarm", "event", "check", "end"});
            !status) {
            return status;
        }
        const toml::node* format = root.get("format");
        if (format == nullptr) {
            return fail_line(1, "no 'format': the file must say 'format = 1'");
        }
        // value() may convert between number types when nothing is lost, so 1.0 could pass as 1.
        // The is_integer() test on the next line is what insists on a whole number as written.
        const auto version = format->value<std::int64_t>();
        if (!version || !format->is_integer()) {
            return fail(*format, "'format' must be a whole number");
        }
        if (*version != kFormat) {
            return fail(*format, "format " + std::to_string(*version) +
                                     " is not known: this Morvika reads format 1");
        }
        if (Status status = text(root, "title", lesson_.title, true); !status) {
            return status;
        }
        if (Status status = text(root, "description", lesson_.description, false); !status) {
            return status;
        }
        if (const toml::node* node = root.get("show_score")) {
            if (!node->is_boolean()) {
                return fail(*node, "'show_score' must be true or false");
            }
            lesson_.show_score = node->as_boolean()->get();
        }
        // These three come first because the later parts lean on them. time() compares plant times
        // with lesson_.start_step(), so the snapshot is read before any event, check or end, and
        // commands and 'acknowledged' checks are looked up in the finished alarm list.
        for (Status (LessonReader::*part)(const toml::table&) :
             {&LessonReader::read_pass_mark, &LessonReader::read_start,
              &LessonReader::read_alarms}) {
            if (Status status = (this->*part)(root); !status) {
                return status;
            }
        }
        // Conditions name the lesson's alarms, read above, unless the
        // caller gives its own source.
        const AlarmStates own(lesson_.alarms);
        // A caller's source is kept as it is. `own` is a local built from the finished alarm list,
        // so it must be made after read_alarms(), and states_ may point to it only until read()
        // returns.
        if (states_ == nullptr) {
            states_ = &own;
        }
        // The second group keeps its failure in `rest` and breaks out of the loop instead of
        // returning at once, so that the clean-up of states_ below runs on failure as well as on
        // success.
        Status rest;
        for (Status (LessonReader::*part)(const toml::table&) :
             {&LessonReader::read_events, &LessonReader::read_checks, &LessonReader::read_end}) {
            if (rest = (this->*part)(root); !rest) {
                break;
            }
        }
        // Without this, states_ would be left pointing at a local that is about to be destroyed. A
        // source from the caller is left in place.
        if (states_ == &own) {
            states_ = nullptr;
        }
        return rest;
    }

  private:
    static int line_of(const toml::node& node) {
        // toml++ counts lines from 1, so the number can be shown as it is.
        return static_cast<int>(node.source().begin.line);
    }

    // The rule the file breaks at `line`: "LINE: problem".
    static Status fail_line(int line, const std::string& rule) {
        return Status::problem(problems::kAtLine, {problem::whole(static_cast<std::uint64_t>(line)),
                                                   problem::text(rule)});
    }
    // The same with the failure `broken`, which keeps its type.
    static Status fail_line(int line, const Status& broken) {
        return Status::problem(problems::kAtLine, {problem::whole(static_cast<std::uint64_t>(line)),
                                                   problem::failure(broken)});
    }
    static Status fail(const toml::node& node, const std::string& problem) {
        return fail_line(line_of(node), problem);
    }

    // Refuses a key the table `what` does not have: a misspelt key would
    // otherwise be silently ignored.
    Status allowed_keys(const toml::table& table, const std::string& what,
                        std::initializer_list<std::string_view> keys) {
        // Iteration follows the table's own key order, not the order in the file, so with two
        // unknown keys the one reported need not be the one higher up.
        for (const auto& [key, node] : table) {
            if (std::find(keys.begin(), keys.end(), key.str()) == keys.end()) {
                std::string known;
                for (const std::string_view k : keys) {
                    known += known.empty() ? "" : ", ";
                    known += k;
                }
                return fail_line(static_cast<int>(key.source().begin.line),
                                 "unknown key " + quote_text(key.str()) + " in " + what +
                                     " (expected " + known + ")");
            }
        }
        return Status();
    }

    // A missing optional key leaves `out` untouched, which read_alarm_fields() relies on to keep
    // the values an alarm already has. An optional text may be empty, but one of the wrong type is
    // refused even so. `table_line` is the place reported when a required key is missing, since
    // there is then no node to take a line from.
    Status text(const toml::table& table, std::string_view key, std::string& out, bool required,
                int table_line = 1) {
        const toml::node* node = table.get(key);
        if (node == nullptr) {
            if (required) {
                return fail_line(table_line, "no '" + std::string(key) + "'");
            }
            return Status();
        }
        if (!node->is_string()) {
            return fail(*node, "'" + std::string(key) + "' must be a text in quotes");
        }
        out = node->as_string()->get();
        if (required && out.empty()) {
            return fail(*node, "'" + std::string(key) + "' is empty");
        }
        return Status();
    }

    // A text in English under `key` and in the other languages under
    // `key`_sv and so on; a translation without the English is refused.
    Status text(const toml::table& table, std::string_view key, Text& out, bool required,
                int table_line = 1) {
        // Looks for stray translations before reading the English, so that 'title_sv' without
        // 'title' is reported as just that. For an optional text the lone translation would
        // otherwise pass unnoticed into a Text whose English is empty.
        for (const std::string_view language : kTextLanguages) {
            const std::string translated_key = std::string(key) + "_" + std::string(language);
            const toml::node* node = table.get(translated_key);
            if (node != nullptr && table.get(key) == nullptr) {
                return fail(*node, "'" + translated_key + "' without '" + std::string(key) +
                                       "': every text is given in English too");
            }
        }
        std::string english;
        if (Status status = text(table, key, english, required, table_line); !status) {
            return status;
        }
        // Starts a new Text, which drops whatever `out` held, and does so even when the optional
        // key is missing, leaving empty English. A caller that wants to keep an older text must
        // therefore test for the keys first, as read_alarm_texts() does.
        out = Text(std::move(english));
        for (const std::string_view language : kTextLanguages) {
            const std::string translated_key = std::string(key) + "_" + std::string(language);
            if (table.get(translated_key) == nullptr) {
                continue;
            }
            std::string translated;
            // A translation is held to the same demand as the English: with `required` an empty
            // 'title_sv' is refused, while an empty 'description_sv' is accepted because the
            // description is optional.
            if (Status status = text(table, translated_key, translated, required, table_line);
                !status) {
                return status;
            }
            out.set(language, std::move(translated));
        }
        return Status();
    }

    // A number, whole or not, that must be finite.
    Status number(const toml::node& node, std::string_view key, double& out) {
        if (node.is_integer()) {
            out = static_cast<double>(node.as_integer()->get());
            return Status();
        }
        // TOML can write inf and nan as numbers. Refusing them here means the range tests in the
        // callers need not think about nan, for which every such comparison is false.
        if (node.is_floating_point() && std::isfinite(node.as_floating_point()->get())) {
            out = node.as_floating_point()->get();
            return Status();
        }
        return fail(node, "'" + std::string(key) + "' must be a number");
    }

    // parse_plant_time() is reached only for a real string, so the optional text is not
    // dereferenced when it is empty. `out` is written only after both tests pass.
    Status time(const toml::node& node, std::string_view key, std::uint64_t& out) {
        const auto text = node.value<std::string>();
        const auto step = node.is_string() ? parse_plant_time(*text) : std::nullopt;
        if (!step) {
            return fail(node, "'" + std::string(key) +
                                  "' must be a plant time \"m:ss\" in quotes, e.g. \"1:30\"");
        }
        // A time equal to the start is allowed here. read_end() is stricter and refuses it for the
        // lesson's end.
        if (*step < lesson_.start_step()) {
            return fail(node, "'" + std::string(key) + "' " + *text +
                                  " comes before the lesson's start at " +
                                  plant_time_text(lesson_.start_step()));
        }
        out = *step;
        return Status();
    }

    // Uses states_ to resolve what the condition names, so it belongs to the second group of parts
    // in read(), after the alarms. `out` is replaced only when the parse succeeds.
    Status condition(const toml::node& node, std::string_view key, Condition& out) {
        if (!node.is_string()) {
            return fail(node, "'" + std::string(key) + "' must be a condition in quotes");
        }
        Result<Condition> parsed = parse_condition(node.as_string()->get(), states_);
        if (!parsed) {
            return fail(
                node, "bad condition in '" + std::string(key) + "': " + parsed.status().message());
        }
        out = std::move(*parsed);
        return Status();
    }

    Status read_pass_mark(const toml::table& root) {
        const toml::node* node = root.get("pass_mark");
        if (node == nullptr) {
            return fail_line(1, "no 'pass_mark': the score, in percent, that passes");
        }
        if (Status status = number(*node, "pass_mark", lesson_.pass_mark); !status) {
            return status;
        }
        // Both ends are allowed: a pass mark of 0 and one of 100 are valid.
        if (lesson_.pass_mark < 0.0 || lesson_.pass_mark > 100.0) {
            return fail(*node, "'pass_mark' must be a percentage from 0 to 100");
        }
        return Status();
    }

    // The snapshot is optional; without the key neither start_file nor start is touched. A failed
    // load ends the reading, so a lesson does not silently begin from some other state.
    Status read_start(const toml::table& root) {
        const toml::node* node = root.get("snapshot");
        if (node == nullptr) {
            return Status();
        }
        if (!node->is_string() || node->as_string()->get().empty()) {
            return fail(*node, "'snapshot' must be the name of a snapshot file in quotes");
        }
        lesson_.start_file = node->as_string()->get();
        // The name is taken relative to the lesson's folder, not to the program's working
        // directory. A lesson at "course/one.toml" that names "warm.snap" loads
        // "course/warm.snap".
        const std::filesystem::path beside =
            std::filesystem::path(lesson_.path).parent_path() / lesson_.start_file;
        auto loaded = snapshot::load_file(beside.string());
        if (!loaded) {
            // Nests three problems: the line in the lesson, the snapshot's name and the loader's
            // own failure. load_lesson() later puts the lesson's path in front.
            return fail_line(line_of(*node),
                             Status::problem(problems::kStartSnapshot,
                                             {problem::text(quote_text(lesson_.start_file)),
                                              problem::failure(loaded.status())}));
        }
        lesson_.start = std::move(*loaded);
        return Status();
    }

    // A table array's elements, each of which must be a table.
    template <class Read>
    Status each_table(const toml::table& root, std::string_view key, Read read) {
        // A missing key is fine and `read` is then not called. A single [event] header in place of
        // [[event]] gives a table rather than an array, which the as_array() test below catches.
        // The elements are read in file order and the first failure ends the loop.
        const toml::node* node = root.get(key);
        if (node == nullptr) {
            return Status();
        }
        const toml::array* array = node->as_array();
        if (array == nullptr) {
            return fail(*node, "'" + std::string(key) + "' must be written as [[" +
                                   std::string(key) + "]] tables");
        }
        for (const toml::node& element : *array) {
            const toml::table* table = element.as_table();
            if (table == nullptr) {
                return fail(element, "'" + std::string(key) + "' must be written as [[" +
                                         std::string(key) + "]] tables");
            }
            if (Status status = read(*table); !status) {
                return status;
            }
        }
        return Status();
    }

    // [[alarm]] tables: a tag of the default alarms changes the fields the
    // table gives; another tag adds an alarm, which needs 'value', 'limit'
    // and 'message', the other fields as AlarmDefinition's defaults.
    Status read_alarms(const toml::table& root) {
        // Begins from the default alarms, so a lesson without [[alarm]] tables still has them.
        // alarm_texts runs in parallel with alarms: the entry at one index belongs to the alarm at
        // the same index, and whatever changes one list must change the other.
        lesson_.alarms = default_alarms();
        lesson_.alarm_texts.clear();
        for (const AlarmDefinition& alarm : lesson_.alarms) {
            lesson_.alarm_texts.push_back({alarm.message, alarm.cause, alarm.action});
        }
        // Taken before anything is added, so it marks the border between the defaults at the front
        // and the lesson's own alarms behind them.
        const std::size_t defaults = lesson_.alarms.size();
        std::unordered_set<std::string> given;
        return each_table(root, "alarm", [&](const toml::table& table) {
            const int line = line_of(table);
            if (Status status =
                    allowed_keys(table, "an [[alarm]]",
                                 {"tag", "source", "value", "minus", "magnitude", "side", "limit",
                                  "deadband", "on_delay", "gate", "priority", "message",
                                  "message_sv", "cause", "cause_sv", "action", "action_sv"});
                !status) {
                return status;
            }
            std::string tag;
            if (Status status = text(table, "tag", tag, true, line); !status) {
                return status;
            }
            // insert() reports whether the tag was new, so one call both tests and records it. It
            // covers changed defaults and added alarms alike, which is why the search below need
            // not look at the added ones.
            if (!given.insert(tag).second) {
                return fail(*table.get("tag"), "the alarm " + quote_text(tag) +
                                                   " is given twice: one [[alarm]] a tag");
            }
            // Finding nothing yields the end of the default range, which is not the end of the
            // vector once alarms have been added. The comparison for `added` must use that same
            // position.
            const auto known =
                std::find_if(lesson_.alarms.begin(),
                             lesson_.alarms.begin() + static_cast<std::ptrdiff_t>(defaults),
                             [&](const AlarmDefinition& a) { return a.tag == tag; });
            const bool added =
                known == lesson_.alarms.begin() + static_cast<std::ptrdiff_t>(defaults);
            if (added) {
                // Only presence is tested here; types are checked as the fields are read. A
                // default alarm needs none of these keys because the table's gaps are filled from
                // its existing definition.
                for (const char* key : {"value", "limit", "message"}) {
                    if (table.get(key) == nullptr) {
                        return fail_line(line,
                                         "the new alarm " + quote_text(tag) + " has no '" + key +
                                             "' (a tag of the default alarms changes that alarm)");
                    }
                }
            }
            // Works on a copy, of blank defaults or of the known alarm, and stores it only after
            // every check has passed. Fields the table leaves out keep the values of that copy.
            AlarmDefinition alarm = added ? AlarmDefinition{} : *known;
            alarm.tag = tag;
            if (Status status = read_alarm_fields(table, alarm); !status) {
                return status;
            }
            AlarmTexts texts =
                added
                    ? AlarmTexts{}
                    : lesson_.alarm_texts[static_cast<std::size_t>(known - lesson_.alarms.begin())];
            if (Status status = read_alarm_texts(table, line, alarm, texts); !status) {
                return status;
            }
            // Checked after the table has been merged in, because a table may give just one field
            // and it is the complete alarm that must hold together. The failure is reported at the
            // table's line, as it may come from several keys together.
            if (const Status checked = check_alarm(alarm); !checked.ok()) {
                return fail_line(line, checked);
            }
            if (added) {
                // Both lists grow together, so their indexes stay matched. push_back() may move
                // the vector's storage and leave `known` invalid, so `known` must not be used
                // after this point.
                lesson_.alarms.push_back(std::move(alarm));
                lesson_.alarm_texts.push_back(std::move(texts));
            } else {
                // Replaces the default in its place instead of adding it anew, so the alarms keep
                // their order and the indexes of the other entries do not shift.
                lesson_.alarm_texts[static_cast<std::size_t>(known - lesson_.alarms.begin())] =
                    std::move(texts);
                *known = std::move(alarm);
            }
            return Status();
        });
    }

    // The texts the table gives of `alarm`, each with its translations: a
    // text given replaces the English of the definition and every form in
    // `texts`; one not given keeps both.
    Status read_alarm_texts(const toml::table& table, int line, AlarmDefinition& alarm,
                            AlarmTexts& texts) {
        for (const auto& [key, english, shown] :
             {std::tuple{"message", &alarm.message, &texts.message},
              std::tuple{"cause", &alarm.cause, &texts.cause},
              std::tuple{"action", &alarm.action, &texts.action}}) {
            bool given = table.get(key) != nullptr;
            for (const std::string_view language : kTextLanguages) {
                // A translation alone counts as given too. text() is then called and refuses it
                // for want of the English, where skipping it would ignore the key without a word.
                given = given || table.get(std::string(key) + "_" + std::string(language));
            }
            if (!given) {
                continue;
            }
            // text() builds the Text anew, so a changed 'message' without 'message_sv' also loses
            // the default's translation. Otherwise the old translation would stand beside a
            // different English text.
            if (Status status = text(table, key, *shown, false, line); !status) {
                return status;
            }
            *english = shown->english();
        }
        return Status();
    }

    // One of the words `names` gives for the values of an enum, 0 to N - 1.
    template <class Enum, std::size_t N>
    Status word(const toml::table& table, std::string_view key, const std::string_view (&names)[N],
                Enum& out) {
        // A missing key leaves `out` as it was, so the enum keeps its default or the value of the
        // alarm being changed.
        const toml::node* node = table.get(key);
        if (node == nullptr) {
            return Status();
        }
        std::string expected;
        for (std::size_t i = 0; i < N; ++i) {
            // Builds the list for the message while searching. Three names give "high, medium or
            // low" and two give "high or low": the last one gets " or ", those between get a
            // comma.
            expected += (i == 0 ? "" : i + 1 == N ? " or " : ", ") + std::string(names[i]);
            if (node->is_string() && node->as_string()->get() == names[i]) {
                // The position in `names` becomes the enum's value, so the words must stand in the
                // order of the enumerators, starting at 0 and without gaps. A new enumerator needs
                // its word at the matching place in the list.
                out = static_cast<Enum>(i);
                return Status();
            }
        }
        return fail(*node, "'" + std::string(key) + "' must be " + expected);
    }

    // Changes just the fields that the table gives; `alarm` comes in filled with either defaults
    // or a known alarm. Whether the fields suit each other is left to check_alarm() in the caller,
    // and the texts shown are read apart by read_alarm_texts().
    Status read_alarm_fields(const toml::table& table, AlarmDefinition& alarm) {
        static constexpr std::string_view kSources[] = {"value", "valve_deviation"};
        static constexpr std::string_view kSides[] = {"high", "low"};
        static constexpr std::string_view kPriorities[] = {"high", "medium", "low"};
        if (Status status = word(table, "source", kSources, alarm.source); !status) {
            return status;
        }
        if (Status status = text(table, "value", alarm.value, false); !status) {
            return status;
        }
        if (Status status = text(table, "minus", alarm.minus, false); !status) {
            return status;
        }
        if (Status status = word(table, "side", kSides, alarm.side); !status) {
            return status;
        }
        if (Status status = word(table, "priority", kPriorities, alarm.priority); !status) {
            return status;
        }
        if (const toml::node* node = table.get("magnitude")) {
            if (!node->is_boolean()) {
                return fail(*node, "'magnitude' must be true or false");
            }
            alarm.magnitude = node->as_boolean()->get();
        }
        // Pairs a key with the member it fills, so one loop serves three numbers. No range is
        // tested here; number() only makes sure that they are finite.
        for (const auto& [key, field] :
             {std::pair{"limit", &alarm.limit}, std::pair{"deadband", &alarm.deadband},
              std::pair{"on_delay", &alarm.on_delay}}) {
            if (const toml::node* node = table.get(key)) {
                if (Status status = number(*node, key, *field); !status) {
                    return status;
                }
            }
        }
        if (const toml::node* node = table.get("gate")) {
            const toml::table* gate = node->as_table();
            if (gate == nullptr) {
                return fail(*node,
                            "'gate' must be a table, e.g. gate = { value = \"P1.set_speed\", "
                            "side = \"high\", limit = 0.5 }");
            }
            if (Status status = allowed_keys(*gate, "a gate", {"value", "side", "limit"});
                !status) {
                return status;
            }
            // A gate is replaced as a whole, not merged: changing just 'limit' on an alarm that
            // already has a gate drops the old 'value' and 'side' for AlarmGate's defaults. A
            // table without 'gate' keeps the old one.
            alarm.gate = AlarmGate{};
            if (Status status = text(*gate, "value", alarm.gate.value, false); !status) {
                return status;
            }
            if (Status status = word(*gate, "side", kSides, alarm.gate.side); !status) {
                return status;
            }
            if (const toml::node* limit = gate->get("limit")) {
                if (Status status = number(*limit, "limit", alarm.gate.limit); !status) {
                    return status;
                }
            }
        }
        return Status();
    }

    Status read_events(const toml::table& root) {
        return each_table(root, "event", [this](const toml::table& table) {
            LessonEvent event;
            event.line = line_of(table);
            if (Status status = allowed_keys(table, "an [[event]]",
                                             {"at", "when", "for", "repeat", "commands", "message",
                                              "message_sv", "freeze", "checkpoint"});
                !status) {
                return status;
            }
            const toml::node* at = table.get("at");
            const toml::node* when = table.get("when");
            // True when both keys are missing as well as when both are given, so one test covers
            // the two mistakes. Past it, exactly one of the pointers is set.
            if ((at == nullptr) == (when == nullptr)) {
                return fail_line(event.line,
                                 "an [[event]] needs either 'at' (a plant time) or 'when' (a "
                                 "condition), not both");
            }
            if (at != nullptr) {
                std::uint64_t step = 0;
                if (Status status = time(*at, "at", step); !status) {
                    return status;
                }
                event.at = step;
                // 'for' and 'repeat' describe how a condition is held and whether it may fire
                // again, which has no meaning at a fixed time. They are refused rather than
                // ignored, at their own line.
                for (const char* key : {"for", "repeat"}) {
                    if (const toml::node* extra = table.get(key)) {
                        return fail(*extra, "'" + std::string(key) +
                                                "' belongs to an event with 'when', not 'at'");
                    }
                }
            } else {
                if (Status status = condition(*when, "when", event.when); !status) {
                    return status;
                }
                if (const toml::node* hold = table.get("for")) {
                    // The file gives seconds, while the event stores steps; seconds() converts and
                    // refuses what does not fall on a step.
                    if (Status status = seconds(*hold, "for", event.hold_steps); !status) {
                        return status;
                    }
                }
                if (const toml::node* repeat = table.get("repeat")) {
                    if (!repeat->is_boolean()) {
                        return fail(*repeat, "'repeat' must be true or false");
                    }
                    event.repeat = repeat->as_boolean()->get();
                }
            }
            if (Status status = read_actions(table, event); !status) {
                return status;
            }
            lesson_.events.push_back(std::move(event));
            return Status();
        });
    }

    // Gathers the actions in a fixed order: commands as listed, then the message, the freeze and
    // the checkpoint. The order of the keys in the file makes no difference to it. event.line must
    // be set before the call, as messages use it.
    Status read_actions(const toml::table& table, LessonEvent& event) {
        if (const toml::node* node = table.get("commands")) {
            const toml::array* array = node->as_array();
            if (array == nullptr) {
                return fail(*node,
                            "'commands' must be a list of commands in quotes, e.g. "
                            "[\"fail:F1:nobackflush\"]");
            }
            for (const toml::node& element : *array) {
                Command command;
                // An entry is parsed before its alarm tag is looked at, so bad syntax is reported
                // as such. The tags are those in lesson_.alarms, with the lesson's added alarms
                // among them.
                if (Status status = read_command(element, "commands", command); !status) {
                    return status;
                }
                // Given by the lesson, it must be one the plant takes, as a
                // solution's commands must.
                if (!names_known_alarm(command, lesson_.alarms)) {
                    return fail(element,
                                "the command " + quote_text(element.as_string()->get()) +
                                    " names no alarm of the lesson: " + quote_text(command.target) +
                                    " is not one of its tags");
                }
                event.actions.push_back({LessonAction::Kind::command, command, {}});
            }
        }
        if (const toml::node* node = table.get("message")) {
            if (!node->is_string() || node->as_string()->get().empty()) {
                return fail(*node, "'message' must be a text in quotes");
            }
        }
        // Enters for 'message_sv' alone too, so that text() can refuse a translation without its
        // English instead of the key being passed over.
        if (table.get("message") != nullptr || table.get("message_sv") != nullptr) {
            Text message;
            if (Status status = text(table, "message", message, true, event.line); !status) {
                return status;
            }
            event.actions.push_back({LessonAction::Kind::message, {}, std::move(message)});
        }
        if (const toml::node* node = table.get("freeze")) {
            if (!node->is_boolean()) {
                return fail(*node, "'freeze' must be true or false");
            }
            // 'freeze = false' is valid but adds no action, so an event holding nothing else fails
            // the test for emptiness below.
            if (node->as_boolean()->get()) {
                event.actions.push_back({LessonAction::Kind::freeze, {}, {}});
            }
        }
        if (const toml::node* node = table.get("checkpoint")) {
            std::string text;
            // The assignment sits behind the type test, so as_string() is used only on a string.
            // An empty name is refused along with a wrong type.
            if (!node->is_string() || (text = node->as_string()->get()).empty()) {
                return fail(*node, "'checkpoint' must be the checkpoint's name in quotes");
            }
            event.actions.push_back({LessonAction::Kind::checkpoint, {}, Text(std::move(text))});
        }
        // Tests the gathered actions rather than the keys, so 'commands = []' or 'freeze = false'
        // on its own is caught as well.
        if (event.actions.empty()) {
            return fail_line(event.line,
                             "an [[event]] that does nothing: give it 'commands', "
                             "'message', 'freeze' or 'checkpoint'");
        }
        return Status();
    }

    // A command in its text form without the step, e.g. "open:V4".
    Status read_command(const toml::node& node, std::string_view key, Command& out) {
        if (!node.is_string()) {
            return fail(node, "'" + std::string(key) +
                                  "' must be a command in quotes, e.g. "
                                  "\"open:V4\"");
        }
        const std::string& text = node.as_string()->get();
        // Read behind a step of its own: a text that begins with a time
        // would be taken for one.
        if (!text.empty() && text[0] >= '0' && text[0] <= '9') {
            return fail(node, "bad command " + quote_text(text) + " in '" + std::string(key) +
                                  "': give it without a time, e.g. \"open:V4\"");
        }
        // parse_command() expects a step in front, so "open:V4" is handed over as "0:open:V4". The
        // 0 merely fills that place and says nothing about when the command runs; action_text()
        // removes it again for the checks.
        Result<Command> command = parse_command("0:" + text);
        if (!command) {
            return fail(node, "bad command " + quote_text(text) + " in '" + std::string(key) +
                                  "': " + command.status().message());
        }
        out = std::move(*command);
        return Status();
    }

    Status read_checks(const toml::table& root) {
        return each_table(root, "check", [this](const toml::table& table) {
            LessonCheck check;
            check.line = line_of(table);
            if (Status status = allowed_keys(
                    table, "a [[check]]",
                    {"name", "name_sv", "weight", "kind", "value", "min", "max", "per_second",
                     "action", "by", "before", "from", "until", "condition", "alarm", "within"});
                !status) {
                return status;
            }
            // The name is read first because most later messages about this check quote it.
            if (Status status = text(table, "name", check.name, true, check.line); !status) {
                return status;
            }
            // Optional, but not empty when given.
            if (Status status = text(table, "name_sv", check.name_sv,
                                     table.get("name_sv") != nullptr, check.line);
                !status) {
                return status;
            }
            const toml::node* weight = table.get("weight");
            if (weight == nullptr) {
                return fail_line(check.line, "the check " + quote_text(check.name) +
                                                 " has no 'weight': the points it is worth");
            }
            if (Status status = number(*weight, "weight", check.weight); !status) {
                return status;
            }
            // Zero is refused as well as negative weights, so each check read counts for something
            // in the score.
            if (check.weight <= 0.0) {
                return fail(*weight, "'weight' must be more than 0");
            }
            std::string kind;
            if (Status status = text(table, "kind", kind, true, check.line); !status) {
                return status;
            }
            // The reference cannot be null here: text() was called with `required` and has
            // succeeded, so the key exists.
            const toml::node& kind_node = *table.get("kind");
            Status read;
            if (kind == "band") {
                check.kind = LessonCheck::Kind::band;
                read = read_band(table, check);
            } else if (kind == "action") {
                check.kind = LessonCheck::Kind::action;
                read = read_action_check(table, check);
            } else if (kind == "end") {
                check.kind = LessonCheck::Kind::end;
                // An 'end' check has just one key of its own and so needs no reader function. The
                // condition is looked at only once no key of another kind is found.
                read = only_keys(table, check, {"condition"});
                if (read) {
                    read = required_condition(table, "condition", check);
                }
            } else if (kind == "acknowledged") {
                check.kind = LessonCheck::Kind::acknowledged;
                read = read_acknowledged(table, check);
            } else {
                return fail(kind_node, "unknown check kind " + quote_text(kind) +
                                           " (expected band, action, end or acknowledged)");
            }
            // The readers of the kinds return into `read`, so a failure of any of them leaves here
            // and the unfinished check is not added to the lesson.
            if (!read) {
                return read;
            }
            lesson_.checks.push_back(std::move(check));
            return Status();
        });
    }

    // Refuses the keys of other kinds of check.
    Status only_keys(const toml::table& table, const LessonCheck& check,
                     std::initializer_list<std::string_view> own) {
        // This list holds the keys that belong to some kinds but not to others; 'name', 'name_sv',
        // 'weight' and 'kind' are shared and left out. A new key needs adding here as well as to
        // the allowed keys in read_checks(), or checks of other kinds will accept it and ignore
        // it.
        for (const std::string_view key :
             {"value", "min", "max", "per_second", "action", "by", "before", "from", "until",
              "condition", "alarm", "within"}) {
            if (std::find(own.begin(), own.end(), key) == own.end()) {
                if (const toml::node* node = table.get(key)) {
                    return fail(*node, "'" + std::string(key) + "' does not belong to the check " +
                                           quote_text(check.name) + " of its kind");
                }
            }
        }
        return Status();
    }

    Status required_condition(const toml::table& table, std::string_view key, LessonCheck& check) {
        const toml::node* node = table.get(key);
        if (node == nullptr) {
            return fail_line(check.line, "the check " + quote_text(check.name) + " has no '" +
                                             std::string(key) + "'");
        }
        return condition(*node, key, check.condition);
    }

    // Seconds from 0 to 3600 on the grid of steps, as steps.
    Status seconds(const toml::node& node, std::string_view key, std::uint64_t& out) {
        double value = 0.0;
        if (Status status = number(node, key, value); !status) {
            return status;
        }
        // The product must come out whole. At the five steps a second that the message's 0.2
        // implies, 1 gives 5 steps and 0.4 gives 2, while 0.5 gives 2.5 and is refused rather than
        // rounded. Both 0 and 3600 are allowed, and the range test keeps the cast below from a
        // negative or oversized value.
        const double steps = value * static_cast<double>(kStepsPerSecond);
        if (value < 0.0 || value > 3600.0 || steps != std::floor(steps)) {
            return fail(
                node, "'" + std::string(key) + "' must be seconds from 0 to 3600, in steps of 0.2");
        }
        out = static_cast<std::uint64_t>(steps);
        return Status();
    }

    // Needs the complete alarm list, so it must run after read_alarms().
    Status read_acknowledged(const toml::table& table, LessonCheck& check) {
        if (Status status = only_keys(table, check, {"alarm", "within"}); !status) {
            return status;
        }
        if (Status status = text(table, "alarm", check.alarm, true, check.line); !status) {
            return status;
        }
        const auto alarm =
            std::find_if(lesson_.alarms.begin(), lesson_.alarms.end(),
                         [&](const AlarmDefinition& a) { return a.tag == check.alarm; });
        if (alarm == lesson_.alarms.end()) {
            return fail(*table.get("alarm"),
                        "no alarm " + quote_text(check.alarm) + " among the lesson's alarms");
        }
        // Keeps the alarm's position beside its tag. The index holds as long as lesson_.alarms is
        // not reordered, which nothing after read_alarms() does here.
        check.alarm_index = static_cast<std::size_t>(alarm - lesson_.alarms.begin());
        const toml::node* within = table.get("within");
        if (within == nullptr) {
            return fail_line(check.line, "the check " + quote_text(check.name) +
                                             " has no 'within': the seconds to acknowledge in");
        }
        return seconds(*within, "within", check.within);
    }

    // Reads the window first, then the value to watch and its limits. At least one of 'min' and
    // 'max' must be given; 'per_second' alone is not enough.
    Status read_band(const toml::table& table, LessonCheck& check) {
        if (Status status =
                only_keys(table, check, {"value", "min", "max", "per_second", "from", "until"});
            !status) {
            return status;
        }
        if (Status status = read_window(table, check); !status) {
            return status;
        }
        std::string name;
        if (Status status = text(table, "value", name, true, check.line); !status) {
            return status;
        }
        const auto value = find_value(name);
        // The name is resolved to a known plant value while loading, so a misspelt one stops the
        // lesson from loading and is reported at its line.
        if (!value) {
            return fail(*table.get("value"), "unknown value " + quote_text(name) +
                                                 ", expected a name such as VX1.flode");
        }
        check.value = *value;
        for (const char* key : {"min", "max", "per_second"}) {
            if (const toml::node* node = table.get(key)) {
                double limit = 0.0;
                if (Status status = number(*node, key, limit); !status) {
                    return status;
                }
                // `key` is a plain C string, so it is wrapped in a string_view to compare the
                // characters and not the pointers. The last two branches are both for
                // 'per_second', the first of them refusing zero and below.
                if (std::string_view(key) == "min") {
                    check.min = limit;
                } else if (std::string_view(key) == "max") {
                    check.max = limit;
                } else if (limit <= 0.0) {
                    return fail(*node, "'per_second' must be more than 0");
                } else {
                    check.per_second = limit;
                }
            }
        }
        if (!check.min && !check.max) {
            return fail_line(check.line, "the band check " + quote_text(check.name) +
                                             " needs 'min', 'max' or both");
        }
        // Equal limits are allowed and leave a band of a single value. With both given, the error
        // points at 'max'.
        if (check.min && check.max && *check.min > *check.max) {
            return fail(*table.get("max"), "'max' is below 'min'");
        }
        return Status();
    }

    // A check's window, 'from' and 'until', each a plant time; the window
    // must hold at least one step.
    Status read_window(const toml::table& table, LessonCheck& check) {
        for (const auto& [key, out] :
             {std::pair{"from", &check.from}, std::pair{"until", &check.until}}) {
            if (const toml::node* node = table.get(key)) {
                std::uint64_t step = 0;
                if (Status status = time(*node, key, step); !status) {
                    return status;
                }
                *out = step;
            }
        }
        // Without 'from' the window opens at the lesson's start. 'until' must lie beyond that
        // point: from "1:00" until "1:00" is refused as empty, one step later is accepted. time()
        // has already refused anything before the start.
        const std::uint64_t from = check.from.value_or(lesson_.start_step());
        if (check.until && *check.until <= from) {
            return fail(*table.get("until"),
                        "the window of the check " + quote_text(check.name) +
                            " is empty: 'until' " + plant_time_text(*check.until) +
                            " must come after " +
                            (check.from ? "'from' " + plant_time_text(from)
                                        : "the lesson's start " + plant_time_text(from)));
        }
        return Status();
    }

    // A window that opens at or after the lesson's end at its plant time
    // judges nothing.
    Status check_windows() {
        // Called at the end of read_end(), when both the checks and the end are known. A lesson
        // that ends only by a condition has no time to compare with and is passed.
        if (!lesson_.end_at) {
            return Status();
        }
        for (const LessonCheck& check : lesson_.checks) {
            // Only 'from' is compared. A window that opens before the end and has an 'until' after
            // it is accepted.
            if (check.from && *check.from >= *lesson_.end_at) {
                return fail_line(check.line, "the window of the check " + quote_text(check.name) +
                                                 " is empty: 'from' " +
                                                 plant_time_text(*check.from) +
                                                 " is not before the lesson's end at " +
                                                 plant_time_text(*lesson_.end_at));
            }
        }
        return Status();
    }

    Status read_action_check(const toml::table& table, LessonCheck& check) {
        if (Status status = only_keys(table, check, {"action", "by", "before", "from", "until"});
            !status) {
            return status;
        }
        if (Status status = read_window(table, check); !status) {
            return status;
        }
        const toml::node* action = table.get("action");
        if (action == nullptr) {
            return fail_line(check.line, "the check " + quote_text(check.name) +
                                             " has no 'action', e.g. \"open:V4\"");
        }
        Command command;
        if (Status status = read_command(*action, "action", command); !status) {
            return status;
        }
        // Stored as the text rebuilt from the parsed command, not as written in the file. 'before'
        // goes through the same path, so the two can be compared as strings.
        check.action = action_text(command);
        const toml::node* by = table.get("by");
        const toml::node* before = table.get("before");
        // An action check needs something to judge the action's time by: a deadline, another
        // action, or one side of a window at least. They may be combined.
        if (by == nullptr && before == nullptr && !check.from && !check.until) {
            return fail_line(check.line, "the action check " + quote_text(check.name) +
                                             " needs 'by' (a plant time), 'before' (another "
                                             "action), a window ('from', 'until') or more");
        }
        if (by != nullptr) {
            std::uint64_t step = 0;
            if (Status status = time(*by, "by", step); !status) {
                return status;
            }
            check.by = step;
        }
        if (before != nullptr) {
            Command other;
            if (Status status = read_command(*before, "before", other); !status) {
                return status;
            }
            check.before = action_text(other);
            // Compares the rebuilt texts, so an action is recognised as itself even where the two
            // entries were not written alike but parse to the same command.
            if (check.before == check.action) {
                return fail(*before, "an action cannot come before itself");
            }
        }
        return Status();
    }

    Status read_end(const toml::table& root) {
        const toml::node* node = root.get("end");
        if (node == nullptr) {
            return fail_line(1,
                             "no [end]: the lesson needs 'at' (a plant time) or 'when' (a "
                             "condition) in an [end] table");
        }
        const toml::table* table = node->as_table();
        if (table == nullptr) {
            return fail(*node, "'end' must be an [end] table");
        }
        if (Status status = allowed_keys(*table, "[end]", {"at", "when"}); !status) {
            return status;
        }
        const toml::node* at = table->get("at");
        const toml::node* when = table->get("when");
        if (at == nullptr && when == nullptr) {
            return fail(*table, "[end] needs 'at' (a plant time), 'when' (a condition) or both");
        }
        if (at != nullptr) {
            std::uint64_t step = 0;
            if (Status status = time(*at, "at", step); !status) {
                return status;
            }
            // time() has refused anything earlier than the start, so equality is the one case left
            // in which the lesson would have no length.
            if (step == lesson_.start_step()) {
                return fail(*at, "the lesson would end where it starts");
            }
            lesson_.end_at = step;
        }
        if (when != nullptr) {
            Condition condition_read;
            if (Status status = condition(*when, "when", condition_read); !status) {
                return status;
            }
            // 'at' and 'when' may both be given, so this does not clear end_at; both are kept in
            // the lesson.
            lesson_.end_when = std::move(condition_read);
        }
        // Must stay the last step: it needs end_at from above and the checks from read_checks(),
        // which read() runs before this function.
        return check_windows();
    }

    Lesson& lesson_;
    const StateSource* states_;
};

}  // namespace

std::string action_text(const Command& command) {
    // Cuts the step and its colon from the front: "450:open:V4" becomes "open:V4", with the later
    // colon kept. If there were no colon, find() would give npos, and adding 1 wraps it to 0, so
    // the whole text would be returned.
    const std::string text = command_text(command);
    return text.substr(text.find(':') + 1);
}

// Finds the fewest decimals at which the two rounded numbers, as a reader sees them, agree with
// the real verdict. For a score of 79.96 and a pass mark of 80, one decimal shows 80.0 against
// 80.0, which looks like a pass; two show 79.96 against 80.00, so the result is 2.
int score_decimals(double score, double pass_mark) {
    constexpr int kMost = 17;  // enough to tell any two doubles apart
    // The value a reader takes from `value` shown with `decimals`.
    const auto as_shown = [](double value, int decimals) {
        // Large enough for any finite double in fixed notation: up to 309 digits before the point,
        // a sign, the point and the at most 16 decimals the loop asks for.
        char text[400];
        const auto written =
            std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
        double shown = value;
        // The rounded text is read back into a number, so the comparison uses exactly what is
        // displayed. If writing fails, the unrounded value stands in.
        if (written.ec == std::errc()) {
            std::from_chars(text, written.ptr, shown);
        }
        return shown;
    };
    // Starts at 1, so a score is shown with at least one decimal, and stops at the first count
    // that works. When none below kMost does, kMost is returned without a test.
    for (int decimals = 1; decimals < kMost; ++decimals) {
        if ((as_shown(score, decimals) >= as_shown(pass_mark, decimals)) == (score >= pass_mark)) {
            return decimals;
        }
    }
    return kMost;
}

Result<Lesson> load_lesson(const std::string& path, const StateSource* states) {
    // The limit is handed to the reader, so it applies before the scan or the parser sees the
    // document. This failure has no line to name, so it is reported with the path alone.
    Result<std::string> document = read_small_file(path, kMaxLessonBytes, "a lesson");
    if (!document) {
        return Status::problem(problems::kCannotReadLesson, {problem::text(file_text(path)),
                                                             problem::failure(document.status())});
    }
    // A rule broken at a line, "LINE: problem", as "PATH:LINE: problem".
    const auto in_file = [&path](const Status& broken) {
        return Status::problem(problems::kInFile,
                               {problem::text(file_text(path)), problem::failure(broken)});
    };
    // Must come before toml::parse(), whose recursion is what the limits guard against. The line
    // in its message is counted by check_depth() itself, as there are no source positions from
    // toml++ yet.
    if (Status deep = check_depth(*document); !deep) {
        return in_file(deep);
    }
    toml::table root;
    // toml++ reports syntax errors by throwing; they are turned into a Status here so that callers
    // have one way of handling failure. The description is escaped and cut to kProblemLength
    // because it can quote parts of the file.
    try {
        root = toml::parse(*document, path);
    } catch (const toml::parse_error& error) {
        return Status::error(file_text(path) + ":" + std::to_string(error.source().begin.line) +
                             ": " + escape_text(error.description(), kProblemLength));
    }
    Lesson lesson;
    // Set before the reader runs, since read_start() derives the snapshot's folder from it.
    lesson.path = path;
    if (Status broken = LessonReader(lesson, states).read(root); !broken) {
        return in_file(broken);
    }
    if (lesson.checks.empty()) {
        return Status::error(file_text(path) +
                             ":1: a lesson needs at least one [[check]] to score");
    }
    return lesson;
}

// Takes what it needs from the lesson once, so that one object can be applied to many commands, as
// load_solution() does.
LessonCommandCheck::LessonCommandCheck(const Lesson& lesson)
    : start_(lesson.start_step()), alarms_(lesson.alarms) {}

// A command exactly at the start step is accepted. The time is tested before the tag, so a command
// wrong in both ways is reported for its time.
Status LessonCommandCheck::operator()(const Command& command) const {
    if (command.step < start_) {
        return Status::problem(
            problems::kBeforeStart,
            {problem::text(quote_text(command_text(command))), problem::whole(start_)});
    }
    if (!names_known_alarm(command, alarms_)) {
        return Status::problem(problems::kNoSuchAlarm,
                               {problem::text(quote_text(command_text(command))),
                                problem::text(quote_text(command.target))});
    }
    return Status();
}

// Returns the commands in the order of the file and does not sort them by step. `lesson` may be
// null, and then only the syntax is checked. The first bad line ends the reading, and no partial
// list is returned.
Result<std::vector<Command>> load_solution(const std::string& path, const Lesson* lesson) {
    Result<std::string> text = read_small_file(path, kMaxSolutionBytes, "a solution");
    if (!text) {
        return Status::problem(problems::kCannotReadSolution,
                               {problem::text(file_text(path)), problem::failure(text.status())});
    }
    const std::optional<LessonCommandCheck> fits =
        lesson != nullptr ? std::optional<LessonCommandCheck>(*lesson) : std::nullopt;
    std::vector<Command> commands;
    // `rest` and the views cut from it point into `text`, which must therefore stay alive and
    // unchanged throughout the loop.
    std::string_view rest = *text;
    int number = 0;
    while (!rest.empty()) {
        // Raised before any test can skip the line, so blank lines and comments count too and the
        // number matches what an editor shows.
        ++number;
        const std::size_t end = rest.find('\n');
        // On a last line without a line end, `end` is npos: substr() then takes everything left,
        // and `rest` becomes empty, which ends the loop.
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // "PATH:LINE: problem", keeping the problem's type.
        const auto at = [&](const Status& broken) {
            // Builds the message from the inside out: the problem, then the line, then the path,
            // e.g. "PATH:7: bad command ...". It reads `number` by reference, so it reports the
            // line of the current turn.
            const Status at_line = Status::problem(
                problems::kAtLine,
                {problem::whole(static_cast<std::uint64_t>(number)), problem::failure(broken)});
            return Status::problem(problems::kInFile,
                                   {problem::text(file_text(path)), problem::failure(at_line)});
        };
        // Removes one carriage return, the one of a CR LF ending. Any other is caught by the next
        // test, which must run before comments are skipped.
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        // A line end of CR alone would make the whole file one line, and
        // that line a comment if the file starts with one.
        if (line.find('\r') != std::string_view::npos) {
            return at(Status::problem(problems::kCarriageReturn, {}));
        }
        // A '#' starts a comment only as the first character after blanks. One further along stays
        // part of the text handed to parse_command().
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') {
            continue;
        }
        // Cannot be npos, because a character that is not a blank was found above. For "
        // 90:open:V4 " the first index is 2 and the last 11, giving the 10 characters of the
        // command.
        const std::size_t last = line.find_last_not_of(" \t");
        const std::string_view command_line = line.substr(first, last - first + 1);
        Result<Command> command = parse_command(command_line);
        if (!command) {
            return at(Status::problem(
                problems::kBadCommand,
                {problem::text(quote_text(command_line)), problem::failure(command.status())}));
        }
        if (fits) {
            // Runs only on a command that parsed, so syntax errors come before those about the
            // lesson's start or alarms.
            if (Status fit = (*fits)(*command); !fit) {
                return at(fit);
            }
        }
        commands.push_back(std::move(*command));
    }
    return commands;
}

}  // namespace lesson
