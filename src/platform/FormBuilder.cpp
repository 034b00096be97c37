/*
 * Turns a flat table of control definitions into Qt widgets and moves values between those widgets
 * and TControlValues. The Ctl functions make the table entries, and BuildControls walks them in
 * order while TPlacer remembers which page, group or run of rows is open. Links between grids,
 * masters and navigators are names, so they are resolved after the walk, when the widgets exist.
 * ReadControls and WriteControls later find the same widgets by object name, and the grids keep
 * their rows in a model that several grids may share. A detail grid holds its complete data set
 * and hides the rows whose key differs from the current master row.
 */
#include "platform/FormBuilder.h"

#include <algorithm>

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCheckBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QTextEdit>

#include "PubDef/Common/SysUtils.h"
#include "platform/DataSetGrid.h"
#include "platform/RadioGroupBox.h"
#include "platform/SpinBox.h"
#include "platform/TreeList.h"
#include "platform/TypedFields.h"

// A count of 3 gives "共3条".
std::string CountLabel(size_t count) { return "共" + IntToStr(static_cast<int64_t>(count)) + "条"; }

// Takes the run of ASCII digits at the start of the text, so "12-3" passes "12" to StrToInt. A
// sign or blank in front ends the run at once, and StrToInt then gets an empty text.
int64_t LeadingNumber(const std::string& text) {
    size_t n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
    return StrToInt(text.substr(0, n));
}

// ---- reading and writing the controls ------------------------------------------------------

namespace {

// Qt names the inner widgets of its composite controls with the prefix qt_. Those and unnamed
// widgets are skipped when reading, so the inside of a scroll area or a combo box does not turn up
// as a value of the form.
bool OwnName(const QObject* o) {
    const QString n = o->objectName();
    return !n.isEmpty() && !n.startsWith(QLatin1String("qt_"));
}

}  // namespace

// Collects the values of the named descendants of root, hidden ones included, trying one control
// class after the other. A widget of a class not tried here, such as a label, leaves no entry.
TControlValues ReadControls(const QWidget& root) {
    TControlValues v;
    for (const QWidget* w : root.findChildren<QWidget*>()) {
        if (!OwnName(w)) continue;
        const std::string name = w->objectName().toStdString();
        if (auto* e = qobject_cast<const QLineEdit*>(w)) {
            v.Set(name, EditText(*e));
        } else if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) {
            v.Set(name, p->toPlainText().toStdString());
        } else if (auto* t = qobject_cast<const QTextEdit*>(w)) {
            v.Set(name, t->toPlainText().toStdString());
        } else if (auto* sp = qobject_cast<const TSpinBox*>(w)) {
            v.SetInt(name, sp->Value());
        } else if (auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable()) {
            // Push buttons are abstract buttons too; the checkable test keeps plain ones out of
            // the values. The buttons inside a radio group box pass it and get entries under their
            // own names, beside the index stored for the box.
            v.SetChecked(name, b->isChecked());
        } else if (auto* c = qobject_cast<const QComboBox*>(w)) {
            // The index is stored, not the text; -1 means that no item is selected.
            v.SetIndex(name, c->currentIndex());
        } else if (auto* rg = qobject_cast<const TRadioGroupBox*>(w)) {
            v.SetIndex(name, rg->ItemIndex());
        } else if (auto* g = qobject_cast<const TDataSetGrid*>(w)) {
            // A grid's rows go under the name of its data set rather than its own, so grids
            // sharing a data set yield one table. Rows gives the hidden detail rows as well, which
            // a commit of the whole set needs.
            v.Table(g->DataSet()->objectName().toStdString()) = g->Rows();
        } else if (auto* l = qobject_cast<const TTreeList*>(w)) {
            // A tree has no data set, so its own name is the table name; WriteControls looks it up
            // the same way.
            v.Table(name) = l->Rows();
        }
    }
    return v;
}

// Works from the values to the controls: a name without a control is passed over, and a control
// without a value keeps what it shows. Fields are written first, then tables, which replace or
// extend the rows as fill says.
void WriteControls(QWidget& root, const TControlValues& values, TRowFill fill) {
    for (const auto& [name, text] : values.Fields()) {
        QWidget* w = root.findChild<QWidget*>(QString::fromStdString(name));
        if (!w) continue;
        const QString t = QString::fromStdString(text);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->setText(t);
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
            p->setPlainText(t);
        } else if (auto* te = qobject_cast<QTextEdit*>(w)) {
            te->setPlainText(t);
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            l->setText(t);
        } else if (auto* rg = qobject_cast<TRadioGroupBox*>(w)) {
            // An index without a button, such as -1, clears the choice in the group.
            rg->SetItemIndex(values.Index(name));
        } else if (auto* sp = qobject_cast<TSpinBox*>(w)) {
            // toInt gives 0 for a text that is no number.
            sp->setValue(t.toInt());
        } else if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) {
            // Exactly "1" checks the box; an empty text or any other one unchecks it.
            b->setChecked(text == "1");
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            const int i = values.Index(name);
            // An index outside the list shows no selection: with 3 items, 2 selects the last and 3
            // becomes -1.
            c->setCurrentIndex(i >= 0 && i < c->count() ? i : -1);
        }
    }
    const bool append = fill == TRowFill::Append;
    for (const auto& [dataSet, rows] : values.Tables()) {
        // Grids that share a data set take its rows once.
        std::vector<const QStandardItemModel*> done;
        for (TDataSetGrid* g : root.findChildren<TDataSetGrid*>()) {
            if (g->DataSet()->objectName().toStdString() != dataSet) continue;
            // The comparison is by model, not by grid. Without it, two grids on one data set would
            // append each row twice.
            if (std::find(done.begin(), done.end(), g->DataSet()) != done.end()) continue;
            done.push_back(g->DataSet());
            append ? g->AppendRows(rows) : g->SetRows(rows);
        }
        // The table name may be that of a tree instead, since trees store their rows under their
        // own name.
        if (auto* l = root.findChild<TTreeList*>(QString::fromStdString(dataSet)))
            append ? l->AppendRows(rows) : l->SetRows(rows);
    }
}

