// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/SimSpawn.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

#include "tests/TestFiles.h"

// Runs a program as a child process and gathers its exit status and output for a test.
// spawn_and_wait describes the child's descriptors and directory as spawn actions, starts it,
// hands it to wait_for and then reads the captured files into the result. Output goes to files and
// not pipes, so a child that writes much cannot block while this process only waits. The file size
// limit is state of the whole process, lowered just around the start and then put back.
extern char** environ;

namespace simtest {

namespace fs = std::filesystem;

namespace {

// Waits for the child and fills in its exit status; one that has not ended
// after `timeout` is killed and reported as a problem, so that a program
// that hangs fails its test instead of stopping the suite.
void wait_for(pid_t pid, std::chrono::seconds timeout, SimResult& result) {
    // A steady clock keeps the timeout right if the system's time is changed meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    for (;;) {
        // WNOHANG returns 0 at once while the child still runs, which leaves room to look at the
        // deadline between polls.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            break;
        }
        if (done < 0 && errno != EINTR) {
            result.problem = std::string("waitpid: ") + std::strerror(errno);
            return;
        }
        // After SIGKILL a blocking waitpid collects the child, so that no zombie is left behind.
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            result.problem =
                "it did not end within " + std::to_string(timeout.count()) + " s and was killed";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A child that returns 2 gives exit_status 2. One ended by signal 9 keeps exit_status at -1
    // and gets a problem text instead.
    if (WIFEXITED(status)) {
        result.exit_status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.problem = "it was ended by signal " + std::to_string(WTERMSIG(status));
    }
}

}  // namespace

std::string SimResult::describe() const {
    if (!problem.empty()) {
        return problem;
    }
    return "exit status " + std::to_string(exit_status) + ", stderr: " + err;
}

SimResult spawn_and_wait(const std::string& program, const std::vector<std::string>& args,
                         const Launch& launch) {
    // Removed with its files when this function returns, so the output must be read into the
    // result before that.
    const TempDir capture;
    const fs::path out_path =
        launch.stdout_file.empty() ? capture.path() / "stdout" : launch.stdout_file;
    const fs::path err_path = capture.path() / "stderr";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Closing takes precedence: with close_stdout set, a given stdout_file is not opened.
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

    std::string path = program;
    std::vector<std::string> argv_texts = args;
    // posix_spawn takes pointers to writable characters, hence the copies. The pointers lead into
    // `path` and `argv_texts`, which must stay unchanged until the child is started.
    std::vector<char*> argv = {path.data()};
    for (std::string& arg : argv_texts) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    SimResult result;
    // The child inherits the limit in force while it is started; this
    // process writes nothing meanwhile.
    rlimit own_limit{};
    ::getrlimit(RLIMIT_FSIZE, &own_limit);
    if (launch.file_size_limit) {
        rlimit child_limit = own_limit;
        // Only the soft limit is lowered. The hard limit stays, so this process may raise its own
        // limit again without privileges.
        child_limit.rlim_cur = *launch.file_size_limit;
        if (::setrlimit(RLIMIT_FSIZE, &child_limit) != 0) {
            result.problem = std::string("setrlimit: ") + std::strerror(errno);
            posix_spawn_file_actions_destroy(&actions);
            return result;
        }
    }
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    // Restored before the result of the start is looked at, so a failed start does not leave the
    // test process limited.
    if (launch.file_size_limit) {
        ::setrlimit(RLIMIT_FSIZE, &own_limit);
    }
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        // posix_spawn returns its error number, so the text is made from that and not from errno.
        result.problem = "cannot start " + program + ": " + std::strerror(spawned);
        return result;
    }
    wait_for(pid, launch.timeout, result);
    // Read after a timeout too, so the result keeps what the child wrote before it was killed.
    // Output sent to the caller's own file is left there and `out` stays empty.
    if (launch.stdout_file.empty() && !launch.close_stdout) {
        result.out = read_file(out_path);
    }
    if (!launch.close_stderr) {
        result.err = read_file(err_path);
    }
    return result;
}

}  // namespace simtest
