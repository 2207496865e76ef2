#include "SimProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "TestFiler.h"

extern char** environ;

namespace simtest {

namespace fs = std::filesystem;

namespace {

// Waits for the child; one that has not ended after `timeout` is killed and
// reported as a test failure, so that a program that hangs fails its test
// instead of stopping the suite.
int wait_for(pid_t pid, std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            break;
        }
        if (done < 0 && errno != EINTR) {
            ADD_FAILURE() << "waitpid: " << std::strerror(errno);
            return -1;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ADD_FAILURE() << "morvika-sim did not end within " << timeout.count()
                          << " s and was killed";
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

SimResult run_sim(const std::vector<std::string>& args, const Launch& launch) {
    const TemporarKatalog capture;
    const fs::path out_path =
        launch.stdout_file.empty() ? capture.sokvag() / "stdout" : launch.stdout_file;
    const fs::path err_path = capture.sokvag() / "stderr";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (launch.close_stdout) {
        posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_path.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    if (launch.close_stderr) {
        posix_spawn_file_actions_addclose(&actions, STDERR_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_path.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    if (!launch.cwd.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, launch.cwd.c_str());
    }

    std::string program = MORVIKA_SIM_PATH;
    std::vector<std::string> argv_texts = args;
    std::vector<char*> argv = {program.data()};
    for (std::string& arg : argv_texts) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    // The child inherits the limit in force while it is started; this
    // process writes nothing meanwhile.
    rlimit own_limit{};
    ::getrlimit(RLIMIT_FSIZE, &own_limit);
    if (launch.file_size_limit) {
        rlimit child_limit = own_limit;
        child_limit.rlim_cur = *launch.file_size_limit;
        if (::setrlimit(RLIMIT_FSIZE, &child_limit) != 0) {
            ADD_FAILURE() << "setrlimit: " << std::strerror(errno);
        }
    }
    pid_t pid = 0;
    const int spawned =
        ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    if (launch.file_size_limit) {
        ::setrlimit(RLIMIT_FSIZE, &own_limit);
    }
    posix_spawn_file_actions_destroy(&actions);
    SimResult result;
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(spawned);
        return result;
    }
    result.exit_status = wait_for(pid, launch.timeout);
    if (launch.stdout_file.empty() && !launch.close_stdout) {
        result.out = las_fil(out_path);
    }
    if (!launch.close_stderr) {
        result.err = las_fil(err_path);
    }
    return result;
}

std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos;
         at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    if (start < text.size()) {
        parts.push_back(text.substr(start));
    }
    return parts;
}

Csv parse_csv(const std::string& text) {
    Csv csv;
    EXPECT_TRUE(text.empty() || text.back() == '\n') << "the output does not end with a newline";
    const std::vector<std::string> lines = split(text, "\n");
    if (lines.empty()) {
        ADD_FAILURE() << "no header line";
        return csv;
    }
    csv.columns = split(lines[0], ",");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        csv.rows.push_back(split(lines[i], ","));
    }
    return csv;
}

std::size_t Csv::column(const std::string& name) const {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i] == name) {
            return i;
        }
    }
    ADD_FAILURE() << "no column " << name;
    return 0;
}

const std::vector<std::string>* Csv::row(std::uint64_t step) const {
    const std::string key = std::to_string(step);
    for (const auto& fields : rows) {
        if (!fields.empty() && fields[0] == key) {
            return &fields;
        }
    }
    ADD_FAILURE() << "no row for step " << step;
    return nullptr;
}

double Csv::number(std::uint64_t step, const std::string& name) const {
    const std::vector<std::string>* fields = row(step);
    const std::size_t index = column(name);
    if (fields == nullptr || index >= fields->size()) {
        ADD_FAILURE() << "no field " << name << " in the row of step " << step;
        return 0.0;
    }
    return read_double((*fields)[index]);
}

double read_double(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    EXPECT_TRUE(!text.empty() && end == text.c_str() + text.size())
        << "not a number: '" << text << "'";
    return value;
}

}  // namespace simtest
