#pragma once
// The operator types a field key by key and presses OK, for the tests of the rule that nothing is
// checked while typing and OK refuses what a field shows, naming it, with the form open and the
// text kept.
//
//   const TTypedOnOk r = TypeAndPress(d, *edit, "3000", "BtnOK", prompt);
//   Retype(*edit, "6");
//   Press(d, "BtnOK");
//   ...
//   ExpectRefusedAndKept(r, "3000");
#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <gtest/gtest.h>

#include "fakes/RecordingPrompt.h"
#include "platform/Dialogs.h"

// What the form showed once OK had refused the typed text.
struct TTypedOnOk {
    bool QuietWhileTyping = false;  // no box came on a key
    QString Typed;                  // the field as typed, before OK
    bool Open = false;              // OK left the form open
    QString Kept;                   // the field after OK
    bool Focused = false;           // OK put the focus on the field
};

// The field emptied and typed anew, key by key.
inline void Retype(QLineEdit& edit, const QString& text) {
    edit.clear();
    QTest::keyClicks(&edit, text);
}

// text typed into edit, then the button ok pressed.
inline TTypedOnOk TypeAndPress(QDialog& form, QLineEdit& edit, const QString& text, const QString& ok,
                               const RecordingPrompt& prompt) {
    TTypedOnOk r;
    Retype(edit, text);
    r.QuietWhileTyping = prompt.calls.empty();
    r.Typed = edit.text();
    Press(form, ok);
    r.Open = form.isVisible();
    r.Kept = edit.text();
    r.Focused = form.focusWidget() == &edit;
    return r;
}

// No box while typing, every key landed, and OK left the form open with the text kept and the
// field focused.
inline void ExpectRefusedAndKept(const TTypedOnOk& r, const QString& typed) {
    EXPECT_TRUE(r.QuietWhileTyping);
    EXPECT_EQ(r.Typed, typed);
    EXPECT_TRUE(r.Open);
    EXPECT_EQ(r.Kept, typed);
    EXPECT_TRUE(r.Focused);
}
