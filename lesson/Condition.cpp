// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lesson/Condition.h"

#include <cctype>
#include <optional>

#include "base/NumberText.h"
#include "base/QuoteText.h"
#include "model/PlantValues.h"
#include "model/Steg.h"

namespace lesson {

namespace {

// The name of the plant time in seconds in a condition.
constexpr std::string_view kTimeName = "time";

// Compares without any tolerance, so == holds only for the identical double. A NaN value fails
// every comparison except !=, which it always passes.
bool compare(double value, Compare op, double number) {
    switch (op) {
        case Compare::less:
            return value < number;
        case Compare::less_equal:
            return value <= number;
        case Compare::greater:
            return value > number;
        case Compare::greater_equal:
            return value >= number;
        case Compare::equal:
            return value == number;
        case Compare::not_equal:
            return value != number;
    }
    return false;
}

}  // namespace

// A recursive-descent reader of the grammar in Condition.h, one token at a
// time; every failure names the column where the offending token starts.
class ConditionParser {
  public:
    // The text is only viewed, so it must stay alive until parse returns; the Condition gets its
    // own copy.
    ConditionParser(std::string_view text, const StateSource* states)
        : text_(text), states_(states) {}

    // To be called once per parser, since the finished condition is moved out at the end. A
    // failure anywhere below comes back as an empty optional, with the reason waiting in error_.
    Result<Condition> parse() {
        condition_.text_ = std::string(text_);
        skip_blanks();
        if (at_ == text_.size()) {
            return fail("the condition is empty");
        }
        const auto root = alternatives();
        if (!root) {
            return error_;
        }
        // The grammar stops quietly at the first thing it can't continue with, so leftovers must
        // be refused here: in "time > 5 )" the term is complete and the stray ')' is reported at
        // column 10.
        skip_blanks();
        if (at_ != text_.size()) {
            return fail("expected 'and', 'or' or the end, found " + quote_text(next_word()));
        }
        return std::move(condition_);
    }

  private:
    using Node = Condition::Node;
    using Kind = Condition::Kind;

    // condition := alternative { "or" alternative }
    std::optional<std::size_t> alternatives() {
        // Taking whole "and" chains as the parts of "or" is what makes "and" bind tighter: "a or b
        // and c" becomes any(a, all(b, c)).
        return joined("or", Kind::any, [this] { return terms(); });
    }
    // alternative := term { "and" term }
    std::optional<std::size_t> terms() {
        return joined("and", Kind::all, [this] { return term(); });
    }

    // Reads one or more parts separated by `word`. The loop ends without an error when the word
    // doesn't follow, leaving the rest to the caller: a closing parenthesis, an "or" after an
    // "and" chain, or the end.
    template <class Part>
    std::optional<std::size_t> joined(std::string_view word, Kind kind, Part part) {
        const auto first = part();
        if (!first) {
            return std::nullopt;
        }
        std::vector<std::size_t> parts{*first};
        while (take_word(word)) {
            const auto next = part();
            if (!next) {
                return std::nullopt;
            }
            parts.push_back(*next);
        }
        // A lone part stands for itself, without a node around it. It was the last node added, so
        // the root is still the last one.
        if (parts.size() == 1) {
            return first;
        }
        // Added after its parts, so a node's parts always have smaller indices than the node
        // itself. Condition::holds depends on this to find the root at the end.
        return add({.kind = kind, .parts = std::move(parts)});
    }

