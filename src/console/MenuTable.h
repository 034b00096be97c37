#pragma once
// The main window's menu tree as one table: every menu, group and command item with its
// object name, parent, caption, the kind of its handler and the request it stands for, its
// visibility at design time and what the terminal-type profiles do with it. The main window
// builds its menu bar from the table once; clicks go through one dispatch table that the
// command units fill (a row without a handler is shown disabled).
//
// The table does not need Qt; the profiles are computed here and applied by the window.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

enum class TMenuKind {
    Menu,          // a top-level menu or a group: holds items, no command
    None,          // an item without a command
    System,        // system commands of the main window (by name)
    Tool,          // tool openers (by name)
    QueryFn,       // request without data unit: Afn, Fn, PnKind
    QueryHistory,  // class-2 style request with a data time: Afn, Fn, TimeKind, PnKind
    QueryCurve,    // curve request: Afn, Fn, PnKind
    ResultView,    // the F248 / F801 result views of class-1 and class-2 data
    TableQuery1,   // AFN 0AH counted-table query, one-byte count and numbers
    TableQuery2,   // AFN 0AH counted-table query, two-byte count and numbers
    DataConfig,    // AFN 0AH F38 / F39 data-configuration query
    ParamSet,      // AFN 04H (and A4H) parameter editors
    EventRequest,  // AFN 0EH event requests
    Control,       // AFN 05H commands with an editor, and the special ones
    Security,      // AFN 06H commands and the cipher machine
    Forward,       // AFN 10H forwarding
    FileTransfer,  // AFN 0FH file transfer
    Reset,         // AFN 01H reset
};

// What a terminal-type profile does with an item.
enum class TMenuVis { Keep, Show, Hide };

struct TMenuRow {
    std::string Name;    // object name
    std::string Parent;  // object name of the menu or group; "" for the menu bar
    std::string Caption;
    TMenuKind Kind = TMenuKind::None;
    int Afn = -1;  // -1: no request
    int Fn = 0;
    int PnKind = 0;      // Pn kind of the request (0 no dialog, 1 total-add groups, 2 points ...)
    int TimeKind = 0;    // data-time kind of QueryHistory (2 month, 3 day, 5 date and time)
    bool Design = true;  // visible at design time
    TMenuVis Profile0 = TMenuVis::Keep;
    TMenuVis Profile1 = TMenuVis::Keep;
    std::string Shortcut;  // menu shortcut ("F12"), handled before the window's hot keys
};

// The whole tree, parents before their children, siblings in menu order.
const std::vector<TMenuRow>& MenuTable();
// The row of an object name; nullptr when there is none.
const TMenuRow* FindMenuRow(const std::string& name);

// The eleven protocol menus that the profiles of types 0 and 1 show.
const std::vector<std::string>& ProtocolMenus();

// The visibility changes of a terminal type's profile, item by item in table order; empty
// for the types without a profile (2 to 6 and any other).
std::vector<std::pair<std::string, bool>> MenuProfile(int termType);

class TMainForm;

// The dispatch of menu clicks. A handler found by the item's object name wins over one that
// serves the row by its kind, AFN and Fn (SetForRows), which wins over the kind's handler for
// all its rows (SetByKind); so generic kinds take one handler for all their rows while single
// items keep their own.
class TMenuHandlers {
public:
    using Handler = std::function<void(TMainForm&, const TMenuRow&)>;
    using Serves = std::function<bool(const TMenuRow&)>;

    // file: the file of the call, kept for the generated index (src/editors/INDEX.md).
    void SetByName(const std::string& name, Handler handler, const char* file = __builtin_FILE());
    void SetByKind(TMenuKind kind, Handler handler, const char* file = __builtin_FILE());
    // A handler for the rows of a kind that serves says it takes; set again under the same key
    // it replaces the earlier one. Among several, the first set wins.
    void SetForRows(TMenuKind kind, const std::string& key, Serves serves, Handler handler,
                    const char* file = __builtin_FILE());
    // The handler of a row, or nullptr.
    const Handler* Find(const TMenuRow& row) const;

    // How the handler of a row is found and the file that set it (as the compiler named it).
    enum class TWay { None, ByName, ForRows, ByKind };
    struct TSource {
        TWay Way = TWay::None;
        std::string Key;  // the SetForRows key
        const char* File = nullptr;
    };
    TSource SourceOf(const TMenuRow& row) const;

private:
    struct TNamed {
        Handler Run;
        const char* File;
    };
    std::map<std::string, TNamed> byName_;
    std::map<TMenuKind, TNamed> byKind_;
    struct TRowsHandler {
        std::string Key;
        Serves Rows;
        Handler Run;
        const char* File;
    };
    std::map<TMenuKind, std::vector<TRowsHandler>> forRows_;

    // The handler of a row and how it was found.
    std::pair<const Handler*, TSource> Lookup(const TMenuRow& row) const;
};

// The program's one dispatch table.
TMenuHandlers& MenuHandlers();