// ---- the control table ---------------------------------------------------------------------

namespace Ctl {

namespace {
// Fills the parts common to the kinds of control; what a kind does not set keeps the defaults of
// TControlDef. Names are taken as UTF-8 and become the object names by which the controls are
// found later.
TControlDef Def(TControlKind kind, const char* name, const QString& caption = {}) {
    TControlDef d;
    d.Kind = kind;
    d.Name = QString::fromUtf8(name);
    d.Caption = caption;
    return d;
}
}  // namespace

// The length is handed to SetFieldLength when the edit is built.
TControlDef Edit(const char* name, const QString& caption, const QString& text, int length) {
    TControlDef d = Def(TControlKind::Edit, name, caption);
    d.Text = text;
    d.Length = length;
    return d;
}

TControlDef Memo(const char* name, const QString& caption, const QString& text) {
    TControlDef d = Def(TControlKind::Memo, name, caption);
    d.Text = text;
    return d;
}

TControlDef Spin(const char* name, const QString& caption, int min, int max, int value) {
    TControlDef d = Def(TControlKind::Spin, name, caption);
    d.Min = min;
    d.Max = max;
    d.Value = value;
    return d;
}

TControlDef Check(const char* name, const QString& caption, bool checked) {
    TControlDef d = Def(TControlKind::Check, name, caption);
    d.Checked = checked;
    return d;
}

TControlDef Radio(const char* name, const QString& caption, bool checked) {
    TControlDef d = Check(name, caption, checked);
    d.Kind = TControlKind::Radio;
    return d;
}

TControlDef Combo(const char* name, const QString& caption, const QStringList& items, int index) {
    TControlDef d = Def(TControlKind::Combo, name, caption);
    d.Items = items;
    d.Index = index;
    return d;
}

TControlDef RadioGroup(const char* name, const QString& caption, const QStringList& items, int index) {
    TControlDef d = Def(TControlKind::RadioGroup, name, caption);
    d.Items = items;
    d.Index = index;
    return d;
}

TControlDef Label(const char* name, const QString& text) { return Def(TControlKind::Label, name, text); }

TControlDef Button(const char* name, const QString& caption) { return Def(TControlKind::Button, name, caption); }

// TPlacer divides by the column count to find a cell, so a count below 1 is raised to 1 here. The
// name becomes the object name of the group box.
TControlDef Group(const QString& caption, int columns, bool scroll, const char* name) {
    TControlDef d = Def(TControlKind::Group, name, caption);
    d.Columns = columns < 1 ? 1 : columns;
    d.Scroll = scroll;
    return d;
}

TControlDef EndGroup() { return Def(TControlKind::EndGroup, ""); }

// Grids given the same data set name on one form show the same rows; the columns come from the
// first of them in the table.
TControlDef Grid(const char* name, const char* dataSet, std::vector<TGridField> fields) {
    TControlDef d = Def(TControlKind::Grid, name);
    d.DataSet = QString::fromUtf8(dataSet);
    d.Fields = std::move(fields);
    return d;
}

TControlDef Tree(const char* name, std::vector<TGridField> columns, bool checkable, bool editable) {
    TControlDef d = Def(TControlKind::Tree, name);
    d.Fields = std::move(columns);
    d.Checkable = checkable;
    d.Editable = editable;
    return d;
}

TControlDef Pages(const char* name) { return Def(TControlKind::Pages, name); }

TControlDef Page(const QString& caption, const char* name) { return Def(TControlKind::Page, name, caption); }

TControlDef EndPages() { return Def(TControlKind::EndPages, ""); }

TControlDef Progress(const char* name) { return Def(TControlKind::Progress, name); }

// The name of the driven grid travels in Master, the field a detail grid uses for its master.
TControlDef Navigator(const char* name, const char* grid) {
    TControlDef d = Def(TControlKind::Navigator, name);
    d.Master = QString::fromUtf8(grid);
    return d;
}

}  // namespace Ctl

// Works on a copy, as the other modifiers do, so calls can be chained onto a Ctl function inside
// the table. The keys are field names, not column titles, and the master may stand later in the
// table because BuildControls links grids at the end.
TControlDef TControlDef::LinkedTo(const char* master, const char* masterKey, const char* detailKey) const {
    TControlDef d = *this;
    d.Master = QString::fromUtf8(master);
    d.MasterKey = QString::fromUtf8(masterKey);
    d.DetailKey = QString::fromUtf8(detailKey);
    return d;
}

TControlDef TControlDef::WithHint(const QString& hint) const {
    TControlDef d = *this;
    d.Hint = hint;
    return d;
}

// BuildControls applies this flag to edits; the other kinds do not look at it.
TControlDef TControlDef::AsReadOnly() const {
    TControlDef d = *this;
    d.ReadOnly = true;
    return d;
}

