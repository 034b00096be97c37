#include "console/UnitMain.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include "console/ConfigForm.h"
#include "platform/Dialogs.h"
#include "platform/Guarded.h"

QPointer<TMainForm> MainForm;

namespace {
// A pane with its "记录日志" box above it.
QWidget* PanePanel(QPlainTextEdit* pane, QCheckBox* logBox) {
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(logBox);
    layout->addLayout(top);
    layout->addWidget(pane);
    return panel;
}
}  // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(QStringLiteral("Termbench"));
    resize(1024, 700);

    auto* downEdit = new QPlainTextEdit;
    downEdit->setObjectName(QStringLiteral("RichEdit1"));
    downEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* upEdit = new QPlainTextEdit;
    upEdit->setObjectName(QStringLiteral("RichEdit2"));
    cbLogDown = new QCheckBox(QStringLiteral("记录日志"));
    cbLogDown->setObjectName(QStringLiteral("cbLogDown"));
    cbLogUp = new QCheckBox(QStringLiteral("记录日志"));
    cbLogUp->setObjectName(QStringLiteral("cbLogUp"));
    logs_ = std::make_unique<TPaneLogs>(downEdit, upEdit);
    RichEdit1 = &logs_->Down();
    RichEdit2 = &logs_->Up();

    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->setObjectName(QStringLiteral("PaneSplitter"));
    splitter->addWidget(PanePanel(downEdit, cbLogDown));
    splitter->addWidget(PanePanel(upEdit, cbLogUp));
    setCentralWidget(splitter);

    // toggled, not clicked: windows that tick a box from code switch its log on as well.
    connect(cbLogDown, &QCheckBox::toggled, this, guarded([this] { cbLogDownClick(); }));
    connect(cbLogUp, &QCheckBox::toggled, this, guarded([this] { cbLogUpClick(); }));

    TimerLog = new QTimer(this);
    TimerLog->setObjectName(QStringLiteral("TimerLog"));
    TimerLog->setInterval(10000);
    connect(TimerLog, &QTimer::timeout, this, guarded([this] { TimerLogTimer(); }));
    TimerLog->start();

    MainForm = this;
}

TMainForm::~TMainForm() = default;

void TMainForm::ReadConfig() { ::ReadConfig(FConfig, *this); }

void TMainForm::WriteConfig() { ::WriteConfig(FConfig, *this); }

void TMainForm::BtnConfigClick() {
    ReadConfig();
    {
        std::unique_ptr<TConfigForm> form(new TConfigForm(this, FConfig));
        ConfigForm = form.get();
        if (Dialogs::exec(*form) == QDialog::Accepted) {
            TMainStationConfigRecord config;
            form->GetConfig(config);
            FConfig = config;
            WriteConfig();
        }
    }
    ReadConfig();
}

void TMainForm::OutputMessage(const std::string& text, uint8_t level) { logs_->OutputMessage(text, level); }

void TMainForm::OutputMessage2(const std::string& text, uint8_t level) { logs_->OutputMessage2(text, level); }

void TMainForm::BtnClearClick() { logs_->Clear(); }

void TMainForm::cbLogDownClick() { logs_->SetLogDown(cbLogDown->isChecked()); }

void TMainForm::cbLogUpClick() { logs_->SetLogUp(cbLogUp->isChecked()); }

void TMainForm::TimerLogTimer() {
    TimerLog->stop();
    try {
        logs_->FlushLogs(50);
    } catch (...) {
        TimerLog->start();
        throw;
    }
    TimerLog->start();
}
