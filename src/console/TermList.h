#pragma once
// The terminal list of the main window: the addresses of the terminals of the current
// terminal type, kept per type in TermFile.ini in the program's folder. TTermList holds the
// entries and every operation on them and works without a window; TTermListView is the list
// widget (LVTermList with its popup menu) that the main window embeds and that shows a
// TTermList.
//
// Item 0 is a heading carrying the terminal type's name and is never an address; items 1 on
// are captions "AAAA-XXXX" (address mode 0: A2 in hex) or "AAAA-DDDDD" (mode 1: decimal),
// with a leading "*" while the terminal is online.
//
// A busy terminal server marks a terminal at every frame, so nothing done per frame walks the
// list: an index from address to items, the set of selected items and the key numbers are
// kept beside it, and the view is told which item changed.
#include <QListWidget>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "console/Config.h"

class IniFile;
class QAction;
class QMenu;
class TAddTermForm;
class TTermListView;

class TTermList {
public:
    // config.AddrType is read at every use, so a changed address mode applies at once.
    // Owner (may be null) is the parent of the address dialog.
    explicit TTermList(const TMainStationConfigRecord& config, QWidget* owner = nullptr);
    ~TTermList();
    TTermList(const TTermList&) = delete;
    TTermList& operator=(const TTermList&) = delete;

    // The checker's verdicts.
    static constexpr const char* kLegal = "合法";
    static constexpr const char* kIllegal = "不合法";
    static constexpr const char* kExists = "已存在";

    // TermFile.ini in the program's folder.
    static std::string TermFileName();
    // The section name of a terminal type; an unknown type shows "没有该类型终端!" and gives "".
    static std::string TermTypeName(int type);

    // Fills the list with the type's section of TermFile.ini (heading first). The file is read
    // here once; the list's later writes go through that copy. Terminals that logged in before
    // the first load stay listed, once: marked in the list when the section has them, added
    // after its entries (and written) when not.
    void LoadTermList(int type);
    // Writes the list into the current type's section: every address item (without its "*"
    // and "#" marks) and every value of the other address mode, in list order, as "终端地址1"
    // ...; keys of the section the list does not hold (another instance's terminals) are
    // passed over and stay. Called at shutdown.
    void SaveTermList();
    // Writes item i alone (a terminal that logged in for the first time) under the first key
    // after the list's keys that the section does not have. The items given in one event-loop
    // turn are written together when control returns to the event loop (or when the list goes
    // first); before a list is loaded they are held for the load. An item whose write fails
    // stays unwritten and goes with the next write, or at shutdown.
    void WriteNewItem(int i);
    // Writes the items WriteNewItem was given and that are not written yet.
    void FlushNewItems();

    // An address typed without "-" (A1 then A2, 8 or 9 characters): kLegal, kIllegal or
    // kExists. Normalised receives "A1-A2" with A2 padded to 4 (mode 0) or 5 digits when the
    // text is legal or exists.
    std::string CheckTermAddr(const std::string& addr, std::string* normalised = nullptr) const;

    // The popup menu's handlers.
    void AddMenuClick();
    void ModMenuClick();
    void DelMenuClick();
    // Deletes the first selected address item without asking.
    void DelMenu1();
    void importaddrClick();
    void exportaddrClick();
    // Steps the archive counters and calls SendTermArchive with them.
    void SendInfoClick();
    // Rebuilds the selection marks from the items' selected state (a click on the list).
    void LVTermListClick();
    // Whether item i is drawn red: selected while any selection mark is set.
    bool LVTermListCustomDrawItem(int i) const;

    // The entries. Index 0 is the heading.
    int Count() const { return static_cast<int>(items_.size()); }
    const std::string& Caption(int i) const;
    void SetCaption(int i, std::string caption);
    // Appends an item; gives its index.
    int Add(std::string caption);
    bool Selected(int i) const;
    void SetSelected(int i, bool selected);
    // The first selected address item (1 on), or -1.
    int FirstSelected() const;
    // The selected address items, in list order.
    std::vector<int> SelectedItems() const;

    // The address items, in list order, whose caption without "*", "#", "-" and blanks is
    // address without them (LookupKey); callers compare the captions they are given as
    // their rule asks. Found through an index, not by walking the list.
    const std::vector<int>& ItemsOf(std::string_view address) const;
    // Text without "*", "#", "-" and blanks: what ItemsOf compares.
    static std::string LookupKey(std::string_view text);
    // The id that names entry i however the list changes around it.
    uint64_t EntryId(int i) const;
    // The index of the entry with that id and address now (through the index, not by walking
    // the list), or -1 when it has gone.
    int EntryIndex(uint64_t id, std::string_view address) const;

    // Online marks: a leading "*".
    bool IsOnline(int i) const;
    void SetOnline(int i, bool online);
    // Text without every character of chars ("*#", "-*#" ...).
    static std::string RemoveChars(std::string_view text, std::string_view chars);
    // Caption without its leading "*".
    static std::string WithoutOnlineMark(std::string_view caption);

