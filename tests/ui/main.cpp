// Runs the window tests: `ui_test form1|gtid|instructor|trends|program|monkey
// [Qt Test options]`, or every group when none is named.

#include <QApplication>
#include <cstring>
#include <vector>

int kor_form1_test(int argc, char** argv);
int kor_gtid_test(int argc, char** argv);
int kor_instructor_test(int argc, char** argv);
int kor_program_test(int argc, char** argv);
int kor_trends_test(int argc, char** argv);
int kor_monkey_test(int argc, char** argv);
int kor_malfunction_panel_test(int argc, char** argv);
int kor_alarm_panel_test(int argc, char** argv);

namespace {

struct Grupp {
    const char* namn;
    int (*kor)(int, char**);
};

const Grupp kGrupper[] = {
    {"form1", kor_form1_test},   {"gtid", kor_gtid_test},       {"instructor", kor_instructor_test},
    {"trends", kor_trends_test}, {"program", kor_program_test}, {"monkey", kor_monkey_test},
    {"malfunctions", kor_malfunction_panel_test},
    {"alarms", kor_alarm_panel_test},
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::vector<char*> argument(argv, argv + argc);
    const char* vald = nullptr;
    if (argument.size() > 1 && argument[1][0] != '-') {
        vald = argument[1];
        argument.erase(argument.begin() + 1);
    }
    const int antal = static_cast<int>(argument.size());
    argument.push_back(nullptr);

    int fel = 0;
    bool funnen = false;
    for (const Grupp& g : kGrupper) {
        if (vald == nullptr || std::strcmp(vald, g.namn) == 0) {
            funnen = true;
            fel += g.kor(antal, argument.data());
        }
    }
    return funnen ? (fel == 0 ? 0 : 1) : 2;
}
