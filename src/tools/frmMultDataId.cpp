/*
 * Builds a dialog that gathers data items of one AFN in a table and turns them into a single
 * frame. The table is the one store of the items: adding, deleting and changing the AFN rewrite
 * its rows, and the byte count is worked out afresh from them. Controls are created by name from
 * definition lists and then looked up by the same names, so creation must come before lookup, and
 * lookup before the signal connections. A successful send leaves its result in Frame and closes
 * the dialog as accepted.
 */
#include "tools/frmMultDataId.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "PubDef/Share/PubShare.h"
#include "console/ToolOpeners.h"
#include "platform/FormBuilder.h"
#include "platform/Guarded.h"
#include "platform/TreeList.h"
#include "platform/TypedFields.h"

QPointer<TFormMultiDataId> FormMultiDataId;

namespace {
// findChild gives null when no descendant has both this object name and this type, so the names
// passed here must match those in the definition lists.
template <class T>
T* Child(QWidget& form, const char* name) {
    return form.findChild<T*>(QString::fromLatin1(name));
}
}  // namespace

TFormMultiDataId::TFormMultiDataId(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TFormMultiDataId"));
    setWindowTitle(QStringLiteral("多数据标识测试"));
    auto* layout = new QVBoxLayout(this);
    BuildControls(*this, *layout,
                  {Ctl::Combo("CbAFNType", QStringLiteral("AFN类别"), {}),
                   Ctl::Label("", QStringLiteral("字节数:")),
                   Ctl::Label("LbDNum", QStringLiteral("0")),
                   Ctl::Tree("CTItem",
                             {{kMultiIdNo, QStringLiteral("序号")},
                              {kMultiIdAfn, QStringLiteral("AFN")},
                              {kMultiIdFn, QStringLiteral("FN")},
                              {kMultiIdPn, QStringLiteral("PN")},
                              {kMultiIdData, QStringLiteral("数据内容")}},
                             false, true),  // cells edited in place: a refused one is put right there
                   Ctl::Group(QStringLiteral("数据项"), 2),
                   Ctl::Edit("EdtFN", QStringLiteral("FN")),
                   Ctl::Edit("EdtPN", QStringLiteral("PN")),
                   Ctl::EndGroup()});
    layout->addWidget(new QLabel(QStringLiteral("数据内容")));
    MemoData = new QPlainTextEdit;
    MemoData->setObjectName(QStringLiteral("MemoData"));
    layout->addWidget(MemoData);
    BuildControls(*this, *layout,
                  {Ctl::Button("BtnDeal", QStringLiteral("处理(&D)")), Ctl::Button("BtnAdd", QStringLiteral("(+)添加项(&A)")),
                   Ctl::Button("BtnDel", QStringLiteral("(-)删除项(&R)")), Ctl::Button("BtnSearch", QStringLiteral("发送(&S)")), Ctl::Button("BtnClose", QStringLiteral("关闭(&C)"))});
    // The lookups wait until both BuildControls calls have run, as the buttons come from the
    // second.
    CbAFNType = Child<QComboBox>(*this, "CbAFNType");
    LbDNum = Child<QLabel>(*this, "LbDNum");
    CTItem = Child<TTreeList>(*this, "CTItem");
    EdtFN = Child<QLineEdit>(*this, "EdtFN");
    EdtPN = Child<QLineEdit>(*this, "EdtPN");
    BtnDeal = Child<QPushButton>(*this, "BtnDeal");
    BtnAdd = Child<QPushButton>(*this, "BtnAdd");
    BtnDel = Child<QPushButton>(*this, "BtnDel");
    BtnSearch = Child<QPushButton>(*this, "BtnSearch");
    BtnClose = Child<QPushButton>(*this, "BtnClose");

    connect(BtnDeal, &QPushButton::clicked, this, guarded([this] { BtnDealClick(); }));
    connect(BtnAdd, &QPushButton::clicked, this, guarded([this] { BtnAddClick(); }));
    connect(BtnDel, &QPushButton::clicked, this, guarded([this] { BtnDelClick(); }));
    // A data cell edited in place changes the count too.
    connect(CTItem, &QTreeWidget::itemChanged, this, guarded([this] { ShowByteCount(); }));
    connect(BtnSearch, &QPushButton::clicked, this, guarded([this] { BtnSearchClick(); }));
    connect(BtnClose, &QPushButton::clicked, this, guarded([this] { reject(); }));
    connect(CbAFNType, &QComboBox::currentIndexChanged, this, guarded([this] { CbAFNTypeChange(); }));
}

