// The editor families as forms, offscreen (the shared contract is in EditorFormsTest.cpp):
// grid editors, forms that build their unit on commit, the event configuration kept between
// uses, every other editor's unit, the A4H editors.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>

#include "editors/A4F7Set.h"
#include "editors/AA4F1Set.h"
#include "fakes/RecordingEditorHost.h"
#include "platform/DataSetGrid.h"
#include "platform/IniFile.h"

namespace {
// Adds nothing to RecordingEditorTest; the derived name gives these tests a suite of their own. A
// test queues one script step for each opening of a form, then Run triggers the menu item, and the
// step works the form while it is open.
class EditorFamilyForms : public RecordingEditorTest {};
}  // namespace

// Follows the F2 list both ways: rows typed into the grid become the unit, and a later answer
// replaces the rows. In the unit the first byte is the row count with the check box as its top
// bit, followed by two bytes per row, high byte first.
TEST_F(EditorFamilyForms, GridEditorTakesItsRowsFromTheDataSet) {
    DialogScript script;
    script.Then("TA4F2SetForm", [&](QDialog& d) {
        auto* grid = Named<TDataSetGrid>(d, "DBGrid1");
        // Rows are added by keyboard, as a user does it: after two Down presses the grid's data
        // set holds two rows. The assertion below guards the item() calls, which would give null
        // for a row that is not there.
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Down);
        QStandardItemModel* data = grid->DataSet();
        ASSERT_EQ(data->rowCount(), 2);
        data->item(0, 0)->setText("1");
        data->item(1, 0)->setText("300");
        SetControl(d, "ZHJAllowCheckBox", true);
        Press(d, "CommitButton");
    });
    script.Then("TA4F2SetForm", [&](QDialog& d) {
        // Count byte 03 has its top bit clear, so three rows are expected and the box must be
        // unchecked. The third row is 01 00, read high byte first: 256.
        Reply(0x0A, 2, "03 00 05 00 06 01 00");
        auto* data = Named<TDataSetGrid>(d, "DBGrid1")->DataSet();
        ASSERT_EQ(data->rowCount(), 3);
        EXPECT_EQ(data->item(2, 0)->text(), "256");
        EXPECT_EQ(Named<QLabel>(d, "Label1")->text(), "共3条");
        EXPECT_FALSE(Named<QCheckBox>(d, "ZHJAllowCheckBox")->isChecked());
        Press(d, "CloseButton");
    });
    Run("AFN4FN002");
    Run("AFN4FN002");
    EXPECT_TRUE(script.errors.isEmpty()) << script.errors.join("; ").toStdString();
    // 82 is two rows plus 80 for the checked box; 00 01 is 1 and 01 2C is 300. The second run
    // closes without committing, so there is just this one entry.
    EXPECT_EQ(sent, (std::vector<TSent>{{0x04, 2, 0, "82 00 01 01 2C"}}));
}

