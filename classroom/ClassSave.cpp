// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "classroom/ClassSave.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <cmath>

#include "classroom/ClassOptions.h"
#include "classroom/Results.h"
#include "classroom/Trainee.h"
#include "model/Snapshot.h"

namespace classroom {

namespace {

// Turns a class into the JSON text of its save and reads such a text back, testing it field by
// field. saved_class_text builds the object from a SavedClass as it stands. read_saved_class goes
// the other way: first the folder and the file, then the format and version, then the class's own
// fields, and last read_trainee for each entry of the list. What can be judged from one trainee is
// judged in read_trainee; clashes between trainees are found in read_saved_class. The first
// problem ends the reading with a failure in words, so a caller gets a whole class or none.
constexpr char kFormat[] = "morvika-class-resume";
// Compared for equality when read: a save with any other number is refused. The trainee fields
// that may be absent ("frozen", "speed", "teacher_messages") are read without a new number.
constexpr int kVersion = 1;
// The length random_token in ClassServer.cpp gives: four 32-bit words of 8 hex digits each, 4 × 8
// = 32.
constexpr qsizetype kTokenLength = 32;

// Lower case only, as random_token writes them. The server compares tokens exactly, so "AB…" and
// "ab…" would be two different tokens.
bool is_token(const QString& token) {
    if (token.size() != kTokenLength) {
        return false;
    }
    for (const QChar c : token) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
              (c >= QLatin1Char('a') && c <= QLatin1Char('f')))) {
            return false;
        }
    }
    return true;
}

// A whole step from 0 to snapshot::kMaxStep.
bool read_step(const QJsonValue& value, std::uint64_t& step) {
    if (!value.isDouble()) {
        return false;
    }
    const double number = value.toDouble();
    // Written as !(number >= 0.0) so that a NaN would be refused too. The range is tested before
    // the cast below, as casting a double that does not fit the integer is undefined. 12.5 is
    // refused because its floor is 12.
    if (!(number >= 0.0) || number > static_cast<double>(snapshot::kMaxStep) ||
        std::floor(number) != number) {
        return false;
    }
    step = static_cast<std::uint64_t>(number);
    return true;
}

// Counts trainees from 1 for the reader: index 0 gives "trainee 1: …". The problem is put in last,
// so a "%1" inside it is left as it is. read_saved_class puts the file's path before the whole.
Status trainee_error(qsizetype index, const QString& problem) {
    return Status::error(
        QStringLiteral("trainee %1: %2").arg(index + 1).arg(problem).toStdString());
}

