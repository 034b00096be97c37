// Flat editors: what their entry takes from the unit and its family, their point field, and
// their checks on the form and on the values they are built from.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <memory>

#include "PubDef/AFN04/PubA4FrmG7.h"
#include "PubDef/Common/Errors.h"
#include "editors/FlatEditor.h"
#include "fakes/RecordingEditorHost.h"
#include "platform/Dialogs.h"

namespace {

// Drives flat editors, both directly and through their menu items, and checks what they send or
// refuse. Run opens the form of a menu item, the DialogScript step queued for that form fills and
// presses its controls, and the host records frames in sent and message boxes in prompt. The step
// has to be queued before Run, because the form is answered while Run is under way. One test also
// builds a unit from plain control values with no form at all.
class FlatEditors : public RecordingEditorTest {};

TEST_F(FlatEditors, TheEntryTakesItsAfnFnAndMenuItemFromTheUnit) {
    const struct {
        const char* item;
        uint8_t afn;
        uint16_t fn;
        const char* form;
    } cases[] = {
        {"AFN4FN005", 0x04, 5, "TA4F5SetForm"},
        {"AFNA4FN002", 0xA4, 2, "TAA4F2SetForm"},
        {"AFN4FN043", 0x04, 43, "TA4F43SetForm"},  // a group item's unit
        {"N2061", 0x04, 206, "TA4F206SetForm"},    // an item of its own
    };
    for (const auto& c : cases) {
        const TEditorEntry* e = FindEditorByMenuItem(c.item);
        ASSERT_NE(e, nullptr) << c.item;
        EXPECT_EQ(e->Afn, c.afn) << c.item;
        EXPECT_EQ(e->Fn, c.fn) << c.item;
        EXPECT_STREQ(e->FormName, c.form);
        // Open hands over a form without running the command, so the test owns it and needs no
        // script to close it.
        std::unique_ptr<TEditorForm> form = e->Open();
        EXPECT_EQ(form->objectName(), c.form);
        EXPECT_EQ(form->Fn, c.fn);
    }
}

TEST_F(FlatEditors, QueriesAndFramesTakeTheFamilysAfnAndThePointOfTheField) {
    DialogScript script;
    script.Then("TAA4F2SetForm", [&](QDialog& d) {
        Press(d, "btnQuery");
        Press(d, "btnCancel");
    });
    Run("AFNA4FN002");
    script.Then("TA4F213SetForm", [&](QDialog& d) {
        SetControl(d, "ControlEdit", "7");
        Press(d, "QueryButton");
        // 44 is 2C in hex, the single data byte expected below for point 7.
        SetControl(d, "TeleTimeEdit", "44");
        Press(d, "CommitButton");
    });
    Run("AFN4FN213");
    // A field that only shows Pn 0.
    script.Then("TA4F202SetForm", [&](QDialog& d) {
        auto* point = d.findChild<QLineEdit*>("ControlEdit");
        EXPECT_FALSE(point->isEnabled());
        EXPECT_EQ(point->text(), "0");
        // The edits get 1 to 8 in the order listed, so the frame 01 to 08 also proves which edit
        // fills which byte.
        int minutes = 0;
        for (const char* edit : {"CVPOccerEdit", "CVPResumeEdit", "HMOccerEdit", "HMResumeEdit", "CVPOverOccerEdit",
                                 "CVPOverResumeEdit", "StopFastOccerEdit", "StopFastResumeEdit"})
            SetControl(d, edit, QString::number(++minutes));
        Press(d, "QueryButton");
        Press(d, "CommitButton");
    });
    Run("AFN4FN202");
    EXPECT_TRUE(script.AllRun());
    EXPECT_TRUE(prompt.calls.empty());
    EXPECT_EQ(sent, (std::vector<TSent>{{0xAA, 2, 0, "query"},
                                        {0x0A, 213, 7, "request"},
                                        {0x04, 213, 7, "2C"},
                                        {0x0A, 202, 0, "query"},
                                        {0x04, 202, 0, "01 02 03 04 05 06 07 08"}}));
}

TEST_F(FlatEditors, ThePointIsCheckedFirstAndTheBoundChecksRunAgainOnBuild) {
    DialogScript script;
    script.Then("TA4F49SetForm", [&](QDialog& d) {
        SetControl(d, "ControlEdit", "9");
        // 300 is refused by this edit's own check too, as the build below shows. The single box
        // about the point therefore proves that the point is checked first.
        SetControl(d, "IntvEdit", "300");
        Press(d, "CommitButton");  // refused: the form stays open
        EXPECT_EQ(prompt.onlyText(), "控制轮次范围为1~8");
        Press(d, "CloseButton");
    });
    Run("AFN4FN049");
    EXPECT_TRUE(script.AllRun());
    EXPECT_TRUE(sent.empty());

    // Built from values without the form, the edit's check still holds.
    auto unit = NewUnit<TAFN4_F49_Class>();
    EXPECT_THROW(BuildFlat(TControlValues().Set("IntvEdit", "300"), *unit), SilentAbort);
    // Blanks around the number are accepted: " 45 " is stored as 45.
    BuildFlat(TControlValues().Set("IntvEdit", " 45 "), *unit);
    EXPECT_EQ(unit->Rec.Uint("Minutes"), 45u);
}

TEST_F(FlatEditors, APointEditAmongTheControlsIsCheckedBeforeTheQueryAsksForIt) {
    DialogScript script;
    script.Then("TA4F29SetForm", [&](QDialog& d) {
        // 65 is one above the upper bound of 64. As sent holds just the later request for point 7,
        // the refused press asked nothing.
        SetControl(d, "edtPn", "65");
        Press(d, "btnQuery");  // refused: nothing asked
        EXPECT_EQ(prompt.onlyText(), "信息点标识范围为1~64");
        SetControl(d, "edtPn", " 7");
        Press(d, "btnQuery");
        Press(d, "btnExit");
    });
    Run("AFN4FN029");
    EXPECT_TRUE(script.AllRun());
    EXPECT_EQ(sent, (std::vector<TSent>{{0x0A, 29, 7, "request"}}));
}

}  // namespace
