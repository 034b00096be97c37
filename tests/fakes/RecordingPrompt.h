#pragma once
// A UiPrompt for tests: installs itself for its lifetime, records every box and dialog, and
// answers questions and file dialogs from a script. A question or dialog without a scripted
// answer fails the test and gets the cautious answer (the last button, or no file).
#include <deque>
#include <string>
#include <vector>

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/UiPrompt.h"

class RecordingPrompt : public UiPrompt {
public:
    enum class Kind { Box, OpenFile, SaveFile, Directory };

    struct Call {
        Kind kind = Kind::Box;
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        std::string title;
        std::string text;          // the box text, or the filter of a file dialog
        QWidget* focus = nullptr;  // the focus widget when the call was made
    };

    RecordingPrompt() { SetPrompt(this); }
    ~RecordingPrompt() override { SetPrompt(nullptr); }
    RecordingPrompt(const RecordingPrompt&) = delete;
    RecordingPrompt& operator=(const RecordingPrompt&) = delete;

    std::vector<Call> calls;
    std::deque<Answer> answers;  // for boxes with more than one button, in order
    std::deque<QString> files;   // for file dialogs, in order; an empty path is a cancel

    Answer Box(Icon icon, const QString& title, const QString& text, Buttons buttons) override {
        record(Kind::Box, icon, buttons, title, text);
        if (buttons == Buttons::Ok) return Answer::Ok;
        if (answers.empty()) {
            ADD_FAILURE() << "unscripted question: " << text.toStdString();
            if (buttons == Buttons::AbortIgnore) return Answer::Abort;
            return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
        }
        Answer a = answers.front();
        answers.pop_front();
        return a;
    }

    QString OpenFileName(const QString& title, const QString&, const QString& filter) override {
        record(Kind::OpenFile, Icon::None, Buttons::Ok, title, filter);
        return nextFile();
    }

    QString SaveFileName(const QString& title, const QString&, const QString& filter) override {
        record(Kind::SaveFile, Icon::None, Buttons::Ok, title, filter);
        return nextFile();
    }

    std::deque<int> filterIndexes;  // for ExportFileName, in order; none left: the first filter

    QString ExportFileName(const QString& title, const QString& filter, int& filterIndex) override {
        record(Kind::SaveFile, Icon::None, Buttons::Ok, title, filter);
        filterIndex = 0;
        if (!filterIndexes.empty()) {
            filterIndex = filterIndexes.front();
            filterIndexes.pop_front();
        }
        return nextFile();
    }

    QString DirectoryName(const QString& title, const QString& dir) override {
        record(Kind::Directory, Icon::None, Buttons::Ok, title, dir);
        return nextFile();
    }

    // Text of the only box shown, or a failure when there was not exactly one call.
    std::string onlyText() const {
        EXPECT_EQ(calls.size(), 1u);
        return calls.empty() ? std::string() : calls.front().text;
    }

private:
    void record(Kind kind, Icon icon, Buttons buttons, const QString& title, const QString& text) {
        calls.push_back({kind, icon, buttons, title.toStdString(), text.toStdString(), QApplication::focusWidget()});
    }

    QString nextFile() {
        if (files.empty()) {
            ADD_FAILURE() << "unscripted file dialog";
            return {};
        }
        QString f = files.front();
        files.pop_front();
        return f;
    }
};
