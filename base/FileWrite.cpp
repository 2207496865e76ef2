// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/FileWrite.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <vector>

#include "base/QuoteText.h"

const ProblemCode kNotRegularNotReplaced{
    "FileProblem", "not a regular file (a device, pipe or socket); not replaced"};
const ProblemCode kCannotWrite{"FileProblem", "cannot write %1: %2"};

std::span<const ProblemCode* const> write_problem_codes() {
    static const ProblemCode* const kCodes[] = {&kNotRegularNotReplaced, &kCannotWrite};
    return kCodes;
}

namespace {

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

// Creates a new file with a short unused name ".mv-XXXXXX" in `directory`
// (empty or ending in '/'), open for writing, with the permission bits
// `mode` less the process's umask, which the system applies. The umask is
// never read: reading it means setting it, and another thread creating a
// file meanwhile would get the wrong permissions. Returns the descriptor and
// sets `name`, or -1 with errno set.
int create_temporary(const std::string& directory, std::string& name, mode_t mode) {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = directory + ".mv-";
        for (int i = 0; i < 6; ++i) {
            name += kLetters[pick(device)];
        }
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// Makes a rename in `directory` (empty or ending in '/') durable. A failure
// is not reported: the file's content is already complete and in place.
void sync_directory(const std::string& directory) {
    const std::string name = directory.empty() ? std::string(".") : directory;
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The file a write to `path` lands in: `path` itself, or the target of the
// chain of symbolic links it names (a dangling link's target is created).
// Relative link targets are taken from the link's own directory.
Result<std::string> final_target(const std::string& path) {
    std::string current = path;
    // As many links as the system itself follows before it gives up.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0) {
            if (errno == ENOENT) {
                return current;
            }
            return system_error(errno);
        }
        if (!S_ISLNK(info.st_mode)) {
            return current;
        }
        char target[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), target, sizeof target - 1);
        if (length < 0) {
            return system_error(errno);
        }
        if (static_cast<std::size_t>(length) == sizeof target - 1) {
            return system_error(ENAMETOOLONG);  // the target may have been cut
        }
        const std::string link_target(target, static_cast<std::size_t>(length));
        const std::size_t slash = current.rfind('/');
        if (link_target.starts_with('/') || slash == std::string::npos) {
            current = link_target;
        } else {
            current = current.substr(0, slash + 1) + link_target;
        }
    }
    return system_error(ELOOP);
}

// A file written beside the one it is to replace, not yet renamed over it.
struct Prepared {
    std::string temporary;
    std::string target;     // the file it replaces: the end of any chain of links
    std::string directory;  // the target's, empty or ending in '/'
};

// Writes `data` to a temporary file beside the file `path` lands in, with
// that file's permission bits, and syncs it; nothing is renamed yet.
Result<Prepared> prepare(const std::string& path, std::string_view data) {
    if (path.empty()) {
        return system_error(ENOENT);
    }
    Result<std::string> resolved = final_target(path);
    if (!resolved) {
        return resolved.status();
    }
    Prepared prepared;
    prepared.target = std::move(*resolved);
    const std::string& target = prepared.target;

    // A new file gets 0666 less the umask; an existing one keeps its bits.
    mode_t mode = 0666;
    bool existing = false;
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            return system_error(EISDIR);
        }
        if (!S_ISREG(info.st_mode)) {
            return Status::problem(kNotRegularNotReplaced, {});
        }
        mode = info.st_mode & 07777;
        existing = true;
    } else if (errno != ENOENT) {
        return system_error(errno);
    }

    // A short temporary name in the target's directory, so that a name near
    // the system's limit still leaves room for it and the rename stays
    // within one file system.
    const std::size_t slash = target.rfind('/');
    prepared.directory = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    // Created with the existing bits (less the umask) so that the content is
    // never readable by more than the old file was, then given them exactly.
    const int fd = create_temporary(prepared.directory, prepared.temporary, mode & 0777);
    if (fd < 0) {
        return system_error(errno);
    }
    int error = 0;
    if ((existing && ::fchmod(fd, mode) != 0) || !write_all(fd, data) || ::fsync(fd) != 0) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(prepared.temporary.c_str());
        return system_error(error);
    }
    return prepared;
}

// Renames the temporary over its target; on a failure it is removed.
Status commit(const Prepared& prepared) {
    if (::rename(prepared.temporary.c_str(), prepared.target.c_str()) != 0) {
        const int error = errno;
        ::unlink(prepared.temporary.c_str());
        return system_error(error);
    }
    sync_directory(prepared.directory);
    return Status();
}

Status failed_on(const std::string& path, const Status& status) {
    return Status::problem(kCannotWrite,
                           {problem::text(quote_path(path)), problem::failure(status)});
}

}  // namespace

Status replace_file(const std::string& path, std::string_view data) {
    Result<Prepared> prepared = prepare(path, data);
    if (!prepared) {
        return prepared.status();
    }
    return commit(*prepared);
}

Status replace_files(std::span<const FileContent> files) {
    std::vector<Prepared> prepared;
    prepared.reserve(files.size());
    for (const FileContent& file : files) {
        Result<Prepared> written = prepare(file.path, file.data);
        if (!written) {
            for (const Prepared& done : prepared) {
                ::unlink(done.temporary.c_str());
            }
            return failed_on(file.path, written.status());
        }
        prepared.push_back(std::move(*written));
    }
    // Every file's content is complete on disk: only the renames are left,
    // which fail only if the directories change meanwhile.
    for (std::size_t i = 0; i < prepared.size(); ++i) {
        if (Status renamed = commit(prepared[i]); !renamed.ok()) {
            for (std::size_t j = i + 1; j < prepared.size(); ++j) {
                ::unlink(prepared[j].temporary.c_str());
            }
            std::string replaced;
            for (std::size_t j = 0; j < i; ++j) {
                replaced += (j == 0 ? "" : ", ") + quote_path(files[j].path);
            }
            const Status failure = failed_on(files[i].path, renamed);
            return i == 0 ? failure
                          : Status::error(failure.message() + " (" + replaced +
                                          (i == 1 ? " was" : " were") + " replaced already)");
        }
    }
    return Status();
}
