// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "log/Loggstrom.h"

#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "tests/TestLog.h"
#include "tests/log/LoggstromTestAccess.h"

namespace {

// Lowers the process's file size limit to `bytes` for as long as it lives:
// a write that would pass it is taken only in part, as on a full disk. The
// signal a write at the limit raises is ignored, so the write fails with
// EFBIG instead of ending the test.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &forra_);
        rlimit ny = forra_;
        ny.rlim_cur = bytes;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &ny) == 0;
        forra_signal_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &forra_);
        std::signal(SIGXFSZ, forra_signal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool ok() const { return ok_; }

  private:
    rlimit forra_{};
    void (*forra_signal_)(int) = SIG_DFL;
    bool ok_ = false;
};

// A clock that reads 31 December 2004, 23:59:59 the first time and the
// first second of 2005 from then on.
class NewYearClock final : public Klocka {
  public:
    std::tm lokal_tid() const override {
        std::tm tid{};
        if (lasningar_++ == 0) {
            tid.tm_year = 104;
            tid.tm_mon = 11;
            tid.tm_mday = 31;
            tid.tm_hour = 23;
            tid.tm_min = 59;
            tid.tm_sec = 59;
        } else {
            tid.tm_year = 105;
            tid.tm_mon = 0;
            tid.tm_mday = 1;
        }
        return tid;
    }

  private:
    mutable int lasningar_ = 0;
};

TEST(Loggstrom, OpenEmptiesAnExistingFileAndWritesNothingUntilALine) {
    TempDir katalog;
    auto fil = katalog.path() / "morvika.log";
    std::ofstream(fil) << "left over from an earlier run\n";

    Loggstrom logg;
    ASSERT_TRUE(logg.open(fil.string()));
    EXPECT_TRUE(logg.good());
    EXPECT_EQ(std::filesystem::file_size(fil), 0u);
    logg.close();
    EXPECT_EQ(std::filesystem::file_size(fil), 0u);
}

TEST(Loggstrom, ALineEndsInCrLfAndReachesTheFileAtOnce) {
    TempDir katalog;
    auto fil = katalog.path() / "a.log";
    Loggstrom logg;
    ASSERT_TRUE(logg.open(fil.string()));

    EXPECT_TRUE(logg.write_line("Ventil V1 \xF6ppnad 0.5"));
    EXPECT_EQ(read_file(fil), "Ventil V1 \xF6ppnad 0.5\r\n");

    EXPECT_TRUE(logg.write_line("andra"));
    EXPECT_EQ(read_file(fil), "Ventil V1 \xF6ppnad 0.5\r\nandra\r\n");
}

TEST(Loggstrom, DateAndTimeTextsHaveLeadingZeros) {
    FixedClock klocka(2005, 1, 3, 9, 5, 7);
    Loggstrom logg;
    LoggstromTestAccess::set_clock(logg, klocka);
    EXPECT_EQ(logg.date_time_text(), "01/03/05  09:05:07");

    FixedClock kvall(2004, 12, 11, 23, 59, 58);
    LoggstromTestAccess::set_clock(logg, kvall);
    EXPECT_EQ(logg.date_time_text(), "12/11/04  23:59:58");
}

TEST(Loggstrom, TheStampIsTheDateThenTheTimeEachFromItsOwnReading) {
    NewYearClock klocka;
    Loggstrom logg;
    LoggstromTestAccess::set_clock(logg, klocka);
    EXPECT_EQ(logg.date_time_text(), "12/31/04  00:00:00");
}

TEST(Loggstrom, SystemClockGivesWellFormedTexts) {
    Loggstrom logg;
    const std::string stamp = logg.date_time_text();
    // mm/dd/yy  HH:MM:SS, each d a digit.
    const std::string_view form = "dd/dd/dd  dd:dd:dd";
    ASSERT_EQ(stamp.size(), form.size()) << stamp;
    for (std::size_t i = 0; i < form.size(); ++i) {
        if (form[i] == 'd') {
            EXPECT_TRUE(stamp[i] >= '0' && stamp[i] <= '9') << stamp;
        } else {
            EXPECT_EQ(stamp[i], form[i]) << stamp;
        }
    }
}

TEST(Loggstrom, AFileThatCannotBeCreatedLeavesTheStreamFailedAndSilent) {
    TempDir katalog;
    auto fil = katalog.path() / "missing-dir" / "morvika.log";
    Loggstrom logg;
    EXPECT_FALSE(logg.open(fil.string()));
    EXPECT_FALSE(logg.good());
    EXPECT_EQ(logg.error(), ENOENT);
    EXPECT_FALSE(logg.write_line("Ventil V1 0.5"));
    EXPECT_FALSE(std::filesystem::exists(fil));
}

TEST(Loggstrom, APathThatIsADirectoryLeavesTheStreamFailed) {
    TempDir katalog;
    std::filesystem::create_directory(katalog.path() / "morvika.log");
    Loggstrom logg;
    EXPECT_FALSE(logg.open((katalog.path() / "morvika.log").string()));
    EXPECT_EQ(logg.error(), EISDIR);
    EXPECT_TRUE(std::filesystem::is_directory(katalog.path() / "morvika.log"));
}

