#pragma once
// "添加升级终端": the terminals the console reaches through the front-end processor, kept as
// address texts (area code, "-", terminal address) in [AddrList], typed one by one, in a
// hexadecimal range, or read from a spreadsheet.
#include <QDialog>
#include <QString>
#include <vector>

class TfrmUpdate;
class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TTreeList;

class Tfrm_SetTask : public QDialog {
    Q_OBJECT
public:
    static constexpr size_t kMaxEntries = 1000;
    static constexpr int kPieces = 5;
    static constexpr int kPieceLength = 2000;

    explicit Tfrm_SetTask(TfrmUpdate& console, QWidget* parent = nullptr);

    void FormShow();
    void butAddClick();
    void butSaveClick();
    void RzBitBtn1Click();  // "清除"
    void RzBitBtn2Click();  // "导入Excel"
    void DeleteFocused();

    const std::vector<QString>& Entries() const { return entries_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Adds the entry unless it is listed already; false when not added.
    bool AddEntry(const QString& Entry);
    void ShowEntries();
    QString AreaCode() const;

    TfrmUpdate& console_;
    std::vector<QString> entries_;
    QLineEdit* code_;
    QLineEdit* code1_;
    QLineEdit* addr_;
    QLineEdit* addr1_;
    QCheckBox* batch_;
    QCheckBox* provincial_;
    QPushButton* import_;
    QProgressBar* progress_;
    TTreeList* list_;
};
