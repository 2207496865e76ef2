#include "Snapshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "FileWrite.h"
#include "Graphics.h"
#include "Kretslopp.h"
#include "QuoteText.h"

namespace snapshot {

namespace {

constexpr std::string_view kMagic = "morvika-snapshot";
constexpr std::string_view kStepName = "step";
// A snapshot is a few kilobytes; anything much larger is not one.
constexpr std::size_t kMaxFileSize = 64 * 1024;

constexpr double kUnbounded = std::numeric_limits<double>::max();

// The ranges of the node solver's fields and of the flows, within which the
// plant stays finite. They follow from the solver (NOD::dynamik) and the
// square-root law of the two-ports:
// - Pressure: the pump lifts at most b^2 = 100 above its inlet and the
//   fixed nodes hold 2.0 at most, so a running plant stays near 100 (about
//   104 at the most, with the solver's overshoot); 1000 leaves ten times
//   that. The integral part i_fak is the pressure less a quarter of the
//   last correction, so it shares the range, either sign.
// - Gain: wherever the net inflow |s| exceeds 0.1 the solver caps
//   k_tal * |s| at 0.8 * tryck, so k_tal < 8 * tryck; a gain above
//   8 * 1000 is one the solver never leaves behind. Each correction k_tal *
//   s is then at most 0.8 * tryck (or 0.1 * k_tal while |s| <= 0.1), and a
//   new pressure at most about twice the old bound, so no step overflows
//   and the next ones pull it back: a gain of 1e308 with |s| <= 0.1 was what
//   made an integral part near the largest double overflow.
// - Flow: a valve or the filter passes at most 10 * sqrt(dp) (about 320 at
//   dp 1000), the pump a * (b + sqrt(dp)) (about 210), and a node joins at
//   most three of them, so a net inflow or a flow stays below 1000. The
//   flows a step leaves are only shown; the next step computes them anew.
constexpr double kMaxPressure = 1000.0;
constexpr double kMaxGain = 8.0 * kMaxPressure;
constexpr double kMaxFlow = 1000.0;

// One field of the file: where its value lives in the circuit, and the
// values it may take (an inclusive range, or a flag 0 or 1).
struct Field {
    std::string name;
    double (*get)(const Kretsloppsfalt&);
    void (*set)(Kretsloppsfalt&, double);
    double min;
    double max;
    bool flag;
};

template <auto Component, auto Member>
double get_value(const Kretsloppsfalt& circuit) {
    return static_cast<double>((circuit.*Component)->*Member);
}

template <auto Component, auto Member>
void set_value(Kretsloppsfalt& circuit, double value) {
    auto& member = (circuit.*Component)->*Member;
    member = static_cast<std::remove_reference_t<decltype(member)>>(value);
}

template <auto Component, auto Member>
Field number(std::string_view component, std::string_view member, double min, double max) {
    return {std::string(component) + "." + std::string(member),
            get_value<Component, Member>,
            set_value<Component, Member>,
            min,
            max,
            false};
}

template <auto Component, auto Member>
Field flag(std::string_view component, std::string_view member) {
    return {std::string(component) + "." + std::string(member),
            get_value<Component, Member>,
            set_value<Component, Member>,
            0.0,
            1.0,
            true};
}

}  // namespace

}  // namespace snapshot

// The one place that knows every component's state fields. A friend of each
// component class, so that the fields stay private everywhere else.
struct SnapshotAccess {
    using Field = snapshot::Field;
    using K = Kretsloppsfalt;

    template <NOD* K::*N>
    static void add_node(std::vector<Field>& t, std::string_view name) {
        constexpr double kPressure = snapshot::kMaxPressure;
        t.push_back(snapshot::number<N, &NOD::tryck>(name, "tryck", 0.0, kPressure));
        t.push_back(snapshot::number<N, &NOD::gammalt_summaflode>(
            name, "gammalt_summaflode", -snapshot::kMaxFlow, snapshot::kMaxFlow));
        t.push_back(snapshot::number<N, &NOD::i_fak>(name, "i_fak", -kPressure, kPressure));
        t.push_back(snapshot::number<N, &NOD::k_tal>(name, "k_tal", 0.0001, snapshot::kMaxGain));
    }

    template <VENTIL* K::*V>
    static void add_valve(std::vector<Field>& t, std::string_view name) {
        t.push_back(snapshot::number<V, &VENTIL::vpos>(name, "vpos", 0.0, 1.0));
        t.push_back(snapshot::number<V, &VENTIL::set_vpos>(name, "set_vpos", 0.0, 1.0));
        t.push_back(snapshot::number<V, &VENTIL::gt>(name, "gt", 0.1, 1.0));
        t.push_back(snapshot::number<V, &VENTIL::flode>(name, "flode", -snapshot::kMaxFlow,
                                                        snapshot::kMaxFlow));
    }