// Reads one entry of "trainees", returning at the first field that is wrong. The order matters in
// two places: "step" is read before the teacher's messages and the snapshot, which are both held
// against it.
Result<SavedTrainee> read_trainee(const QJsonValue& value, qsizetype index) {
    if (!value.isObject()) {
        return trainee_error(index, QStringLiteral("not an object"));
    }
    const QJsonObject object = value.toObject();
    SavedTrainee trainee;
    trainee.name = object.value(QStringLiteral("name")).toString();
    if (const Status problem = name_problem(trainee.name); !problem) {
        return trainee_error(index, QString::fromStdString(problem.message()));
    }
    // A missing field, or one that is not a text, reads as an empty string and is refused by the
    // test below.
    trainee.file_stem = object.value(QStringLiteral("file")).toString();
    // A stem file_stem() would keep as it is: nothing that leaves the
    // folder or hides a file.
    if (trainee.file_stem.isEmpty() || file_stem(trainee.file_stem, {}) != trainee.file_stem) {
        return trainee_error(index, QStringLiteral("'file' is not a safe file name"));
    }
    trainee.token = object.value(QStringLiteral("token")).toString();
    if (!is_token(trainee.token)) {
        return trainee_error(index, QStringLiteral("'token' is not a token"));
    }
    trainee.language = object.value(QStringLiteral("language")).toString();
    if (trainee.language != QStringLiteral("en") && trainee.language != QStringLiteral("sv")) {
        return trainee_error(index, QStringLiteral("'language' is neither en nor sv"));
    }
    if (!read_step(object.value(QStringLiteral("step")), trainee.step)) {
        return trainee_error(index, QStringLiteral("'step' is not a step"));
    }
    const QJsonValue briefing = object.value(QStringLiteral("briefing"));
    const QJsonValue held = object.value(QStringLiteral("held"));
    // The types are tested because toBool() gives false for a missing or misspelt field, which
    // would pass for a real answer.
    if (!briefing.isBool() || !held.isBool()) {
        return trainee_error(index, QStringLiteral("'briefing' and 'held' are true or false"));
    }
    trainee.briefing = briefing.toBool();
    trainee.held = held.toBool();
    const QJsonValue commands = object.value(QStringLiteral("commands"));
    if (!commands.isArray()) {
        return trainee_error(index, QStringLiteral("'commands' is not a list"));
    }
    for (const QJsonValue& command : commands.toArray()) {
        // The trainee's as a text, the teacher's as an object.
        const QJsonObject by_teacher = command.toObject();
        const bool teachers = command.isObject();
        const QJsonValue text = teachers ? by_teacher.value(QStringLiteral("text")) : command;
        Result<Command> parsed = parse_command(text.toString().toStdString());
        // A value that is not a text was parsed as an empty string, so its type decides too,
        // whatever the parser made of it. The parser's words are added only when it did fail.
        if (!text.isString() || !parsed) {
            return trainee_error(
                index, QStringLiteral("a command is not a command: %1")
                           .arg(QString::fromStdString(parsed ? std::string()
                                                              : parsed.status().message())));
        }
        bool armed = false;
        if (teachers) {
            const QJsonValue teacher = by_teacher.value(QStringLiteral("teacher"));
            const QJsonValue armed_value = by_teacher.value(QStringLiteral("armed"));
            // Compares type and value: 1 or "true" in place of true is refused. A trainee's own
            // command is written as a bare text, so an object with "teacher": false has no meaning
            // here.
            if (teacher != QJsonValue(true) || !armed_value.isBool()) {
                return trainee_error(
                    index, QStringLiteral("a teacher's command has 'teacher': true and 'armed'"));
            }
            // The parser sees only the text, so who gave the command is put back here. Without it
            // the next save would write it as the trainee's.
            parsed->origin = Origin::instructor;
            armed = armed_value.toBool();
        }
        // The two lists go in step: armed[i] belongs to commands[i]. A trainee's own command gets
        // false, so that the places still match.
        trainee.commands.push_back(*parsed);
        trainee.armed.push_back(armed);
    }
    // Absent is allowed and leaves the field as SavedTrainee has it. A null is not absent: it is a
    // value of the wrong type, and refused.
    if (const QJsonValue frozen = object.value(QStringLiteral("frozen")); !frozen.isUndefined()) {
        if (!frozen.isBool()) {
            return trainee_error(index, QStringLiteral("'frozen' is true or false"));
        }
        trainee.frozen = frozen.toBool();
    }
    if (const QJsonValue speed = object.value(QStringLiteral("speed")); !speed.isUndefined()) {
        trainee.speed_index = speed_index_of(speed.toString());
        if (trainee.speed_index < 0) {
            return trainee_error(index, QStringLiteral("'speed' is not one of the speeds"));
        }
    }
    if (const QJsonValue told = object.value(QStringLiteral("teacher_messages"));
        !told.isUndefined()) {
        if (!told.isArray()) {
            return trainee_error(index, QStringLiteral("'teacher_messages' is not a list"));
        }
        for (const QJsonValue& message : told.toArray()) {
            std::uint64_t step = 0;
            const QJsonValue text = message.toObject().value(QStringLiteral("text"));
            // A message cannot be later than the step the trainee had reached: with a saved step
            // of 1234, one at 1234 is taken and one at 1235 refused. An entry that is no object
            // reads as an empty one, and fails for want of a step.
            if (!read_step(message.toObject().value(QStringLiteral("step")), step) ||
                !text.isString() || step > trainee.step) {
                return trainee_error(index, QStringLiteral("a teacher's message is not one"));
            }
            trainee.teacher_messages.emplace_back(step, text.toString());
        }
    }
    const QJsonValue snapshot = object.value(QStringLiteral("snapshot"));
    if (!snapshot.isString()) {
        return trainee_error(index, QStringLiteral("'snapshot' is not a text"));
    }
    trainee.snapshot = snapshot.toString().toStdString();
    // Parsed only to test it: the text itself is what is kept, and the parsed state is dropped
    // after its step is compared.
    Result<snapshot::PlantState> state = snapshot::from_text(trainee.snapshot);
    if (!state) {
        return trainee_error(index, QStringLiteral("the snapshot: %1")
                                        .arg(QString::fromStdString(state.status().message())));
    }
    if (state->step != trainee.step) {
        return trainee_error(index, QStringLiteral("the snapshot is not of the saved step"));
    }
    return trainee;
}

}  // namespace