void TFormMultiDataId::BtnAddClick() {
    const QString data = MemoData->toPlainText();
    TControlValues::TRows rows = CTItem->Rows();
    // The number is taken before the append: with two rows present the new one is "3". From the
    // AFN choice just the first two characters go into the row.
    rows.push_back({{kMultiIdNo, std::to_string(rows.size() + 1)},
                    {kMultiIdAfn, CbAFNType->currentText().left(2).toStdString()},
                    {kMultiIdFn, EdtFN->text().toStdString()},
                    {kMultiIdPn, EdtPN->text().toStdString()},
                    {kMultiIdData, data.toStdString()}});
    CTItem->SetRows(rows);
    ShowByteCount();
}

void TFormMultiDataId::BtnDelClick() {
    QList<QTreeWidgetItem*> chosen = CTItem->selectedItems();
    // With no row selected the current one is taken; with neither, nothing is deleted.
    if (chosen.isEmpty() && CTItem->currentItem()) chosen = {CTItem->currentItem()};
    if (chosen.isEmpty()) return;
    // Deleting a QTreeWidgetItem also takes it out of its tree, so the Rows() call below sees just
    // the rows left. If row 2 of 3 goes, the old row 3 becomes "2".
    qDeleteAll(chosen);
    // The rows keep counting from 1, so a row added next is numbered after the last.
    TControlValues::TRows rows = CTItem->Rows();
    for (size_t i = 0; i < rows.size(); ++i) rows[i][kMultiIdNo] = std::to_string(i + 1);
    CTItem->SetRows(rows);
    ShowByteCount();
}

void TFormMultiDataId::ShowByteCount() {
    // The bytes "发送(&S)" reads (TypedHex), or the first data cell it would refuse.
    size_t bytes = 0;
    size_t row = 0;
    for (const TControlValues::TRow& r : CTItem->Rows()) {
        // Counted before the cell is looked up, so a row without a data cell still takes its
        // number and the label names the right row.
        ++row;
        const auto it = r.find(kMultiIdData);
        if (it == r.end()) continue;
        try {
            bytes += TypedHex(it->second).size();
        } catch (const ConversionError& e) {
            const std::string cell = "第" + std::to_string(row) + "行“数据内容”";
            LbDNum->setText(QString::fromStdString(cell + "有误"));
            LbDNum->setToolTip(QString::fromStdString(FieldRefusal(cell, e.what())));
            return;
        }
    }
    LbDNum->setText(QString::number(bytes));
    // Clears the refusal text that an earlier bad cell may have left.
    LbDNum->setToolTip({});
}

void TFormMultiDataId::BtnSearchClick() {
    std::vector<TMultiDataIdRow> rows;
    for (const TControlValues::TRow& r : CTItem->Rows()) {
        const auto field = [&r](const char* name) {
            auto it = r.find(name);
            // A column absent from the row goes into the frame builder as an empty string.
            return it == r.end() ? std::string() : it->second;
        };
        rows.push_back({field(kMultiIdFn), field(kMultiIdPn), field(kMultiIdData)});
    }
    // Frame is set before accept(), so it is ready when the dialog reports OK; an exception here
    // skips both.
    Frame = MultiDataIdFrame(CbAFNType->currentText().toStdString(), rows);
    accept();
}

// Changes the memo alone: rows already added keep their text. Tabs are not among the characters
// taken out.
void TFormMultiDataId::BtnDealClick() {
    QString text = MemoData->toPlainText();
    text.remove(' ').remove('-').remove('\n').remove('\r');
    MemoData->setPlainText(text);
}

void TFormMultiDataId::CbAFNTypeChange() {
    // One AFN goes with the whole frame, so rows gathered under the former choice would otherwise
    // be sent under the new one.
    CTItem->SetRows({});
    LbDNum->setText(QStringLiteral("0"));
}

namespace {
// Runs during static initialisation for its side effect; the constant itself is not read, hence
// maybe_unused.
[[maybe_unused]] const bool registered = RegisterToolForm<TFormMultiDataId>("N13", &FormMultiDataId);
}  // namespace
