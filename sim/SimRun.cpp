#include "SimRun.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <string>
#include <vector>

#include "Graphics.h"
#include "Kretslopp.h"
#include "PlantCsv.h"
#include "Steg.h"

namespace simulator {

namespace {

// Output is handed to the stream in blocks of about this size.
constexpr std::size_t kBlockSize = std::size_t{1} << 16;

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

// Collects the output in a block and hands the block to the stream whenever
// it could not take another row.
class BlockWriter {
  public:
    explicit BlockWriter(std::FILE* out) : out_(out), block_(kBlockSize + csv::kMaxRowLength) {}

    // Where the next text of at most csv::kMaxRowLength chars goes.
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

int run(const Options& options, std::FILE* out, const snapshot::PlantState* start,
        snapshot::PlantState* end) {
    NullGraphics canvas;
    Kretslopp k(canvas);
    const std::uint64_t first_step = start != nullptr ? start->step : 0;
    if (start != nullptr) {
        snapshot::restore(k, *start);
    }
    const std::uint64_t last_step = first_step + options.steps;
    const double dt = steglangd(kTickIntervalMs);
    const std::vector<Command> commands = in_step_order(options.commands);
    auto next_command = commands.begin();
    const auto give_commands_of = [&](std::uint64_t step) {
        for (; next_command != commands.end() && next_command->step == step; ++next_command) {
            give(k, *next_command);
        }
    };

    BlockWriter writer(out);
    csv::RowFormatter rows;
    const std::string header = csv::header_line();
    writer.commit(std::copy_n(header.data(), header.size(), writer.next()));
    writer.commit(rows.write_row(writer.next(), first_step, csv::read_row(k)));
    give_commands_of(first_step);
    // Counted by the steps taken, so that the loop ends whatever the step
    // numbers are.
    for (std::uint64_t taken = 1; taken <= options.steps; ++taken) {
        const std::uint64_t step = first_step + taken;
        dynamiksteg(k.first, dt);
        if (step % options.every == 0 || step == last_step) {
            writer.commit(rows.write_row(writer.next(), step, csv::read_row(k)));
        }
        give_commands_of(step);
    }
    if (end != nullptr) {
        *end = snapshot::capture(k, last_step);
    }
    return writer.finish();
}

}  // namespace simulator