// The file is hashed as it is read, not loaded whole. An empty file still has a hash of 64 digits,
// so an empty result means only that the reading failed.
QString file_sha256(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) {
        return {};
    }
    return QString::fromLatin1(hash.result().toHex());
}

// Tests nothing: what read_trainee demands must hold already. Steps are written as whole numbers
// but come back through a double in read_step, which is exact up to 2^53.
std::string saved_class_text(const SavedClass& saved) {
    QJsonArray trainees;
    for (const SavedTrainee& trainee : saved.trainees) {
        QJsonArray commands;
        for (std::size_t i = 0; i < trainee.commands.size(); ++i) {
            const Command& command = trainee.commands[i];
            const QString text = QString::fromStdString(command_text(command));
            if (command.origin == Origin::instructor) {
                // A command beyond the end of `armed` counts as not armed, so a shorter list does
                // no harm.
                commands.append(QJsonObject{
                    {QStringLiteral("text"), text},
                    {QStringLiteral("teacher"), true},
                    {QStringLiteral("armed"), i < trainee.armed.size() && trainee.armed[i]},
                });
            } else {
                commands.append(text);
            }
        }
        QJsonArray told;
        for (const auto& [step, text] : trainee.teacher_messages) {
            told.append(QJsonObject{{QStringLiteral("step"), static_cast<qint64>(step)},
                                    {QStringLiteral("text"), text}});
        }
        // A negative speed index stands for the class's speed and is written as that speed. Read
        // back, it is the trainee's own: with -1 here and a class index of 2, the trainee returns
        // with index 2.
        trainees.append(QJsonObject{
            {QStringLiteral("name"), trainee.name},
            {QStringLiteral("file"), trainee.file_stem},
            {QStringLiteral("token"), trainee.token},
            {QStringLiteral("language"), trainee.language},
            {QStringLiteral("step"), static_cast<qint64>(trainee.step)},
            {QStringLiteral("briefing"), trainee.briefing},
            {QStringLiteral("held"), trainee.held},
            {QStringLiteral("commands"), commands},
            {QStringLiteral("snapshot"), QString::fromStdString(trainee.snapshot)},
            {QStringLiteral("frozen"), trainee.frozen},
            {QStringLiteral("speed"),
             speed_number(trainee.speed_index >= 0 ? trainee.speed_index : saved.speed_index)},
            {QStringLiteral("teacher_messages"), told},
        });
    }
    // QJsonObject keeps its keys sorted, so the file's order is not the one below. The reader goes
    // by key and does not mind.
    const QJsonObject object{
        {QStringLiteral("format"), QLatin1String(kFormat)},
        {QStringLiteral("version"), kVersion},
        {QStringLiteral("lesson"), saved.lesson_path},
        {QStringLiteral("lesson_sha256"), saved.lesson_sha256},
        {QStringLiteral("speed"), speed_number(saved.speed_index)},
        {QStringLiteral("code"), saved.code},
        {QStringLiteral("trainees"), trainees},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Indented).toStdString();
}

