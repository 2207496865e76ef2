#include "SimRun.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

#include "FormatG17.h"
#include "Graphics.h"
#include "Kretslopp.h"
#include "Steg.h"

namespace simulator {

namespace {

// The window's timer interval; one step advances the plant by this much.
constexpr int kTimerIntervalMs = 200;

// The CSV header, one line.
constexpr std::string_view kHeaderLine =
    "step,N1.tryck,N2.tryck,N3.tryck,N4.tryck,N5.tryck,N6.tryck,N7.tryck,N8.tryck,"
    "V1.vpos,V1.flode,V1.gt,V2.vpos,V2.flode,V2.gt,V3.vpos,V3.flode,V3.gt,"
    "V4.vpos,V4.flode,V4.gt,V5.vpos,V5.flode,V5.gt,"
    "P1.speed,P1.flode,P1.gt,VX1.flode,F1.vpos,F1.flode,F1.autorens\n";

// Output is handed to the stream in blocks of about this size.
constexpr std::size_t kBlockSize = std::size_t{1} << 16;

std::array<const NOD*, 8> nodes(const Kretslopp& k) {
    return {k.n1, k.n2, k.n3, k.n4, k.n5, k.n6, k.n7, k.n8};
}

std::array<const VENTIL*, 5> valves(const Kretslopp& k) {
    return {k.v1, k.v2, k.v3, k.v4, k.v5};
}

// The component a command goes to, in the order of Target.
VVS* component(Kretslopp& k, Target target) {
    const std::array<VVS*, 6> targets = {k.v1, k.v2, k.v3, k.v4, k.v5, k.p1};
    return targets[static_cast<std::size_t>(target)];
}

void give(Kretslopp& k, const Command& command) {
    VVS* target = component(k, command.target);
    switch (command.action) {
        case Action::open:
            target->open();
            break;
        case Action::close:
            target->close();
            break;
        case Action::set_gt:
            target->set_gt(command.value);
            break;
    }
}

// The numeric columns between step and F1.autorens: the nodes, three per
// valve, three of the pump, one of the heat exchanger and two of the filter.
constexpr std::size_t kNumberColumns = 8 + 5 * 3 + 3 + 1 + 2;

// An upper bound on the length of a row: the step, the numbers with their
// commas, the flag and the newline.
constexpr std::size_t kMaxRowLength = 24 + kNumberColumns * (1 + kG17Size) + 3;

// Writes rows of the plant's state. Formatting the numbers is most of the
// cost of a row, and many columns (fixed pressures, travel-time constants, a
// valve standing open) repeat the same double row after row, so the text of
// each column's last number is kept and reused while its bits stay the same.
class RowFormatter {
  public:
    // Writes the row of `step` from the plant as it stands, with its
    // newline, at `out`; returns the end. At most kMaxRowLength chars.
    char* write_row(char* out, std::uint64_t step, const Kretslopp& k) {
        out = std::to_chars(out, out + 24, step).ptr;
        std::size_t column = 0;
        for (const NOD* node : nodes(k)) {
            out = write_field(out, column++, node->get_tryck());
        }
        for (const VENTIL* valve : valves(k)) {
            out = write_field(out, column++, valve->get_vpos());
            out = write_field(out, column++, valve->get_flode());
            out = write_field(out, column++, valve->get_gt());
        }
        out = write_field(out, column++, k.p1->get_speed());
        out = write_field(out, column++, k.p1->get_flode());
        out = write_field(out, column++, k.p1->get_gt());
        out = write_field(out, column++, k.vx1->get_flode());
        out = write_field(out, column++, k.f1->get_vpos());
        out = write_field(out, column++, k.f1->get_flode());
        *out++ = ',';
        *out++ = k.f1->get_autorens() ? '1' : '0';
        *out++ = '\n';
        return out;
    }

  private:
    struct Field {
        std::uint64_t bits = 0;
        int length = -1;  // -1: no text yet
        char text[kG17Size];
    };

    char* write_field(char* out, std::size_t column, double value) {
        Field& field = fields_[column];
        const auto bits = std::bit_cast<std::uint64_t>(value);
        if (field.length < 0 || field.bits != bits) {
            field.bits = bits;
            field.length = static_cast<int>(format_g17(value, field.text) - field.text);
        }
        *out++ = ',';
        // A copy of the whole text buffer, fixed in size and so cheaper than
        // one of the text's length; the row's bound allows for it, and the
        // chars beyond the text are overwritten by what follows.
        std::memcpy(out, field.text, kG17Size);
        return out + field.length;
    }

    std::array<Field, kNumberColumns> fields_;
};

static_assert(kHeaderLine.size() <= kMaxRowLength);

// Collects the output in a block and hands the block to the stream whenever
// it could not take another row.
class BlockWriter {
  public:
    explicit BlockWriter(std::FILE* out) : out_(out), block_(kBlockSize + kMaxRowLength) {}

    // Where the next text of at most kMaxRowLength chars goes.
    char* next() { return block_.data() + used_; }

    // Takes the text written from next() up to `end`.
    void commit(char* end) {
        used_ = static_cast<std::size_t>(end - block_.data());
        if (used_ >= kBlockSize) {
            write();
        }
    }

    // Writes out what is left and flushes. Returns 0 if every write
    // succeeded, otherwise the errno of the first that failed.
    int finish() {
        write();
        errno = 0;
        if (std::fflush(out_) != 0) {
            note_error();
        }
        if (error_ == 0 && std::ferror(out_)) {
            error_ = EIO;
        }
        return error_;
    }

  private:
    void write() {
        errno = 0;
        if (std::fwrite(block_.data(), 1, used_, out_) != used_) {
            note_error();
        }
        used_ = 0;
    }

    // Keeps the reason of the first failure; a stream failing without one
    // is an input/output error.
    void note_error() {
        if (error_ == 0) {
            error_ = errno != 0 ? errno : EIO;
        }
    }

    std::FILE* out_;
    std::vector<char> block_;
    std::size_t used_ = 0;
    int error_ = 0;
};

// The commands ordered by their step; those of one step stay in the order
// written.
std::vector<Command> in_step_order(const std::vector<Command>& commands) {
    std::vector<Command> ordered = commands;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Command& a, const Command& b) { return a.step < b.step; });
    return ordered;
}

}  // namespace

int run(const Options& options, std::FILE* out) {
    NullGraphics canvas;
    Kretslopp k(canvas);
    const double dt = steglangd(kTimerIntervalMs);
    const std::vector<Command> commands = in_step_order(options.commands);
    auto next_command = commands.begin();
    const auto give_commands_of = [&](std::uint64_t step) {
        for (; next_command != commands.end() && next_command->step == step; ++next_command) {
            give(k, *next_command);
        }
    };

    BlockWriter writer(out);
    RowFormatter rows;
    writer.commit(std::copy_n(kHeaderLine.data(), kHeaderLine.size(), writer.next()));
    writer.commit(rows.write_row(writer.next(), 0, k));
    give_commands_of(0);
    for (std::uint64_t step = 1; step <= options.steps; ++step) {
        dynamiksteg(k.first, dt);
        if (step % options.every == 0 || step == options.steps) {
            writer.commit(rows.write_row(writer.next(), step, k));
        }
        give_commands_of(step);
    }
    return writer.finish();
}

}  // namespace simulator
