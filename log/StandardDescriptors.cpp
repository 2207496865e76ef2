// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "log/StandardDescriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

StandardDescriptors open_standard_descriptors() {
    StandardDescriptors result;
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        if (fd == 1) {
            result.output_was_closed = true;
        }
        // The lowest free descriptor is this one, since those below it are
        // open by now. Not closed on exec: a child inherits it as usual.
        const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (null < 0) {
            result.ok = false;
            result.error = errno;
            return result;
        }
        if (null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
    return result;
}
