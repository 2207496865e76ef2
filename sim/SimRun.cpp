// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/SimRun.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/QuoteText.h"
#include "display/Graphics.h"
#include "model/PlantCsv.h"
#include "runner/EventText.h"
#include "runner/PlantRunner.h"

namespace sim {

namespace {

// Output is handed to the stream in blocks of about this size.
constexpr std::size_t kBlockSize = std::size_t{1} << 16;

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

    // Writes out what is left and flushes. Ok if every write succeeded,
    // otherwise the system's reason for the first that failed.
    Status finish() {
        write();
        errno = 0;
        if (std::fflush(out_) != 0) {
            note_error();
        }
        if (error_ == 0 && std::ferror(out_)) {
            error_ = EIO;
        }
        return error_ == 0 ? Status() : system_error(error_);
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

// Writes the row of every step the options ask for, as the runner takes it.
class RowWriter {
  public:
    // For a run from `first_step` to `last_step`: the row of every multiple
    // of options.every after the first step, and of the last step.
    RowWriter(const PlantRunner& runner, const Options& options, BlockWriter& writer,
              std::uint64_t first_step, std::uint64_t last_step)
        : runner_(runner),
          every_(options.every),
          writer_(writer),
          next_row_(next_multiple(first_step, options.every)),
          last_step_(last_step) {}

    void write_row(std::uint64_t step) {
        writer_.commit(
            rows_.write_row(writer_.next(), step, csv::read_row(std::as_const(runner_).circuit())));
    }

    // After each step: a comparison, not a division.
    void operator()(std::uint64_t step) {
        if (step == next_row_ || step == last_step_) {
            write_row(step);
            if (step == next_row_) {
                next_row_ = next_multiple(step, every_);
            }
        }
    }

  private:
    // The first multiple of `every` after `step`. Past the largest step it
    // wraps to a step already gone, which never comes again: no more rows
    // but the last step's.
    static std::uint64_t next_multiple(std::uint64_t step, std::uint64_t every) {
        return (step / every + 1) * every;
    }

    const PlantRunner& runner_;
    std::uint64_t every_;
    BlockWriter& writer_;
    csv::RowFormatter rows_;
    std::uint64_t next_row_;  // the next multiple of every_ to write
    std::uint64_t last_step_;
};

std::string csv_field(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

}  // namespace

EventWriter::EventWriter(std::FILE* out) : out_(out) {
    const std::string header = event_header();
    std::fwrite(header.data(), 1, header.size(), out_);
}

void EventWriter::plant_event(const PlantEvent& event) {
    const std::string line = event_line(event);
    std::fwrite(line.data(), 1, line.size(), out_);
}

std::string event_header() {
    return "step,kind,target,text\n";
}

std::string event_line(const PlantEvent& event) {
    const std::string text = event_text(event);
    return std::to_string(event.step) + "," + std::string(event_kind_name(event.kind)) + "," +
           csv_field(event.target) + "," + csv_field(text) + "\n";
}

Status run(const Options& options, std::FILE* out, LogSink* log, const snapshot::PlantState* start,
           snapshot::PlantState* end, std::FILE* events) {
    NullGraphics canvas;
    PlantRunner runner(canvas, {.keep_history = false, .keep_backtrack = false}, log);
    if (options.alarms) {
        if (Status defined = runner.set_alarms(default_alarms()); !defined) {
            return defined.with_context("the default alarms");
        }
    }
    if (start != nullptr) {
        runner.restore(*start);
    }
    const std::uint64_t first_step = runner.step();
    const std::uint64_t last_step = first_step + options.steps;

    std::optional<EventWriter> event_writer;
    if (events != nullptr) {
        runner.add_listener(&event_writer.emplace(events));
    }
    BlockWriter writer(out);
    RowWriter rows(runner, options, writer, first_step, last_step);
    const std::string header = csv::header_line();
    writer.commit(std::copy_n(header.data(), header.size(), writer.next()));
    rows.write_row(first_step);
    // Those of the first step are given at once, after its row, in the
    // order written; the others after their steps.
    for (const AtCommand& at : options.commands) {
        if (Status scheduled = runner.schedule(at.command); !scheduled) {
            return scheduled.with_context("the command " + quote_text(at.text) + " given to --at");
        }
    }
    runner.advance(options.steps, PlantRunner::Labels::none, rows);
    if (event_writer) {
        runner.remove_listener(&*event_writer);
    }
    if (end != nullptr) {
        *end = runner.capture();
    }
    return writer.finish().with_context("writing the output failed");
}

}  // namespace sim