    static std::vector<Field> fields() {
        constexpr double kHigh = snapshot::kMaxFlow;
        std::vector<Field> t;
        add_node<&K::n1>(t, "N1");
        add_node<&K::n2>(t, "N2");
        add_node<&K::n3>(t, "N3");
        add_node<&K::n4>(t, "N4");
        add_node<&K::n5>(t, "N5");
        add_node<&K::n6>(t, "N6");
        add_node<&K::n7>(t, "N7");
        add_node<&K::n8>(t, "N8");
        add_valve<&K::v1>(t, "V1");
        add_valve<&K::v2>(t, "V2");
        add_valve<&K::v3>(t, "V3");
        add_valve<&K::v4>(t, "V4");
        add_valve<&K::v5>(t, "V5");
        t.push_back(snapshot::number<&K::p1, &PUMP::speed>("P1", "speed", 0.0, 1.0));
        t.push_back(snapshot::number<&K::p1, &PUMP::set_speed>("P1", "set_speed", 0.0, 1.0));
        t.push_back(snapshot::number<&K::p1, &PUMP::gt>("P1", "gt", 0.1, 1.0));
        t.push_back(snapshot::number<&K::p1, &PUMP::flode>("P1", "flode", -kHigh, kHigh));
        t.push_back(snapshot::number<&K::vx1, &VVXL::flode>("VX1", "flode", -kHigh, kHigh));
        t.push_back(snapshot::number<&K::f1, &FILTER::vpos>("F1", "vpos", 0.0, 1.0));
        t.push_back(snapshot::number<&K::f1, &FILTER::flode>("F1", "flode", -kHigh, kHigh));
        t.push_back(snapshot::flag<&K::f1, &FILTER::autorens>("F1", "autorens"));
        t.push_back(snapshot::flag<&K::f1, &FILTER::bytt>("F1", "bytt"));
        return t;
    }
};

namespace snapshot {

namespace {

struct FieldTable {
    FieldTable() : fields(SnapshotAccess::fields()) {
        for (const Field& f : fields) {
            names.push_back(f.name);
        }
    }
    std::vector<Field> fields;
    std::vector<std::string_view> names;
};

const FieldTable& table() {
    static const FieldTable kTable;
    return kTable;
}

std::string number_text(double value) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// A bound of a range, as plainly as it is written in the table.
std::string bound_text(double bound) {
    char text[32];
    return std::string(
        text, std::to_chars(text, text + sizeof text, bound, std::chars_format::fixed).ptr);
}

std::string range_text(const Field& field) {
    return "[" + bound_text(field.min) + ", " + bound_text(field.max) + "]";
}

// Text from the file, quoted and made safe for a message (QuoteText.h).
std::string quoted(std::string_view text) {
    return quote_text(text);
}

std::optional<std::uint64_t> parse_whole(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || text.front() == '-' || text.front() == '+' || error != std::errc() ||
        end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The problem with `text` as the value of `field`, or nothing if it is good;
// the value goes to `value`.
std::optional<std::string> parse_value(const Field& field, std::string_view text, double& value) {
    if (field.flag) {
        if (text != "0" && text != "1") {
            return field.name + " must be 0 or 1, not " + quoted(text);
        }
        value = text == "1" ? 1.0 : 0.0;
        return std::nullopt;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return field.name + " " + quoted(text) + " is not a number";
    }
    if (!std::isfinite(value)) {
        return field.name + " " + quoted(text) + " is not a finite number";
    }
    if (value < field.min) {
        return field.name + " " + escape_text(text) +
               (field.max == kUnbounded ? " is below " + bound_text(field.min)
                                        : " is out of range " + range_text(field));
    }
    if (value > field.max) {
        return field.name + " " + escape_text(text) + " is out of range " + range_text(field);
    }
    return std::nullopt;
}

// The pressure of each fixed node as the layout builds it, by the index of
// its "tryck" field; a fixed node keeps that pressure for ever.
std::vector<std::pair<std::size_t, double>> fixed_node_pressures() {
    NullGraphics canvas;
    Kretslopp circuit(canvas);
    const std::vector<Field>& fields = table().fields;
    std::vector<std::pair<std::size_t, double>> fixed;
    for (const NOD* node : {circuit.n1, circuit.n2, circuit.n3, circuit.n4, circuit.n5, circuit.n6,
                            circuit.n7, circuit.n8}) {
        if (node->is_reglerbar()) {
            continue;
        }
        const std::string name = node->get_namn() + ".tryck";
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].name == name) {
                fixed.emplace_back(i, node->get_tryck());
            }
        }
    }
    return fixed;
}

// The problem with a state whose fixed nodes (N1, N7 and N8) do not hold the
// pressures the plant holds them at, or nothing. Such a state is refused
// rather than quietly corrected, so that the file's author learns that the
// value has no effect.
std::optional<std::string> fixed_node_problem(const PlantState& state) {
    static const auto kFixed = fixed_node_pressures();
    const std::vector<Field>& fields = table().fields;
    for (const auto& [index, pressure] : kFixed) {
        if (state.values[index] != pressure) {
            return fields[index].name + " " + number_text(state.values[index]) +
                   " is not the pressure of this fixed node, which the plant holds at " +
                   number_text(pressure);
        }
    }
    return std::nullopt;
}

std::string error_text(int error) {
    return std::strerror(error);
}

}  // namespace

std::span<const std::string_view> field_names() {
    return table().names;
}

