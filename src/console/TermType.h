#pragma once
// The terminal-type chooser "测试终端类型": the terminal type and the address mode, both kept
// in Config.INI [Config] (TermType, AddrType). Enter and Esc both confirm; only "取  消"
// cancels.
#include <QDialog>
#include <QGroupBox>
#include <QPointer>

class QButtonGroup;
class QComboBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QRadioButton;

// A group of radio buttons laid out in columns; ItemIndex -1 when none is on.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent = nullptr);

    int ItemIndex() const;
    // An index past the last item selects the last one; below 0 selects none.
    void SetItemIndex(int index);
    int Count() const;
    QRadioButton* Button(int index) const;

private:
    QButtonGroup* group_;
};

class TTermForm : public QDialog {
    Q_OBJECT
public:
    // mainCaption: the main window's caption, shown in the status panel.
    explicit TTermForm(QWidget* owner, const QString& mainCaption);

    // Fills the address modes and takes the type and mode from Config.INI.
    void FormShow();
    // "确  定": writes AddrType and TermType to Config.INI and closes with OK.
    void Button1Click();
    // "取  消".
    void Button2Click();

    TRadioGroup* TermTypeRadio;
    QLabel* Label1;
    QComboBox* CbTermAddrMode;
    QPushButton* Button1;
    QPushButton* Button2;
    QLabel* StatusBar1;  // panel 0

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString mainCaption_;
};

// The open chooser; null when none is.
extern QPointer<TTermForm> TermForm;