Result<SavedClass> read_saved_class(const QString& dir) {
    const QString path = QDir(dir).filePath(QLatin1String(kSaveFileName));
    // Both texts go in with one call of arg, so a "%2" in a folder's name is not taken for the
    // place of the problem.
    const auto broken = [&path](const QString& problem) {
        return Status::error(QStringLiteral("%1: %2").arg(path, problem).toStdString());
    };
    if (!QFileInfo(dir).isDir()) {
        return Status::error(QStringLiteral("'%1' is not a folder").arg(dir).toStdString());
    }
    if (!QFileInfo::exists(path)) {
        return Status::error(QStringLiteral("'%1' holds no saved class (no %2 in it)")
                                 .arg(dir, QLatin1String(kSaveFileName))
                                 .toStdString());
    }
    QFile file(path);
    // A folder named like the save exists too, but is no file to read.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        return broken(QStringLiteral("cannot be read"));
    }
    // Tested before readAll, so that a huge file is never brought into memory. The limit is 256 ×
    // 1,048,576 = 268,435,456 bytes, and a file of just that size still passes.
    if (file.size() > kMaxSaveBytes) {
        return broken(QStringLiteral("larger than any save"));
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return broken(QStringLiteral("not a class's save: not a JSON object"));
    }
    const QJsonObject object = document.object();
    if (object.value(QStringLiteral("format")).toString() != QLatin1String(kFormat)) {
        return broken(QStringLiteral("not a class's save"));
    }
    // The default -1 covers a missing version, a text and a fraction such as 1.5: none of them
    // equals kVersion.
    if (object.value(QStringLiteral("version")).toInt(-1) != kVersion) {
        return broken(QStringLiteral("a save of an unknown version"));
    }
    SavedClass saved;
    saved.lesson_path = object.value(QStringLiteral("lesson")).toString();
    saved.lesson_sha256 = object.value(QStringLiteral("lesson_sha256")).toString();
    // Both or neither: a path without its hash, or the reverse, is refused.
    if (saved.lesson_path.isEmpty() != saved.lesson_sha256.isEmpty()) {
        return broken(QStringLiteral("'lesson' and 'lesson_sha256' go together"));
    }
    saved.speed_index = speed_index_of(object.value(QStringLiteral("speed")).toString());
    if (saved.speed_index < 0) {
        return broken(QStringLiteral("'speed' is not one of the speeds"));
    }
    // Must be a text: the number 123456 without quotes reads as empty and is refused like a
    // missing code.
    saved.code = object.value(QStringLiteral("code")).toString();
    if (saved.code.isEmpty()) {
        return broken(QStringLiteral("'code' is missing"));
    }
    const QJsonValue trainees = object.value(QStringLiteral("trainees"));
    if (!trainees.isArray()) {
        return broken(QStringLiteral("'trainees' is not a list"));
    }
    // Each has its own rule for "the same": names by name_key, as joining compares them; file
    // stems without regard to case, since "Anna" and "ANNA" are one file on some systems; tokens
    // exactly.
    QSet<QString> names;
    QSet<QString> stems;
    QSet<QString> tokens;
    const QJsonArray list = trainees.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        Result<SavedTrainee> trainee = read_trainee(list[i], i);
        if (!trainee) {
            return broken(QString::fromStdString(trainee.status().message()));
        }
        const QString name = name_key(trainee->name);
        const QString stem = trainee->file_stem.toCaseFolded();
        // Tested before this trainee's own entries go in, or each would clash with itself.
        if (names.contains(name) || stems.contains(stem) || tokens.contains(trainee->token)) {
            return broken(
                QStringLiteral("trainee %1 has the name, file or token of another").arg(i + 1));
        }
        names.insert(name);
        stems.insert(stem);
        tokens.insert(trainee->token);
        saved.trainees.push_back(std::move(*trainee));
    }
    return saved;
}

}  // namespace classroom
