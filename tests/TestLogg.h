// Points the program-wide event log at a file in a fresh temporary
// directory, with a clock fixed at 11 December 2004, 14:03:22, for as long
// as the object lives.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>

#include "Klocka.h"
#include "Loggstrom.h"
#include "TestFiler.h"

class FastKlocka final : public Klocka {
  public:
    FastKlocka(int year, int month, int day, int hour, int minute, int second) {
        tid_.tm_year = year - 1900;
        tid_.tm_mon = month - 1;
        tid_.tm_mday = day;
        tid_.tm_hour = hour;
        tid_.tm_min = minute;
        tid_.tm_sec = second;
    }
    std::tm lokal_tid() const override { return tid_; }

  private:
    std::tm tid_{};
};

class TestLogg {
  public:
    TestLogg() : klocka_(2004, 12, 11, 14, 3, 22), fil_(katalog_.sokvag() / "morvika.log") {
        [[maybe_unused]] const Status opened = tslog.open(fil_.string());
        tslog.set_clock(&klocka_);
    }
    ~TestLogg() {
        tslog.close();
        tslog.set_clock(nullptr);
    }
    TestLogg(const TestLogg&) = delete;
    TestLogg& operator=(const TestLogg&) = delete;

    // The file's bytes as they stand.
    std::string innehall() const { return las_fil(fil_); }
    const std::filesystem::path& fil() const { return fil_; }
    const std::filesystem::path& katalog() const { return katalog_.sokvag(); }

  private:
    FastKlocka klocka_;
    TemporarKatalog katalog_;
    std::filesystem::path fil_;
};
