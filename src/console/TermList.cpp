#include "console/TermList.h"

#include <QAction>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <utility>

#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/SysUtils.h"
#include "console/AddTermForm.h"
#include "platform/ActionName.h"
#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "platform/Spreadsheet.h"
#include "platform/UiPrompt.h"
#include "platform/WaitLoop.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr const char* kKeyPrefix = "终端地址";
constexpr const char* kFilter = "xlsx (*.xlsx);;xls (*.xls)";

const char* const kTypeNames[] = {
    "Hexwell采集终端", "Hexwell采集终端(Vavodo)", "专变终端", "公变终端", "负控终端", "Gprs H2表", "Gprs H3表",
};
constexpr int kTypeCount = static_cast<int>(std::size(kTypeNames));

std::string TypeName(int type) { return type >= 0 && type < kTypeCount ? kTypeNames[type] : ""; }

std::string Key(int n) { return kKeyPrefix + std::to_string(n); }

// Characters, not bytes: a value read from a GBK file may hold CJK text.
size_t CharCount(const std::string& s) {
    return static_cast<size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool IsDecDigit(char c) { return c >= '0' && c <= '9'; }

// The value of a digit string; nothing when a character is no digit of the base or the value
// passes max.
std::optional<long> ParseDigits(const std::string& s, int base, long max) {
    if (s.empty()) return std::nullopt;
    long v = 0;
    for (char c : s) {
        if (base == 16 ? !IsHexDigit(c) : !IsDecDigit(c)) return std::nullopt;
        const int d = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        v = v * base + d;
        if (v > max) return std::nullopt;
    }
    return v;
}

// Types whose A1 is written in hexadecimal digits; the others use decimal ones.
bool HexA1(int type) { return type >= 0 && type <= 3; }

}  // namespace

// ------------------------------------------------------------------------------- TTermList

TTermList::TTermList(const TMainStationConfigRecord& config, QWidget* owner) : config_(config), owner_(owner) {
    items_.push_back({});
}

TTermList::~TTermList() {
    try {
        FlushNewItems();
    } catch (const std::exception&) {
        // Nothing leaves a destructor; a write that failed has been told.
    }
    if (view_) {
        view_->list_ = nullptr;
        view_->clear();
    }
    // Without an owner the dialog is the list's own.
    if (!owner_ && AddTermForm) delete AddTermForm.data();
}

std::string TTermList::TermFileName() { return ProgramFile("TermFile.ini"); }

std::string TTermList::TermTypeName(int type) {
    const std::string name = TypeName(type);
    if (name.empty()) Prompt().Message(QStringLiteral("没有该类型终端!"));
    return name;
}

std::string TTermList::Section() const { return TypeName(type_); }

void TTermList::LoadTermList(int type) {
    // Terminals that logged in under the type shown so far go to its section first.
    FlushNewItems();
    // Those that logged in before any list was loaded had no section to go to: they join the
    // list loaded now.
    std::vector<Item> early;
    if (!loaded_) early.assign(std::make_move_iterator(items_.begin() + 1), std::make_move_iterator(items_.end()));
    type_ = type;
    const std::string section = TermTypeName(type);
    // Opened before the last handle goes: what a failed write left to be written stays with
    // the file and goes with its next write.
    auto file = std::make_unique<IniFile>(TermFileName());
    file_ = std::move(file);
    const IniFile& ini = *file_;
    const int count = static_cast<int>(ini.ReadSection(section).size());
    const size_t length = AddrType() == 0 ? 9 : 10;
    for (size_t i = 1; i < items_.size(); ++i)
        if (loaded_) gone_.push_back(items_[i].Id);
    items_.assign(1, Item{section, false, {}});
    released_.clear();
    maxKey_ = 0;
    for (int n = 1; n <= count; ++n) {
        std::string value = ini.ReadString(section, Key(n), "");
        if (value.empty()) {
            // An entry's place kept free (before a value that keeps its key): the list's own.
            if (ini.KeyExists(section, Key(n))) released_.push_back(n);
            continue;
        }
        maxKey_ = n;
        // Values of the other address mode are not shown but kept in their place.
        if (CharCount(value) == length)
            items_.push_back({std::move(value), false, {}, false, n});
        else
            items_.back().Hidden.push_back({n, std::move(value)});
    }
    loaded_ = true;
    marks_.clear();
    Reindex();
    bool unsaved = false;
    for (Item& e : early) {
        const std::string address = RemoveChars(e.Caption, "*#");
        const auto& found = ItemsOf(address);
        const auto it = std::find_if(found.begin(), found.end(),
                                     [&](int i) { return RemoveChars(Caption(i), "*#") == address; });
        if (it != found.end()) {
            // Listed already: it keeps its key and shows the terminal online.
            Item& listed = items_[static_cast<size_t>(*it)];
            listed.Caption = std::move(e.Caption);
            listed.Selected = e.Selected;
            continue;
        }
        Append(std::move(e.Caption));
        items_.back().Selected = e.Selected;
        items_.back().Unsaved = true;
        unsaved = true;
    }
    if (unsaved) ScheduleFlush();
    Changed();
}