    // The archive request's FrontSeq counters (low, high); both start at 0.
    uint8_t FrontSeqLow = 0;
    uint8_t FrontSeqHigh = 0;
    // TMainForm.SendTermArchive: sends the selected terminal's archive record.
    std::function<void(uint8_t low, uint8_t high)> SendTermArchive;
    // Called after every change of the entries or their marks, with the item that changed
    // (or was appended), or kAllItems when items went or the list was rebuilt; the view sets
    // it to repaint.
    static constexpr int kAllItems = -1;
    std::function<void(int item)> OnChanged;
    // Told once entries have left the list (deleted, modified, replaced by an import, or a
    // reload of the list), with the ids of those that went, for as long as the handle
    // returned lives. A command whose terminal went ends (platform/SendTarget.h).
    using TGoneHandler = std::function<void(const std::vector<uint64_t>& ids)>;
    [[nodiscard]] std::shared_ptr<TGoneHandler> WhenGone(TGoneHandler handler);
    // Whether the entry of a command's terminal is still listed.
    bool Listed(uint64_t id, std::string_view address) const { return id != 0 && EntryIndex(id, address) >= 1; }

private:
    // A section value this run does not show (the other address mode), under its key.
    struct HiddenValue {
        int Key = 0;
        std::string Value;
    };
    struct Item {
        std::string Caption;
        bool Selected = false;
        // Section values after this item that this run does not show: kept, in order, and
        // written back in their place.
        std::vector<HiddenValue> Hidden;
        // Given to WriteNewItem and not written yet.
        bool Unsaved = false;
        // The number of its key "终端地址n" in the section; 0 while it has none.
        int Key = 0;
        // Names the entry however the list changes around it (a command that asks first acts
        // on the entry chosen, wherever it has moved meanwhile).
        uint64_t Id = NewId();
    };
    static uint64_t NewId();
    // The index of the entry chosen before a question, or -1 (and the operator told, naming
    // what was not done) when it has gone meanwhile.
    int StillListed(uint64_t id, const char* notDone) const;
    // Removes entry i and writes the list.
    void DeleteItem(int i);
    int AddrType() const { return config_.AddrType; }
    std::string Section() const;
    // What an address typed in the dialog consists of, for the current type and address mode.
    std::string AddressRule() const;
    // Tells the operator why an address the check did not find legal is refused; false for a
    // legal one.
    static bool Refused(const std::string& verdict);
    // Shows the address dialog in the mode ("1" add, "2" modify); the text of TermEdit after
    // OK, or nothing.
    bool RunAddTermForm(const char* mode, const std::string& preset, std::string& text);
    // The list's entries (address items without every "*" and "#", hidden values) in order,
    // under the numbers from 1 on that are the list's own keys (those it loaded or wrote, and
    // those of entries erased since) or no key of the section; own keys left over go.
    void WriteOwnKeys();
    // The first key number after the list's keys that the section (in ini) does not have.
    int FreeKey(const IniFile& ini);
    // Writes the items given to WriteNewItem when control returns to the event loop.
    void ScheduleFlush();
    // Removes item i, its hidden values passing to the item before.
    void Erase(int i);
    // Appends an address item to the list and its index, without telling the view.
    void Append(std::string caption);
    // Builds the index and the selected set from the items again.
    void Reindex();
    // Takes item i out of the index.
    void Unindex(int i);
    // Items that went or came anywhere (kAllItems) rebuild the index first; the entries that
    // went are told.
    void Changed(int item = kAllItems);
    // Tells the WhenGone handlers of the ids in gone_.
    void TellGone();
    // TermFile.ini as read by LoadTermList (opened on first use when the list was not loaded).
    IniFile& File();

    friend class TTermListView;

    const TMainStationConfigRecord& config_;
    QWidget* owner_;
    QPointer<TTermListView> view_;  // told when the list goes first
    std::vector<Item> items_;
    // The selection marks of the last click (one per address item): only whether one is set
    // is ever asked.
    struct Marks {
        bool any = false;
        void clear() { any = false; }
    } marks_;
    // LookupKey of the caption -> the address items with it, ascending.
    std::unordered_map<std::string, std::vector<int>> index_;
    std::set<int> selected_;  // the items whose Selected is set
    int type_ = 0;
    bool loaded_ = false;         // a section was loaded: the list has somewhere to be written
    int maxKey_ = 0;              // the highest key number the list holds
    std::vector<int> released_;  // keys of entries erased since the last write
    std::vector<uint64_t> gone_;  // ids of entries that went and are not told yet
    std::vector<std::weak_ptr<TGoneHandler>> goneHandlers_;
    std::unique_ptr<IniFile> file_;
    std::unique_ptr<QObject> flushContext_;  // cancels a pending write of new items
    bool flushPending_ = false;
};

// LVTermList: the list widget (list mode, multi-select, read-only, 宋体 15 px) with the popup
// menu PopupMenu1. Its actions call the list's handlers through guarded(); SendInfo's
// visibility and RefMenu's handler are the main window's. Either the view or the list may be
// destroyed first.
class TTermListView : public QListWidget {
    Q_OBJECT
public:
    explicit TTermListView(TTermList& list, QWidget* parent = nullptr);
    ~TTermListView() override;

    // Rebuilds the items from the list (captions, selection, colour); given an item, only
    // that one is brought up to date (or appended).
    void Refresh(int item = TTermList::kAllItems);
    // Whether row is drawn red (LVTermListCustomDrawItem of the list).
    bool DrawRed(int row) const;

    QMenu* PopupMenu1;
    QAction* AddMenu;
    QAction* ModMenu;
    QAction* DelMenu;
    QAction* SendInfo;
    QAction* RefMenu;
    QAction* importaddr;
    QAction* exportaddr;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void SelectionToList();

    friend class TTermList;
    TTermList* list_;
    bool refreshing_ = false;
    // No item came, went or changed its text since the last paint: only a changed item need
    // be repainted. Otherwise the view lays every item out again before it paints, and asking
    // it where an item is would do that at once, at every change: the whole view is
    // repainted instead.
    bool laidOut_ = true;
    // Items repainted one by one since the last paint: each asks the view where it is, which
    // costs a text layout; past a few the whole view is repainted instead.
    int rowsToPaint_ = 0;
    // What each item shows, as the list gave it.
    struct Shown {
        std::string caption;
        bool selected = false;
    };
    std::vector<Shown> shown_;
};
