#include "FileWrite.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

Status system_error(int error) {
    return Status::error(std::strerror(error));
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

}  // namespace

Status replace_file(const std::string& path, std::string_view data) {
    if (path.empty()) {
        return system_error(ENOENT);
    }
    Result<std::string> resolved = final_target(path);
    if (!resolved) {
        return resolved.status();
    }
    const std::string& target = *resolved;

    mode_t mode = new_file_mode();
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            return system_error(EISDIR);
        }
        if (!S_ISREG(info.st_mode)) {
            return Status::error("not a regular file (a device, pipe or socket); not replaced");
        }
        mode = info.st_mode & 07777;
    } else if (errno != ENOENT) {
        return system_error(errno);
    }

    // A short temporary name in the target's directory, so that a name near
    // the system's limit still leaves room for it and the rename stays
    // within one file system.
    const std::size_t slash = target.rfind('/');
    std::string temporary =
        (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + ".mv-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return system_error(errno);
    }
    int error = 0;
    if (::fchmod(fd, mode) != 0 || !write_all(fd, data) || ::fsync(fd) != 0) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        return system_error(error);
    }
    return Status();
}
