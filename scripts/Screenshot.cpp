// Draws the main window offscreen, as a new user first meets it on a 1366 x 768 screen:
// maximized, with the terminal server open on its default port and two terminals in the list,
// and writes it as a PNG (the README's picture).
// Usage: screenshot OUT.png
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>

#include "console/SCommer.h"
#include "console/UnitMain.h"
#include "editors/WireEditors.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/ProgramDir.h"

namespace {
void Write(const QString& file, const char* text) {
    QFile f(file);
    if (f.open(QIODevice::WriteOnly)) f.write(text);
}
}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: screenshot OUT.png\n");
        return 2;
    }
    // A program folder of its own, so that no settings of a real one are read or written, and
    // the offscreen screen of a common laptop, without window frames.
    QTemporaryDir dir;
    Write(dir.filePath("screen.json"),
          R"({"windowFrameMargins": false, "screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366,
              "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + dir.filePath("screen.json").toLocal8Bit());
    TApplication app(argc, argv);
    SetProgramDir(dir.path().toStdString() + "/");
    TCOMMER::SetPortLister([] { return std::vector<std::string>{}; });
    // The terminal server on the port the program listens on when none is set.
    Write(dir.filePath("Config.INI"), "[Config]\nTermType=0\nAddrType=0\nMSA=1\n[Server]\nChannelType=2\n");
    Write(dir.filePath("TermFile.ini"), "[Hexwell采集终端]\n终端地址1=1234-0001\n终端地址2=1234-0002\n");

    DialogScript script;
    script.Then(QStringLiteral("TTermForm"), {{QStringLiteral("TermTypeRadioItem0"), true}}, QStringLiteral("Button1"));
    int rc = 0;
    {
        TMainForm form;
        WireEditors(form);
        form.showMaximized();
        for (int i = 0; i < 50 && !script.AllRun(); ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
        QApplication::processEvents();
        const QImage shot = form.grab().toImage().convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
        if (!shot.save(QString::fromLocal8Bit(argv[1]), "PNG", 9)) {
            std::fprintf(stderr, "cannot write %s\n", argv[1]);
            rc = 1;
        }
        TMainForm::ApplicationTerminate = [] {};
        form.close();
    }
    TCOMMER::SetPortLister({});
    SetProgramDir("");
    return rc;
}