TEST(Loggstrom, AWriteErrorFailsTheStreamForGood) {
    Loggstrom logg;
    ASSERT_TRUE(logg.open("/dev/full"));
    EXPECT_EQ(logg.error(), 0);
    EXPECT_FALSE(logg.write_line("Pumpen P1 startad"));
    EXPECT_FALSE(logg.good());
    EXPECT_EQ(logg.error(), ENOSPC);
    EXPECT_FALSE(logg.write_line("next"));  // ignored, no crash
    EXPECT_FALSE(logg.good());
    EXPECT_EQ(logg.error(), ENOSPC);
}

// A disk that fills in the middle of a line: the part that was taken is
// cut off again, and the file ends with the last whole line.
TEST(Loggstrom, ALineTakenOnlyInPartIsCutOffAndTheStreamFails) {
    TempDir katalog;
    auto fil = katalog.path() / "morvika.log";
    Loggstrom logg;
    ASSERT_TRUE(logg.open(fil.string()));
    const std::string forsta = "Ventil V1 st\xE4ngd 12/11/04  14:03:22\r\n";
    ASSERT_TRUE(logg.write_line("Ventil V1 st\xE4ngd 12/11/04  14:03:22"));
    {
        FileSizeLimit grans(forsta.size() + 5);
        ASSERT_TRUE(grans.ok());
        EXPECT_FALSE(logg.write_line("Pumpen P1 startad 12/11/04  14:03:23"));
        EXPECT_FALSE(logg.good());
        EXPECT_EQ(logg.error(), EFBIG);
    }
    EXPECT_EQ(read_file(fil), forsta);
    EXPECT_FALSE(logg.write_line("Pumpen P1 stoppad"));
    EXPECT_EQ(read_file(fil), forsta) << "a failed stream stays failed";
}

// `: > morvika.log` while the program runs: the next line starts the
// emptied file, with no hole of zero bytes in front of it.
TEST(Loggstrom, AFileEmptiedFromOutsideGetsTheNextLineAtItsStart) {
    TempDir katalog;
    auto fil = katalog.path() / "morvika.log";
    Loggstrom logg;
    ASSERT_TRUE(logg.open(fil.string()));
    ASSERT_TRUE(logg.write_line("Ventil V1 st\xE4ngd 12/11/04  14:03:22"));
    std::ofstream(fil, std::ios::trunc).close();
    ASSERT_EQ(std::filesystem::file_size(fil), 0u);
    EXPECT_TRUE(logg.write_line("Ventil V1 \xF6ppnad 12/11/04  14:03:30"));
    EXPECT_TRUE(logg.good());
    EXPECT_EQ(read_file(fil), "Ventil V1 \xF6ppnad 12/11/04  14:03:30\r\n");
}

TEST(Loggstrom, ReopeningMovesToTheNewFileAndKeepsTheOldLines) {
    TempDir katalog;
    auto forsta = katalog.path() / "1.log";
    auto andra = katalog.path() / "2.log";
    Loggstrom logg;
    ASSERT_TRUE(logg.open(forsta.string()));
    ASSERT_TRUE(logg.write_line("ett"));
    ASSERT_TRUE(logg.open(andra.string()));
    ASSERT_TRUE(logg.write_line("tva"));
    EXPECT_EQ(read_file(forsta), "ett\r\n");
    EXPECT_EQ(read_file(andra), "tva\r\n");
}

}  // namespace

// Through the sink's interface, as a runner sees it: each line says
// whether the file took it, and once one did not, the sink says why.
TEST(Loggstrom, AsASinkItTellsOfEachLineWhetherTheFileTookItAndWhyNot) {
    TempDir katalog;
    auto fil = katalog.path() / "morvika.log";
    Loggstrom logg;
    FixedClock klocka(2004, 12, 11, 14, 3, 22);
    LoggstromTestAccess::set_clock(logg, klocka);
    LogSink& sink = logg;

    EXPECT_FALSE(sink.good()) << "not open yet";
    EXPECT_EQ(sink.error(), 0);
    EXPECT_FALSE(sink.write_line("Pumpen P1 startad"));
    EXPECT_EQ(sink.date_time_text(), "12/11/04  14:03:22") << "stamps from its clock, open or not";

    ASSERT_TRUE(logg.open(fil.string()));
    EXPECT_TRUE(sink.good());
    EXPECT_TRUE(sink.write_line("Ventil V1 st\xE4ngd"));
    EXPECT_TRUE(sink.write_line("Pumpen P1 startad"));
    EXPECT_EQ(read_file(fil), "Ventil V1 st\xE4ngd\r\nPumpen P1 startad\r\n");
    {
        FileSizeLimit grans(read_file(fil).size() + 3);
        ASSERT_TRUE(grans.ok());
        EXPECT_FALSE(sink.write_line("Pumpen P1 stoppad"));
    }
    EXPECT_FALSE(sink.good());
    EXPECT_EQ(sink.error(), EFBIG);
    EXPECT_FALSE(sink.write_line("Ventil V2 \xF6ppnad"));
    EXPECT_EQ(read_file(fil), "Ventil V1 st\xE4ngd\r\nPumpen P1 startad\r\n");

    logg.close();
    EXPECT_FALSE(sink.good());
    EXPECT_EQ(sink.error(), EFBIG) << "closing keeps the reason of the failure";
}
