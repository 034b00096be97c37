/*
 * Builds the FTP upgrade dialog and turns its edits into the AFN 0FH F97 data unit. The
 * constructor creates the controls by name, and the handlers find them again by the same names.
 * btnOKClick checks the fields and stores the finished unit in FDataUnit before it accepts; the
 * callback registered at the end writes that unit to the frame and clears it. The FTP service
 * buttons act on the main window and leave the unit alone.
 */
#include "tools/AFF97Set.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <string>

#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/SysUtils.h"
#include "console/Config.h"
#include "console/FrameHelpers.h"
#include "console/ToolOpeners.h"
#include "console/UnitMain.h"
#include "platform/FormBuilder.h"
#include "platform/Guarded.h"
#include "platform/KeyFilter.h"
#include "platform/TypedFields.h"
#include "platform/UiPrompt.h"

// A QPointer turns null by itself when the dialog is destroyed, so a test of it tells whether the
// form still exists.
QPointer<TAFF97SetForm> AFF97SetForm;

namespace {
// One private-network address for both servers until the user types another.
constexpr const char* kDefaultIp = "192.168.1.100";
constexpr const char* kDefaultDir = "D:\\qm417k";

QString Q(const std::string& s) { return QString::fromStdString(s); }

// findChild gives null for a name the form lacks, and the callers here use the result unchecked,
// so a name passed in must match one in the constructor's control list.
QLineEdit* Edit(QWidget& form, const char* name) { return form.findChild<QLineEdit*>(QString::fromLatin1(name)); }
}  // namespace

TAFF97SetForm::TAFF97SetForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TAFF97SetForm"));
    setWindowTitle(QStringLiteral("FTP升级"));
    // Read each time a form is constructed; it prefills the account edits, which the user may
    // change before sending.
    const TFtpSettings ftp = ReadFtpSettings();
    auto* layout = new QVBoxLayout(this);
    // The first argument of an edit or button is its object name, by which the handlers look it
    // up; renaming one here means renaming it at its users too.
    BuildControls(*this, *layout,
                  {Ctl::Group(QStringLiteral("主用"), 2),
                   Ctl::Edit("ipedtMainIP", QStringLiteral("FTP服务器IP："), QString::fromLatin1(kDefaultIp)),
                   Ctl::Label("", {}),
                   Ctl::Edit("edtMainPort", QStringLiteral("FTP服务器端口号："), QStringLiteral("21")),
                   Ctl::Label("", {}),
                   Ctl::Edit("edtMainDir", QStringLiteral("服务器程序文件路径："), QString::fromLatin1(kDefaultDir)),
                   Ctl::Button("btnMainDir", QStringLiteral("...")),
                   Ctl::Group(QStringLiteral("备用"), 2),
                   Ctl::Edit("ipedtMinorIP", QStringLiteral("FTP服务器备用IP："), QString::fromLatin1(kDefaultIp)),
                   Ctl::Label("", {}),
                   Ctl::Edit("edtMinorPort", QStringLiteral("FTP服务器备用端口号："), QStringLiteral("21")),
                   Ctl::Label("", {}),
                   Ctl::Edit("edtMinorDir", QStringLiteral("备用服务器文件路径："), QString::fromLatin1(kDefaultDir)),
                   Ctl::Button("btnMinorDir", QStringLiteral("...")),
                   Ctl::Group({}, 1),
                   Ctl::Edit("edtUserName", QStringLiteral("用户名："), Q(ftp.User)),
                   Ctl::Edit("edtPWD", QStringLiteral("密码："), Q(ftp.Password)),
                   Ctl::Group(QStringLiteral("升级文件"), 2),
                   Ctl::Edit("edtIniFileName", QStringLiteral("配置文件名：")),
                   Ctl::Button("btnIniFileName", QStringLiteral("...")),
                   Ctl::Edit("edtFileName1", QStringLiteral("程序文件名1：")),
                   Ctl::Button("btnFileName1", QStringLiteral("...")),
                   Ctl::Edit("edtFileName2", QStringLiteral("程序文件名2：")),
                   Ctl::Button("btnFileName2", QStringLiteral("...")),
                   Ctl::Edit("edtFileName3", QStringLiteral("程序文件名3：")),
                   Ctl::Button("btnFileName3", QStringLiteral("...")),
                   Ctl::Edit("edtFileName4", QStringLiteral("程序文件名4：")),
                   Ctl::Button("btnFileName4", QStringLiteral("...")),
                   Ctl::Group(QStringLiteral("FTP服务"), 2),
                   Ctl::Button("btnFtpOpen", QStringLiteral("开启FTP服务")),
                   Ctl::Button("btnFtpClose", QStringLiteral("关闭FTP服务")),
                   Ctl::EndGroup(),
                   Ctl::Button("btnOK", QStringLiteral("设置")),
                   Ctl::Button("btnCancel", QStringLiteral("退出"))});
    ipedtMainIP = Edit(*this, "ipedtMainIP");
    ipedtMinorIP = Edit(*this, "ipedtMinorIP");
    // Digits and dots only are typed; a paste goes in whole, and "设置" checks the address.
    for (QLineEdit* ip : {ipedtMainIP, ipedtMinorIP}) SetKeyFilter(*ip, KeysOf(QStringLiteral("0123456789.")));
    // Only the display is masked: text() still returns what was typed, which btnOKClick puts in
    // the unit.
    Edit(*this, "edtPWD")->setEchoMode(QLineEdit::Password);

    // With the form as context object a connection ends with the form, so no click reaches a
    // destroyed dialog.
    const auto button = [this](const char* name, std::function<void()> click) {
        connect(findChild<QPushButton*>(QString::fromLatin1(name)), &QPushButton::clicked, this,
                guarded(std::move(click)));
    };
    button("btnOK", [this] { btnOKClick(); });
    // Closes without building a unit, so the send callback finds FDataUnit empty.
    button("btnCancel", [this] { reject(); });
    button("btnFtpOpen", [this] { btnFtpOpenClick(); });
    button("btnFtpClose", [this] { btnFtpCloseClick(); });
    button("btnMainDir", [this] { ChooseFolder("edtMainDir"); });
    button("btnMinorDir", [this] { ChooseFolder("edtMinorDir"); });
    button("btnIniFileName", [this] { ChooseFile("edtIniFileName"); });
    for (const char* n : {"1", "2", "3", "4"}) {
        // The edit's name is captured as a string by value, because the click runs long after this
        // loop's variables are gone.
        const std::string edit = std::string("edtFileName") + n;
        button(("btnFileName" + std::string(n)).c_str(), [this, edit] { ChooseFile(edit.c_str()); });
    }
}

