// The fixture shared by the centralised-reading, home-terminal and metering editor tests: the
// editors opened by their menu commands, answered by a dialog script, their frames taken by a
// recording host.
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidgetItem>
#include <functional>
#include <string>
#include <vector>

#include "PubDef/Common/Format.h"
#include "PubDef/Common/Globals.h"
#include "editors/A4CentralReading.h"
#include "editors/A4HomeTerminal.h"
#include "editors/A4Metering.h"
#include "editors/EditorEntry.h"
#include "editors/EditorLists.h"
#include "fakes/RecordingEditorHost.h"
#include "fakes/RecordingPrompt.h"
#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "platform/ProgramDir.h"
#include "platform/DataSetGrid.h"
#include "platform/TreeList.h"

namespace central_reading_metering_test {

// Rows typed into a list: each row appended with the add button, then its cells.
inline void TypeRows(QDialog& d, const char* list, const char* add, const std::vector<std::vector<QString>>& rows) {
    TTreeList& l = ListNamed(d, list);
    for (const auto& cells : rows) {
        Press(d, add);
        QTreeWidgetItem* item = l.topLevelItem(l.topLevelItemCount() - 1);
        for (size_t c = 0; c < cells.size(); ++c) item->setText(static_cast<int>(c), cells[c]);
    }
}

inline std::string ListText(QDialog& d, const char* list) {
    std::string s;
    for (const auto& row : ListNamed(d, list).Rows()) {
        s += "[";
        for (const auto& [field, text] : row) s += field + "=" + text + ";";
        s += "]";
    }
    return s;
}

class CentralReadingMetering : public RecordingEditorTest {
protected:
    // Opens the editor of item, runs check on it while it is open and closes it unsent.
    void WhileOpen(const char* item, const char* form, std::function<void(QDialog&)> check) {
        DialogScript script;
        script.Then(form, [&](QDialog& d) {
            check(d);
            if (d.isVisible()) d.reject();
        });
        Run(item);
        EXPECT_TRUE(script.AllRun()) << item;
        EXPECT_TRUE(script.errors.isEmpty()) << script.errors.join("; ").toStdString();
    }
};

}  // namespace central_reading_metering_test