    // term := "(" condition ")" | NAME OP NUMBER | NAME "is" WORD
    std::optional<std::size_t> term() {
        skip_blanks();
        if (take("(")) {
            // Each parenthesis is a level of this reader's recursion: a
            // bound keeps a hostile file from exhausting the stack.
            if (depth_ == kMaxConditionDepth) {
                // The '(' has already been taken, so the column is one back. The check comes
                // before the increment: 32 open parentheses pass and the 33rd is refused.
                return fail_at(at_ - 1, "parentheses nested more than " +
                                            std::to_string(kMaxConditionDepth) + " deep");
            }
            // Counts open parentheses, not all of them: in "(a) and (b)" the depth is back at 0
            // before the second one opens.
            ++depth_;
            const auto inner = alternatives();
            --depth_;
            if (!inner) {
                return std::nullopt;
            }
            skip_blanks();
            if (!take(")")) {
                return fail_here("expected ')'");
            }
            return inner;
        }
        // Kept because errors about the name are found only after it has been read, when at_ is
        // already past it.
        const std::size_t name_at = at_;
        // An alarm's tag may hold '-', which no value's name does.
        const std::string_view name = take_name(true);
        if (name.empty()) {
            return fail_here("expected a value's name or '(', found " + found());
        }
        // Decided before the name is looked up among the plant values, so an alarm's tag need not
        // be one of them.
        if (take_word("is")) {
            skip_blanks();
            const std::size_t word_at = at_;
            const std::string_view word = take_name();
            if (word.empty()) {
                return fail_here("expected a state after 'is', found " + found());
            }
            if (states_ == nullptr) {
                return fail_at(name_at, "no states to ask about " + quote_text(name) +
                                            ": only plant values can be compared");
            }
            // Resolved once while reading, so a misspelt state fails when the condition is parsed
            // and evaluation needs only the id.
            Result<std::size_t> id = states_->find_state(name, word);
            if (!id) {
                return fail_at(word_at, id.status().message());
            }
            return add({.kind = Kind::state, .index = *id, .parts = {}});
        }
        // No plant value is called "time": every one names its component.
        const bool time = name == kTimeName;
        // The 0 for time is only a filler to pass the check below; a time node's index is never
        // read.
        const auto value = time ? std::optional<std::size_t>(0) : find_value(name);
        if (!value) {
            return fail_at(name_at, "unknown value " + quote_text(name) +
                                        ", expected a name such as VX1.flode or N3.tryck, or time");
        }
        skip_blanks();
        const auto op = take_op();
        if (!op) {
            return fail_here("expected one of < <= > >= == != after " + quote_text(name) +
                             ", found " + found());
        }
        skip_blanks();
        const auto number = take_number();
        if (!number) {
            return fail_here("expected a number after the comparison, found " + found());
        }
        return add({.kind = time ? Kind::time : Kind::compare,
                    .index = *value,
                    .op = *op,
                    .number = *number,
                    .parts = {}});
    }

    // Gives back an index, not a pointer or reference, because the vector may move its nodes as it
    // grows.
    std::size_t add(Node node) {
        condition_.nodes_.push_back(std::move(node));
        return condition_.nodes_.size() - 1;
    }