// BuildControls applies this to combo boxes, which then accept typed text, and to trees, whose
// cells can then be edited.
TControlDef TControlDef::AsEditable() const {
    TControlDef d = *this;
    d.Editable = true;
    return d;
}

namespace {

// Where the rows go: the form's own layout, the layout of the open page, or the grid of the
// open group.
class TPlacer {
public:
    // The layout is the one that receives controls until a page is opened.
    TPlacer(QWidget& form, QBoxLayout& layout) : form_(form), layout_(&layout) {}

    // Starts a group box whose grid takes the controls up to Close. Groups do not nest: the box is
    // added to the current layout, not to a group still open, and its grid replaces the earlier
    // one.
    void Open(const TControlDef& d) {
        auto* box = new QGroupBox(d.Caption);
        box->setObjectName(d.Name);
        grid_ = new QGridLayout(box);
        columns_ = d.Columns;
        cell_ = 0;
        rows_ = nullptr;  // rows after the group go below it
        if (d.Scroll) {
            auto* area = new QScrollArea(&form_);
            area->setWidget(box);
            // Lets the box follow the width of the scroll area instead of staying at its own size.
            area->setWidgetResizable(true);
            layout_->addWidget(area);
        } else {
            layout_->addWidget(box);
        }
    }
    // Open has already dropped the form rows and cells in a group do not create new ones, so the
    // next control after the group starts a fresh form layout below the box.
    void Close() { grid_ = nullptr; }

    // Remembers the layout around the tabs so that ClosePages can return to it. The current layout
    // changes only with the first OpenPage. Since the remembered layouts form a stack, a page can
    // hold tabs of its own.
    void OpenPages(const TControlDef& d) {
        Close();
        auto* tabs = new QTabWidget(&form_);
        tabs->setObjectName(d.Name);
        layout_->addWidget(tabs);
        pages_.push_back({tabs, layout_});
        rows_ = nullptr;
    }
    void OpenPage(const TControlDef& d) {
        // A page outside a set of tabs has nowhere to go and is ignored; the controls after it
        // stay in the current layout.
        if (pages_.empty()) return;
        Close();
        auto* page = new QWidget;
        page->setObjectName(d.Name);
        auto* l = new QVBoxLayout(page);
        pages_.back().Tabs->addTab(page, d.Caption);
        // A further page simply replaces the current layout. The outer one is already on the
        // stack, so pages need no closing entry.
        layout_ = l;
        rows_ = nullptr;
    }
    void ClosePages() {
        if (pages_.empty()) return;
        Close();
        if (auto* l = qobject_cast<QVBoxLayout*>(layout_)) l->addStretch();
        // Controls after the tabs go back to the layout that was current before OpenPages, which
        // for nested tabs is that of the enclosing page.
        layout_ = pages_.back().Outer;
        pages_.pop_back();
        rows_ = nullptr;
    }

    // A control with its label (none for an empty caption).
    void Add(QWidget* control, const QString& caption) {
        // In a group, each cell takes two grid columns, one for the label and one for the control.
        // With 2 columns, cell 3 lands in row 1 at grid column 2, its control in column 3.
        if (grid_) {
            // Each cell holds a label and its control side by side.
            const int row = cell_ / columns_, col = (cell_ % columns_) * 2;
            if (!caption.isEmpty()) {
                auto* label = new QLabel(caption);
                // The buddy ties the label to its control, which is how ShowWithLabel finds it.
                // QFormLayout sets the buddy itself for the captioned rows outside groups.
                label->setBuddy(control);
                grid_->addWidget(label, row, col);
            }
            // The control stays in the second column even without a label, so the edits of a group
            // line up.
            grid_->addWidget(control, row, col + 1);
            ++cell_;
            return;
        }
        // The form layout is made on demand. A null rows_ means that something was placed below
        // the last rows, and reusing them would put this control above it.
        if (!rows_) {
            rows_ = new QFormLayout;
            layout_->addLayout(rows_);
        }
        if (caption.isEmpty())
            rows_->addRow(control);
        else
            rows_->addRow(caption, control);
    }
    // A control that stands alone (label, check box, grid).
    void AddPlain(QWidget* control) {
        if (grid_) {
            // Spans both grid columns of the cell: with 2 columns, cell 1 covers grid columns 2
            // and 3 of row 0. It counts as one cell, so labelled controls after it stay aligned.
            grid_->addWidget(control, cell_ / columns_, (cell_ % columns_) * 2, 1, 2);
            ++cell_;
            return;
        }
        if (!rows_) {
            rows_ = new QFormLayout;
            layout_->addLayout(rows_);
        }
        rows_->addRow(control);
    }
    // A grid breaks the rows of the form layout.
    void AddWide(QWidget* control) {
        // Inside a group a wide control gets an ordinary cell, as leaving the grid would put it
        // outside the box.
        if (grid_) {
            AddPlain(control);
            return;
        }
        layout_->addWidget(control);
        // Later rows need a new form layout below this control to keep the order of the table.
        rows_ = nullptr;
    }

private:
    struct TOpenPages {
        QTabWidget* Tabs;
        // The layout that was current when the tabs were opened, restored by ClosePages.
        QBoxLayout* Outer;
    };
    QWidget& form_;
    // The layout that receives group boxes, tabs, wide controls and form rows: that of the form at
    // first, then that of the open page.
    QBoxLayout* layout_;
    std::vector<TOpenPages> pages_;
    // The form layout now being filled; null when the next row has to start a new one.
    QFormLayout* rows_ = nullptr;
    // Set while a group is open and null otherwise; the Add methods test it to choose between cell
    // and row.
    QGridLayout* grid_ = nullptr;
    int columns_ = 1;
    // Cells used so far in the open group; row and column follow from it by division, so cells
    // fill from left to right, then downwards.
    int cell_ = 0;
};

}  // namespace

