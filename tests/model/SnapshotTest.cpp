// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Plant snapshots: the text round trip, a restored plant going on exactly as
// the captured one did, and files that are refused with their reason.
#include "model/Snapshot.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>

#include "model/Kretslopp.h"
#include "model/PlantCsv.h"
#include "model/Steg.h"
#include "tests/CircuitValues.h"
#include "tests/TestFiles.h"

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

std::string must_state_text(const Result<snapshot::PlantState>& result) {
    if (!result.ok()) {
        ADD_FAILURE() << result.status().message();
        return {};
    }
    return snapshot::to_text(*result);
}

TEST(Snapshot, NamesEveryFieldOnceInTheTextAndReadsItBackToTheSameBytes) {
    NullGraphics yta;
    Kretslopp k(yta);
    run(k, 0, 305);
    const std::string text = snapshot::to_text(snapshot::capture(k, 305));

    EXPECT_TRUE(text.starts_with("morvika-snapshot 1\nstep 305\n"));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + kValueCount);
    for (const PlantValue& field : plant_values()) {
        EXPECT_NE(text.find("\n" + std::string(field.name) + " "), std::string::npos) << field.name;
    }
    // The node solver's terms and the commanded position are kept.
    EXPECT_NE(text.find("\nN3.i_fak "), std::string::npos);
    EXPECT_NE(text.find("\nN3.k_tal "), std::string::npos);
    EXPECT_NE(text.find("\nV1.set_vpos 0\n"), std::string::npos);
    EXPECT_NE(text.find("\nP1.set_speed 1\n"), std::string::npos);

    EXPECT_EQ(must_state_text(snapshot::from_text(text)), text);

    TempDir katalog;
    const std::string fil = (katalog.path() / "plant.morvika").string();
    ASSERT_EQ(snapshot::save_file(fil, snapshot::capture(k, 305)).message(), "");
    EXPECT_EQ(read_file(fil), text);
    EXPECT_EQ(must_state_text(snapshot::load_file(fil)), text);
}

