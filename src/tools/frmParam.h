#pragma once
// "参数管理": values of the AFN 04H parameter groups on thirteen pages, kept in the
// parameter-set file CanShuConfig.ini page by page ("导入" writes the page shown, "导出" reads
// it back; tools/ParamFile.h). It builds no frames and sends nothing.
#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class TDataSetGrid;

class TParamForm : public QDialog {
    Q_OBJECT
public:
    explicit TParamForm(QWidget* owner = nullptr);

    // The Fn menu, the capacitor groups, the compensation modes and the rate rows.
    void FormCreate();
    // "导入": the page shown into the file, in one batch. A text the file cannot hold (GBK) is
    // refused naming its field, its edit focused, and nothing of the page is written.
    void Button1Click();
    // "导出": the file into the page shown; a conversion error stops it, what was read stays.
    void Button3Click();
    // "锁定": the thirteen limit edits read-only (ticked) or editable.
    void CBLockParamClick();
    // Every "加入": the Fn menu at the first measuring point's button.
    void AddSpeedButtonClick();
    // Every "删除": the current freeze row, unless the table is empty.
    void DelSpeedButtonClick();
    // An Fn item of the menu: a freeze row with that Fn, its name and density 1.
    void AddFreezeItem(int fn);

    QTabWidget* PageCtrl;
    QMenu* PopupMenu1;
    QCheckBox* CBLockParam;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QLineEdit* CRCEdit;
    TDataSetGrid* FreezeGrid;  // the first measuring point's grid over PNFrzClientDataSet

    // The object names of the thirteen limit edits of "配置系数", in order.
    static const char* const kLimitEdits[13];

private:
    // The sub-page control of a stored page, or null.
    QTabWidget* SubPages(int page) const;
};

extern QPointer<TParamForm> ParamForm;