// Builds in two stages: the walk creates and places the widgets in table order, then navigators
// and detail grids are connected by name. Names of grids can thus point forwards as well as
// backwards.
void BuildControls(QWidget& form, QBoxLayout& layout, const std::vector<TControlDef>& defs) {
    TPlacer place(form, layout);
    // The pointers refer to elements of defs, which stays unchanged during the call.
    std::vector<std::pair<TDataSetGrid*, const TControlDef*>> details;
    std::vector<std::pair<QWidget*, const TControlDef*>> navigators;
    const TControlDef* before = nullptr;
    for (const TControlDef& d : defs) {
        // The entry directly before this one, if it is a check box or radio button; it must be
        // taken before the next statement moves on to the current entry. An edit without a caption
        // borrows its caption as accessible name, so an entry in between breaks the pairing.
        const TControlDef* box = before && (before->Kind == TControlKind::Check || before->Kind == TControlKind::Radio)
                                     ? before
                                     : nullptr;
        before = &d;
        switch (d.Kind) {
            case TControlKind::Edit: {
                auto* e = new QLineEdit(d.Text, &form);
                e->setObjectName(d.Name);
                SetFieldLength(*e, d.Length);
                // A value beside a box ("设备编号" [edit]) is named as the box reads.
                if (d.Caption.isEmpty() && box) e->setAccessibleName(box->Caption);
                e->setReadOnly(d.ReadOnly);
                e->setToolTip(d.Hint);
                place.Add(e, d.Caption);
                break;
            }
            case TControlKind::Memo: {
                auto* m = new QPlainTextEdit(d.Text, &form);
                m->setObjectName(d.Name);
                m->setToolTip(d.Hint);
                place.Add(m, d.Caption);
                break;
            }
            case TControlKind::Spin: {
                auto* sp = new TSpinBox(&form);
                sp->setObjectName(d.Name);
                // The range goes first, because a value is limited to the range in force when it
                // is set.
                sp->setRange(d.Min, d.Max);
                sp->setValue(d.Value);
                sp->setToolTip(d.Hint);
                place.Add(sp, d.Caption);
                break;
            }
            case TControlKind::Check:
            case TControlKind::Radio: {
                // The cast gives both branches of the conditional one type. Placing a radio button
                // in a group makes the box its parent, and radio buttons exclude each other among
                // siblings, so each group has its own choice.
                QAbstractButton* b = d.Kind == TControlKind::Check
                                         ? static_cast<QAbstractButton*>(new QCheckBox(d.Caption, &form))
                                         : new QRadioButton(d.Caption, &form);
                b->setObjectName(d.Name);
                b->setChecked(d.Checked);
                b->setToolTip(d.Hint);
                place.AddPlain(b);
                break;
            }
            case TControlKind::Combo: {
                auto* c = new QComboBox(&form);
                c->setObjectName(d.Name);
                c->setEditable(d.Editable);
                // lineEdit is null unless the combo box is editable, so setEditable has to come
                // before this.
                if (QLineEdit* text = c->lineEdit()) SetFieldLength(*text, 0);
                c->addItems(d.Items);
                // Adding items to an empty combo box selects the first, so an explicit -1 is
                // needed to show none. An index past the end is turned into -1 as well.
                c->setCurrentIndex(d.Index < c->count() ? d.Index : -1);
                c->setToolTip(d.Hint);
                place.Add(c, d.Caption);
                break;
            }
            case TControlKind::Progress: {
                auto* p = new QProgressBar(&form);
                p->setObjectName(d.Name);
                place.AddWide(p);
                break;
            }
            case TControlKind::Button: {
                auto* b = new QPushButton(d.Caption, &form);
                b->setObjectName(d.Name);
                // In a dialog, Qt would otherwise let Enter in an edit press this button.
                b->setAutoDefault(false);
                b->setToolTip(d.Hint);
                place.AddPlain(b);
                break;
            }
            case TControlKind::Label: {
                auto* l = new QLabel(d.Caption, &form);
                l->setObjectName(d.Name);
                place.AddPlain(l);
                break;
            }
            case TControlKind::RadioGroup: {
                auto* g = new TRadioGroupBox(form, d.Name, d.Caption, d.Items);
                g->SetItemIndex(d.Index);
                place.AddWide(g);
                break;
            }
            case TControlKind::Group:
                place.Open(d);
                break;
            case TControlKind::EndGroup:
                place.Close();
                break;
            case TControlKind::Grid: {
                auto* g = new TDataSetGrid(form, d.Name, d.DataSet, d.Fields);
                place.AddWide(g);
                // The master may not exist yet, so the link waits until the walk is done.
                if (!d.Master.isEmpty()) details.push_back({g, &d});
                break;
            }
            case TControlKind::Tree:
                place.AddWide(new TTreeList(form, d.Name, d.Fields, d.Checkable, d.Editable));
                break;
            case TControlKind::Pages:
                place.OpenPages(d);
                break;
            case TControlKind::Page:
                place.OpenPage(d);
                break;
            case TControlKind::EndPages:
                place.ClosePages();
                break;
            case TControlKind::Navigator: {
                auto* bar = new QWidget(&form);
                bar->setObjectName(d.Name);
                auto* row = new QHBoxLayout(bar);
                row->setContentsMargins(0, 0, 0, 0);
                // The bar holds just a stretch for now; the buttons are inserted before it once
                // the grids exist.
                row->addStretch();
                place.AddWide(bar);
                navigators.push_back({bar, &d});
                break;
            }
        }
    }
    // The grid of a navigator may come after it in the table.
    for (const auto& [bar, def] : navigators) {
        auto* grid = form.findChild<TDataSetGrid*>(def->Master);
        auto* row = static_cast<QHBoxLayout*>(bar->layout());
        const struct {
            const char* name;
            const char* text;
            int step;  // MoveTo's, or 2 append, 3 delete
        } buttons[] = {{"First", "|<", -2}, {"Prior", "<", -1}, {"Next", ">", 1},
                       {"Last", ">|", 9},   {"Insert", "+", 2}, {"Delete", "-", 3}};
        for (const auto& b : buttons) {
            auto* button = new QPushButton(QString::fromLatin1(b.text), bar);
            // The button names derive from the navigator: one named "Nav" gets "NavFirst",
            // "NavPrior" and so on.
            button->setObjectName(def->Name + QString::fromLatin1(b.name));
            button->setAutoDefault(false);
            // The stretch is the last item, so inserting at count - 1 puts each button behind the
            // earlier ones and before the stretch: the first at 0, the second at 1. This keeps the
            // buttons together on the left.
            row->insertWidget(row->count() - 1, button);
            // When no grid has the given name, the buttons appear but do nothing.
            if (!grid) continue;
            // The grid is the context object, so Qt drops the connection when the grid is
            // destroyed and the captured pointer is not used after that.
            QObject::connect(button, &QPushButton::clicked, grid, [grid, step = b.step] {
                if (step == 2)
                    grid->AppendRow();
                else if (step == 3)
                    grid->DeleteRow();
                else
                    grid->MoveTo(step);
            });
        }
    }
    // Masters may come after their details in the table.
    for (const auto& [grid, def] : details) {
        auto* master = form.findChild<TDataSetGrid*>(def->Master);
        // SetMaster copies the keys into strings, so the temporary byte arrays need to last only
        // for this call. A detail whose master is not found stays unlinked and shows its complete
        // data set.
        if (master) grid->SetMaster(*master, def->MasterKey.toUtf8().constData(), def->DetailKey.toUtf8().constData());
    }
}