// Captured after k steps, restored into a new plant and stepped m more: every
// CSV column after every step and the whole hidden state at the end equal
// k + m steps run straight through.
TEST(Snapshot, ARestoredPlantGoesOnBitForBitAsTheCapturedOne) {
    // 305 while V1 closes, 325 while it opens again, 806 as the first
    // backflush starts, 900 inside it, 933 at its end.
    for (std::uint64_t k_steps : {305u, 325u, 806u, 900u, 933u}) {
        NullGraphics yta;
        Kretslopp straight(yta);
        run(straight, 0, k_steps);
        if (k_steps == 305 || k_steps == 325) {
            EXPECT_TRUE(value(straight, "V1.vpos") > 0.0 && value(straight, "V1.vpos") < 1.0);
        }
        if (k_steps == 806 || k_steps == 900) {
            EXPECT_TRUE(flag(straight, "F1.autorens"));
        }
        const std::string saved = snapshot::to_text(snapshot::capture(straight, k_steps));

        Kretslopp restored(yta);
        const auto parsed = snapshot::from_text(saved);
        ASSERT_TRUE(parsed.ok()) << k_steps;
        ASSERT_EQ(parsed->step, k_steps);
        snapshot::restore(restored, *parsed);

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
        {"unknown version", "morvika-snapshot 4" + good.substr(good.find('\n')),
         "unknown snapshot version '4'; this program reads versions 1 to 3"},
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
         "N4.k_tal 0 is out of range [0.0001, 8000]"},
        {"negative pressure", with_line(good, "N2.tryck", "N2.tryck -1"),
         "N2.tryck -1 is out of range [0, 1000]"},
        // Values that carried the plant to inf and NaN within two steps.
        {"largest integral part", with_line(good, "N5.i_fak", "N5.i_fak 1.7976931348623157e308"),
         "N5.i_fak 1.7976931348623157e308 is out of range [-1000, 1000]"},
        {"huge gain", with_line(good, "N5.k_tal", "N5.k_tal 1e308"),
         "N5.k_tal 1e308 is out of range [0.0001, 8000]"},
        {"huge pressure", with_line(good, "N3.tryck", "N3.tryck 1e300"),
         "N3.tryck 1e300 is out of range [0, 1000]"},
        {"huge flow", with_line(good, "P1.flode", "P1.flode -1e200"),
         "P1.flode -1e200 is out of range [-1000, 1000]"},
        {"huge net inflow", with_line(good, "N4.gammalt_summaflode", "N4.gammalt_summaflode 5e3"),
         "N4.gammalt_summaflode 5e3 is out of range [-1000, 1000]"},
        // The fixed nodes keep the pressures the plant holds them at.
        {"fixed N1", with_line(good, "N1.tryck", "N1.tryck 3"),
         "N1.tryck 3 is not the pressure of this fixed node, which the plant holds at 2"},
        {"fixed N7", with_line(good, "N7.tryck", "N7.tryck 0"), "N7.tryck 0 is not the pressure"},
        {"fixed N8", with_line(good, "N8.tryck", "N8.tryck 2"),
         "N8.tryck 2 is not the pressure of this fixed node, which the plant holds at 1"},
        // A step beyond a thousand years of plant time.
        {"step past the bound", with_line(good, "step", "step 157788000001"),
         "step 157788000001 is beyond the last step a plant can reach (157788000000"},
        {"huge step", with_line(good, "step", "step 3000000000000000000"),
         "is beyond the last step"},
        {"largest step", with_line(good, "step", "step 18446744073709551615"),
         "is beyond the last step"},
        // Text from the file is quoted with its controls escaped and cut
        // when long; a NUL does not end the message.
        {"escape sequence", with_line(good, "V1.vpos", "\x1b[2J\x1b]0;owned\x07 1"),
         "unknown field '\\x1b[2J\\x1b]0;owned\\x07'"},
        {"bidi override", with_line(good, "V1.vpos", "V1.vpos 0\u202e1"),
         "V1.vpos '0\\u202e1' is not a number"},
        {"isolate and marks", with_line(good, "V1.vpos", "\u2067\u200f\u200e\u2069 1"),
         "unknown field '\\u2067\\u200f\\u200e\\u2069'"},
        {"C1 control and DEL", with_line(good, "V1.vpos", "V1.vpos \u009b1\x7f"),
         "V1.vpos '\\u009b1\\x7f' is not a number"},
        {"NUL in a value", with_line(good, "V1.vpos", std::string("V1.vpos 0") + '\0' + "5"),
         "V1.vpos '0\\x005' is not a number"},
        {"bytes that are no UTF-8", with_line(good, "V1.vpos", "V1.vpos \xff\xc3"),
         "V1.vpos '\\xff\\xc3' is not a number"},
        {"30 KB name", with_line(good, "V1.vpos", std::string(30000, 'W') + " 1"),
         "unknown field '" + std::string(60, 'W') + "\u2026'"},
        {"long number", with_line(good, "V1.vpos", "V1.vpos 7" + std::string(100, '0')),
         "V1.vpos 7" + std::string(59, '0') + "\u2026 is out of range"},
        {"CR only", "morvika-snapshot 1\rstep 5\rN1.tryck 2\r",
         "the lines end in CR only (old Mac style); a snapshot's lines end in LF or CR LF"},
        {"flag", with_line(good, "F1.autorens", "F1.autorens 2"), "F1.autorens must be 0 or 1"},
        {"negative step", with_line(good, "step", "step -1"), "step '-1' is not a whole number"},
        {"step overflow", with_line(good, "step", "step 18446744073709551616"),
         "is not a whole number"},
    };
    TempDir katalog;
    for (const Case& c : cases) {
        const std::string fil = (katalog.path() / "bad.morvika").string();
        std::ofstream(fil, std::ios::binary) << c.text;
        const auto result = snapshot::load_file(fil);
        ASSERT_TRUE(!result.ok()) << c.what;
        const std::string& message = result.status().message();
        EXPECT_NE(message.find(c.reason), std::string::npos) << c.what << ": " << message;
        // No control or bidirectional character reaches a message, and no
        // message runs much past a line.
        EXPECT_TRUE(std::none_of(message.begin(), message.end(), [](char ch) {
            return (ch >= 0 && ch < 0x20) || ch == 0x7f;
        })) << c.what;
        EXPECT_EQ(message.find("\u202e"), std::string::npos) << c.what;
        EXPECT_LT(message.size(), 250u) << c.what;
    }

    // Comments (also indented ones), blank lines, CR LF and any order of the
    // fields are fine.
    std::vector<std::string> fields;
    for (std::size_t at = good.find('\n') + 1; at < good.size(); at = good.find('\n', at) + 1) {
        fields.push_back(good.substr(at, good.find('\n', at) - at));
    }
    std::reverse(fields.begin(), fields.end());
    std::string edited =
        "morvika-snapshot 1\r\n# prepared for lesson 3\r\n\r\n  # indented\r\n\t# tabbed\r\n "
        "\t\r\n";
    for (const std::string& field : fields) {
        edited += field + "\r\n";
    }
    EXPECT_EQ(must_state_text(snapshot::from_text(edited)), good);

    // The last step a plant can reach is taken.
    const std::string last = with_line(good, "step", "step " + std::to_string(snapshot::kMaxStep));
    EXPECT_EQ(must_state_text(snapshot::from_text(last)), last);
}