void TTermList::SaveTermList() { WriteOwnKeys(); }

void TTermList::WriteNewItem(int i) {
    items_.at(static_cast<size_t>(i)).Unsaved = true;
    // Before a load there is no section to write to (and no keys to write after): the load
    // takes the item.
    if (loaded_) ScheduleFlush();
}

void TTermList::ScheduleFlush() {
    if (flushPending_) return;
    flushPending_ = true;
    if (!flushContext_) flushContext_ = std::make_unique<QObject>();
    // A burst of logins costs one write of the file, not one per terminal. The write is the
    // receive path's, in a timer's handler: what it has to say is no box.
    QTimer::singleShot(0, flushContext_.get(), guarded([this] {
                           THandlerScope handler;
                           FlushNewItems();
                       }));
}

void TTermList::FlushNewItems() {
    if (!flushPending_) return;
    flushPending_ = false;
    if (!loaded_) return;
    try {
        IniFile& ini = File();
        IniFile::Batch batch(ini);
        const std::string section = Section();
        for (size_t i = 1; i < items_.size(); ++i) {
            Item& item = items_[i];
            if (!item.Unsaved) continue;
            if (item.Key == 0) item.Key = FreeKey(ini);
            ini.WriteString(section, Key(item.Key), RemoveChars(item.Caption, "*#"));
        }
        batch.Commit();
        for (Item& item : items_) item.Unsaved = false;
    } catch (const IniFile::WriteError&) {
        // The operator has been told. The items keep their keys and stay unwritten: they go
        // with the next write, or at shutdown.
    }
}

IniFile& TTermList::File() {
    if (!file_ || file_->FileName() != TermFileName()) file_ = std::make_unique<IniFile>(TermFileName());
    return *file_;
}

int TTermList::FreeKey(const IniFile& ini) {
    const std::string section = Section();
    int n = maxKey_ + 1;
    // Keys written since the load (by another instance in the same folder) are kept.
    while (ini.KeyExists(section, Key(n))) ++n;
    maxKey_ = n;
    return n;
}

std::string TTermList::CheckTermAddr(const std::string& addr, std::string* normalised) const {
    if (addr.size() < 8 || addr.size() > 9) return kIllegal;
    const std::string a1 = addr.substr(0, 4);
    const bool hexA1 = HexA1(type_);
    if (!std::all_of(a1.begin(), a1.end(), hexA1 ? IsHexDigit : IsDecDigit)) return kIllegal;
    const std::string a2 = addr.substr(4);
    const bool hexA2 = AddrType() == 0;
    if (!ParseDigits(a2, hexA2 ? 16 : 10, hexA2 ? 0xFFFF : 65535)) return kIllegal;
    const size_t width = hexA2 ? 4 : 5;
    const std::string norm = a1 + "-" + std::string(width > a2.size() ? width - a2.size() : 0, '0') + a2;
    if (normalised) *normalised = norm;
    for (int i : ItemsOf(norm))
        if (WithoutOnlineMark(Caption(i)) == norm) return kExists;
    return kLegal;
}

std::string TTermList::AddressRule() const {
    const char* a1 = HexA1(type_) ? "4位16进制行政区码" : "4位10进制行政区码";
    return AddrType() == 0 ? std::string(a1) + "加4位16进制终端地址，不带“-”，如12340001"
                           : std::string(a1) + "加5位10进制终端地址(不大于65535)，不带“-”，如123400001";
}

