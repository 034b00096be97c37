#pragma once
// The About box "版本信息": the main window's caption, the version history and the hot keys.
#include <QDialog>
#include <QPointer>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    // mainCaption: the main window's caption, shown by Label2.
    TAboutBox(QWidget* owner, const QString& mainCaption);

    // The memo's lines, as the form carries them.
    static QStringList HotKeyLines();

    QLabel* Label1;  // version history
    QLabel* Label2;
    QPlainTextEdit* Memo1;
    QPushButton* OKButton;

private:
    void FormCreate(const QString& mainCaption);
};

// The About box while it is open; each is freed at its close.
extern QPointer<TAboutBox> AboutBox;
