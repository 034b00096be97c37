#include <QApplication>

#include "console/UnitMain.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Termbench"));
    TMainForm form;
    form.show();
    return app.exec();
}