void TAFF97SetForm::ChooseFolder(const char* edit) {
    // The dialog starts from the folder now in the edit; an empty answer, as after a cancel,
    // leaves the edit as it was.
    const QString dir = Prompt().DirectoryName(QStringLiteral("选择文件夹"), Edit(*this, edit)->text());
    if (!dir.isEmpty()) Edit(*this, edit)->setText(dir);
}

void TAFF97SetForm::ChooseFile(const char* edit) {
    const QString file = Prompt().OpenFileName(QStringLiteral("打开"), {}, {});
    // The edit takes the name without its folder, "app.bin" for "D:/up/app.bin", since the folders
    // travel in fields of their own.
    if (!file.isEmpty()) Edit(*this, edit)->setText(QFileInfo(file).fileName());
}

// Fields are checked in the order addresses, ports, texts, so the first bad one is the one
// reported. A refusal is an exception that leaves before FDataUnit is assigned and before accept,
// which keeps the form open.
void TAFF97SetForm::btnOKClick() {
    // An address that is none is refused naming its edit, the two sharing the message.
    const auto ip = [](QLineEdit& edit) {
        return FocusRefused(edit, [&] {
            const std::string text = EditText(edit);
            return NamedField(EditLabel(edit), [&] { return TypedIp(text); });
        });
    };
    const TIPAddress mainIp = ip(*ipedtMainIP);
    const TIPAddress minorIp = ip(*ipedtMinorIP);
    // A port past 16 bits is refused naming its edit, rather than sent as its low 16 bits.
    const auto port = [this](const char* edit) {
        return static_cast<uint64_t>(EditWhole(*Edit(*this, edit), TFieldRange::OfBytes(2)));
    };
    // Filled as a local object: if a later field is refused, this half-filled unit is destroyed
    // and does not reach FDataUnit.
    auto unit = TAFNF_Base_Class::Create<TAFNF_F97_Class>();
    unit->Rec.SetBytes("MainIp", mainIp.data(), 4);
    unit->Rec.SetUint("MainPort", port("edtMainPort"));
    unit->Rec.SetBytes("BackupIp", minorIp.data(), 4);
    unit->Rec.SetUint("BackupPort", port("edtMinorPort"));
    // Texts as typed, the rest of each field zero; a text its field cannot hold is refused
    // naming the field, and the form stays open.
    const auto text = [&](TTextFieldName<AfnfF97Layout> field, const char* edit, size_t i = 0) {
        // The limit is the field's size in the layout, counted in GBK bytes, where a Chinese
        // character takes two. The index i picks the element of a repeated field and stays 0 for
        // the single ones.
        unit->SetText(field, EditGbk(*Edit(*this, edit), AfnfF97Layout.Fields[field.Index()].Size), i);
    };
    text("User", "edtUserName");
    text("Password", "edtPWD");
    text("MainPath", "edtMainDir");
    text("BackupPath", "edtMinorDir");
    text("ConfigFile", "edtIniFileName");
    // The four program files share one repeated field; edit 1 goes to element 0 and edit 4 to
    // element 3.
    text("File", "edtFileName1", 0);
    text("File", "edtFileName2", 1);
    text("File", "edtFileName3", 2);
    text("File", "edtFileName4", 3);
    // Handed over once no field can be refused any more, and before accept, because the send
    // callback reads it after the dialog has closed.
    FDataUnit = std::move(unit);
    accept();
}

void TAFF97SetForm::btnFtpOpenClick() {
    // The main window may be gone already; the click then does nothing.
    if (TMainForm* window = MainForm.data()) window->StartFtpService();
}

void TAFF97SetForm::btnFtpCloseClick() {
    if (TMainForm* window = MainForm.data()) window->StopFtpService();
}

namespace {
// The initializer runs at program start and does the registration; the variable exists just to
// hold its result, hence maybe_unused.
[[maybe_unused]] const bool registered = RegisterToolForm<TAFF97SetForm>(
    "FTP1", &AFF97SetForm, [](TAFF97SetForm& form, TSendFrameStream& stream) {
        // Empty after a cancel, and nothing is written then. The reset after writing keeps a later
        // run of the form from sending the same unit again.
        if (form.FDataUnit) form.FDataUnit->WriteToStream(stream);
        form.FDataUnit.reset();
    });
}  // namespace
