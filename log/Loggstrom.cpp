// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Loggstrom.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Klocka.h"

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

Loggstrom::Loggstrom() : klocka_(&kSystemKlocka) {}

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
    rad_.assign(line);
    rad_ += "\r\n";
    // An appending write lands at the end of the file: where the line
    // begins, and where the file is cut back to if the line is torn.
    struct stat fore {};
    if (::fstat(fd_, &fore) != 0) {
        fail(errno);
        return false;
    }
    ssize_t skrivet = 0;
    do {
        skrivet = ::write(fd_, rad_.data(), rad_.size());
    } while (skrivet < 0 && errno == EINTR);
    if (skrivet == static_cast<ssize_t>(rad_.size())) {
        return true;
    }
    if (skrivet < 0) {
        fail(errno);
        return false;
    }
    // Only part of the line was taken. Cut it off again, to where the line
    // began; should the file have been emptied from outside meanwhile, the
    // line began at its new end, and a cut never lengthens the file.
    off_t radstart = fore.st_size;
    struct stat efter {};
    if (::fstat(fd_, &efter) == 0 && efter.st_size - skrivet < radstart) {
        radstart = efter.st_size - skrivet < 0 ? 0 : efter.st_size - skrivet;
    }
    const int reason = short_write_reason(radstart + skrivet);
    [[maybe_unused]] const int cut = ::ftruncate(fd_, radstart);
    fail(reason);
    return false;
}

std::string Loggstrom::datumtext() const {
    return ::datumtext(*klocka_);
}

std::string Loggstrom::tidtext() const {
    return ::tidtext(*klocka_);
}

std::string Loggstrom::date_time_text() const {
    return ::date_time_text(*klocka_);
}

void Loggstrom::set_clock(const Klocka* klocka) {
    klocka_ = klocka != nullptr ? klocka : &kSystemKlocka;
}
