/*
 * Drives the dialog that edits the station record, first alone and then through the main window's
 * button. The standalone tests build TConfigForm from a record and read its controls by object
 * name, or take the record back with GetConfig. The others queue a DialogScript, which fills in
 * controls and presses a button once the dialog is up, and then call BtnConfigClick. Results are
 * looked for in three places: the main window's FConfig, the global ESAM variables and Config.INI.
 * The script has to be queued before the click, because the click returns only when the dialog has
 * closed.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include "PubDef/Common/Errors.h"
#include "console/ConfigForm.h"
#include "console/SCommer.h"
#include "console/UnitMain.h"
#include "fakes/RecordingPrompt.h"
#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

namespace {
// Gives each test its own program folder, so Config.INI starts out missing, and known values in
// the ESAM globals.
class ConfigFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetProgramDir(dir_.path().toStdString());
        // the main window opens the configured channel: no serial device for it
        TCOMMER::SetPortLister([] { return std::vector<std::string>{}; });
        // These are globals that outlive a test and that the dialog both shows and stores, so a
        // value left by one test would change the next.
        ESAMPort = 1;
        EsamKeyState = 0;
        EsamKeyGroup = 1;
        EsamKeyIndex = 0x20;
    }
    void TearDown() override {
        SetProgramDir("");
        TCOMMER::SetPortLister({});
    }

    // The name must be that of a child of type T. A miss is recorded as a failure with the name
    // but does not stop the test, and callers use the pointer at once.
    template <class T>
    static T* Get(QWidget& form, const char* name) {
        T* w = form.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static bool Checked(QWidget& form, const char* name) { return Get<QAbstractButton>(form, name)->isChecked(); }
    static QString Text(QWidget& form, const char* name) { return Get<QLineEdit>(form, name)->text(); }

    QTemporaryDir dir_;
};
}  // namespace

TEST_F(ConfigFormTest, ShowsTheRecord) {
    TMainStationConfigRecord c;
    c.Is16BytePW = 1;
    // Ten times the index, so a shifted box would show: the boxes count from 1, edt16PW1 holding
    // PW16[0] = 0 and edt16PW16 holding PW16[15] = 150.
    for (int i = 0; i < 16; ++i) c.PW16[i] = static_cast<uint8_t>(i * 10);
    c.PW1 = 11;
    c.A2 = 4660;
    c.A11 = 17;
    c.A12 = 52;
    c.MSA = 3;
    c.A3 = 1;
    c.TP = 1;
    c.FCV = 1;
    c.AFN06PW = 1;
    c.AFN00Flag = 1;
    // Set on purpose although its box is expected unticked below: the dialog does not take this
    // flag from the record, so it has to be ticked anew each time.
    c.SetParamsFlag = 1;
    // Set before the form is built, since the form shows these globals beside the record it is
    // given.
    ESAMPort = 6;
    EsamKeyState = 1;
    EsamKeyGroup = 0x0A;
    EsamKeyIndex = 0x33;
    EsamChipSerial = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    TConfigForm form(nullptr, c);
    EXPECT_EQ(form.objectName(), "TConfigForm");
    EXPECT_EQ(form.windowTitle(), "报文配置");
    EXPECT_TRUE(Checked(form, "rb16Bytes"));
    EXPECT_TRUE(Get<QGroupBox>(form, "gb16Bytes")->isEnabled());
    EXPECT_FALSE(Get<QGroupBox>(form, "gb2Bytes")->isEnabled());
    EXPECT_EQ(Text(form, "edt16PW1"), "0");
    EXPECT_EQ(Text(form, "edt16PW16"), "150");
    EXPECT_EQ(Text(form, "EdtA2"), "4660");
    EXPECT_EQ(Text(form, "EdtA11"), "17");
    EXPECT_EQ(Text(form, "EdtA12"), "52");
    EXPECT_EQ(Text(form, "EdtMSA"), "3");
    EXPECT_TRUE(Checked(form, "CbGroupAddr"));
    EXPECT_TRUE(Checked(form, "ckTP"));
    EXPECT_TRUE(Checked(form, "chk1"));
    EXPECT_TRUE(Checked(form, "chkAFN00"));
    EXPECT_FALSE(Checked(form, "chkSetParams"));
    EXPECT_EQ(Get<QComboBox>(form, "cbFCV")->currentText(), "有效");
    EXPECT_FALSE(Checked(form, "cbESAM"));
    // isHidden is asked, and not isVisible, because the form itself is never shown and isVisible
    // would be false for every child.
    EXPECT_TRUE(Get<QGroupBox>(form, "gbESAM")->isHidden());
    // The global and the shown COM number differ by four: 6 is COM2 here, and choosing COM1 stores
    // 5 in the test of the OK button.
    EXPECT_EQ(Get<QComboBox>(form, "cbESAMPort")->currentText(), "COM2");
    EXPECT_EQ(Get<QComboBox>(form, "ComboBox1")->currentText(), "01-第二套密钥");
    // Group and index are shown as two hexadecimal digits, 0x0A as 0A and 0x33 as 33, while the
    // addresses above are decimal.
    EXPECT_EQ(Get<QComboBox>(form, "ComboBox2")->currentText(), "0A");
    EXPECT_EQ(Get<QComboBox>(form, "ComboBox3")->count(), 20);
    EXPECT_EQ(Get<QComboBox>(form, "ComboBox3")->currentText(), "33");
    // Eight bytes become sixteen hexadecimal digits with leading zeros kept. For the field after
    // it just the length is checked.
    EXPECT_EQ(Text(form, "Edit1"), "0123456789ABCDEF");
    EXPECT_EQ(Text(form, "Edit2").size(), 12);

    // The checks from here on cover the controls' own reactions: ticking the box reveals its
    // group, and the radio buttons enable one password group and disable the other.
    SetControl(form, "cbESAM", true);
    EXPECT_FALSE(Get<QGroupBox>(form, "gbESAM")->isHidden());
    SetControl(form, "rb2Bytes", true);
    EXPECT_TRUE(Get<QGroupBox>(form, "gb2Bytes")->isEnabled());
    EXPECT_FALSE(Get<QGroupBox>(form, "gb16Bytes")->isEnabled());
}

// Bit 0 of RanAFN02 ticks the random box, and in these cases any value above 1 ticks the no-answer
// box. So 0x03 ticks both, as 0x81 does, and 0x02 ticks the second alone.
TEST_F(ConfigFormTest, DenialAndNoAnswerBoxesFollowRanAFN02) {
    struct Case {
        uint8_t ran;
        bool random, noAnswer;
    } cases[] = {{0x00, false, false}, {0x01, true, false}, {0x81, true, true},
                 {0x80, false, true},  {0x03, true, true},  {0x02, false, true}};
    for (const auto& k : cases) {
        TMainStationConfigRecord c;
        c.RanAFN02 = k.ran;
        TConfigForm form(nullptr, c);
        EXPECT_EQ(Checked(form, "CbRandom"), k.random) << int(k.ran);
        EXPECT_EQ(Checked(form, "chk2"), k.noAnswer) << int(k.ran);
    }
}

// FCV and the time label are on for any value but 0, as frames carry them: shown "有效" and
// ticked, and kept on (as 1) when the dialog is confirmed.
TEST_F(ConfigFormTest, FcvAndTimeLabelShowEveryValueButZeroAsOn) {
    for (const int value : {0, 1, 2, -1}) {
        SCOPED_TRACE(value);
        TMainStationConfigRecord c;
        c.FCV = value;
        c.TP = value;
        TConfigForm form(nullptr, c);
        EXPECT_EQ(Get<QComboBox>(form, "cbFCV")->currentText(), value != 0 ? "有效" : "无效");
        EXPECT_EQ(Checked(form, "ckTP"), value != 0);
        // A fresh record receives the result, so the 1 comes from the controls and not from the
        // value first put in: 2 and -1 both come back as 1.
        TMainStationConfigRecord r;
        form.GetConfig(r);
        EXPECT_EQ(r.FCV, value != 0 ? 1 : 0);
        EXPECT_EQ(r.TP, value != 0 ? 1 : 0);
    }
}

TEST_F(ConfigFormTest, OkStoresTheSettings) {
    TMainForm main;
    DialogScript script;
    // MSA has to be filled in for OK to go through, because the record starts with 0 and the
    // dialog refuses that.
    script.Then("TConfigForm",
                {{"EdtMSA", "5"},
                 {"EdtA2", "300"},
                 {"edtPW1", "255"},
                 {"CbRandom", true},
                 {"chk2", true},
                 {"cbFCV", 1},
                 {"cbESAM", true},
                 {"cbESAMPort", "COM1"},
                 {"ComboBox1", 1},
                 {"ComboBox2", "07"},
                 {"ComboBox3", "2A"},
                 {"chkSetParams", true},
                 {"chkAFN00", true}},
                "BitBtn1");
    main.BtnConfigClick();
    EXPECT_TRUE(script.AllRun());
    EXPECT_TRUE(script.errors.isEmpty()) << script.errors.join(';').toStdString();
    // The global pointer to the dialog is empty again once it has closed, so nothing can reach a
    // dialog that is gone.
    EXPECT_TRUE(ConfigForm.isNull());

    EXPECT_EQ(main.FConfig.MSA, 5);
    EXPECT_EQ(main.FConfig.A2, 300);
    EXPECT_EQ(main.FConfig.PW1, 255);
    // Both boxes together: 0x01 for random and 0x80 for no answer.
    EXPECT_EQ(main.FConfig.RanAFN02, 0x81);
    EXPECT_EQ(main.FConfig.FCV, 1);
    EXPECT_EQ(main.FConfig.ESAMEncrypt, 1);
    EXPECT_EQ(main.FConfig.SetParamsFlag, 1);
    EXPECT_EQ(main.FConfig.AFN00Flag, 1);
    EXPECT_EQ(ESAMPort, 5);
    EXPECT_EQ(EsamKeyState, 1);
    EXPECT_EQ(EsamKeyGroup, 7);
    // The entry 2A is read as hexadecimal and gives 42, not as decimal text.
    EXPECT_EQ(EsamKeyIndex, 0x2A);

    // Read straight from the file, which shows that OK saves at once and does not leave it to the
    // closing of the main window.
    const IniFile ini(ConfigFileName());
    EXPECT_EQ(ini.ReadInteger("Config", "MSA", 0), 5);
    EXPECT_EQ(ini.ReadInteger("Config", "RanAFN02", 0), 0x81);
    EXPECT_EQ(ini.ReadInteger("Config", "ESAMPort", 0), 5);
    EXPECT_EQ(ini.ReadInteger("Config", "AFN00Flag", 0), 1);
}

// The status bar shows the passwords 报文配置 confirmed at once, as the next frame carries them; a
// cancel leaves it as it was.
TEST_F(ConfigFormTest, TheStatusBarShowsTheConfirmedPasswordsAtOnce) {
    TMainForm main;
    EXPECT_EQ(main.StatusText(1), "PW1 = 0  PW2 = 0");
    DialogScript script;
    script.Then("TConfigForm", {{"EdtMSA", "1"}, {"edtPW1", "5"}, {"edtPW2", "7"}}, "BitBtn1");
    main.BtnConfigClick();
    EXPECT_TRUE(script.AllRun());
    EXPECT_EQ(main.FConfig.PW1, 5);
    EXPECT_EQ(main.StatusText(1), "PW1 = 5  PW2 = 7");
    // A second script for the second opening; its 9 is typed and then dropped by BitBtn2, the
    // cancel button.
    DialogScript cancel;
    cancel.Then("TConfigForm", {{"edtPW1", "9"}}, "BitBtn2");
    main.BtnConfigClick();
    EXPECT_TRUE(cancel.AllRun());
    EXPECT_EQ(main.StatusText(1), "PW1 = 5  PW2 = 7");
}

// The MSA fills the seven high bits of A3: a value outside 1-127 is refused with a message
// while the dialog stays open, and nothing is stored; the operator can then correct it.
TEST_F(ConfigFormTest, MsaOutsideSevenBitsIsRefusedAndTheDialogStaysOpen) {
    struct Case {
        const char* typed;
        std::string message;  // empty: taken
    };
    // Covers both edges and the values just past them. The zero has blanks round it, so they are
    // ignored before the number is judged, and -3 gets a message of its own.
    const Case cases[] = {
        {" 0 ", "MSA不能为0 ！"},  {"1", ""},   {"127", ""}, {"128", "MSA范围为1~127"},
        {"300", "MSA范围为1~127"}, {"-3", "输入的数值不能为负数!"},
    };
    TMainForm main;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Put back before each case, in memory and in the file, because an accepted case leaves
        // its own value behind. Finding 9 afterwards then proves that a refusal stored nothing.
        main.FConfig.MSA = 9;
        main.WriteConfig();
        RecordingPrompt prompt;
        DialogScript script;
        bool openAfterOk = false;
        script.Then("TConfigForm", [&](QDialog& form) {
            SetControl(form, "EdtMSA", QString::fromLatin1(c.typed));
            Press(form, "BitBtn1");
            openAfterOk = form.isVisible();
            // A refused dialog is still open, and without this cancel BtnConfigClick would not
            // return.
            if (openAfterOk) Press(form, "BitBtn2");
        });
        main.BtnConfigClick();
        EXPECT_EQ(openAfterOk, !c.message.empty());
        const int stored = IniFile(ConfigFileName()).ReadInteger("Config", "MSA", -1);
        if (c.message.empty()) {
            EXPECT_TRUE(prompt.calls.empty());
            EXPECT_EQ(stored, std::stoi(c.typed));
            EXPECT_EQ(main.FConfig.MSA, std::stoi(c.typed));
        } else {
            EXPECT_EQ(prompt.onlyText(), c.message);
            EXPECT_EQ(stored, 9);
            EXPECT_EQ(main.FConfig.MSA, 9);
        }
    }
}

TEST_F(ConfigFormTest, CancelChangesNothing) {
    TMainForm main;
    DialogScript script;
    script.Then("TConfigForm", {{"EdtMSA", "9"}, {"cbESAMPort", "COM5"}, {"ComboBox2", "05"}}, "BitBtn2");
    main.BtnConfigClick();
    EXPECT_EQ(main.FConfig.MSA, 0);
    EXPECT_EQ(ESAMPort, 1);
    EXPECT_EQ(EsamKeyGroup, 1);
    // Neither starting the main window nor cancelling writes the file; it appears with the first
    // save.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(ConfigFileName())));
}

TEST_F(ConfigFormTest, SwitchingTo2BytesKeepsTheOtherPasswordKeys) {
    TMainForm main;
    main.FConfig.Is16BytePW = 1;
    main.FConfig.MSA = 1;
    // Byte i is 100 + i, so key PWn holds 99 + n: PW3 is 102 and PW16 is 115. After the switch PW1
    // and PW2 hold the new parameters, and the other fourteen keys keep their bytes.
    for (int i = 0; i < 16; ++i) main.FConfig.PW16[i] = static_cast<uint8_t>(100 + i);
    main.WriteConfig();
    DialogScript script;
    script.Then("TConfigForm", {{"rb2Bytes", true}, {"edtPW1", "7"}, {"edtPW2", "8"}}, "BitBtn1");
    main.BtnConfigClick();
    const IniFile ini(ConfigFileName());
    EXPECT_EQ(ini.ReadInteger("Config", "Is16BytePW", -1), 0);
    EXPECT_EQ(ini.ReadInteger("Config", "PW1", -1), 7);
    EXPECT_EQ(ini.ReadInteger("Config", "PW2", -1), 8);
    EXPECT_EQ(ini.ReadInteger("Config", "PW3", -1), 102);
    EXPECT_EQ(ini.ReadInteger("Config", "PW16", -1), 115);
}

// A number that is none, or past what it travels in (the password parameters are bytes of the
// frame, A2 a word), is refused naming its field while the dialog stays open with what was typed;
// the settings stay.
TEST_F(ConfigFormTest, BadNumberIsRefusedByNameAndTheSettingsStay) {
    const struct {
        const char* edit;
        const char* typed;
        const char* message;
    } cases[] = {
        {"EdtA2", "12x", "终端地址A2：'12x' 不是有效的整数值"},
        {"EdtA2", "65536", "终端地址A2：数值范围为0~65535"},
        {"edtPW1", "256", "PW1：数值范围为0~255"},
    };
    TMainForm main;
    main.FConfig.MSA = 4;
    main.WriteConfig();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        RecordingPrompt prompt;
        DialogScript script;
        bool open = false;
        QString kept;
        script.Then("TConfigForm", [&](QDialog& form) {
            // Makes the 2-byte parameters the ones in use, so that the value typed into edtPW1 is
            // one the dialog has to check.
            SetControl(form, "rb2Bytes", true);
            // A good value typed beside the bad one. MSA must still be 4 afterwards, so one
            // refused field keeps the whole dialog from being stored.
            SetControl(form, "EdtMSA", "6");
            SetControl(form, c.edit, QString::fromLatin1(c.typed));
            Press(form, "BitBtn1");
            open = form.isVisible();
            // Read while the dialog is open, to show that the refused text is left for the
            // operator to correct.
            kept = form.findChild<QLineEdit*>(QString::fromLatin1(c.edit))->text();
            if (open) Press(form, "BitBtn2");
        });
        RunGuarded([&] { main.BtnConfigClick(); });
        EXPECT_TRUE(open);
        EXPECT_EQ(kept, QString::fromLatin1(c.typed));
        EXPECT_EQ(prompt.onlyText(), c.message);
        EXPECT_EQ(main.FConfig.MSA, 4);
        EXPECT_EQ(IniFile(ConfigFileName()).ReadInteger("Config", "MSA", 0), 4);
    }
}