bool TTermList::RunAddTermForm(const char* mode, const std::string& preset, std::string& text) {
    if (!AddTermForm) AddTermForm = new TAddTermForm(owner_, config_);
    AddTermForm->Label2->setText(QString::fromLatin1(mode));
    AddTermForm->TermEdit->setText(Q(preset));
    AddTermForm->SetRule(Q(AddressRule()));
    // A text the handler would refuse is refused while the dialog is open, with the reason;
    // modifying an entry to its own address is taken (and changes nothing).
    const bool adding = std::string_view(mode) == "1";
    std::string own;
    if (!adding) CheckTermAddr(RemoveChars(preset, "-*#"), &own);
    AddTermForm->Check = [this, adding, own](const QString& typed) {
        std::string norm;
        const std::string verdict = CheckTermAddr(typed.toStdString(), &norm);
        if (verdict == kIllegal) return Q("该终端地址不合法！！！\n地址应为" + AddressRule());
        if (verdict == kExists && (adding || norm != own)) return QStringLiteral("该终端地址已经存！！！");
        return QString();
    };
    if (Dialogs::exec(*AddTermForm) != QDialog::Accepted) return false;
    text = AddTermForm->TermEdit->text().toStdString();
    return true;
}

bool TTermList::Refused(const std::string& verdict) {
    if (verdict == kLegal) return false;
    Prompt().Box(UiPrompt::Icon::Warning, QStringLiteral("警告"),
                 verdict == kExists ? QStringLiteral("该终端地址已经存！！！") : QStringLiteral("该终端地址不合法！！！"),
                 UiPrompt::Buttons::Ok);
    return true;
}

void TTermList::AddMenuClick() {
    std::string text;
    if (!RunAddTermForm("1", "", text)) return;
    std::string norm;
    if (Refused(CheckTermAddr(text, &norm))) return;
    if (Prompt().Box(UiPrompt::Icon::Question, QStringLiteral("提示"), QStringLiteral("是否确定增加该终端！！！"),
                     UiPrompt::Buttons::OkCancel) != UiPrompt::Answer::Ok)
        return;
    // The terminal may have logged in while the question was open: the receive path listed it.
    if (Refused(CheckTermAddr(text, &norm))) return;
    Add(norm);
    WriteOwnKeys();
}

uint64_t TTermList::NewId() {
    static uint64_t next = 0;
    return ++next;
}

uint64_t TTermList::EntryId(int i) const {
    return i >= 0 && i < Count() ? items_[static_cast<size_t>(i)].Id : 0;
}

int TTermList::EntryIndex(uint64_t id, std::string_view address) const {
    for (int i : ItemsOf(address))
        if (items_[static_cast<size_t>(i)].Id == id) return i;
    return -1;
}

int TTermList::StillListed(uint64_t id, const char* notDone) const {
    for (size_t i = 1; i < items_.size(); ++i)
        if (items_[i].Id == id) return static_cast<int>(i);
    Prompt().Box(UiPrompt::Icon::Warning, QStringLiteral("警告"),
                 QStringLiteral("所选终端已不在列表中，") + QString::fromUtf8(notDone) + QStringLiteral("。"),
                 UiPrompt::Buttons::Ok);
    return -1;
}

void TTermList::ModMenuClick() {
    const int i = FirstSelected();
    if (i < 0) {
        Prompt().Box(UiPrompt::Icon::Warning, QStringLiteral("警告"), QStringLiteral("未选择终端！！！"),
                     UiPrompt::Buttons::Ok);
        return;
    }
    // The entry chosen now is the one replaced: frames that come while the dialog is open may
    // select others.
    const uint64_t chosen = items_[static_cast<size_t>(i)].Id;
    std::string text;
    if (!RunAddTermForm("2", RemoveChars(items_[static_cast<size_t>(i)].Caption, "-*#"), text)) return;
    std::string norm;
    const std::string verdict = CheckTermAddr(text, &norm);
    if (verdict == kIllegal) {
        Prompt().Box(UiPrompt::Icon::Warning, QStringLiteral("警告"), QStringLiteral("该终端地址不合法！！！"),
                     UiPrompt::Buttons::Ok);
        return;
    }
    if (verdict == kExists) return;
    if (Prompt().Box(UiPrompt::Icon::Question, QStringLiteral("提示"), QStringLiteral("是否确定修改该终端！！！"),
                     UiPrompt::Buttons::OkCancel) != UiPrompt::Answer::Ok)
        return;
    const int at = StillListed(chosen, "未修改");
    if (at < 0) return;
    // A terminal of the new address may have logged in while the question was open.
    const auto& listed = ItemsOf(norm);
    if (std::any_of(listed.begin(), listed.end(),
                    [&](int i) { return i != at && WithoutOnlineMark(Caption(i)) == norm; })) {
        Refused(kExists);
        return;
    }
    IniFile::Batch batch(File());
    DeleteItem(at);
    Add(norm);
    WriteOwnKeys();
    batch.Commit();
}