// Shows or hides a control together with the labels that name it as buddy. The search covers the
// whole window, because the label may have another parent than the control.
void ShowWithLabel(QWidget& control, bool visible) {
    std::vector<QWidget*> widgets{&control};
    for (QLabel* label : control.window()->findChildren<QLabel*>())
        if (label->buddy() == &control) widgets.push_back(label);
    for (QWidget* w : widgets) {
        QSizePolicy policy = w->sizePolicy();
        // The place stays reserved while the widget is hidden, so the other controls do not shift.
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
        w->setVisible(visible);
    }
}

// ---- column widths -----------------------------------------------------------------------

namespace {
// In pixels; a table with wider columns scrolls sideways instead of forcing the form wider.
constexpr int kMaxTableWidth = 1200;
}

// Widens columns that are too narrow for their titles, then sets a minimum width at which the view
// shows them. Titles must be in place before the call, which is why both table constructors make
// it after setting them.
void FitColumnsToTitles(QAbstractItemView& view) {
    QHeaderView* header = nullptr;
    int extra = 0;
    if (auto* tree = qobject_cast<QTreeView*>(&view)) {
        header = tree->header();
    } else if (auto* table = qobject_cast<QTableView*>(&view)) {
        header = table->horizontalHeader();
        // Row numbers of up to four digits.
        if (!table->verticalHeader()->isHidden())
            extra = table->verticalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("0000")) +
                    2 * view.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &view);
    }
    if (!header || header->isHidden()) return;
    int total = 0;
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i)) continue;
        const int need = header->sectionSizeHint(i);
        // Columns are only widened, so a width that already fits the title is kept.
        if (header->sectionSize(i) < need) header->resizeSection(i, need);
        total += header->sectionSize(i);
    }
    const int bar = view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
    // Columns of 300 and 200, a scroll bar of 16 and a frame of 1 on each side give 518; a sum of
    // 1500 is cut to 1200.
    view.setMinimumWidth(std::min(total + extra + bar + 2 * view.frameWidth(), kMaxTableWidth));
}

// ---- TDataSetGrid --------------------------------------------------------------------------

namespace {


// The header item of each column carries its field name under this role next to the visible title,
// so code can address columns by name whatever the title says.
constexpr int FieldRole = Qt::UserRole + 1;

// A pick-list field is edited with a list of its texts; the cell takes the chosen text.
class TPickListDelegate : public QStyledItemDelegate {
public:
    TPickListDelegate(const QStringList& items, QObject* parent) : QStyledItemDelegate(parent), items_(items) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* c = new QComboBox(parent);
        c->addItems(items_);
        return c;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* c = static_cast<QComboBox*>(editor);
        // A cell text that is not in the list gives -1, so the editor opens with nothing chosen.
        c->setCurrentIndex(c->findText(index.data(Qt::EditRole).toString()));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* c = static_cast<QComboBox*>(editor);
        // Without a choice the cell keeps its text, so opening and leaving the editor does not
        // erase a value the list lacks.
        if (c->currentIndex() >= 0) model->setData(index, c->currentText(), Qt::EditRole);
    }

private:
    QStringList items_;
};

