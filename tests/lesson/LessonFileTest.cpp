// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The lesson file: a good one read whole, and each rule a bad one breaks
// refused with the file, the line and the problem.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "display/Graphics.h"
#include "lesson/Lesson.h"
#include "model/Alarm.h"
#include "model/PlantValues.h"
#include "runner/PlantRunner.h"
#include "tests/TestFiles.h"

namespace {

using lesson::Lesson;

// Binary mode writes the bytes exactly as given, which the tests of CR and CR LF line ends rely
// on. The unnamed stream is destroyed at the end of its statement, so the text is flushed and the
// file closed before the path is returned and a loader opens it. A second call with the same name
// replaces the earlier text. The returned string is what the tests expect at the front of a
// refusal.
std::string write_file(const TempDir& dir, const std::string& name, const std::string& text) {
    const std::string path = (dir.path() / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Lines 1 to 3 of every lesson below.
const std::string kHead = "format = 1\ntitle = \"T\"\npass_mark = 50\n";
// A check and an end that make a lesson whole.
const std::string kTail =
    "[[check]]\nname = \"c\"\nweight = 1\nkind = \"end\"\ncondition = \"P1.speed > 0.5\"\n"
    "[end]\nat = \"1:00\"\n";

TEST(LessonFile, GoodLessonIsReadWhole) {
    TempDir dir;
    const std::string path = write_file(dir, "good.toml", kHead + R"(description = "d"
[[event]]
at = "0:30"
commands = ["open:P1", "fail:F1:nobackflush"]
message = "m"
freeze = true
checkpoint = "k"
[[event]]
when = "(VX1.flode < 5 or N3.tryck >= 2) and F1.vpos != 1"
for = 2.4
repeat = true
message = "again"
[[check]]
name = "band"
weight = 2.5
kind = "band"
value = "VX1.flode"
min = 1
per_second = 0.5
[[check]]
name = "order"
name_sv = "ordning"
weight = 3
kind = "action"
action = "open:V4"
by = "2:00"
before = "close:V2"
)" + kTail);
    Result<Lesson> read = lesson::load_lesson(path);
    // An ASSERT leaves the test at once, so the dereference below is reached only with a lesson in
    // hand. The size checks further down protect the indexing after them in the same way.
    ASSERT_TRUE(read.ok()) << read.status().message();
    const Lesson& l = *read;
    EXPECT_EQ(l.title, "T");
    EXPECT_EQ(l.description, "d");
    EXPECT_EQ(l.pass_mark, 50.0);
    // No snapshot is named in this lesson, so there is no stored start.
    EXPECT_FALSE(l.start.has_value());
    ASSERT_EQ(l.events.size(), 2u);
    // Plant times are kept as steps of 0.2 s, five to the second: 0:30 becomes 30 * 5 = 150.
    EXPECT_EQ(l.events[0].at, 150u);
    // One event unfolds into a list of actions: two commands, the message, the freeze and the
    // checkpoint make five. The checkpoint is the last, at index 4.
    ASSERT_EQ(l.events[0].actions.size(), 5u);
    // A command in a lesson is written without a step, and its text form then shows step 0 in
    // front. The step at which it takes effect comes from the event, not from this number.
    EXPECT_EQ(command_text(l.events[0].actions[1].command), "0:fail:F1:nobackflush");
    EXPECT_EQ(l.events[0].actions[4].kind, lesson::LessonAction::Kind::checkpoint);
    EXPECT_FALSE(l.events[1].at.has_value());
    // A hold of 2.4 s is counted in steps too: 2.4 / 0.2 = 12.
    EXPECT_EQ(l.events[1].hold_steps, 12u);
    EXPECT_TRUE(l.events[1].repeat);
    // Line numbers count from 1 and an event carries that of its [[event]] header: three lines of
    // kHead, the description on 4, the first event on 5 to 10, so the second starts on 11.
    EXPECT_EQ(l.events[1].line, 11);
    ASSERT_EQ(l.checks.size(), 3u);
    EXPECT_EQ(l.checks[0].value, *find_value("VX1.flode"));
    EXPECT_EQ(l.checks[0].min, 1.0);
    // A band may have one limit only. The one left out stays empty rather than becoming 0, which
    // would be a real limit.
    EXPECT_FALSE(l.checks[0].max.has_value());
    EXPECT_EQ(l.checks[1].action, "open:V4");
    // 'by' is a plant time like 'at', so 2:00 is 120 * 5 = 600 steps.
    EXPECT_EQ(l.checks[1].by, 600u);
    EXPECT_EQ(l.checks[1].before, "close:V2");
    // An empty string here means that no Swedish name was given. It can't be confused with a name
    // given as empty, since the reader refuses that, as a case of BadLessonTest shows.
    EXPECT_EQ(l.checks[0].name_sv, "");
    EXPECT_EQ(l.checks[1].name_sv, "ordning");
    double total_weight = 0.0;
    for (const lesson::LessonCheck& check : l.checks) {
        total_weight += check.weight;
    }
    // The weights 2.5, 3 and the 1 from kTail are all exact in binary, so the sum can be compared
    // with == and no tolerance.
    EXPECT_EQ(total_weight, 6.5);
    EXPECT_EQ(l.end_at, 300u);
}

// A text holds its English form and perhaps a Swedish one. Asking for a language it lacks gives
// the English, while has() tells whether a translation was really given, so a caller can tell a
// fallback from a translation.
TEST(LessonFile, TextsInSwedishFallBackToEnglish) {
    TempDir dir;
    const std::string path = write_file(dir, "sv.toml", kHead + R"(title_sv = "Titel"
description = "Start the pump."
description_sv = "Starta pumpen, så att vattnet rör sig."
[[event]]
at = "0:10"
message = "Only English"
[[event]]
at = "0:20"
message = "Both"
message_sv = "Båda"
checkpoint = "k"
)" + kTail);
    Result<Lesson> read = lesson::load_lesson(path);
    ASSERT_TRUE(read.ok()) << read.status().message();
    const Lesson& l = *read;
    // These are references into the lesson held by 'read', which must outlive them and the cases
    // below that refer to the same texts.
    const lesson::Text& only = l.events[0].actions[0].text;
    const lesson::Text& both = l.events[1].actions[0].text;
    struct Case {
        const lesson::Text& text;
        const char* language;
        const char* expected;
    };
    // The title is asked for in an empty and in an unknown language as well, and both must give
    // the English. The last case is the checkpoint's text, which has no Swedish form here and so
    // comes back as "k" even for "sv".
    for (const Case& c : {Case{l.title, "sv", "Titel"}, Case{l.title, "en", "T"},
                          Case{l.title, "", "T"}, Case{l.title, "de", "T"},
                          Case{l.description, "sv", "Starta pumpen, så att vattnet rör sig."},
                          Case{l.description, "en", "Start the pump."},
                          Case{only, "sv", "Only English"}, Case{both, "sv", "Båda"},
                          Case{both, "en", "Both"}, Case{l.events[1].actions[1].text, "sv", "k"}}) {
        EXPECT_EQ(c.text.in(c.language), c.expected) << c.expected << " in " << c.language;
    }
    EXPECT_TRUE(both.has("sv"));
    // in("sv") gave "Only English" for this text above, so only has() can show that nothing was
    // translated.
    EXPECT_FALSE(only.has("sv"));
}

// An alarm's message, cause and action: a default alarm keeps those the
// lesson does not give, a new one has only those it gives; each with the
// translations given beside it.
TEST(LessonFile, AlarmsGiveTheirTextsInEachLanguage) {
    TempDir dir;
    const std::string path = write_file(dir, "alarms.toml", kHead + R"(show_score = true
[[alarm]]
tag = "F1-DIRTY"
cause = "Dirt"
cause_sv = "Smuts"
[[alarm]]
tag = "N1-HELD"
value = "N1.tryck"
limit = 1.0
message = "Held"
message_sv = "Hålls"
action = "Nothing"
)" + kTail);
    Result<Lesson> read = lesson::load_lesson(path);
    ASSERT_TRUE(read.ok()) << read.status().message();
    const Lesson& l = *read;
    EXPECT_TRUE(l.show_score);
    // The two lists run in parallel: the texts at an index belong to the alarm at the same index.
    // Adding, removing or sorting alarms in one list alone would give alarms the wrong texts.
    ASSERT_EQ(l.alarm_texts.size(), l.alarms.size());
    const std::vector<AlarmDefinition> defaults = default_alarms();
    // The index is found in the default list and then used in the lesson's list, which holds
    // because a lesson changes a default alarm in its place and puts new ones after the defaults.
    // If the tag were gone, find_if would give the end and the index would equal the size, which
    // the next check stops before anything is indexed.
    const auto dirty = static_cast<std::size_t>(
        std::find_if(defaults.begin(), defaults.end(),
                     [](const AlarmDefinition& a) { return a.tag == "F1-DIRTY"; }) -
        defaults.begin());
    ASSERT_LT(dirty, defaults.size());
    EXPECT_EQ(l.alarms[dirty].cause, "Dirt");
    // Only the cause was given in the lesson, so the message and the action must still be the
    // default ones.
    EXPECT_EQ(l.alarms[dirty].message, defaults[dirty].message);
    EXPECT_EQ(l.alarms[dirty].action, defaults[dirty].action);
    const lesson::AlarmTexts& changed = l.alarm_texts[dirty];
    EXPECT_EQ(changed.cause.in("sv"), "Smuts");
    EXPECT_EQ(changed.cause.english(), "Dirt");
    // A kept default appears among the translatable texts as well, as English without a
    // translation. A reader of alarm_texts therefore doesn't have to look in the default list.
    EXPECT_EQ(changed.message.english(), defaults[dirty].message);
    EXPECT_FALSE(changed.message.has("sv"));

    ASSERT_EQ(l.alarms.back().tag, "N1-HELD");
    const lesson::AlarmTexts& added = l.alarm_texts.back();
    EXPECT_EQ(added.message.in("sv"), "Hålls");
    EXPECT_EQ(l.alarms.back().message, "Held");
    // The action was given in English only, so asking for Swedish gives the English.
    EXPECT_EQ(added.action.in("sv"), "Nothing");
    // A new alarm has no default to fall back on: a text left out is empty, both here and in the
    // alarm itself.
    EXPECT_TRUE(added.cause.empty());
    EXPECT_TRUE(l.alarms.back().cause.empty());
}

// Every shipped lesson reads, and a trainee reading Swedish meets no English
// text of it.
TEST(LessonFile, ShippedLessonsHaveSwedishTexts) {
    std::size_t read_count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(MORVIKA_LESSONS)) {
        if (entry.path().extension() != ".toml") {
            continue;
        }
        Result<Lesson> read = lesson::load_lesson(entry.path().string());
        ASSERT_TRUE(read.ok()) << read.status().message();
        // Counted only after a successful read, so that the check at the end can tell that lessons
        // were really looked at.
        ++read_count;
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(read->title.has("sv")) << name;
        EXPECT_TRUE(read->description.has("sv")) << name;
        for (const lesson::LessonEvent& event : read->events) {
            for (const lesson::LessonAction& action : event.actions) {
                if (action.kind == lesson::LessonAction::Kind::message) {
                    EXPECT_TRUE(action.text.has("sv")) << name << ":" << event.line;
                    // has() is satisfied by any Swedish text, even the English one copied.
                    // Comparing the two catches a message that was copied and not translated.
                    EXPECT_NE(action.text.in("sv"), action.text.english())
                        << name << ":" << event.line;
                }
            }
        }
    }
    // Without a lower limit the test would pass on a directory with no .toml files, where the loop
    // checks nothing.
    EXPECT_GE(read_count, 3u);
}

// A plant is run to step 250, saved, and named as the start of a lesson. The lesson must then
// begin at that step with the same plant values, and a timed event before it must be refused.
TEST(LessonFile, SnapshotBesideTheLessonIsTheStart) {
    TempDir dir;
    NullGraphics canvas;
    PlantRunner runner(canvas, {});
    ASSERT_TRUE(runner.give(*parse_command("0:open:P1")).ok());
    runner.advance(250);
    // Comparing the message with an empty one, instead of asking ok(), makes a failed save print
    // its reason.
    ASSERT_EQ(
        snapshot::save_file((dir.path() / "warm.morvika").string(), runner.capture()).message(),
        "");

    // Read from beside the lesson, whatever the directory of the process.
    const std::string path =
        write_file(dir, "warm.toml", kHead + "snapshot = \"warm.morvika\"\n" + kTail);
    // The end in kTail, 1:00 or step 300, lies after the snapshot's step 250, so the lesson still
    // has time to run.
    Result<Lesson> read = lesson::load_lesson(path);
    ASSERT_TRUE(read.ok()) << read.status().message();
    ASSERT_TRUE(read->start.has_value());
    EXPECT_EQ(read->start_step(), 250u);
    // The runner has not advanced since it was saved, so a second capture gives the same values to
    // compare with.
    EXPECT_EQ(read->start->values, runner.capture().values);

    // A plant time before the snapshot's step can never come.
    const std::string early = write_file(
        dir, "early.toml",
        kHead + "snapshot = \"warm.morvika\"\n[[event]]\nat = \"0:49\"\nmessage = \"m\"\n" + kTail);
    Result<Lesson> refused = lesson::load_lesson(early);
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.status().message().starts_with(early + ":6: 'at' 0:49 comes before"))
        << refused.status().message();
}

// One text that breaks a rule, and where and how the refusal must say so. A new rule of the reader
// needs just another entry in the list below.
struct BadLesson {
    // Names the case in the test's name as well as in failures, so it must be unique even after
    // each character other than a letter or digit has become an underscore.
    const char* what;
    std::string text;
    int line;
    // Only a part, so that the rest of the wording can change. Where it names a column, that
    // counts from 1 inside the condition's text, not in the line: in "VX1.flode < and" the value
    // takes columns 1 to 9 and the word 'and' starts at 13.
    const char* problem;  // a part of the message
};

// GoogleTest finds this by the type of its argument, so it must stay in the namespace of
// BadLesson. Without it a failure would show the struct as raw bytes.
void PrintTo(const BadLesson& c, std::ostream* os) {
    *os << c.what;
}

class BadLessonTest : public testing::TestWithParam<BadLesson> {};

TEST_P(BadLessonTest, IsRefusedWithFileLineAndProblem) {
    TempDir dir;
    const std::string path = write_file(dir, "bad.toml", GetParam().text);
    Result<Lesson> read = lesson::load_lesson(path);
    ASSERT_FALSE(read.ok()) << GetParam().what;
    const std::string message = read.status().message();
    EXPECT_TRUE(message.starts_with(path + ":" + std::to_string(GetParam().line) + ": "))
        << message;
    EXPECT_NE(message.find(GetParam().problem), std::string::npos) << message;
}

// Each entry should break one rule only, since the reader stops with one refusal and an earlier
// fault would hide the one meant. This is why nearly all are built from kHead and kTail, which
// make the rest of the lesson whole. Entries at a limit go one past it: 33 parentheses where 32
// are allowed, 9 dotted parts where 8 are, 17 arrays where 16 are.
INSTANTIATE_TEST_SUITE_P(
    Rules, BadLessonTest,
    testing::Values(
        BadLesson{"toml syntax", kHead + "title2 = \n" + kTail, 4, "expected value"},
        BadLesson{"no format", "title = \"T\"\npass_mark = 50\n" + kTail, 1, "format = 1"},
        BadLesson{"unknown format", "format = 2\ntitle = \"T\"\npass_mark = 50\n" + kTail, 1,
                  "format 2 is not known"},
        BadLesson{"misspelt key", kHead + "titel = \"x\"\n" + kTail, 4, "unknown key 'titel'"},
        BadLesson{"empty Swedish name of a check",
                  kHead +
                      "[[check]]\nname = \"c\"\nname_sv = \"\"\nweight = 1\nkind = \"end\"\n"
                      "condition = \"P1.speed > 0\"\n" +
                      kTail,
                  6, "'name_sv' is empty"},
        BadLesson{"Swedish name of a check that is no text",
                  kHead +
                      "[[check]]\nname = \"c\"\nname_sv = 3\nweight = 1\nkind = \"end\"\n"
                      "condition = \"P1.speed > 0\"\n" +
                      kTail,
                  6, "'name_sv' must be a text in quotes"},
        BadLesson{"pass mark out of range", "format = 1\ntitle = \"T\"\npass_mark = 120\n" + kTail,
                  3, "percentage"},
        BadLesson{
            "event with at and when",
            kHead + "[[event]]\nat = \"0:10\"\nwhen = \"P1.speed > 0\"\nmessage = \"m\"\n" + kTail,
            4, "either 'at'"},
        BadLesson{"bad plant time", kHead + "[[event]]\nat = \"1:75\"\nmessage = \"m\"\n" + kTail,
                  5, "m:ss"},
        BadLesson{"unknown value in a condition",
                  kHead + "[[event]]\nmessage = \"m\"\nwhen = \"VX1.flow < 3\"\n" + kTail, 6,
                  "column 1: unknown value 'VX1.flow'"},
        BadLesson{"condition without a number",
                  kHead + "[[event]]\nwhen = \"VX1.flode < and\"\nmessage = \"m\"\n" + kTail, 5,
                  "column 13: expected a number"},
        BadLesson{"unclosed parenthesis",
                  kHead + "[[event]]\nwhen = \"(P1.speed > 0\"\nmessage = \"m\"\n" + kTail, 5,
                  "expected ')'"},
        BadLesson{"state of no alarm",
                  kHead + "[[event]]\nwhen = \"F1.dp is raised\"\nmessage = \"m\"\n" + kTail, 5,
                  "column 10: no alarm 'F1.dp'"},
        BadLesson{"unknown alarm state",
                  kHead +
                      "[[event]]\nwhen = \"P1.speed > 0 and F1-DIRTY is loud\"\nmessage = "
                      "\"m\"\n" +
                      kTail,
                  5, "column 30: unknown state 'loud'"},
        BadLesson{"'for' on a timed event",
                  kHead + "[[event]]\nat = \"0:10\"\nfor = 3\nmessage = \"m\"\n" + kTail, 6,
                  "'for' belongs to an event with 'when'"},
        BadLesson{
            "'for' off the step grid",
            kHead + "[[event]]\nwhen = \"P1.speed > 0\"\nfor = 0.3\nmessage = \"m\"\n" + kTail, 6,
            "steps of 0.2"},
        BadLesson{"event that does nothing", kHead + "[[event]]\nat = \"0:10\"\n" + kTail, 4,
                  "does nothing"},
        BadLesson{"bad command",
                  kHead + "[[event]]\nat = \"0:10\"\ncommands = [\"open:V9\"]\n" + kTail, 6,
                  "unknown component 'V9'"},
        BadLesson{"event acknowledging no alarm of the lesson",
                  kHead + "[[event]]\nat = \"0:10\"\ncommands = [\"open:P1\", \"ack:F1-CLEAN\"]\n" +
                      kTail,
                  6,
                  "the command 'ack:F1-CLEAN' names no alarm of the lesson: 'F1-CLEAN' is not "
                  "one of its tags"},
        BadLesson{"unknown check kind",
                  kHead + "[[check]]\nname = \"x\"\nweight = 1\nkind = \"speed\"\n" + kTail, 7,
                  "unknown check kind 'speed'"},
        BadLesson{"acknowledged check of no alarm",
                  kHead +
                      "[[check]]\nname = \"x\"\nweight = 1\nkind = \"acknowledged\"\nalarm = "
                      "\"F1-CLEAN\"\nwithin = 10\n" +
                      kTail,
                  8, "no alarm 'F1-CLEAN' among the lesson's alarms"},
        BadLesson{"acknowledged check without a time",
                  kHead +
                      "[[check]]\nname = \"x\"\nweight = 1\nkind = \"acknowledged\"\nalarm = "
                      "\"F1-DIRTY\"\n" +
                      kTail,
                  4, "has no 'within'"},
        BadLesson{"acknowledged check off the step grid",
                  kHead +
                      "[[check]]\nname = \"x\"\nweight = 1\nkind = \"acknowledged\"\nalarm = "
                      "\"F1-DIRTY\"\nwithin = 0.1\n" +
                      kTail,
                  9, "steps of 0.2"},
        BadLesson{"acknowledged check with a band's key",
                  kHead +
                      "[[check]]\nname = \"x\"\nweight = 1\nkind = \"acknowledged\"\nalarm = "
                      "\"F1-DIRTY\"\nwithin = 10\nmax = 3\n" +
                      kTail,
                  10, "'max' does not belong"},
        BadLesson{
            "new alarm without a limit",
            kHead + "[[alarm]]\ntag = \"N4-LOW\"\nvalue = \"N4.tryck\"\nmessage = \"m\"\n" + kTail,
            4, "the new alarm 'N4-LOW' has no 'limit'"},
        BadLesson{"alarm on an unknown value",
                  kHead +
                      "[[alarm]]\ntag = \"N4-LOW\"\nvalue = \"N4.pressure\"\nlimit = 1\n"
                      "message = \"m\"\n" +
                      kTail,
                  4, "alarm 'N4-LOW': unknown value 'N4.pressure'"},
        BadLesson{"alarm with a bad tag",
                  kHead +
                      "[[alarm]]\ntag = \"N4 LOW\"\nvalue = \"N4.tryck\"\nlimit = 1\n"
                      "message = \"m\"\n" +
                      kTail,
                  4, "a tag is 1 to 32 letters"},
        BadLesson{"changed alarm with a negative deadband",
                  kHead + "[[alarm]]\ntag = \"F1-DIRTY\"\ndeadband = -1\n" + kTail, 4,
                  "the deadband must be 0 or more"},
        BadLesson{"alarm side not a side",
                  kHead + "[[alarm]]\ntag = \"F1-DIRTY\"\nside = \"up\"\n" + kTail, 6,
                  "'side' must be high or low"},
        BadLesson{"alarm gate not a table",
                  kHead + "[[alarm]]\ntag = \"F1-DIRTY\"\ngate = \"P1.speed\"\n" + kTail, 6,
                  "'gate' must be a table"},
        BadLesson{"alarm gate on an unknown value",
                  kHead + "[[alarm]]\ntag = \"F1-DIRTY\"\ngate = { value = \"P1.spin\" }\n" + kTail,
                  4, "unknown gate value 'P1.spin'"},
        BadLesson{"alarm given twice",
                  kHead +
                      "[[alarm]]\ntag = \"F1-DIRTY\"\nlimit = 0.4\n[[alarm]]\ntag = "
                      "\"F1-DIRTY\"\nlimit = 0.3\n" +
                      kTail,
                  8, "'F1-DIRTY' is given twice"},
        BadLesson{"misspelt alarm key",
                  kHead + "[[alarm]]\ntag = \"F1-DIRTY\"\nlimt = 0.4\n" + kTail, 6,
                  "unknown key 'limt' in an [[alarm]]"},
        BadLesson{"band without limits",
                  kHead +
                      "[[check]]\nname = \"x\"\nweight = 1\nkind = \"band\"\nvalue = "
                      "\"VX1.flode\"\n" +
                      kTail,
                  4, "needs 'min', 'max' or both"},
        BadLesson{"key of another kind of check",
                  kHead +
                      "[[check]]\nname = \"x\"\nweight = 1\nkind = \"end\"\ncondition = "
                      "\"P1.speed > 0\"\nmin = 3\n" +
                      kTail,
                  9, "'min' does not belong"},
        BadLesson{"weight of nothing",
                  kHead + "[[check]]\nname = \"x\"\nweight = 0\nkind = \"end\"\n" + kTail, 6,
                  "'weight' must be more than 0"},
        BadLesson{"missing snapshot", kHead + "snapshot = \"gone.morvika\"\n" + kTail, 4,
                  "cannot load the snapshot 'gone.morvika'"},
        BadLesson{"no end",
                  kHead + "[[check]]\nname = \"c\"\nweight = 1\nkind = \"end\"\ncondition = "
                          "\"P1.speed > 0.5\"\n",
                  1, "no [end]"},
        BadLesson{"Swedish title without the English",
                  "format = 1\ntitle_sv = \"T\"\npass_mark = 50\n" + kTail, 2,
                  "'title_sv' without 'title'"},
        BadLesson{"Swedish message without the English",
                  kHead + "[[event]]\nat = \"0:10\"\nmessage_sv = \"m\"\n" + kTail, 6,
                  "'message_sv' without 'message'"},
        BadLesson{"Swedish cause of an alarm without the English",
                  kHead + "[[alarm]]\ntag = \"F1-DIRTY\"\ncause_sv = \"c\"\n" + kTail, 6,
                  "'cause_sv' without 'cause'"},
        BadLesson{"show_score not true or false", kHead + "show_score = 1\n" + kTail, 4,
                  "'show_score' must be true or false"},
        BadLesson{"empty Swedish title", kHead + "title_sv = \"\"\n" + kTail, 4,
                  "'title_sv' is empty"},
        BadLesson{"language not known", kHead + "title_de = \"T\"\n" + kTail, 4,
                  "unknown key 'title_de'"},
        BadLesson{"no checks", kHead + "[end]\nat = \"1:00\"\n", 1, "at least one [[check]]"},
        BadLesson{"parentheses nested too deep",
                  kHead + "[[event]]\nmessage = \"m\"\nwhen = \"" + std::string(33, '(') +
                      "P1.speed > 0" + std::string(33, ')') + "\"\n" + kTail,
                  6, "column 33: parentheses nested more than 32 deep"},
        BadLesson{"key of too many parts", kHead + "a.b.c.d.e.f.g.h.i = 1\n" + kTail, 4,
                  "a key of more than 8 dotted parts"},
        BadLesson{"table name of too many parts", kHead + "[a . b.\"c\".d.e.f.g.h.i]\n" + kTail, 4,
                  "a key of more than 8 dotted parts"},
        BadLesson{"arrays nested too deep",
                  kHead + "\n\nx = " + std::string(17, '[') + std::string(17, ']') + "\n" + kTail,
                  6, "nested more than 16 deep"},
        BadLesson{"TOML's own words escaped", kHead + "\u202e = 1\n" + kTail, 4, "\\u202e"}),
    [](const testing::TestParamInfo<BadLesson>& param_info) {
        // GoogleTest accepts only letters, digits and underscores in a test's name and needs each
        // name to be unique. For example "toml syntax" becomes toml_syntax.
        std::string name;
        for (const char c : std::string(param_info.param.what)) {
            // The cast is needed because std::isalnum is undefined for a negative value, which a
            // plain char can hold for a byte outside ASCII.
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

// What nests deep but not too deep is read, whatever its dots and brackets
// inside texts and comments: the depth is counted as TOML reads the file.
TEST(LessonFile, NestingUpToTheLimitsIsRead) {
    TempDir dir;
    const std::string path = write_file(
        dir, "deep.toml",
        kHead +
            "description = \"\"\"a.b.c.d.e.f.g.h.i.j [[[[[[[[[[[[[[[[[[ \"\"\"\n"
            "# k.l.m.n.o.p.q.r.s.t {{{{{{{{{{{{{{{{{{\n"
            "[[event]]\nmessage = 'x.y.z.a.b.c.d.e.f.g'\nwhen = \"" +
            std::string(32, '(') + "P1.speed > 0.5" + std::string(32, ')') + "\"\n" + kTail);
    Result<Lesson> read = lesson::load_lesson(path);
    ASSERT_TRUE(read.ok()) << read.status().message();
    // The event comes after the text and the comment full of brackets, so finding it shows that
    // the reader came out of both at the right place.
    EXPECT_EQ(read->events.size(), 1u);
}

// Files that once crashed the reader, or exhausted its memory, are refused
// with the place and the reason.
TEST(LessonFile, HostileNestingIsRefusedNotFollowed) {
    TempDir dir;
    // Builds one key of 40001 parts, far beyond the 8 allowed.
    std::string dotted = "x";
    for (int i = 0; i < 40000; ++i) {
        dotted += ".x";
    }
    // Each entry is a lesson's text and how its refusal goes on after the path. The condition is
    // refused at its 33rd parenthesis, so the other thousands are not followed. The last text
    // never closes its brackets and has no kTail, so the depth must be reported rather than the
    // missing ends.
    const std::string cases[][2] = {
        {kHead + "[[event]]\nmessage = \"m\"\nwhen = \"" + std::string(8400, '(') + "P1.speed > 0" +
             std::string(8400, ')') + "\"\n" + kTail,
         ":6: bad condition in 'when': column 33: parentheses nested more than 32 deep"},
        {kHead + dotted + " = 1\n" + kTail, ":4: a key of more than 8 dotted parts"},
        {kHead + "x = " + std::string(20000, '{'), ":4: arrays and tables nested more than 16"},
    };
    for (const auto& [text, problem] : cases) {
        const std::string path = write_file(dir, "hostile.toml", text);
        Result<Lesson> read = lesson::load_lesson(path);
        ASSERT_FALSE(read.ok());
        // Compares only as much of the message as the case gives, starting at its first character.
        // What the reader adds after the reason is left open.
        EXPECT_EQ(read.status().message().substr(0, path.size() + problem.size()), path + problem);
    }
}

// A lesson or a solution is a file of modest size: anything else is refused
// without reading it whole, and without waiting for a pipe's writer.
TEST(LessonFile, OnlyRegularFilesOfModestSizeAreRead) {
    TempDir dir;
    // Nothing in this test writes to the pipe, so a loader that opened it in the ordinary blocking
    // way would wait forever and the test would hang instead of failing.
    const NamedPipe pipe(dir.path() / "pipe");
    // One byte over the limit, and all of it a comment, so its length is the first thing to object
    // to.
    const std::string huge =
        write_file(dir, "huge.toml", std::string(lesson::kMaxLessonBytes + 1, '#'));
    // Empty lines are allowed in a solution, so this file has no fault but its size.
    const std::string many =
        write_file(dir, "many.solution", std::string(lesson::kMaxSolutionBytes + 1, '\n'));
    struct Case {
        std::string path;
        std::string problem;
    };
    // /dev/zero has no end, so it must be turned down for what it is and not after a read. The
    // messages carry the limit in KiB as plain text: changing a limit means changing the text
    // expected here too.
    const Case lessons[] = {{dir.path().string(), "Is a directory"},
                            {"/dev/zero", "not a regular file (a device, pipe or socket)"},
                            {pipe.string(), "not a regular file (a device, pipe or socket)"},
                            {huge, "too large for a lesson (over 1024 KiB)"}};
    for (const Case& c : lessons) {
        Result<Lesson> read = lesson::load_lesson(c.path);
        ASSERT_FALSE(read.ok()) << c.path;
        EXPECT_EQ(read.status().message(), "cannot read the lesson " + c.path + ": " + c.problem);
    }
    // The same sources go through the solution loader, which must apply the same rules with its
    // own name for the file and its own, larger limit.
    const Case solutions[] = {{dir.path().string(), "Is a directory"},
                              {"/dev/zero", "not a regular file (a device, pipe or socket)"},
                              {pipe.string(), "not a regular file (a device, pipe or socket)"},
                              {many, "too large for a solution (over 4096 KiB)"}};
    for (const Case& c : solutions) {
        Result<std::vector<Command>> read = lesson::load_solution(c.path);
        ASSERT_FALSE(read.ok()) << c.path;
        EXPECT_EQ(read.status().message(), "cannot read the solution " + c.path + ": " + c.problem);
    }
}

// A score just below the mark must not be shown rounded up to it, since it would then look like a
// pass. One decimal is the least shown, and more are added only until the shown number agrees with
// the verdict.
TEST(LessonFile, ScoresShowEnoughDecimalsForTheirVerdict) {
    struct Case {
        double score;
        double pass_mark;
        int decimals;
    };
    // With one decimal 79.96 would show as 80.0, a pass, so it needs two, while 79.9 is already
    // below the mark with one. 70.04 shows as 70.0, which still reads as a pass, so one is enough.
    // The last score is the nearest double below 50, about 7e-15 away: 13 decimals round it to 50,
    // and 14 show 49.99999999999999.
    const Case cases[] = {
        {79.96, 80.0, 2},
        {80.0, 80.0, 1},
        {79.9, 80.0, 1},
        {100.0, 70.0, 1},
        {69.99999, 70.0, 5},
        {70.04, 70.0, 1},
        {std::nextafter(50.0, 0.0), 50.0, 14},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lesson::score_decimals(c.score, c.pass_mark), c.decimals)
            << c.score << " against " << c.pass_mark;
    }
}

TEST(LessonFile, UnreadableFileIsRefusedWithItsName) {
    Result<Lesson> read = lesson::load_lesson("/nonexistent/lesson.toml");
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.status().message().find("/nonexistent/lesson.toml"), std::string::npos);
}

TEST(LessonFile, SolutionLinesAndTheirErrors) {
    TempDir dir;
    // Covers what the reader passes over: a comment, an empty line, spaces around a command and a
    // CR before the LF. Two commands remain, in the order of the file.
    const std::string good =
        write_file(dir, "good.solution", "# comment\n\n  10:open:P1  \r\n20:close:V2\n");
    Result<std::vector<Command>> read = lesson::load_solution(good);
    ASSERT_TRUE(read.ok()) << read.status().message();
    ASSERT_EQ(read->size(), 2u);
    EXPECT_EQ(command_text((*read)[0]), "10:open:P1");
    EXPECT_EQ(command_text((*read)[1]), "20:close:V2");

    // A file whose lines end in CR alone would be one line, a comment here.
    const std::string old_mac = write_file(dir, "cr.solution", "# commands\r10:open:P1\r");
    // Refusing is the only way to notice such a file. Taken as one long comment it would give an
    // empty list of commands and no error.
    Result<std::vector<Command>> cr = lesson::load_solution(old_mac);
    ASSERT_FALSE(cr.ok());
    EXPECT_EQ(cr.status().message(),
              old_mac + ":1: a carriage return inside a line: lines must end in LF or CR LF");

    const std::string bad = write_file(dir, "bad.solution", "10:open:P1\n# c\n20:open:V9\n");
    Result<std::vector<Command>> refused = lesson::load_solution(bad);
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.status().message().starts_with(bad + ":3: bad command '20:open:V9'"))
        << refused.status().message();
}

// Given the lesson, a solution's commands must fit it, and a refusal names
// the line.
TEST(LessonFile, SolutionCommandsMustFitTheLesson) {
    TempDir dir;
    Result<Lesson> shipped = lesson::load_lesson(MORVIKA_LESSONS "/filter-by-hand.toml");
    ASSERT_TRUE(shipped.ok()) << shipped.status().message();
    // Taken from the lesson and not written as a number, so that the test still holds if the
    // lesson starts at another step. The first case below does need a start later than step 10.
    const std::string start = std::to_string(shipped->start_step());
    const std::pair<std::string, std::string> cases[] = {
        {start + ":open:P1\n\n10:open:V4\n",
         ":3: the command '10:open:V4' comes before the lesson's start (step " + start + ")"},
        {start + ":open:P1\n" + start + ":ack:F1-CLEAN\n",
         ":2: the command '" + start +
             ":ack:F1-CLEAN' names no alarm of the lesson: 'F1-CLEAN' is not one of its tags"},
    };
    for (const auto& [text, problem] : cases) {
        const std::string path = write_file(dir, "s.solution", text);
        // Read without a lesson the same file is accepted, so the refusal that follows can only
        // come from comparing its commands with the lesson.
        EXPECT_TRUE(lesson::load_solution(path).ok()) << "fits any lesson but this one";
        // The lesson is passed as a pointer to the one held by 'shipped', which stays alive for
        // the whole test.
        Result<std::vector<Command>> read = lesson::load_solution(path, &*shipped);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.status().message(), path + problem);
    }
    // A command at the very start step is not too early, and 'ack:all' names no single alarm, so
    // there is no tag to look up.
    const std::string good =
        write_file(dir, "good.solution", start + ":ack:all\n" + start + ":ack:F1-DIRTY\n");
    EXPECT_TRUE(lesson::load_solution(good, &*shipped).ok());
}

}  // namespace