void TTermList::DelMenuClick() {
    // Nothing selected: nothing to delete, and nothing to ask.
    const int i = FirstSelected();
    if (i < 0) return;
    // The entry chosen now is the one deleted, whatever frames select during the question.
    const uint64_t chosen = items_[static_cast<size_t>(i)].Id;
    if (Prompt().Box(UiPrompt::Icon::Question, QStringLiteral("提示"), QStringLiteral("是否确定删除所选终端！！！"),
                     UiPrompt::Buttons::OkCancel) != UiPrompt::Answer::Ok)
        return;
    const int at = StillListed(chosen, "未删除");
    if (at >= 0) DeleteItem(at);
}

void TTermList::DelMenu1() {
    const int i = FirstSelected();
    if (i >= 0) DeleteItem(i);
}

void TTermList::DeleteItem(int i) {
    Erase(i);
    marks_.clear();
    Changed();
    WriteOwnKeys();
}

void TTermList::Erase(int i) {
    auto it = items_.begin() + i;
    gone_.push_back(it->Id);
    if (it->Key != 0) released_.push_back(it->Key);
    // Hidden values stay where they were in the section: after the item before.
    auto& before = std::prev(it)->Hidden;
    before.insert(before.end(), it->Hidden.begin(), it->Hidden.end());
    // The last item goes alone; any other moves the items after it.
    const bool last = i == Count() - 1;
    if (last) {
        Unindex(i);
        selected_.erase(i);
    }
    items_.erase(it);
    if (!last) Reindex();
}

void TTermList::Append(std::string caption) {
    items_.push_back({std::move(caption), false, {}});
    const int i = Count() - 1;
    index_[LookupKey(items_.back().Caption)].push_back(i);
}

void TTermList::Unindex(int i) {
    const auto it = index_.find(LookupKey(Caption(i)));
    if (it != index_.end()) {
        std::erase(it->second, i);
        if (it->second.empty()) index_.erase(it);
    }
}

void TTermList::Reindex() {
    index_.clear();
    selected_.clear();
    for (size_t i = 0; i < items_.size(); ++i) {
        if (i > 0) index_[LookupKey(items_[i].Caption)].push_back(static_cast<int>(i));
        if (items_[i].Selected) selected_.insert(static_cast<int>(i));
    }
}

void TTermList::importaddrClick() {
    const QString file = Prompt().OpenFileName({}, {}, QString::fromLatin1(kFilter));
    if (file.isEmpty()) return;
    const bool replace =
        Prompt().Box(UiPrompt::Icon::Question, QStringLiteral("注意"), QStringLiteral("是否删除原来的终端地址"),
                     UiPrompt::Buttons::OkCancel) == UiPrompt::Answer::Ok;
    // The workbook is read before anything is deleted, so a file that cannot be read leaves
    // the list and TermFile.ini as they were.
    Spreadsheet::Sheet table;
    try {
        table = Spreadsheet::ReadXlsx(file.toStdString());
    } catch (const Spreadsheet::Error& e) {
        Prompt().Error(QString::fromUtf8(e.what()));
        return;
    }
    if (replace) {
        while (Count() > 1) Erase(Count() - 1);
        marks_.clear();
        // Addresses of the other mode were never shown, so they are not replaced.
        WriteOwnKeys();
    }
    // Leading zeros a spreadsheet dropped from a number are put back: an address has 8
    // characters in the hex mode and 9 in the decimal one.
    const size_t length = AddrType() == 0 ? 8 : 9;
    const std::string zeros(length, '0');
    for (size_t row = 1;; ++row) {
        const std::string& cell = table.Text(row, 0);
        std::string text = zeros + cell;
        text.erase(0, text.size() - length);
        if (text == zeros) break;
        std::string norm;
        if (CheckTermAddr(RemoveChars(text, "-*#"), &norm) == kLegal) Append(norm);
    }
    Changed();
}