// A cell of text is edited in a line edit that takes whatever is typed or pasted into it, whole
// (Qt's would cut it at 32767 characters): what a cell holds is checked where the table is read
// for a commit (TTableRow).
class TCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // The base class picks the editor by the type of the cell value; only a line edit has a
        // length to lift.
        if (auto* e = qobject_cast<QLineEdit*>(editor)) SetFieldLength(*e, 0);
        return editor;
    }
};

// Makes one item per column in column order. A field missing from the row becomes an empty cell,
// and a key without a column is dropped. The model takes over the items when the row is added.
QList<QStandardItem*> RowItems(const std::vector<std::string>& names, const TControlValues::TRow& row) {
    QList<QStandardItem*> items;
    for (const std::string& n : names) {
        const auto it = row.find(n);
        items << new QStandardItem(it == row.end() ? QString() : QString::fromStdString(it->second));
    }
    return items;
}

}  // namespace

// The model belongs to the form rather than to the grid, so grids built later find it by name
// among the direct children. With an empty data set name there is no search and the grid gets a
// model of its own.
TDataSetGrid::TDataSetGrid(QWidget& form, const QString& name, const QString& dataSet,
                           const std::vector<TGridField>& fields)
    : QTableView(&form),
      model_(dataSet.isEmpty() ? nullptr : form.findChild<QStandardItemModel*>(dataSet, Qt::FindDirectChildrenOnly)) {
    setObjectName(name);
    // A table shown on several pages is one data set: later grids show the first one's.
    if (!model_) {
        model_ = new QStandardItemModel(0, static_cast<int>(fields.size()), &form);
        model_->setObjectName(dataSet);
        for (int c = 0; c < static_cast<int>(fields.size()); ++c) {
            auto* h = new QStandardItem(fields[c].Title);
            // FieldNames reads the names back from here, and reading and writing rows depend on
            // them.
            h->setData(QString::fromUtf8(fields[c].Name), FieldRole);
            model_->setHorizontalHeaderItem(c, h);
        }
    }
    // Sizing the columns and looking up pick-list fields both need the model, so they follow this.
    // SetMaster in turn needs the selection model that setModel creates.
    setModel(model_);
    setItemDelegate(new TCellDelegate(this));
    horizontalHeader()->setStretchLastSection(true);
    FitColumnsToTitles(*this);
    for (const TGridField& f : fields)
        if (!f.PickList.isEmpty()) SetPickList(f.Name, f.PickList);
}

// Asks the model rather than the field list given to the grid, since a grid on a shared data set
// has the columns of the first one. It relies on every column having the header item set in the
// constructor.
std::vector<std::string> TDataSetGrid::FieldNames() const {
    std::vector<std::string> names;
    for (int c = 0; c < model_->columnCount(); ++c)
        names.push_back(model_->horizontalHeaderItem(c)->data(FieldRole).toString().toStdString());
    return names;
}

// The match is exact, including case; -1 means that the data set has no such field.
int TDataSetGrid::Column(const char* field) const {
    const std::vector<std::string> names = FieldNames();
    for (size_t c = 0; c < names.size(); ++c)
        if (names[c] == field) return static_cast<int>(c);
    return -1;
}

void TDataSetGrid::SetPickList(const char* field, const QStringList& items) {
    const int c = Column(field);
    // The column delegate takes precedence over the cell delegate of the grid. It belongs to this
    // view, so another grid on the same data set needs its own pick list.
    if (c >= 0) setItemDelegateForColumn(c, new TPickListDelegate(items, this));
}

