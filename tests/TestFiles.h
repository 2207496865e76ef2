// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Files for tests: a fresh temporary directory and reading a file's bytes.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

// A fresh, empty directory under the system's temporary directory, removed
// with everything in it when the object goes.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "morvika-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary directory: " +
                                     std::string(std::strerror(errno)));
        }
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The whole contents of a file as bytes; empty if it cannot be read.
inline std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A named pipe in a directory, and a guard for a test that reads it: should
// the code under test block opening it for reading (waiting for a writer),
// the guard opens and closes its writing end after `timeout`, so that the
// reader gets an empty file and the test fails instead of hanging. Code that
// never opens the pipe for reading, or does so without waiting, lets the
// guard end as soon as the test calls done() or the guard goes.
class NamedPipe {
  public:
    explicit NamedPipe(std::filesystem::path path,
                       std::chrono::seconds timeout = std::chrono::seconds(5))
        : path_(std::move(path)) {
        if (::mkfifo(path_.c_str(), 0600) != 0) {
            throw std::runtime_error("mkfifo: " + std::string(std::strerror(errno)));
        }
        guard_ = std::thread([this, timeout] {
            std::unique_lock lock(mutex_);
            if (!done_changed_.wait_for(lock, timeout, [this] { return done_; })) {
                // A reader that waits in open() wakes when a writer opens.
                const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    ::close(fd);
                }
                timed_out_ = true;
            }
        });
    }
    ~NamedPipe() { done(); }
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string string() const { return path_.string(); }

    // Ends the guard; true if it had to unblock a reader.
    bool done() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        done_changed_.notify_all();
        if (guard_.joinable()) {
            guard_.join();
        }
        return timed_out_;
    }

  private:
    std::filesystem::path path_;
    std::mutex mutex_;
    std::condition_variable done_changed_;
    bool done_ = false;
    bool timed_out_ = false;
    std::thread guard_;
};