void TTermList::exportaddrClick() {
    QString file = Prompt().SaveFileName({}, {}, QString::fromLatin1(kFilter));
    if (file.isEmpty()) return;
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix.isEmpty()) {
        file += QStringLiteral(".xlsx");
    } else if (suffix != u"xlsx" && suffix != u"xls") {
        return;
    }
    Spreadsheet::Table rows{{kKeyPrefix}};
    int n = 0;
    for (size_t i = 1; i < items_.size(); ++i, ++n) rows.push_back({RemoveChars(items_[i].Caption, "-")});
    try {
        Spreadsheet::WriteXlsx(file.toStdString(), rows);
    } catch (const Spreadsheet::Error& e) {
        Prompt().Error(QString::fromUtf8(e.what()));
        return;
    }
    Prompt().Message(QStringLiteral("保存了 %1 项").arg(n));
}

void TTermList::SendInfoClick() {
    FrontSeqLow = static_cast<uint8_t>(FrontSeqLow + 64);  // 256 wraps to 0
    if (FrontSeqLow == 0 && ++FrontSeqHigh == 31) FrontSeqHigh = 0;
    if (SendTermArchive) SendTermArchive(FrontSeqLow, FrontSeqHigh);
}

void TTermList::LVTermListClick() {
    marks_.any = FirstSelected() > 0;
    if (OnChanged) OnChanged(kAllItems);  // every selected item changes colour
}

bool TTermList::LVTermListCustomDrawItem(int i) const {
    if (i < 1 || i >= Count() || !items_[static_cast<size_t>(i)].Selected) return false;
    return marks_.any;
}

const std::string& TTermList::Caption(int i) const { return items_.at(static_cast<size_t>(i)).Caption; }

void TTermList::SetCaption(int i, std::string caption) {
    Item& item = items_.at(static_cast<size_t>(i));
    if (i > 0) {
        std::string after = LookupKey(caption);
        const std::string before = LookupKey(item.Caption);
        if (before != after) {
            Unindex(i);
            auto& items = index_[std::move(after)];
            items.insert(std::lower_bound(items.begin(), items.end(), i), i);
        }
    }
    item.Caption = std::move(caption);
    Changed(i);
}

int TTermList::Add(std::string caption) {
    Append(std::move(caption));
    const int i = Count() - 1;
    Changed(i);
    return i;
}

bool TTermList::Selected(int i) const { return items_.at(static_cast<size_t>(i)).Selected; }

void TTermList::SetSelected(int i, bool selected) {
    items_.at(static_cast<size_t>(i)).Selected = selected;
    if (selected)
        selected_.insert(i);
    else
        selected_.erase(i);
    Changed(i);
}

int TTermList::FirstSelected() const {
    const auto it = selected_.lower_bound(1);
    return it == selected_.end() ? -1 : *it;
}

std::vector<int> TTermList::SelectedItems() const {
    return std::vector<int>(selected_.lower_bound(1), selected_.end());
}

const std::vector<int>& TTermList::ItemsOf(std::string_view address) const {
    static const std::vector<int> none;
    const auto it = index_.find(LookupKey(address));
    return it == index_.end() ? none : it->second;
}

std::string TTermList::LookupKey(std::string_view text) { return RemoveChars(text, "*#- "); }

bool TTermList::IsOnline(int i) const {
    const std::string& c = Caption(i);
    return !c.empty() && c.front() == '*';
}

void TTermList::SetOnline(int i, bool online) {
    if (IsOnline(i) == online) return;
    const std::string& c = Caption(i);
    SetCaption(i, online ? "*" + c : c.substr(1));
}

std::string TTermList::RemoveChars(std::string_view text, std::string_view chars) { return ::RemoveChars(text, chars); }

std::string TTermList::WithoutOnlineMark(std::string_view caption) {
    if (!caption.empty() && caption.front() == '*') caption.remove_prefix(1);
    return std::string(caption);
}

