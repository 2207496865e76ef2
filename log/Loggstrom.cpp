#include "Loggstrom.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

#include "Klocka.h"

namespace {

const SystemKlocka kSystemKlocka;

std::string format_tid(const Klocka& klocka, const char* format) {
    std::tm tid = klocka.lokal_tid();
    char text[16];
    std::size_t n = std::strftime(text, sizeof text, format, &tid);
    return std::string(text, n);
}

}  // namespace

Loggstrom tslog;

Loggstrom::Loggstrom() : klocka_(&kSystemKlocka) {}

Loggstrom::~Loggstrom() {
    close();
}

bool Loggstrom::open(const std::string& path) {
    close();
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return good();
}

void Loggstrom::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    rad_.clear();
}

Loggstrom& Loggstrom::operator<<(const char* text) {
    return *this << std::string_view(text);
}

Loggstrom& Loggstrom::operator<<(std::string_view text) {
    if (good()) {
        rad_.append(text);
    }
    return *this;
}

Loggstrom& Loggstrom::operator<<(double value) {
    if (good()) {
        // Six significant digits in the shortest of fixed and exponent form,
        // exactly as %.6g, and independent of the locale.
        char text[32];
        auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
        rad_.append(text, result.ptr);
    }
    return *this;
}

Loggstrom& Loggstrom::operator<<(char c) {
    if (good()) {
        if (c == '\n') {
            rad_ += "\r\n";
        } else {
            rad_ += c;
        }
    }
    return *this;
}

void Loggstrom::flush() {
    if (!good()) {
        return;
    }
    const char* data = rad_.data();
    std::size_t kvar = rad_.size();
    while (kvar > 0) {
        ssize_t skrivet = ::write(fd_, data, kvar);
        if (skrivet < 0) {
            if (errno == EINTR) {
                continue;
            }
            close();
            return;
        }
        data += skrivet;
        kvar -= static_cast<std::size_t>(skrivet);
    }
    rad_.clear();
}

std::string Loggstrom::datumtext() const {
    return format_tid(*klocka_, "%m/%d/%y");
}

std::string Loggstrom::tidtext() const {
    return format_tid(*klocka_, "%H:%M:%S");
}

void Loggstrom::satt_klocka(const Klocka* klocka) {
    klocka_ = klocka != nullptr ? klocka : &kSystemKlocka;
}
