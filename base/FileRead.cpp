// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Closes the descriptor it holds when it goes out of scope.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // A copy would close the same number twice, and by then the system may have given it to
    // another open file.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

const ProblemCode kNotRegularFile{"FileProblem", "not a regular file (a device, pipe or socket)"};
const ProblemCode kFileTooLarge{"FileProblem", "too large for %1 (over %2 KiB)"};

std::span<const ProblemCode* const> read_problem_codes() {
    // Static, because the returned span only points at the array.
    static const ProblemCode* const kCodes[] = {&kNotRegularFile, &kFileTooLarge};
    return kCodes;
}

Result<std::string> read_small_file(const std::string& path, std::size_t max_bytes,
                                    const std::string& what) {
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        return system_error(errno);
    }
    struct stat info {};
    // Asks about the open descriptor, not the path, so the file checked is the one read even if
    // another is renamed over the path meanwhile.
    if (::fstat(fd.get(), &info) != 0) {
        return system_error(errno);
    }
    // Tested before the regular-file check, which would otherwise refuse a directory in other
    // words.
    if (S_ISDIR(info.st_mode)) {
        return system_error(EISDIR);
    }
    if (!S_ISREG(info.st_mode)) {
        return Status::problem(kNotRegularFile, {});
    }
    std::string text;
    char block[4096];
    for (;;) {
        const ssize_t got = ::read(fd.get(), block, sizeof block);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return system_error(errno);
        }
        if (got == 0) {
            return text;
        }
        text.append(block, static_cast<std::size_t>(got));
        // Counts the bytes read instead of relying on st_size, so a file that grows meanwhile
        // stays bounded. With max_bytes 8192, a file of 8192 bytes passes, while one of 8193 is
        // refused once its last byte arrives and is reported as over 8 KiB.
        if (text.size() > max_bytes) {
            return Status::problem(kFileTooLarge,
                                   {problem::phrase(what), problem::whole(max_bytes / 1024)});
        }
    }
}