void TTermList::WriteOwnKeys() {
    IniFile& ini = File();
    IniFile::Batch batch(ini);
    const std::string section = Section();
    std::vector<int> own = std::move(released_);
    released_.clear();
    // A value with a control character (a tab typed into the file by hand) is taken by the file
    // only where it stands: it keeps its key, and the others take the numbers around it, so no
    // save is refused for it and no entry goes.
    std::vector<int> pinned;
    const auto note = [&](int key, const std::string& value) {
        if (key == 0) return;
        own.push_back(key);
        if (!ControlCharRefusal(value).empty()) pinned.push_back(key);
    };
    for (size_t i = 0; i < items_.size(); ++i) {
        if (i > 0) note(items_[i].Key, RemoveChars(items_[i].Caption, "*#"));
        for (const HiddenValue& h : items_[i].Hidden) note(h.Key, h.Value);
    }
    std::sort(own.begin(), own.end());
    std::sort(pinned.begin(), pinned.end());
    const auto isPinned = [&](int key) { return std::binary_search(pinned.begin(), pinned.end(), key); };
    // The entries take the numbers from 1 on, in order, passing over keys the list does not
    // hold (another instance's terminals): with one instance, "终端地址1" to "终端地址n".
    int last = 0;
    const auto take = [&] {
        do ++last;
        while (isPinned(last) ||
               (!std::binary_search(own.begin(), own.end(), last) && ini.KeyExists(section, Key(last))));
        return last;
    };
    const auto put = [&](int& key, const std::string& value) {
        if (key != 0 && isPinned(key)) return;
        key = take();
        ini.WriteString(section, Key(key), value);
    };
    for (size_t i = 0; i < items_.size(); ++i) {
        // The online and answer marks live in memory only.
        if (i > 0) put(items_[i].Key, RemoveChars(items_[i].Caption, "*#"));
        for (HiddenValue& h : items_[i].Hidden) put(h.Key, h.Value);
    }
    // Own keys left over from a longer list would come back as extra entries at the next load.
    // One below a value that keeps its key is emptied instead: the load reads the keys up to the
    // section's count, and passes over an empty one.
    std::vector<int> emptied;
    for (auto it = std::upper_bound(own.begin(), own.end(), last); it != own.end(); ++it) {
        if (isPinned(*it)) continue;
        if (!pinned.empty() && *it < pinned.back()) {
            ini.WriteString(section, Key(*it), "");
            emptied.push_back(*it);
        } else {
            ini.DeleteKey(section, Key(*it));
        }
    }
    if (!pinned.empty()) last = std::max(last, pinned.back());
    maxKey_ = last;
    batch.Commit();
    released_ = std::move(emptied);  // still the list's, for the next write
    for (Item& item : items_) item.Unsaved = false;
}

void TTermList::Changed(int item) {
    if (item == kAllItems) Reindex();
    if (OnChanged) OnChanged(item);
    TellGone();
}

std::shared_ptr<TTermList::TGoneHandler> TTermList::WhenGone(TGoneHandler handler) {
    auto kept = std::make_shared<TGoneHandler>(std::move(handler));
    std::erase_if(goneHandlers_, [](const auto& h) { return h.expired(); });
    goneHandlers_.push_back(kept);
    return kept;
}

void TTermList::TellGone() {
    if (gone_.empty()) return;
    const std::vector<uint64_t> ids = std::exchange(gone_, {});
    // A handler may end a command that drops its own handle or takes a new one.
    const auto handlers = goneHandlers_;
    for (const auto& weak : handlers)
        if (const auto h = weak.lock()) (*h)(ids);
}

// --------------------------------------------------------------------------- TTermListView

namespace {
// Selected items are drawn red once the list was clicked with a selection.
class RedSelectionDelegate : public QStyledItemDelegate {
public:
    explicit RedSelectionDelegate(const TTermListView* view)
        : QStyledItemDelegate(const_cast<TTermListView*>(view)), view_(view) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (view_->DrawRed(index.row())) {
            option->palette.setColor(QPalette::Text, Qt::red);
            option->palette.setColor(QPalette::HighlightedText, Qt::red);
        }
    }

private:
    const TTermListView* view_;
};
}  // namespace

