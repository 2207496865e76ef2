// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "log/Loggstrom.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "log/Klocka.h"

namespace {

const SystemKlocka kSystemKlocka;

// Why a regular file took only part of a write that reached `end`: the
// system names no reason for a short write, which happens only when the
// process's file size limit or the device is full.
int short_write_reason(off_t end) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(end) >= limit.rlim_cur) {
        return EFBIG;
    }
    return ENOSPC;
}

}  // namespace

Loggstrom::Loggstrom() : clock_(&kSystemKlocka) {}

Loggstrom::~Loggstrom() {
    close();
}

Status Loggstrom::open(const std::string& path) {
    close();
    error_ = 0;
    // Emptied once here; from then on every write appends, so a file
    // emptied from outside gets the next line at its start, not after a
    // hole as long as what was there.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        error_ = errno;
        return system_error(error_);
    }
    return Status();
}

void Loggstrom::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

void Loggstrom::fail(int error) {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    error_ = error;
}

bool Loggstrom::write_line(std::string_view line) {
    if (!good()) {
        return false;
    }
    line_.assign(line);
    line_ += "\r\n";
    // An appending write lands at the end of the file: where the line
    // begins, and where the file is cut back to if the line is torn.
    struct stat before {};
    if (::fstat(fd_, &before) != 0) {
        fail(errno);
        return false;
    }
    ssize_t written = 0;
    do {
        written = ::write(fd_, line_.data(), line_.size());
    } while (written < 0 && errno == EINTR);
    if (written == static_cast<ssize_t>(line_.size())) {
        return true;
    }
    if (written < 0) {
        fail(errno);
        return false;
    }
    // Only part of the line was taken. Cut it off again, to where the line
    // began; should the file have been emptied from outside meanwhile, the
    // line began at its new end, and a cut never lengthens the file.
    off_t line_start = before.st_size;
    struct stat after {};
    if (::fstat(fd_, &after) == 0 && after.st_size - written < line_start) {
        line_start = after.st_size - written < 0 ? 0 : after.st_size - written;
    }
    const int reason = short_write_reason(line_start + written);
    [[maybe_unused]] const int cut = ::ftruncate(fd_, line_start);
    fail(reason);
    return false;
}

std::string Loggstrom::date_time_text() const {
    return ::date_time_text(*clock_);
}