// The value of the field `name` in `state`.
double& field(snapshot::PlantState& state, std::string_view name) {
    return state.values[find_value(name).value()];
}

// A state that the reader takes, with every free node's fields at one end of
// their ranges or the other, stays finite and within the ranges' pressures
// for a long run, with the pump running and the valves moving.
TEST(Snapshot, StatesAtTheEndsOfTheRangesStayFinite) {
    NullGraphics yta;
    const std::string start = snapshot::to_text(snapshot::capture(Kretslopp(yta), 0));
    struct Ends {
        const char* what;
        double tryck, i_fak, k_tal, inflow, flow;
    };
    const Ends cases[] = {
        {"all high", 1000, 1000, 8000, 1000, 1000},
        {"all low", 0, -1000, 0.0001, -1000, -1000},
        {"high gain, no pressure", 0, 1000, 8000, -1000, 1000},
        {"high gain, negative integral", 1000, -1000, 8000, 0.05, -1000},
        {"low gain, high pressure", 1000, 1000, 0.0001, 0, 0},
    };
    for (const Ends& c : cases) {
        for (const int pattern : {0, 1, 2}) {
            std::string text = start;
            int n = 0;
            for (const char* node : {"N2", "N3", "N4", "N5", "N6"}) {
                // Pattern 0: all nodes alike; 1 and 2: every other node at
                // the other end of the pressure range.
                const bool other = pattern != 0 && (n++ % 2 == pattern - 1);
                const std::string name(node);
                text =
                    with_line(text, name + ".tryck",
                              name + ".tryck " + std::to_string(other ? 1000 - c.tryck : c.tryck));
                text = with_line(text, name + ".i_fak",
                                 name + ".i_fak " + std::to_string(other ? -c.i_fak : c.i_fak));
                text = with_line(text, name + ".k_tal", name + ".k_tal " + std::to_string(c.k_tal));
                text = with_line(text, name + ".gammalt_summaflode",
                                 name + ".gammalt_summaflode " + std::to_string(c.inflow));
            }
            text = with_line(text, "P1.flode", "P1.flode " + std::to_string(c.flow));
            const auto parsed = snapshot::from_text(text);
            ASSERT_TRUE(parsed.ok()) << c.what << ": " << parsed.status().message();
            snapshot::PlantState state = *parsed;
            field(state, "P1.set_speed") = 1.0;
            field(state, "V4.set_vpos") = 1.0;
            Kretslopp k(yta);
            snapshot::restore(k, state);
            double highest = 0.0;
            for (int step = 0; step < 5000; ++step) {
                dynamiksteg(k.first, kDt);
                for (const double value : snapshot::capture(k, 0).values) {
                    ASSERT_TRUE(std::isfinite(value))
                        << c.what << " " << pattern << ", step " << step;
                }
                for (const NOD* node : {k.n2, k.n3, k.n4, k.n5, k.n6}) {
                    highest = std::max(highest, node->get_tryck());
                }
            }
            EXPECT_LT(highest, 10000.0) << c.what << " " << pattern;
        }
    }
}