PlantState capture(const Kretsloppsfalt& circuit, std::uint64_t step) {
    PlantState state;
    state.step = step;
    const std::vector<Field>& fields = table().fields;
    for (std::size_t i = 0; i < kValueCount; ++i) {
        state.values[i] = fields[i].get(circuit);
    }
    return state;
}

void restore(Kretsloppsfalt& circuit, const PlantState& state) {
    const std::vector<Field>& fields = table().fields;
    for (std::size_t i = 0; i < kValueCount; ++i) {
        fields[i].set(circuit, state.values[i]);
    }
}

std::string to_text(const PlantState& state) {
    std::string text;
    text.reserve(2048);
    text.append(kMagic).append(" ").append(std::to_string(kVersion)).append("\n");
    text.append(kStepName).append(" ").append(std::to_string(state.step)).append("\n");
    const std::vector<Field>& fields = table().fields;
    for (std::size_t i = 0; i < kValueCount; ++i) {
        text.append(fields[i].name).append(" ");
        if (fields[i].flag) {
            text.append(state.values[i] != 0.0 ? "1" : "0");
        } else {
            text.append(number_text(state.values[i]));
        }
        text.append("\n");
    }
    return text;
}

std::variant<PlantState, std::string> from_text(std::string_view text) {
    if (text.empty()) {
        return std::string("the file is empty");
    }
    if (text.find('\n') == std::string_view::npos && text.find('\r') != std::string_view::npos) {
        return std::string(
            "the lines end in CR only (old Mac style); a snapshot's lines end in LF or CR LF");
    }
    if (text.back() != '\n') {
        return std::string("the last line has no line end: the file is cut short");
    }
    const std::vector<Field>& fields = table().fields;
    PlantState state;
    std::vector<bool> seen(kValueCount + 1, false);  // the fields, then the step
    std::size_t line_number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        ++line_number;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        const std::string where = "line " + std::to_string(line_number) + ": ";
        if (line_number == 1) {
            const std::string expected = std::string(kMagic) + " " + std::to_string(kVersion);
            if (!line.starts_with(std::string(kMagic) + " ")) {
                return "not a Morvika snapshot: the first line is not " + quoted(expected);
            }
            const std::string_view version = line.substr(kMagic.size() + 1);
            if (version != std::to_string(kVersion)) {
                return "unknown snapshot version " + quoted(version) +
                       "; this program reads version " + std::to_string(kVersion);
            }
            continue;
        }
        // Blank lines and comments, also indented ones, are skipped.
        const std::size_t first_mark = line.find_first_not_of(" \t");
        if (first_mark == std::string_view::npos || line[first_mark] == '#') {
            continue;
        }
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos) {
            return where + "expected a field name, a blank and a value, not " + quoted(line);
        }
        const std::string_view name = line.substr(0, blank);
        const std::string_view value = line.substr(blank + 1);
        std::size_t index = kValueCount;
        if (name != kStepName) {
            index = 0;
            while (index < kValueCount && fields[index].name != name) {
                ++index;
            }
            if (index == kValueCount) {
                return where + "unknown field " + quoted(name);
            }
        }
        if (seen[index]) {
            return where + "field " + quoted(name) + " is given twice";
        }
        seen[index] = true;
        if (index == kValueCount) {
            const auto step = parse_whole(value);
            if (!step) {
                return where + "step " + quoted(value) + " is not a whole number";
            }
            if (*step > kMaxStep) {
                return where + "step " + escape_text(value) +
                       " is beyond the last step a plant can reach (" + std::to_string(kMaxStep) +
                       ", a thousand years of plant time)";
            }
            state.step = *step;
        } else if (auto problem = parse_value(fields[index], value, state.values[index])) {
            return where + *problem;
        }
    }
    if (!seen[kValueCount]) {
        return "field " + quoted(kStepName) + " is missing";
    }
    for (std::size_t i = 0; i < kValueCount; ++i) {
        if (!seen[i]) {
            return "field " + quoted(fields[i].name) + " is missing";
        }
    }
    if (auto problem = fixed_node_problem(state)) {
        return *problem;
    }
    return state;
}

std::string save_file(const std::string& path, const PlantState& state) {
    return replace_file(path, to_text(state)).message();
}

std::variant<PlantState, std::string> load_file(const std::string& path) {
    // Opened without waiting: opening a named pipe for reading would
    // otherwise block until a writer comes, and a device may never answer.
    // Anything but a regular file is refused before a byte is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return error_text(errno);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return error_text(error);
    }
    if (S_ISDIR(info.st_mode)) {
        ::close(fd);
        return error_text(EISDIR);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return "not a regular file (a device, pipe or socket)";
    }
    std::string text;
    char block[4096];
    int error = 0;
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            break;
        }
        if (got == 0) {
            break;
        }
        text.append(block, static_cast<std::size_t>(got));
        if (text.size() > kMaxFileSize) {
            ::close(fd);
            return "too large for a snapshot (over " + std::to_string(kMaxFileSize / 1024) +
                   " KiB)";
        }
    }
    ::close(fd);
    if (error != 0) {
        return error_text(error);
    }
    return from_text(text);
}

}  // namespace snapshot