// Gives the whole data set, including rows hidden by the master link; VisibleRows gives the
// filtered part.
TControlValues::TRows TDataSetGrid::Rows() const {
    const std::vector<std::string> names = FieldNames();
    TControlValues::TRows rows;
    for (int r = 0; r < model_->rowCount(); ++r) {
        TControlValues::TRow row;
        for (int c = 0; c < static_cast<int>(names.size()); ++c) {
            const QStandardItem* item = model_->item(r, c);
            // A cell that never received an item is null in the model and reads as an empty text,
            // so each row has an entry for every field.
            row[names[c]] = item ? item->text().toStdString() : std::string();
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

TControlValues::TRows TDataSetGrid::VisibleRows() const {
    TControlValues::TRows all = Rows(), shown;
    // Asks HiddenRow, which compares the keys afresh, rather than the hidden state of the view.
    for (int r = 0; r < static_cast<int>(all.size()); ++r)
        if (!HiddenRow(r)) shown.push_back(std::move(all[r]));
    return shown;
}

void TDataSetGrid::SetRows(const TControlValues::TRows& rows) {
    // Removing the rows keeps the header items; clearing the model would also lose the field names
    // stored in them.
    model_->removeRows(0, model_->rowCount());
    AppendRows(rows);
}

void TDataSetGrid::AppendRows(const TControlValues::TRows& rows) {
    const std::vector<std::string> names = FieldNames();
    for (const TControlValues::TRow& row : rows) model_->appendRow(RowItems(names, row));
    // Appended rows start out visible, so those of other master rows have to be hidden now.
    ShowMasterRows();
}

// Inserts an empty row at r and makes it current. In a detail grid the key is filled in before the
// insertion; with master key "2" current, the new row gets "2" and stays in view.
void TDataSetGrid::NewRowAt(int r) {
    QList<QStandardItem*> items;
    for (int c = 0; c < model_->columnCount(); ++c) items << new QStandardItem;
    // A detail row belongs to the selected master row.
    if (master_) {
        const QModelIndex m = master_->currentIndex();
        const int k = Column(detailKey_.c_str()), mk = master_->Column(masterKey_.c_str());
        // Without a current master row or with an unknown key field, the new row could not be
        // assigned to a master and would be hidden at once. Nothing is inserted, and the items,
        // which no model owns yet, are deleted here.
        if (!m.isValid() || k < 0 || mk < 0) {
            qDeleteAll(items);
            return;
        }
        const QStandardItem* key = master_->DataSet()->item(m.row(), mk);
        items[k]->setText(key ? key->text() : QString());
    }
    model_->insertRow(r, items);
    setCurrentIndex(model_->index(r, 0));
}

void TDataSetGrid::AppendRow() {
    // With fixed rows, adding, inserting and deleting from the grid do nothing; SetRows and
    // AppendRows still work.
    if (!fixedRows_) NewRowAt(model_->rowCount());
}

void TDataSetGrid::InsertRow() {
    // Goes above the current row, or to the top when there is none.
    if (!fixedRows_) NewRowAt(currentIndex().isValid() ? currentIndex().row() : 0);
}

void TDataSetGrid::DeleteRow() {
    if (!fixedRows_ && currentIndex().isValid()) model_->removeRow(currentIndex().row());
}

// Moves among the rows this view shows: -2 first, -1 back, 1 forward, any other value last. With
// no shown row the current cell stays as it is.
void TDataSetGrid::MoveTo(int step) {
    std::vector<int> shown;
    for (int r = 0; r < model_->rowCount(); ++r)
        if (!isRowHidden(r)) shown.push_back(r);
    if (shown.empty()) return;
    const int cur = currentIndex().isValid() ? currentIndex().row() : -1;
    // Becomes the position of the first shown row at or after the current one. With rows 1, 4 and
    // 6 shown and row 4 current it is 1, so a step of 1 goes to row 6 and -1 to row 1. If hidden
    // row 3 is current, it is also 1, and a step of 1 stops at row 4 instead of skipping it.
    size_t at = 0;
    while (at < shown.size() && shown[at] < cur) ++at;
    if (step < -1)
        at = 0;
    else if (step == -1)
        at = at > 0 ? at - 1 : 0;
    else if (step == 1)
        at = at < shown.size() && shown[at] == cur ? std::min(at + 1, shown.size() - 1) : std::min(at, shown.size() - 1);
    else
        at = shown.size() - 1;
    // Keeps the column; without a current cell the column is -1 and becomes 0.
    setCurrentIndex(model_->index(shown[at], std::max(currentIndex().column(), 0)));
}

// Makes this grid show only the rows whose detailKey equals the masterKey of the current master
// row. The master is kept as a plain pointer and must outlive its use here. Each call adds
// connections, so it is meant to run once per grid.
void TDataSetGrid::SetMaster(TDataSetGrid& master, const char* masterKey, const char* detailKey) {
    master_ = &master;
    masterKey_ = masterKey;
    detailKey_ = detailKey;
    connect(master.selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { ShowMasterRows(); });
    // An edited group number takes its members along only through their own key cells.
    connect(master.DataSet(), &QStandardItemModel::dataChanged, this, [this] { ShowMasterRows(); });
    // Deleting a master row can leave another one current, or none, so the filter is applied
    // again.
    connect(master.DataSet(), &QStandardItemModel::rowsRemoved, this, [this] { ShowMasterRows(); });
    // While the master has no current row, this hides every detail row.
    ShowMasterRows();
}

// Decides from the key texts alone, so "1" and "01" are different keys. A grid without a master
// hides nothing.
bool TDataSetGrid::HiddenRow(int r) const {
    if (!master_) return false;
    const QModelIndex m = master_->currentIndex();
    const int k = Column(detailKey_.c_str()), mk = master_->Column(masterKey_.c_str());
    // Without a master row or with an unknown key field nothing can match, so the row counts as
    // hidden.
    if (!m.isValid() || k < 0 || mk < 0) return true;
    const QStandardItem* key = master_->DataSet()->item(m.row(), mk);
    const QStandardItem* own = model_->item(r, k);
    // A missing item counts as an empty text, so an empty master key matches detail rows without a
    // key.
    return (key ? key->text() : QString()) != (own ? own->text() : QString());
}

void TDataSetGrid::ShowMasterRows() {
    // Row visibility belongs to the view, so other grids on the same data set keep showing their
    // rows.
    for (int r = 0; r < model_->rowCount(); ++r) setRowHidden(r, HiddenRow(r));
}

void TDataSetGrid::keyPressEvent(QKeyEvent* event) {
    // The last row shown (a detail grid hides the rows of other master rows).
    bool last = true;
    // Stays true when every row after the current one is hidden: with 5 rows, row 2 current and
    // rows 3 and 4 hidden, row 2 is the last. Without a current row the loop does not run, so Down
    // appends a row.
    for (int r = currentIndex().isValid() ? currentIndex().row() + 1 : model_->rowCount();
         r < model_->rowCount() && last; ++r)
        last = isRowHidden(r);
    // Down on the last shown row adds a row, unless a cell is being edited and needs the key
    // itself.
    if (event->key() == Qt::Key_Down && last && state() != EditingState) {
        AppendRow();
    } else if (event->key() == Qt::Key_Insert) {
        InsertRow();
    } else if (event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier)) {
        // Deleting needs Ctrl+Delete; Delete alone goes on to the table view.
        DeleteRow();
    } else {
        QTableView::keyPressEvent(event);
    }
}

// ---- TTreeList -----------------------------------------------------------------------------

TTreeList::TTreeList(QWidget& form, const QString& name, const std::vector<TGridField>& columns, bool checkable,
                     bool editable)
    : QTreeWidget(&form), checkable_(checkable), editable_(editable) {
    setObjectName(name);
    setRootIsDecorated(false);
    QStringList titles;
    for (const TGridField& c : columns) {
        // The position in fields_ is the column number, on which Rows and AppendRows rely.
        fields_.emplace_back(c.Name);
        titles << c.Title;
    }
    setColumnCount(static_cast<int>(columns.size()));
    setHeaderLabels(titles);
    FitColumnsToTitles(*this);
    setItemDelegate(new TCellDelegate(this));
    // The triggers alone are not enough: each item also needs the editable flag, which AppendRows
    // sets.
    if (editable) setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
}

TControlValues::TRows TTreeList::Rows() const {
    TControlValues::TRows rows;
    for (int r = 0; r < topLevelItemCount(); ++r) {
        const QTreeWidgetItem* item = topLevelItem(r);
        TControlValues::TRow row;
        for (size_t c = 0; c < fields_.size(); ++c) row[fields_[c]] = item->text(static_cast<int>(c)).toStdString();
        // The tick travels as an extra entry of the row, present only in checkable lists.
        // AppendRows reads the same entry, so rows read from a list keep their ticks when written
        // back.
        if (checkable_) row[kRowChecked] = item->checkState(0) == Qt::Checked ? "1" : "0";
        rows.push_back(std::move(row));
    }
    return rows;
}

void TTreeList::SetRows(const TControlValues::TRows& rows) {
    // This removes the items and leaves the column titles.
    clear();
    AppendRows(rows);
}

void TTreeList::AppendRows(const TControlValues::TRows& rows) {
    QList<QTreeWidgetItem*> items;
    for (const TControlValues::TRow& row : rows) {
        auto* item = new QTreeWidgetItem;
        for (size_t c = 0; c < fields_.size(); ++c) {
            const auto it = row.find(fields_[c]);
            if (it != row.end()) item->setText(static_cast<int>(c), QString::fromStdString(it->second));
        }
        if (editable_) item->setFlags(item->flags() | Qt::ItemIsEditable);
        if (checkable_) {
            const auto it = row.find(kRowChecked);
            // The state is set even when unticked, since an item draws no check box until it has
            // one. A row without the entry starts unticked.
            item->setCheckState(0, it != row.end() && it->second == "1" ? Qt::Checked : Qt::Unchecked);
        }
        items << item;
    }
    // One insertion, so a long answer repaints the list once.
    addTopLevelItems(items);
}

void TTreeList::CheckAll(bool checked) {
    // Setting a state would add check boxes to a list built without them.
    if (!checkable_) return;
    for (int r = 0; r < topLevelItemCount(); ++r)
        topLevelItem(r)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

TControlValues::TRows TTreeList::CheckedRows() const {
    TControlValues::TRows rows = Rows(), ticked;
    // In a list without check boxes the entry is missing, the lookup yields an empty text and no
    // row is returned. The rows are copies, so adding that entry does not touch the list.
    for (auto& r : rows)
        if (r[kRowChecked] == "1") ticked.push_back(std::move(r));
    return ticked;
}

// ---- radio groups ----------------------------------------------------------------------------

TRadioGroupBox::TRadioGroupBox(QWidget& form, const QString& name, const QString& caption, const QStringList& items)
    : QGroupBox(caption, &form), group_(new QButtonGroup(this)) {
    setObjectName(name);
    auto* column = new QVBoxLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        b->setObjectName(name + QStringLiteral("Item") + QString::number(i));
        // The button id equals the item index, which lets ItemIndex and SetItemIndex pass ids
        // through unchanged.
        group_->addButton(b, i);
        column->addWidget(b);
    }
    // idClicked comes from a click by the user, not from setChecked, so SetItemIndex does not
    // raise Clicked.
    connect(group_, &QButtonGroup::idClicked, this, &TRadioGroupBox::Clicked);
}

// The group gives -1 when no button is checked, the same value that a combo box uses for no
// selection.
int TRadioGroupBox::ItemIndex() const { return group_->checkedId(); }

void TRadioGroupBox::SetItemIndex(int index) {
    // There is no button for -1 or for an index past the last item; both fall through to clearing
    // the choice.
    if (QAbstractButton* b = group_->button(index)) {
        b->setChecked(true);
        return;
    }
    // A chosen button of an exclusive group cannot be cleared while the group is exclusive.
    group_->setExclusive(false);
    for (QAbstractButton* b : group_->buttons()) b->setChecked(false);
    // Exclusiveness must be restored, or later clicks could leave several buttons checked.
    group_->setExclusive(true);
}

int TRadioGroupBox::Count() const { return static_cast<int>(group_->buttons().size()); }