// The names in `dir`, sorted.
std::vector<std::string> names_in(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Saving goes through a temporary file renamed over the target: only a
// regular file may be replaced, a symbolic link stays a link and its target
// gets the snapshot, an existing file keeps its permissions, and the
// temporary name is short enough for a file name near the system's limit.
TEST(Snapshot, SavingReplacesOnlyARegularFileFollowsLinksAndKeepsPermissions) {
    TempDir katalog;
    const auto& dir = katalog.path();
    NullGraphics yta;
    Kretslopp k(yta);
    const snapshot::PlantState state = snapshot::capture(k, 42);
    const std::string text = snapshot::to_text(state);

    // A named pipe and a socket are refused and stay what they are.
    const std::string fifo = (dir / "pipe.morvika").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string socket_path = (dir / "sock.morvika").string();
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socket_path.size(), sizeof address.sun_path);
    std::copy(socket_path.begin(), socket_path.end(), address.sun_path);
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    for (const std::string& special : {fifo, socket_path}) {
        EXPECT_NE(snapshot::save_file(special, state).message().find("not a regular file"),
                  std::string::npos)
            << special;
    }
    ::close(sock);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_socket(socket_path));
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"pipe.morvika", "sock.morvika"}));

    // A link, relative or through another link, even a dangling one: the
    // links stay and the final target gets the snapshot.
    std::filesystem::create_directory(dir / "kept");
    std::ofstream(dir / "kept" / "target.morvika") << "old\n";
    std::filesystem::create_symlink("kept/target.morvika", dir / "link.morvika");
    std::filesystem::create_symlink("link.morvika", dir / "link2.morvika");
    std::filesystem::create_symlink("kept/new.morvika", dir / "dangling.morvika");
    for (const char* link : {"link.morvika", "link2.morvika"}) {
        ASSERT_EQ(snapshot::save_file((dir / link).string(), state).message(), "") << link;
        EXPECT_TRUE(std::filesystem::is_symlink(dir / link)) << link;
        EXPECT_EQ(read_file(dir / "kept" / "target.morvika"), text) << link;
        std::ofstream(dir / "kept" / "target.morvika") << "old\n";
    }
    ASSERT_EQ(snapshot::save_file((dir / "dangling.morvika").string(), state).message(), "");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "dangling.morvika"));
    EXPECT_EQ(read_file(dir / "kept" / "new.morvika"), text);

    // A private file stays private, and so does any other set of bits.
    for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0604}}) {
        const std::string file = (dir / "private.morvika").string();
        std::ofstream(file) << "old\n";
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        ASSERT_EQ(snapshot::save_file(file, state).message(), "");
        struct stat info {};
        ASSERT_EQ(::stat(file.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode);
        EXPECT_EQ(read_file(file), text);
    }

    // A name of 248 bytes, new or replaced.
    const std::string long_name = std::string(240, 'a') + ".morvika";
    ASSERT_EQ(long_name.size(), 248u);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(snapshot::save_file((dir / long_name).string(), state).message(), "") << round;
        EXPECT_EQ(read_file(dir / long_name), text);
    }

    // No temporary file is left behind.
    for (const std::string& name : names_in(dir)) {
        EXPECT_FALSE(name.starts_with(".")) << name;
    }
}

TEST(Snapshot, FilesThatCannotBeReadOrWrittenSaySo) {
    TempDir katalog;
    const auto& dir = katalog.path();
    NullGraphics yta;
    Kretslopp k(yta);
    const snapshot::PlantState state = snapshot::capture(k, 0);

    EXPECT_EQ(snapshot::load_file(dir.string()).status().message(), "Is a directory");
    EXPECT_EQ(snapshot::load_file((dir / "none").string()).status().message(),
              "No such file or directory");
    std::ofstream(dir / "big.morvika") << std::string(100 * 1024, '#');
    EXPECT_NE(
        snapshot::load_file((dir / "big.morvika").string()).status().message().find("too large"),
        std::string::npos);

    EXPECT_EQ(snapshot::save_file((dir / "no" / "such.morvika").string(), state).message(),
              "No such file or directory");
    std::filesystem::create_directory(dir / "taken");
    EXPECT_EQ(snapshot::save_file((dir / "taken").string(), state).message(), "Is a directory");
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
    ASSERT_EQ(snapshot::save_file(fil, state).message(), "");
    EXPECT_EQ(read_file(fil), snapshot::to_text(state));
    struct stat info {};
    ASSERT_EQ(::stat(fil.c_str(), &info), 0);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);

    // A named pipe or a device is refused at once, without waiting for a
    // writer or reading a byte.
    NamedPipe pipe(dir / "pipe.morvika");
    const auto from_pipe = snapshot::load_file(pipe.string());
    EXPECT_FALSE(pipe.done()) << "load_file blocked on a named pipe";
    ASSERT_TRUE(!from_pipe.ok());
    EXPECT_EQ(from_pipe.status().message(), "not a regular file (a device, pipe or socket)");
    const auto from_device = snapshot::load_file("/dev/zero");
    ASSERT_TRUE(!from_device.ok());
    EXPECT_EQ(from_device.status().message(), "not a regular file (a device, pipe or socket)");
}

}  // namespace
