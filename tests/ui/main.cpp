// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs the window tests: `ui_test form1|gtid|instructor|trends|program|monkey|
// malfunctions|alarms|translations|lessons|labels|instructor_library|class
// [Qt Test options]`, or every group when none is named.

#include <QApplication>
#include <cstring>
#include <vector>

// Runs one named group of tests, or all of them in table order, within a single process that
// shares one QApplication. An optional first argument names the group; main takes it out and
// passes the remaining arguments to each chosen entry of kGroups. What the entries return is added
// up and decides the exit code.
int run_form1_test(int argc, char** argv);
int run_gtid_test(int argc, char** argv);
int run_instructor_test(int argc, char** argv);
int run_program_test(int argc, char** argv);
int run_trends_test(int argc, char** argv);
int run_monkey_test(int argc, char** argv);
int run_malfunction_panel_test(int argc, char** argv);
int run_alarm_panel_test(int argc, char** argv);
int run_alarm_summary_test(int argc, char** argv);
int run_translation_test(int argc, char** argv);
int run_lesson_panel_test(int argc, char** argv);
int run_label_redraw_test(int argc, char** argv);
int run_instructor_library_test(int argc, char** argv);
int run_class_tab_test(int argc, char** argv);

namespace {

struct Group {
    const char* name;
    int (*run)(int, char**);
};

const Group kGroups[] = {
    {"form1", run_form1_test},
    {"gtid", run_gtid_test},
    {"instructor", run_instructor_test},
    {"trends", run_trends_test},
    {"program", run_program_test},
    {"monkey", run_monkey_test},
    {"malfunctions", run_malfunction_panel_test},
    {"alarms", run_alarm_panel_test},
    {"alarm_summary", run_alarm_summary_test},
    {"translations", run_translation_test},
    {"lessons", run_lesson_panel_test},
    {"labels", run_label_redraw_test},
    {"instructor_library", run_instructor_library_test},
    {"class", run_class_tab_test},
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::vector<char*> arguments(argv, argv + argc);
    const char* chosen = nullptr;
    if (arguments.size() > 1 && arguments[1][0] != '-') {
        chosen = arguments[1];
        // The name must not reach the group, which gets only the program name and the options:
        // `ui_test gtid -v2` is passed on as `ui_test -v2`.
        arguments.erase(arguments.begin() + 1);
    }
    const int count = static_cast<int>(arguments.size());
    // Added after the count is taken, so the list ends in null as argv does in C without the null
    // counting as an argument.
    arguments.push_back(nullptr);

    int failures = 0;
    bool found = false;
    for (const Group& g : kGroups) {
        if (chosen == nullptr || std::strcmp(chosen, g.name) == 0) {
            found = true;
            failures += g.run(count, arguments.data());
        }
    }
    // The code is 2 when the name matched no group and nothing ran, 1 when a group returned a
    // failure, else 0.
    return found ? (failures == 0 ? 0 : 1) : 2;
}
