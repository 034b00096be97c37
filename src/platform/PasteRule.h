#pragma once
// What a paste puts into a one-line edit: the text without the line ends at its very end. A
// spreadsheet cell copies its text and a line end, which the edit would hold without showing it,
// so that OK would refuse a character nobody can see. Every one-line edit of the program takes a
// paste so (the forms' edits, a spin, date or time edit's, a table cell's editor, an editable combo
// box's), whichever way the paste comes: the paste keys (ctrl+V, shift+Insert), the edit's menu
// 粘贴, a drop, the X selection's middle click. A line end or tab inside the paste (two lines, two
// cells) stays, and OK refuses it naming the field and the character. Memos keep their lines.
//
// The rule is the application's (TApplication installs it): no form has code of its own for it.
#include <QString>

class QApplication;
class QLineEdit;

// The text a paste into a one-line edit puts in: text without the line ends (CR, LF, CR LF) at its
// very end.
QString OneLinePaste(const QString& text);

// The clipboard (or the X selection) pasted into edit as the rule takes it: what the paste keys
// and the edit's menu 粘贴 do.
void PasteOneLine(QLineEdit& edit, bool selection = false);

// Every paste into a one-line edit of app takes OneLinePaste's text.
void InstallPasteRule(QApplication& app);
