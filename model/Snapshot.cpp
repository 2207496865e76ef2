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

#include "Kretslopp.h"
#include "PlantValues.h"
#include "WholeNumber.h"

namespace snapshot {

namespace {

using Field = PlantValue;

constexpr std::string_view kMagic = "morvika-snapshot";
constexpr std::string_view kStepName = "step";
// A snapshot is a few kilobytes; anything much larger is not one.
constexpr std::size_t kMaxFileSize = 64 * 1024;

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

std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// The problem with `text` as the value of `field`, or nothing if it is good;
// the value goes to `value`.
std::optional<std::string> parse_value(const Field& field, std::string_view text, double& value) {
    if (field.flag) {
        if (text != "0" && text != "1") {
            return std::string(field.name) + " must be 0 or 1, not " + quoted(text);
        }
        value = text == "1" ? 1.0 : 0.0;
        return std::nullopt;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::string(field.name) + " " + quoted(text) + " is not a number";
    }
    if (!std::isfinite(value)) {
        return std::string(field.name) + " " + quoted(text) + " is not a finite number";
    }
    if (value < field.min) {
        return std::string(field.name) + " " + std::string(text) +
               (field.max == std::numeric_limits<double>::max() ? " is below " + bound_text(field.min)
                                        : " is out of range " + range_text(field));
    }
    if (value > field.max) {
        return std::string(field.name) + " " + std::string(text) + " is out of range " + range_text(field);
    }
    return std::nullopt;
}

std::string error_text(int error) {
    return std::strerror(error);
}

bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The permissions a newly created file gets from the process's umask.
mode_t new_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

std::span<const PlantValue> fields() {
    return plant_values();
}

PlantState capture(const Kretsloppsfalt& circuit, std::uint64_t step) {
    PlantState state;
    state.step = step;
    const auto fields = plant_values();
    for (std::size_t i = 0; i < kValueCount; ++i) {
        state.values[i] = fields[i].get(circuit);
    }
    return state;
}

void restore(Kretsloppsfalt& circuit, const PlantState& state) {
    const auto fields = plant_values();
    for (std::size_t i = 0; i < kValueCount; ++i) {
        fields[i].set(circuit, state.values[i]);
    }
}

std::string to_text(const PlantState& state) {
    std::string text;
    text.reserve(2048);
    text.append(kMagic).append(" ").append(std::to_string(kVersion)).append("\n");
    text.append(kStepName).append(" ").append(std::to_string(state.step)).append("\n");
    const auto fields = plant_values();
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
    if (text.back() != '\n') {
        return std::string("the last line has no line end: the file is cut short");
    }
    const auto fields = plant_values();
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
        if (line.empty() || line.front() == '#') {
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
    return state;
}

std::string save_file(const std::string& path, const PlantState& state) {
    const std::string text = to_text(state);
    std::string temporary = path + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return error_text(errno);
    }
    int error = 0;
    if (::fchmod(fd, new_file_mode()) != 0 || !write_all(fd, text) || ::fsync(fd) != 0) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        return error_text(error);
    }
    return {};
}

std::variant<PlantState, std::string> load_file(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return error_text(errno);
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