TTermListView::TTermListView(TTermList& list, QWidget* parent) : QListWidget(parent), list_(&list) {
    setObjectName(QStringLiteral("LVTermList"));
    setViewMode(QListView::ListMode);
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(15);
    setFont(f);
    setItemDelegate(new RedSelectionDelegate(this));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto action = [this](const char* name, const QString& text) {
        auto* a = PopupMenu1->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    AddMenu = action("AddMenu", QStringLiteral("增加(&A)"));
    ModMenu = action("ModMenu", QStringLiteral("修改(&M)"));
    DelMenu = action("DelMenu", QStringLiteral("删除(&D)"));
    SendInfo = action("SendInfo", QStringLiteral("下发(&S)"));
    RefMenu = action("RefMenu", QStringLiteral("刷新(&R)"));
    importaddr = action("importaddr", QStringLiteral("导入"));
    exportaddr = action("exportaddr", QStringLiteral("导出"));
    auto handler = [this](QAction* a, void (TTermList::*f)()) {
        connect(a, &QAction::triggered, this, guarded([this, a, f] {
                    // A refusal names the command with what it acts on ("删除终端").
                    const TActionScope action(ActionCaption(a->text()) + QStringLiteral("终端"));
                    if (list_) std::invoke(f, *list_);
                }));
    };
    handler(AddMenu, &TTermList::AddMenuClick);
    handler(ModMenu, &TTermList::ModMenuClick);
    handler(DelMenu, &TTermList::DelMenuClick);
    handler(SendInfo, &TTermList::SendInfoClick);
    handler(importaddr, &TTermList::importaddrClick);
    handler(exportaddr, &TTermList::exportaddrClick);

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(viewport()->mapToGlobal(pos)); });
    connect(this, &QListWidget::itemSelectionChanged, this, guarded([this] { SelectionToList(); }));
    connect(this, &QListWidget::itemClicked, this, guarded([this] {
                if (list_) list_->LVTermListClick();
            }));

    list.view_ = this;
    list.OnChanged = [this](int item) { Refresh(item); };
    Refresh();
}

TTermListView::~TTermListView() {
    if (list_) list_->OnChanged = nullptr;
}

bool TTermListView::DrawRed(int row) const { return list_ && list_->LVTermListCustomDrawItem(row); }

void TTermListView::Refresh(int changed) {
    if (!list_) return;
    const TTermList& list = *list_;
    refreshing_ = true;
    const QSignalBlocker block(this);
    // Without the selection model's signals a selection set here does not make the view lay
    // out every item at once to repaint it; the whole view is repainted below anyway.
    const QSignalBlocker blockSelection(selectionModel());
    const int n = list.Count();
    // One item changed (or was appended): only it is looked at, so a busy terminal server
    // does not walk a long list at every frame. Otherwise items are compared with what they
    // show, and only a changed one is touched.
    const bool one = changed >= 0 && changed < n && n - count() == (changed == count() ? 1 : 0);
    if (n != count()) laidOut_ = false;
    if (!one) {
        while (count() > n) delete takeItem(count() - 1);
        shown_.resize(static_cast<size_t>(count()));
    }
    QListWidgetItem* touched = nullptr;
    for (int i = one ? changed : 0; i < (one ? changed + 1 : n); ++i) {
        QListWidgetItem* it = item(i);
        touched = it;
        if (!it) {
            it = new QListWidgetItem;
            it->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            addItem(it);
            shown_.push_back({std::string(), false});
        }
        Shown& sh = shown_[static_cast<size_t>(i)];
        if (sh.caption != list.Caption(i)) {
            sh.caption = list.Caption(i);
            it->setText(Q(sh.caption));
            laidOut_ = false;  // a new text is a new size: the view lays the items out again
        }
        if (sh.selected != list.Selected(i)) {
            sh.selected = list.Selected(i);
            it->setSelected(sh.selected);
        }
    }
    refreshing_ = false;
    constexpr int kRowsOneByOne = 16;
    if (one && touched && laidOut_ && rowsToPaint_ < kRowsOneByOne) {
        ++rowsToPaint_;
        update(indexFromItem(touched));
    } else {
        rowsToPaint_ = kRowsOneByOne;
        viewport()->update();
    }
}

void TTermListView::paintEvent(QPaintEvent* event) {
    QListWidget::paintEvent(event);
    laidOut_ = true;
    rowsToPaint_ = 0;
}

void TTermListView::SelectionToList() {
    if (refreshing_ || !list_) return;
    TTermList& list = *list_;
    // Copied without a repaint per item.
    const auto changed = list.OnChanged;
    list.OnChanged = nullptr;
    for (int i = 0; i < count() && i < list.Count(); ++i) {
        const bool selected = item(i)->isSelected();
        if (static_cast<size_t>(i) < shown_.size()) shown_[static_cast<size_t>(i)].selected = selected;
        if (list.Selected(i) != selected) list.SetSelected(i, selected);
    }
    list.OnChanged = changed;
    viewport()->update();
}
