// morvika-sim: the cooling-water circuit stepped without a window, its state
// printed as CSV. See SimOptions.h for the command line.
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "Loggstrom.h"
#include "SimOptions.h"
#include "SimRun.h"
#include "Snapshot.h"
#include "Version.h"

namespace {

// Exit statuses: a finished run, output that could not be written, and bad
// arguments (nothing was run).
constexpr int kExitOk = 0;
constexpr int kExitWriteFailed = 1;
constexpr int kExitBadArguments = 2;

int refuse(const std::string& reason) {
    std::fprintf(stderr, "morvika-sim: %s\n", reason.c_str());
    return kExitBadArguments;
}

}  // namespace

int main(int argc, char* argv[]) {
    const auto parsed = simulator::parse_arguments(
        std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
    if (const auto* reason = std::get_if<std::string>(&parsed)) {
        return refuse(*reason);
    }
    const auto& options = std::get<simulator::Options>(parsed);
    if (options.help) {
        std::fputs(simulator::usage_text(), stdout);
        return kExitOk;
    }
    if (options.version) {
        std::printf("morvika-sim %s\n", simulator::kVersion);
        return kExitOk;
    }
    std::optional<snapshot::PlantState> start;
    if (options.load_path) {
        auto loaded = snapshot::load_file(*options.load_path);
        if (const auto* problem = std::get_if<std::string>(&loaded)) {
            return refuse("cannot load the snapshot '" + *options.load_path +
                          "' given to --load: " + *problem);
        }
        start = std::get<snapshot::PlantState>(loaded);
    }
    if (const std::string problem = simulator::check_start(options, start ? start->step : 0);
        !problem.empty()) {
        return refuse(problem);
    }
    // Opened only now, once every argument is known to be good: a refused
    // command line leaves no file behind.
    if (options.log_path && !tslog.open(*options.log_path)) {
        return refuse("cannot create the log file '" + *options.log_path + "' given to --log");
    }
    snapshot::PlantState end;
    if (!simulator::run(options, stdout, start ? &*start : nullptr, &end)) {
        std::fprintf(stderr, "morvika-sim: writing the output failed\n");
        return kExitWriteFailed;
    }
    if (options.save_path) {
        if (const std::string problem = snapshot::save_file(*options.save_path, end);
            !problem.empty()) {
            std::fprintf(stderr, "morvika-sim: cannot save the snapshot '%s' given to --save: %s\n",
                         options.save_path->c_str(), problem.c_str());
            return kExitWriteFailed;
        }
    }
    return kExitOk;
}
