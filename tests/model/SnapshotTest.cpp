// Plant snapshots: the text round trip, a restored plant going on exactly as
// the captured one did, and files that are refused with their reason.
#include "Snapshot.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>

#include "Kretslopp.h"
#include "PlantCsv.h"
#include "Steg.h"
#include "TestFiler.h"
#include "TestLogg.h"

namespace {

const double kDt = steglangd(kTickIntervalMs);

// The pump started before the first step, V1 closed after 300 steps and
// opened again after 320: V1 travels from step 301 to 310 and again from 321
// on, and the filter's first backflush runs from step 806 to step 933.
void give_commands_of(Kretslopp& k, std::uint64_t step) {
    if (step == 0) {
        k.p1->open();
    } else if (step == 300) {
        k.v1->close();
    } else if (step == 320) {
        k.v1->open();
    }
}

void run(Kretslopp& k, std::uint64_t from, std::uint64_t to) {
    for (std::uint64_t step = from; step < to; ++step) {
        give_commands_of(k, step);
        dynamiksteg(k.first, kDt);
    }
}

std::string must_state_text(const std::variant<snapshot::PlantState, std::string>& result) {
    if (const auto* problem = std::get_if<std::string>(&result)) {
        ADD_FAILURE() << *problem;
        return {};
    }
    return snapshot::to_text(std::get<snapshot::PlantState>(result));
}

TEST(Snapshot, NamesEveryFieldOnceInTheTextAndReadsItBackToTheSameBytes) {
    TestLogg logg;
    NullGraphics yta;
    Kretslopp k(yta);
    run(k, 0, 305);
    const std::string text = snapshot::to_text(snapshot::capture(k, 305));

    EXPECT_TRUE(text.starts_with("morvika-snapshot 1\nstep 305\n"));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + kValueCount);
    for (const PlantValue& field : snapshot::fields()) {
        EXPECT_NE(text.find("\n" + std::string(field.name) + " "), std::string::npos) << field.name;
    }
    // The node solver's terms and the commanded position are kept.
    EXPECT_NE(text.find("\nN3.i_fak "), std::string::npos);
    EXPECT_NE(text.find("\nN3.k_tal "), std::string::npos);
    EXPECT_NE(text.find("\nV1.set_vpos 0\n"), std::string::npos);
    EXPECT_NE(text.find("\nP1.set_speed 1\n"), std::string::npos);

    EXPECT_EQ(must_state_text(snapshot::from_text(text)), text);

    TemporarKatalog katalog;
    const std::string fil = (katalog.sokvag() / "plant.morvika").string();
    ASSERT_EQ(snapshot::save_file(fil, snapshot::capture(k, 305)), "");
    EXPECT_EQ(las_fil(fil), text);
    EXPECT_EQ(must_state_text(snapshot::load_file(fil)), text);
}

// Captured after k steps, restored into a new plant and stepped m more: every
// CSV column after every step and the whole hidden state at the end equal
// k + m steps run straight through.
TEST(Snapshot, ARestoredPlantGoesOnBitForBitAsTheCapturedOne) {
    TestLogg logg;
    // 305 while V1 closes, 325 while it opens again, 806 as the first
    // backflush starts, 900 inside it, 933 at its end.
    for (std::uint64_t k_steps : {305u, 325u, 806u, 900u, 933u}) {
        NullGraphics yta;
        Kretslopp straight(yta);
        run(straight, 0, k_steps);
        if (k_steps == 305 || k_steps == 325) {
            EXPECT_TRUE(straight.v1->get_vpos() > 0.0 && straight.v1->get_vpos() < 1.0);
        }
        if (k_steps == 806 || k_steps == 900) {
            EXPECT_TRUE(straight.f1->get_autorens());
        }
        const std::string saved = snapshot::to_text(snapshot::capture(straight, k_steps));

        Kretslopp restored(yta);
        const auto parsed = snapshot::from_text(saved);
        ASSERT_TRUE(std::holds_alternative<snapshot::PlantState>(parsed)) << k_steps;
        ASSERT_EQ(std::get<snapshot::PlantState>(parsed).step, k_steps);
        snapshot::restore(restored, std::get<snapshot::PlantState>(parsed));

        for (std::uint64_t step = k_steps; step < k_steps + 200; ++step) {
            give_commands_of(straight, step);
            give_commands_of(restored, step);
            dynamiksteg(straight.first, kDt);
            dynamiksteg(restored.first, kDt);
            const csv::PlantRow a = csv::read_row(straight);
            const csv::PlantRow b = csv::read_row(restored);
            ASSERT_EQ(std::memcmp(a.data(), b.data(), sizeof a), 0)
                << "from step " << k_steps << ", differs after step " << step + 1;
        }
        EXPECT_EQ(snapshot::to_text(snapshot::capture(restored, k_steps + 200)),
                  snapshot::to_text(snapshot::capture(straight, k_steps + 200)));
    }
}

// A valid text with the line of `field` replaced by `line` (dropped when
// `line` is empty).
std::string with_line(std::string text, const std::string& field, const std::string& line) {
    const std::size_t start = text.find("\n" + field + " ") + 1;
    const std::size_t end = text.find('\n', start) + 1;
    return text.replace(start, end - start, line.empty() ? "" : line + "\n");
}