    void skip_blanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) {
            ++at_;
        }
    }
    // Moves on only if the token matches, and doesn't skip blanks itself: callers do that first.
    bool take(std::string_view token) {
        if (text_.substr(at_).starts_with(token)) {
            at_ += token.size();
            return true;
        }
        return false;
    }
    static bool name_char(char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '_';
    }
    // A whole word `word`, not the start of a longer name.
    bool take_word(std::string_view word) {
        // The blanks stay skipped even when the word doesn't match, which is harmless as they
        // separate nothing else.
        skip_blanks();
        if (!text_.substr(at_).starts_with(word)) {
            return false;
        }
        const std::size_t end = at_ + word.size();
        // "order" is not taken as "or", while "or(" is, since '(' can't continue a name.
        if (end < text_.size() && name_char(text_[end])) {
            return false;
        }
        at_ = end;
        return true;
    }
    // A name must start with a letter. Otherwise the result is empty and at_ stays put, so the
    // caller's error points at the offending character.
    std::string_view take_name(bool with_dash = false) {
        const std::size_t start = at_;
        if (at_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[at_])) != 0) {
            while (at_ < text_.size() &&
                   (name_char(text_[at_]) || (with_dash && text_[at_] == '-'))) {
                ++at_;
            }
        }
        return text_.substr(start, at_ - start);
    }
    std::optional<Compare> take_op() {
        // Two-character operators first, so that "<=" is not read as "<".
        static constexpr std::pair<std::string_view, Compare> kOps[] = {
            {"<=", Compare::less_equal}, {">=", Compare::greater_equal}, {"==", Compare::equal},
            {"!=", Compare::not_equal},  {"<", Compare::less},           {">", Compare::greater},
        };
        for (const auto& [token, op] : kOps) {
            if (take(token)) {
                return op;
            }
        }
        return std::nullopt;
    }
    // Takes the whole run of number characters, letters included, so that "5abc" is judged as one
    // token instead of as 5 with a rest. In "1e-3" the '-' follows an 'e' and is kept; in "5-3" it
    // ends the run after the 5.
    std::optional<double> take_number() {
        std::size_t end = at_;
        while (end < text_.size() &&
               (name_char(text_[end]) || text_[end] == '-' || text_[end] == '+')) {
            // An exponent's sign belongs to the number; any other sign only
            // at its start.
            if ((text_[end] == '-' || text_[end] == '+') && end != at_ && text_[end - 1] != 'e' &&
                text_[end - 1] != 'E') {
                break;
            }
            ++end;
        }
        // A leading '-' is the number's; a '+' is refused with it.
        const auto number = read_finite(text_.substr(at_, end - at_));
        if (!number) {
            return std::nullopt;
        }
        // Moved only on success, so a refused number is reported at its first character.
        at_ = end;
        return number;
    }

    // Reads up to the next blank for error messages only, without moving at_. Punctuation is
    // included, so "5)" is quoted whole.
    std::string next_word() const {
        std::size_t end = at_;
        while (end < text_.size() && text_[end] != ' ' && text_[end] != '\t') {
            ++end;
        }
        return std::string(text_.substr(at_, end - at_));
    }
    std::string found() const {
        return at_ == text_.size() ? std::string("the end") : quote_text(next_word());
    }

    // Keeps the first error and ignores later ones. Returning nullopt lets a reader of any
    // optional result report and give up in one statement. Columns count from 1, so offset 0 is
    // column 1.
    std::nullopt_t fail_at(std::size_t at, const std::string& message) {
        if (error_.ok()) {
            error_ = Status::error("column " + std::to_string(at + 1) + ": " + message);
        }
        return std::nullopt;
    }
    std::nullopt_t fail_here(const std::string& message) { return fail_at(at_, message); }
    // For parse, which returns a Status as its failure where the readers below it return an empty
    // optional.
    Status fail(const std::string& message) {
        fail_here(message);
        return error_;
    }

    std::string_view text_;
    const StateSource* states_;
    // Offset of the next unread character. It never passes the text's size, which keeps the substr
    // calls within range.
    std::size_t at_ = 0;
    std::size_t depth_ = 0;  // parentheses open around the term being read
    Condition condition_;
    Status error_;
};

Result<Condition> parse_condition(std::string_view text, const StateSource* states) {
    return ConditionParser(text, states).parse();
}

bool Condition::holds(const Kretsloppsfalt& circuit, std::uint64_t step,
                      const StateSource* states) const {
    // Only a default-constructed condition has no nodes; a parsed one has at least its root.
    return nodes_.empty() || holds(nodes_.size() - 1, circuit, step, states);
}

// Evaluates the tree below one node by recursion. It ends because parts have smaller indices than
// their node, and its depth is limited by the nesting the parser allowed.
bool Condition::holds(std::size_t index, const Kretsloppsfalt& circuit, std::uint64_t step,
                      const StateSource* states) const {
    const Node& node = nodes_[index];
    switch (node.kind) {
        case Kind::always:
            return true;
        case Kind::compare:
            // The index was found at parse time, so the table must keep its order for as long as
            // the condition is used.
            return compare(plant_values()[node.index].get(circuit), node.op, node.number);
        // Dividing gives the double nearest to the true time: step 3 is 0.6, where 3 * 0.2 would
        // come out slightly above it and miss "time == 0.6".
        case Kind::time:
            // Exact: a step count far below 2^53 divided by five.
            return compare(static_cast<double>(step) / static_cast<double>(kStepsPerSecond),
                           node.op, node.number);
        case Kind::state:
            // Without a source a state counts as not holding, so the term is false instead of
            // dereferencing null.
            return states != nullptr && states->holds(node.index);
        case Kind::all:
            // Stops at the first part that fails; the parser gives such a node at least two parts.
            for (const std::size_t part : node.parts) {
                if (!holds(part, circuit, step, states)) {
                    return false;
                }
            }
            return true;
        case Kind::any:
            for (const std::size_t part : node.parts) {
                if (holds(part, circuit, step, states)) {
                    return true;
                }
            }
            return false;
    }
    return false;
}

}  // namespace lesson