TEST_F(EditorFamilyForms, F7ChecksTextLengthsBeforeItSends) {
    DialogScript script;
    script.Then("TA4F7SetForm", [&](QDialog& d) {
        EXPECT_EQ(Named<QPushButton>(d, "CommitButton")->text(), "设置(&O)");
        // The user name length says 3 but "ab" has two characters, which is the one mismatch here;
        // the password length agrees with "xyz". The first commit must therefore stop at the user
        // name.
        for (const auto& [n, v] : DialogScript::Fills{{"edtMastIPEdit", "192.168.0.5"},
                                                      {"edtNetMaskIPEdit", "255.255.255.0"},
                                                      {"edtGateWayIPEdit", "192.168.0.1"},
                                                      {"cbProxyType", 2},
                                                      {"edtProxyIPEdit", "10.1.1.1"},
                                                      {"edtProxyPortEdit", "1080"},
                                                      {"cbConnectType", 1},
                                                      {"edtUserNameLen", "3"},
                                                      {"edtUserName", "ab"},
                                                      {"edtPWDLen", "3"},
                                                      {"edtPWD", "xyz"},
                                                      {"edtListeningPort", "9000"}})
            SetControl(d, n, v);
        Press(d, "CommitButton");
        EXPECT_EQ(prompt.onlyText(), "输入的用户名和定义的长度不一致");
        // The focus must land on the field the message is about. The length is then corrected
        // instead of the name, which shows that the two are compared with each other and neither
        // is fixed.
        EXPECT_EQ(d.focusWidget(), Named<QLineEdit>(d, "edtUserName"));
        SetControl(d, "edtUserNameLen", "2");
        Press(d, "CommitButton");
    });
    Run("AFN4FN007");
    // Ports go low byte first: 1080 is 38 04 and 9000 is 28 23. The texts have no padding; each
    // follows its own length byte (02 61 62, then 03 78 79 7A), so the listening port's offset
    // depends on both lengths.
    EXPECT_EQ(
        sent,
        (std::vector<TSent>{
            {0x04, 7, 0, "C0 A8 00 05 FF FF FF 00 C0 A8 00 01 02 0A 01 01 01 38 04 01 02 61 62 03 78 79 7A 28 23"}}));

    // The answer fills the open form.
    script.Then("TA4F7SetForm", [&](QDialog& d) {
        // User name and password have length 0 here, so the listening port 15 00 (21) comes
        // directly after the two zero length bytes. Proxy type 03 must select the socks5 entry,
        // and 50 00 is port 80.
        Reply(0x0A, 7, "0A 00 00 01 FF 00 00 00 00 00 00 00 03 00 00 00 00 50 00 00 00 00 15 00");
        EXPECT_EQ(Text(d, "edtMastIPEdit"), "10.0.0.1");
        EXPECT_EQ(Named<QComboBox>(d, "cbProxyType")->currentText(), "socks5代理");
        EXPECT_EQ(Text(d, "edtProxyPortEdit"), "80");
        EXPECT_EQ(Text(d, "edtListeningPort"), "21");
        Press(d, "CloseButton");
    });
    Run("AFN4FN007");
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(EditorFamilyForms, F3RefusesABadAddressWithTheFormOpenAndItsNineEntriesKept) {
    // The values all differ, so an entry that was lost or swapped shows up in the comparison after
    // the refusal.
    const DialogScript::Fills typed{
        {"MastIPEdit", "10.0.0.1"},  {"MastPortEdit", "8601"},        {"BackIPEdit", "10.0.0.2"},
        {"BackPortEdit", "8602"},    {"GateWayIPEdit", "10.0.0.254"}, {"GateWayPortEdit", "80"},
        {"ProxyIPEdit", "10.0.0.3"}, {"ProxyPortEdit", "8080"},       {"APNEdit", "CMNET"}};
    // Each address is checked, the gateway and proxy too although they are not sent; once
    // corrected, the same form sends.
    for (const QString bad : {"MastIPEdit", "BackIPEdit", "GateWayIPEdit", "ProxyIPEdit"}) {
        SCOPED_TRACE(bad.toStdString());
        // The fixture lives through all four rounds, so what one round recorded must be cleared
        // before the next is judged.
        sent.clear();
        linkChecks = 0;
        DialogScript script;
        script.Then("TA4F3SetForm", [&](QDialog& d) {
            for (const auto& [n, v] : typed) SetControl(d, n, n == bad ? QVariant("999.1.1.1") : v);
            prompt.calls.clear();
            Press(d, "CommitButton");
            EXPECT_EQ(prompt.onlyText(), "IP地址设置不正确");
            EXPECT_TRUE(d.isVisible());
            for (const auto& [n, v] : typed)
                EXPECT_EQ(Named<QLineEdit>(d, n.toUtf8().constData())->text(),
                          n == bad ? QStringLiteral("999.1.1.1") : v.toString());
            EXPECT_TRUE(sent.empty());
            // The address check has to come before the link check: a refused form must not get as
            // far as counting one.
            EXPECT_EQ(linkChecks, 0);
            // Just the bad address is typed again. The unit sent afterwards is then built from the
            // other entries as they survived the refusal.
            for (const auto& [n, v] : typed)
                if (n == bad) SetControl(d, n, v);
            Press(d, "CommitButton");
        });
        Run("AFN4FN003");
        EXPECT_TRUE(script.AllRun() && script.leftOpen.isEmpty());
        // 8601 is 99 21 and 8602 is 9A 21, low byte first. CMNET is filled with zeros to 16 bytes,
        // and neither the gateway nor the proxy appears.
        EXPECT_EQ(sent, (std::vector<TSent>{{0x04, 3, 0,
                                             "0A 00 00 01 99 21 0A 00 00 02 9A 21 43 4D 4E 45 54 00 00 00 00 00 00 00 "
                                             "00 00 00 00"}}));
    }
}

TEST_F(EditorFamilyForms, EventConfigurationKeepsItsBoxesBetweenUses) {
    DialogScript script;
    script.Then("TA4F8SetForm", {{"ACTCheckBox5", true}, {"LevelCheckBox60", true}}, "CommitButton");
    script.Then("TA4F8SetForm", [&](QDialog& d) {
        EXPECT_TRUE(Named<QCheckBox>(d, "ACTCheckBox5")->isChecked());
        EXPECT_TRUE(Named<QCheckBox>(d, "LevelCheckBox60")->isChecked());
        EXPECT_FALSE(Named<QCheckBox>(d, "ACTCheckBox6")->isChecked());
        Press(d, "CloseButton");
    });
    Run("AFN4FN009");
    Run("AFN4FN009");
    // Eight bytes of record bits come first, then eight of level bits, with box n at bit (n - 1) %
    // 8 of byte (n - 1) / 8. Box 5 gives 10 in byte 0; level box 60 gives bit 3 of byte 7 in its
    // half, the final 08.
    EXPECT_EQ(sent, (std::vector<TSent>{{0x04, 9, 0, "10 00 00 00 00 00 00 00 00 00 00 00 00 00 00 08"}}));
    const std::string kept = IniFile(ProgramFile("Config.INI")).ReadString("FormParam", "A4F8", "");
    // Each box is stored as a digit and a bar. There are 46 boxes in each half (1 to 41, 45, 50 to
    // 52 and 60), so 92 boxes make 184 characters. The fifth digit is ACTCheckBox5.
    EXPECT_EQ(kept.size(), 184u);
    EXPECT_EQ(kept.substr(0, 10), "0|0|0|0|1|");
    EXPECT_TRUE(prompt.calls.empty());

    // A damaged value: the message, and the boxes as designed.
    IniFile(ProgramFile("Config.INI")).WriteString("FormParam", "A4F8", "1|0|");
    script.Then("TA4F8SetForm", [&](QDialog& d) {
        EXPECT_EQ(prompt.onlyText(), "参数不正确,请联系开发人员！");
        // The damaged text starts with 1, which would check this box if the value were applied as
        // far as it goes. It must be dropped whole.
        EXPECT_FALSE(Named<QCheckBox>(d, "ACTCheckBox1")->isChecked());
        Press(d, "CloseButton");
    });
    Run("AFN4FN009");
}

TEST_F(EditorFamilyForms, EventConfigurationSendsNoBitForCodesWithoutBoxes) {
    DialogScript script;
    script.Then("TA4F8SetForm", [&](QDialog& d) {
        Reply(0x0A, 9, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF");
        EXPECT_TRUE(Named<QCheckBox>(d, "LevelCheckBox45")->isChecked());
        Press(d, "CommitButton");
    });
    Run("AFN4FN009");
    // Bits without a box are lost between answer and commit. In each half 11 keeps codes 41 and
    // 45, 0E keeps 50 to 52, and 08 keeps 60.
    EXPECT_EQ(sent, (std::vector<TSent>{{0x04, 9, 0, "FF FF FF FF FF 11 0E 08 FF FF FF FF FF 11 0E 08"}}));

    // "全选记录" sets every record box to its own state.
    script.Then("TA4F8SetForm", [&](QDialog& d) {
        SetControl(d, "cbSelectAllACT", true);
        EXPECT_TRUE(Named<QCheckBox>(d, "ACTCheckBox52")->isChecked());
        // The record boxes were already checked by the previous commit, so clearing them is the
        // step that shows a change. The level boxes must not follow.
        SetControl(d, "cbSelectAllACT", false);
        EXPECT_FALSE(Named<QCheckBox>(d, "ACTCheckBox1")->isChecked());
        EXPECT_TRUE(Named<QCheckBox>(d, "LevelCheckBox1")->isChecked());  // kept from the last use
        Press(d, "CloseButton");
    });
    Run("AFN4FN009");
}

TEST_F(EditorFamilyForms, EachOtherEditorSendsItsUnit) {
    // The account unit is two zero-filled fields of 32 bytes, the user name at offset 0 and the
    // password at 32.
    std::vector<uint8_t> vlan(64, 0);
    vlan[0] = 'u';
    vlan[32] = 'p';
    const std::string account = Hex(vlan.data(), vlan.size());
    // Each row gives the menu item, form, entries, button and expected AFN, Fn, Pn and data unit;
    // the password is not part of the unit. Edge cases: an empty backup address in F3 goes out as
    // four zero bytes with its port still sent, F4 fills a short number with F, and in F12 boxes 2
    // and 10 each set bit 1 of their byte while box 24 leaves no trace in the two bytes.
    RunSendCases({
        {"AFN4FN003",
         "TA4F3SetForm",
         {{"MastIPEdit", "1.2.3.4"},
          {"MastPortEdit", "1"},
          {"BackIPEdit", ""},
          {"BackPortEdit", "2"},
          {"APNEdit", "ab"}},
         "CommitButton",
         {4, 3, 0, "01 02 03 04 01 00 00 00 00 00 02 00 61 62 00 00 00 00 00 00 00 00 00 00 00 00 00 00"}},
        {"AFN4FN004",
         "TA4F4SetForm",
         {{"SMEdit", "1"}},
         "CommitButton",
         {4, 4, 0, "00 00 00 00 00 00 00 00 1F FF FF FF FF FF FF FF"}},
        {"AFN4FN005",
         "TA4F5SetForm",
         {{"HourEdit", "255"}, {"MinEdit", "65535"}},
         "CommitButton",
         {4, 5, 0, "FF FF FF"}},
        {"AFN4FN006",
         "TA4F6SetForm",
         {{"A4F6Edit1", "1"},
          {"A4F6Edit2", "2"},
          {"A4F6Edit3", "3"},
          {"A4F6Edit4", "4"},
          {"A4F6Edit5", "5"},
          {"A4F6Edit6", "6"},
          {"A4F6Edit7", "7"},
          {"A4F6Edit8", "65535"}},
         "CommitButton",
         {4, 6, 0, "01 00 02 00 03 00 04 00 05 00 06 00 07 00 FF FF"}},
        {"AFN4FN012",
         "TA4F12SetForm",
         {{"CheckBox2", true}, {"CheckBox10", true}, {"CheckBox24", true}},
         "CommitButton",
         {4, 12, 0, "02 02"}},
        {"AFN4FN016", "TVLanUserForm", {{"EdtUser", "u"}, {"EdtPassword", "p"}}, "BtnOK", {4, 16, 0, account}},
        {"AFNA4FN001", "TAA4F1SetForm", {{"edtMonthDate", "FF"}}, "btnSet", {0xA4, 1, 0, "FF"}},
        {"AFNA4FN002",
         "TAA4F2SetForm",
         {{"edt1", "0"}, {"edt2", "12"}, {"edt3", "96"}},
         "btnSet",
         {0xA4, 2, 0, "00 0C 60"}},
        {"AFNA4FN003",
         "TAA4F3SetForm",
         {{"edt1", "90"}, {"edt2", "100"}, {"edt3", "3"}},
         "btnSet",
         {0xA4, 3, 0, "5A 64 03"}},
    });
}

TEST_F(EditorFamilyForms, A4HEditorsQueryWithAfnAAAndRefuseLowerCaseFF) {
    DialogScript script;
    script.Then("TAA4F1SetForm", [&](QDialog& d) {
        EXPECT_EQ(Named<QPushButton>(d, "btnCancel")->text(), "取消");
        Press(d, "btnQuery");
        Reply(0xAA, 1, "FF");
        EXPECT_EQ(Text(d, "edtMonthDate"), "FF");
        // Upper-case FF is a value of its own for the day, as the answer has just shown.
        // Lower-case ff is not taken for it and fails as a number, so the form stays open with the
        // text as typed.
        SetControl(d, "edtMonthDate", "ff");
        Press(d, "btnSet");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(Text(d, "edtMonthDate"), "ff");
        Press(d, "btnCancel");
    });
    Run("AFNA4FN001");
    EXPECT_EQ(sent, (std::vector<TSent>{{0xAA, 1, 0, "query"}}));  // the query, no frame
    EXPECT_EQ(prompt.onlyText(), "月数据指定日：'ff' 不是有效的整数值");
    EXPECT_TRUE(AA4F1SetForm.isNull());
}
