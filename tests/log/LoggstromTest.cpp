#include "Loggstrom.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "TestLogg.h"

namespace {

TEST(Loggstrom, OpenEmptiesAnExistingFileAndWritesNothingUntilALine) {
    TemporarKatalog katalog;
    auto fil = katalog.sokvag() / "morvika.log";
    std::ofstream(fil) << "left over from an earlier run\n";

    Loggstrom logg;
    ASSERT_TRUE(logg.open(fil.string()));
    EXPECT_TRUE(logg.good());
    EXPECT_EQ(std::filesystem::file_size(fil), 0u);
    logg.close();
    EXPECT_EQ(std::filesystem::file_size(fil), 0u);
}

TEST(Loggstrom, ALineEndsInCrLfAndReachesTheFileAtItsFlush) {
    TemporarKatalog katalog;
    auto fil = katalog.sokvag() / "a.log";
    Loggstrom logg;
    ASSERT_TRUE(logg.open(fil.string()));

    logg << "Ventil " << std::string("V1") << " " << 0.5 << '\n';
    EXPECT_EQ(las_fil(fil), "") << "nothing reaches the file before the flush";
    logg.flush();
    EXPECT_EQ(las_fil(fil), "Ventil V1 0.5\r\n");

    logg << "andra" << '\n';
    logg.flush();
    EXPECT_EQ(las_fil(fil), "Ventil V1 0.5\r\nandra\r\n");
}

TEST(Loggstrom, NumbersAreWrittenAsPrintfSixSignificantDigits) {
    const double varden[] = {0.5,   1.0,     0.25,     0.123456789, 0.1,      0.30000000000000004,
                             -0.5,  0.0,     1e-4,     1e-5,        999999.4, 1234567.0,
                             1e300, -2.5e-7, 0.999999, 0.9999995};
    TemporarKatalog katalog;
    auto fil = katalog.sokvag() / "n.log";
    Loggstrom logg;
    ASSERT_TRUE(logg.open(fil.string()));
    std::string forvantat;
    for (double v : varden) {
        logg << v << ' ';
        char text[64];
        std::snprintf(text, sizeof text, "%.6g ", v);
        forvantat += text;
    }
    logg.flush();
    EXPECT_EQ(las_fil(fil), forvantat);
    EXPECT_EQ(forvantat.substr(0, 19), "0.5 1 0.25 0.123457");
}

TEST(Loggstrom, DateAndTimeTextsHaveLeadingZeros) {
    FastKlocka klocka(2005, 1, 3, 9, 5, 7);
    Loggstrom logg;
    logg.satt_klocka(&klocka);
    EXPECT_EQ(logg.datumtext(), "01/03/05");
    EXPECT_EQ(logg.tidtext(), "09:05:07");

    FastKlocka kvall(2004, 12, 11, 23, 59, 58);
    logg.satt_klocka(&kvall);
    EXPECT_EQ(logg.datumtext(), "12/11/04");
    EXPECT_EQ(logg.tidtext(), "23:59:58");
}

TEST(Loggstrom, SystemClockGivesWellFormedTexts) {
    Loggstrom logg;
    const std::string datum = logg.datumtext();
    const std::string tid = logg.tidtext();
    ASSERT_EQ(datum.size(), 8u);
    ASSERT_EQ(tid.size(), 8u);
    EXPECT_EQ(datum[2], '/');
    EXPECT_EQ(datum[5], '/');
    EXPECT_EQ(tid[2], ':');
    EXPECT_EQ(tid[5], ':');
}

TEST(Loggstrom, AFileThatCannotBeCreatedLeavesTheStreamFailedAndSilent) {
    TemporarKatalog katalog;
    auto fil = katalog.sokvag() / "missing-dir" / "morvika.log";
    Loggstrom logg;
    EXPECT_FALSE(logg.open(fil.string()));
    EXPECT_FALSE(logg.good());
    logg << "Ventil " << 0.5 << '\n';
    logg.flush();
    EXPECT_FALSE(std::filesystem::exists(fil));
}

TEST(Loggstrom, APathThatIsADirectoryLeavesTheStreamFailed) {
    TemporarKatalog katalog;
    std::filesystem::create_directory(katalog.sokvag() / "morvika.log");
    Loggstrom logg;
    EXPECT_FALSE(logg.open((katalog.sokvag() / "morvika.log").string()));
    EXPECT_TRUE(std::filesystem::is_directory(katalog.sokvag() / "morvika.log"));
}

TEST(Loggstrom, AWriteErrorFailsTheStreamForGood) {
    Loggstrom logg;
    ASSERT_TRUE(logg.open("/dev/full"));
    logg << "Pumpen P1 startad" << '\n';
    logg.flush();
    EXPECT_FALSE(logg.good());
    logg << "next" << '\n';  // ignored, no crash
    logg.flush();
    EXPECT_FALSE(logg.good());
}

TEST(Loggstrom, ReopeningMovesToTheNewFileAndKeepsTheOldLines) {
    TemporarKatalog katalog;
    auto forsta = katalog.sokvag() / "1.log";
    auto andra = katalog.sokvag() / "2.log";
    Loggstrom logg;
    ASSERT_TRUE(logg.open(forsta.string()));
    logg << "ett" << '\n';
    logg.flush();
    logg << "halvfardig";  // an unfinished line is dropped with its file
    ASSERT_TRUE(logg.open(andra.string()));
    logg << "tva" << '\n';
    logg.flush();
    EXPECT_EQ(las_fil(forsta), "ett\r\n");
    EXPECT_EQ(las_fil(andra), "tva\r\n");
}

}  // namespace
