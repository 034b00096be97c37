/*
 * Turns typed hex text into bytes, checks length, checksum and frame form in that order, and
 * passes the result to the main window's parser. The first failed check tells the operator and
 * ends the run; a wrong checksum alone can be overridden. The parsing_ flag spans the whole run,
 * message boxes included, so that a window closed in the middle of it is not freed while its code
 * is still on the stack.
 */
#include "tools/UFrameParse.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "PubDef/Common/Format.h"
#include "console/FrameHelpers.h"
#include "console/ToolOpeners.h"
#include "console/UnitMain.h"
#include "platform/FormBuilder.h"
#include "platform/Guarded.h"
#include "platform/UiPrompt.h"

QPointer<TFFrameParse> FFrameParse;

namespace {
// Shorter input has no checksum position and no frame form to check.
constexpr size_t kShortestFrame = 8;
}  // namespace

TFFrameParse::TFFrameParse(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TFFrameParse"));
    setWindowTitle(QStringLiteral("报文解析"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    BuildControls(*this, *layout, {Ctl::Label("", QStringLiteral("报文是16进制格式，可以包含空格，也可以不包含空格"))});
    mmoFrame = new QPlainTextEdit(this);
    mmoFrame->setObjectName(QStringLiteral("mmoFrame"));
    layout->addWidget(mmoFrame, 1);
    BuildControls(*this, *layout,
                  {Ctl::Button("btnParse", QStringLiteral("解析")), Ctl::Button("rzbtbtn1", QStringLiteral("清空"))});
    btnParse = findChild<QPushButton*>(QStringLiteral("btnParse"));
    rzbtbtn1 = findChild<QPushButton*>(QStringLiteral("rzbtbtn1"));
    connect(btnParse, &QPushButton::clicked, this, guarded([this] { btnParseClick(); }));
    connect(rzbtbtn1, &QPushButton::clicked, this, guarded([this] { rzbtbtn1Click(); }));
}

void TFFrameParse::btnParseClick() {
    // Closed meanwhile: freed once nothing of it runs.
    struct TEnd {
        // The flag is cleared before ToolRunEnded, since RunGoesOn reports it. As a destructor
        // this runs on each return from Parse and on an exception too, and nothing may touch the
        // form after it.
        TFFrameParse& form;
        ~TEnd() {
            form.parsing_ = false;
            ToolRunEnded(form);
        }
    } const end{*this};
    parsing_ = true;
    Parse();
}

void TFFrameParse::Parse() {
    const QString text = mmoFrame->toPlainText();
    if (text.isEmpty()) {
        Prompt().Message(QStringLiteral("请填写报文！！"));
        return;
    }
    const auto converted = FrameTextBytes(text.toStdString());
    if (const auto* bad = std::get_if<TBadHexPair>(&converted)) {
        Prompt().Message(QStringLiteral("报文不合法！错误值=[%1]").arg(QString::fromStdString(bad->Pair)));
        return;
    }
    const std::vector<uint8_t>& bytes = std::get<std::vector<uint8_t>>(converted);
    const int len = static_cast<int>(bytes.size());
    if (bytes.size() < kShortestFrame) {
        Prompt().Message(QStringLiteral("报文不合法！！！"));
        return;
    }
    TMainForm* window = MainForm.data();
    if (!window) return;
    // The checksum sits second to last. With 16 bytes the first 14 are handed over for the sum and
    // the result is compared with bytes[14]. The length check above keeps len - 2 from going
    // negative.
    const uint8_t cs = TMainForm::FrameChecksum(bytes.data(), len - 2);
    if (cs == bytes[len - 2]) {
        if (!TMainForm::CheckFrame(bytes.data(), len)) {
            Prompt().Message(QStringLiteral("报文不合法！！！"));
            return;
        }
    } else {
        const QString warning = QString::fromStdString("CS校验码不对，正确的CS=[" + Format("%.2x", cs) + "]");
        // Ignore goes straight to the parser: CheckFrame runs just for a frame whose checksum
        // matched.
        if (Prompt().Box(UiPrompt::Icon::Warning, {}, warning, UiPrompt::Buttons::AbortIgnore) !=
            UiPrompt::Answer::Ignore)
            return;
    }
    window->ParseInBuf2(bytes.data(), len, kNoConnection);
}

void TFFrameParse::rzbtbtn1Click() {
    mmoFrame->clear();
    if (TMainForm* window = MainForm.data()) {
        window->RichEdit1->Clear();
        window->RichEdit2->Clear();
    }
}

namespace {
[[maybe_unused]] const bool registered = RegisterToolForm<TFFrameParse>("mniN7", &FFrameParse);
}  // namespace
