#include "console/UnitMain.h"

QPointer<TMainForm> MainForm;

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(QStringLiteral("Termbench"));
    resize(1024, 700);
    MainForm = this;
}

TMainForm::~TMainForm() = default;
