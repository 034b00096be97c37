#pragma once
// A UiPrompt for tests: installs itself for its lifetime, records every box, dialog and notice
// entry, and answers questions and file dialogs from a script. A question or dialog without a
// scripted answer fails the test and gets the cautious answer (the last button, or no file).
#include <algorithm>
#include <deque>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/UiPrompt.h"

class RecordingPrompt : public UiPrompt {
public:
    // Notice: told where no box may run (a handler, a running wait), shown by the notice.
    enum class Kind { Box, OpenFile, SaveFile, Directory, Notice };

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
    std::deque<Answer> answers;     // for boxes with more than one button, in order
    std::deque<QString> files;      // for file dialogs, in order; an empty path is a cancel
    std::deque<int> filterIndexes;  // for ExportFileName, in order; none left: the first filter
    // Runs while a question is open, before it is answered (a terminal that logs in meanwhile).
    std::function<void()> DuringQuestion;
    // Notice entries also go to the program's own notice window.
    bool showNotices = false;

    // Text of the only box shown, or a failure when there was not exactly one call.
    std::string onlyText() const {
        EXPECT_EQ(calls.size(), 1u);
        return calls.empty() ? std::string() : calls.front().text;
    }
    // The calls of one kind.
    std::vector<Call> Of(Kind kind) const {
        std::vector<Call> out;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                     [kind](const Call& c) { return c.kind == kind; });
        return out;
    }
    // The texts of the notice entries, in order.
    std::vector<std::string> Notices() const {
        std::vector<std::string> out;
        for (const Call& c : Of(Kind::Notice)) out.push_back(c.text);
        return out;
    }

protected:
    Answer ShowBox(Icon icon, const QString& title, const QString& text, Buttons buttons) override {
        if (icon == Icon::Question && DuringQuestion) DuringQuestion();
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

    QString AskOpenFileName(const QString& title, const QString&, const QString& filter) override {
        record(Kind::OpenFile, Icon::None, Buttons::Ok, title, filter);
        return nextFile();
    }

    QString AskSaveFileName(const QString& title, const QString&, const QString& filter) override {
        record(Kind::SaveFile, Icon::None, Buttons::Ok, title, filter);
        return nextFile();
    }

    QString AskExportFileName(const QString& title, const QString& filter, int& filterIndex) override {
        record(Kind::SaveFile, Icon::None, Buttons::Ok, title, filter);
        filterIndex = 0;
        if (!filterIndexes.empty()) {
            filterIndex = filterIndexes.front();
            filterIndexes.pop_front();
        }
        return nextFile();
    }

    QString AskDirectoryName(const QString& title, const QString& dir) override {
        record(Kind::Directory, Icon::None, Buttons::Ok, title, dir);
        return nextFile();
    }

    void ShowNotice(Icon icon, const QString& title, const QString& text) override {
        record(Kind::Notice, icon, Buttons::Ok, title, text);
        if (showNotices) UiPrompt::ShowNotice(icon, title, text);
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