TEST(Snapshot, RefusesABadFileWithItsReason) {
    NullGraphics yta;
    Kretslopp k(yta);
    const std::string good = snapshot::to_text(snapshot::capture(k, 1000));
    const std::size_t v1_line = 2 + 8 * 4 + 1;  // after the header, the step and the nodes

    struct Case {
        const char* what;
        std::string text;
        std::string reason;
    };
    const Case cases[] = {
        {"empty", "", "the file is empty"},
        {"cut in a line", good.substr(0, good.size() / 2 + 3), "the file is cut short"},
        {"cut after a line", good.substr(0, good.find("\nV3.")) + "\n",
         "field 'V3.vpos' is missing"},
        {"no header", "step 5\n",
         "not a Morvika snapshot: the first line is not "
         "'morvika-snapshot 1'"},
        {"other format", "\x89PNG\r\n", "not a Morvika snapshot"},
        {"unknown version", "morvika-snapshot 2" + good.substr(good.find('\n')),
         "unknown snapshot version '2'; this program reads version 1"},
        {"field missing", with_line(good, "F1.bytt", ""), "field 'F1.bytt' is missing"},
        {"step missing", with_line(good, "step", ""), "field 'step' is missing"},
        {"field repeated", good + "V2.gt 0.5\n", "field 'V2.gt' is given twice"},
        {"unknown field", with_line(good, "V1.vpos", "V9.vpos 1"), "unknown field 'V9.vpos'"},
        {"no value", with_line(good, "V1.vpos", "V1.vpos"),
         "line " + std::to_string(v1_line) + ": expected a field name, a blank and a value"},
        {"not a number", with_line(good, "V1.vpos", "V1.vpos 0,5"),
         "V1.vpos '0,5' is not a number"},
        {"trailing blank", with_line(good, "V1.vpos", "V1.vpos 1 "),
         "V1.vpos '1 ' is not a number"},
        {"NaN", with_line(good, "N2.i_fak", "N2.i_fak nan"),
         "N2.i_fak 'nan' is not a finite number"},
        {"infinity", with_line(good, "P1.flode", "P1.flode -inf"),
         "P1.flode '-inf' is not a finite number"},
        {"opening of 7", with_line(good, "V1.vpos", "V1.vpos 7"),
         "line " + std::to_string(v1_line) + ": V1.vpos 7 is out of range [0, 1]"},
        {"negative command", with_line(good, "P1.set_speed", "P1.set_speed -0.5"),
         "P1.set_speed -0.5 is out of range [0, 1]"},
        {"travel time", with_line(good, "V3.gt", "V3.gt 1.5"),
         "V3.gt 1.5 is out of range [0.1, 1]"},
        {"gain below its floor", with_line(good, "N4.k_tal", "N4.k_tal 0"),
         "N4.k_tal 0 is below 0.0001"},
        {"negative pressure", with_line(good, "N2.tryck", "N2.tryck -1"), "N2.tryck -1 is below 0"},
        {"flag", with_line(good, "F1.autorens", "F1.autorens 2"), "F1.autorens must be 0 or 1"},
        {"negative step", with_line(good, "step", "step -1"), "step '-1' is not a whole number"},
        {"step overflow", with_line(good, "step", "step 18446744073709551616"),
         "is not a whole number"},
    };
    TemporarKatalog katalog;
    for (const Case& c : cases) {
        const std::string fil = (katalog.sokvag() / "bad.morvika").string();
        std::ofstream(fil, std::ios::binary) << c.text;
        const auto result = snapshot::load_file(fil);
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.what;
        EXPECT_NE(std::get<std::string>(result).find(c.reason), std::string::npos)
            << c.what << ": " << std::get<std::string>(result);
    }

    // Comments, blank lines, CR LF and any order of the fields are fine.
    std::vector<std::string> fields;
    for (std::size_t at = good.find('\n') + 1; at < good.size(); at = good.find('\n', at) + 1) {
        fields.push_back(good.substr(at, good.find('\n', at) - at));
    }
    std::reverse(fields.begin(), fields.end());
    std::string edited = "morvika-snapshot 1\r\n# prepared for lesson 3\r\n\r\n";
    for (const std::string& field : fields) {
        edited += field + "\r\n";
    }
    EXPECT_EQ(must_state_text(snapshot::from_text(edited)), good);
}

TEST(Snapshot, FilesThatCannotBeReadOrWrittenSaySo) {
    TemporarKatalog katalog;
    const auto& dir = katalog.sokvag();
    NullGraphics yta;
    Kretslopp k(yta);
    const snapshot::PlantState state = snapshot::capture(k, 0);

    EXPECT_EQ(std::get<std::string>(snapshot::load_file(dir.string())), "Is a directory");
    EXPECT_EQ(std::get<std::string>(snapshot::load_file((dir / "none").string())),
              "No such file or directory");
    std::ofstream(dir / "big.morvika") << std::string(100 * 1024, '#');
    EXPECT_NE(std::get<std::string>(snapshot::load_file((dir / "big.morvika").string()))
                  .find("too large"),
              std::string::npos);

    EXPECT_EQ(snapshot::save_file((dir / "no" / "such.morvika").string(), state),
              "No such file or directory");
    std::filesystem::create_directory(dir / "taken");
    EXPECT_EQ(snapshot::save_file((dir / "taken").string(), state), "Is a directory");
    // Nothing is left behind by the failed saves, and the folder is intact.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"big.morvika", "taken"}));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "taken"));

    // A saved file replaces the old one whole and gets the usual permissions.
    const std::string fil = (dir / "plant.morvika").string();
    std::ofstream(fil) << "old content, longer than nothing\n";
    ASSERT_EQ(snapshot::save_file(fil, state), "");
    EXPECT_EQ(las_fil(fil), snapshot::to_text(state));
    struct stat info {};
    ASSERT_EQ(::stat(fil.c_str(), &info), 0);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

}  // namespace
