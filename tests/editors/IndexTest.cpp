// The two generated indexes: src/PubDef/INDEX.md (every AFN/Fn with its data-unit class, the
// terminal types it serves, its file, its menu items and its form) and src/editors/INDEX.md
// (every editor entry, tool form and menu command with its form and file). Both come from what
// the program registers: the Fn-to-class registries, the menu table and its dispatch, the editor
// entries and the tool forms. The test fails while a committed index differs from them; with
// TERMBENCH_WRITE_INDEX=1 it writes them instead (the build target "index").
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <QAction>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "PubDef/AFN05/TClassManager05.h"
#include "PubDef/AFN06/TClassManager06.h"
#include "PubDef/AFN09/TClassManager09.h"
#include "PubDef/AFN0A/TClassManager0A.h"
#include "PubDef/AFN0C/PubClsMgr0C.h"
#include "PubDef/AFN0D/PubClsMgr0D.h"
#include "PubDef/AFN0E/PubClsMgr0E.h"
#include "PubDef/AFN0E/PubClsMgr0EE.h"
#include "PubDef/AFN0F/TClassManager0F.h"
#include "PubDef/AFN10/TClassManager10.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Receive/ReplyDispatcher.h"
#include "console/MenuTable.h"
#include "console/ToolOpeners.h"
#include "console/UnitMain.h"
#include "editors/EditorEntry.h"
#include "editors/WireEditors.h"
#include "fakes/MainFormEnv.h"
#include "fakes/RecordingPrompt.h"

namespace {

namespace fs = std::filesystem;

// The terminal types the program takes (TMainForm::SelectTermType): 0 and 1 from the chooser,
// 2 to 6 from older settings.
constexpr int kTypeCount = 7;
using TTypes = std::array<bool, kTypeCount>;
constexpr std::array<int, 2> kChooserTypes = {0, 1};

std::string Demangle(const std::type_info* type) {
    if (!type) return "";
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type->name());
}

// The form of an entry: the object name a flat editor's form takes, else its class.
std::string FormOf(const TEditorEntry& e) { return e.FormName ? e.FormName : Demangle(e.FormType); }

// The files of registrations the index cannot place, collected while the indexes are made:
// outside the source tree, or the file of a registering mechanism itself (a function that
// registers for its callers and did not pass their file on).
std::set<std::string>& Unplaced() {
    static std::set<std::string> files;
    return files;
}

// The file under the source tree ("src/editors/A4F5Set.cpp") of a name the compiler gave it:
// absolute, or relative to the build folder when the compiler cache rewrote it.
std::string SourcePath(const char* file) {
    if (!file || !*file) return "";
    static const std::set<std::string> mechanisms = {"src/PubDef/Registry/ClassManager.h", "src/editors/EditorEntry.h",
                                                     "src/console/ToolOpeners.h", "src/console/MenuTable.h"};
    const fs::path path = fs::path(file).lexically_normal();
    const std::vector<fs::path> parts(path.begin(), path.end());
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i] != "src") continue;
        fs::path rel;
        for (size_t j = i; j < parts.size(); ++j) rel /= parts[j];
        if (!fs::exists(fs::path(TERMBENCH_SOURCE_DIR) / rel)) continue;
        if (mechanisms.count(rel.generic_string())) break;
        return rel.generic_string();
    }
    Unplaced().insert(file);
    return "";
}

// A markdown link from the index in folder `from` ("src/PubDef") to a source file.
std::string FileLink(const std::string& path, const std::string& from) {
    if (path.empty()) return "";
    const std::string rel = fs::path(path).lexically_relative(from).generic_string();
    return "[" + rel + "](" + rel + ")";
}

std::string Code(const std::string& s) { return s.empty() ? "" : "`" + s + "`"; }

// A table cell: no bar, no line break, no leading or trailing blanks.
std::string Cell(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '|')
            out += "\\|";
        else if (c == '\n' || c == '\r')
            out += ' ';
        else
            out += c;
    }
    const size_t b = out.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    return out.substr(b, out.find_last_not_of(' ') - b + 1);
}

std::string Join(const std::vector<std::string>& parts, const std::string& sep) {
    std::string out;
    for (const std::string& p : parts) {
        if (p.empty()) continue;
        if (!out.empty()) out += sep;
        out += p;
    }
    return out;
}

std::string AfnText(int afn) { return Format("%.2XH", afn); }

// "all", "none", or the types with runs joined ("0, 2-6").
std::string TypesText(const TTypes& types) {
    if (std::all_of(types.begin(), types.end(), [](bool b) { return b; })) return "all";
    std::vector<std::string> runs;
    for (int t = 0; t < kTypeCount; ++t) {
        if (!types[t]) continue;
        int end = t;
        while (end + 1 < kTypeCount && types[end + 1]) ++end;
        if (end - t >= 2) {
            runs.push_back(std::to_string(t) + "-" + std::to_string(end));
            t = end;
        } else {
            runs.push_back(std::to_string(t));
        }
    }
    return runs.empty() ? "none" : Join(runs, ", ");
}
bool Shares(const TTypes& a, const TTypes& b) {
    for (int t = 0; t < kTypeCount; ++t)
        if (a[t] && b[t]) return true;
    return false;
}

// ---- the menu ------------------------------------------------------------------------------

// The terminal types whose menu shows an item: read from a fresh main window after the choice
// of each type of the chooser (0 and 1; types 2 to 6 keep the menus of the type before), with
// every menu above the item shown too.
class TMenuView {
public:
    TMenuView() {
        for (int type : kChooserTypes) {
            TMainForm fresh;
            fresh.SelectTermType(static_cast<uint8_t>(type));
            for (const TMenuRow& r : MenuTable()) {
                const QAction* action = fresh.MenuItem(QString::fromStdString(r.Name));
                // The table lists parents before their children.
                shown_[r.Name][type] = action && action->isVisible() && (r.Parent.empty() || shown_[r.Parent][type]);
            }
        }
    }
    const TTypes& Types(const std::string& item) const { return shown_.at(item); }

    // "`AFN4FN203G` 203  通讯端口2配置参数 (0)": the name, the caption when asked, and the types
    // of the chooser that show it when not both do.
    std::string Item(const std::string& name, bool caption) const {
        const TMenuRow* row = FindMenuRow(name);
        std::string s = Code(name);
        if (!row) return s + " (not in the menu table)";
        if (caption && !Cell(row->Caption).empty()) s += " " + Cell(row->Caption);
        std::vector<std::string> on;
        for (int type : kChooserTypes)
            if (Types(name)[type]) on.push_back(std::to_string(type));
        if (on.size() != kChooserTypes.size()) s += " (" + (on.empty() ? std::string("none") : Join(on, ", ")) + ")";
        return s;
    }

private:
    std::map<std::string, TTypes> shown_;
};

// The rows of the requests of an AFN and Fn.
std::vector<const TMenuRow*> RowsOf(const std::vector<int>& afns, int fn) {
    std::vector<const TMenuRow*> out;
    for (const TMenuRow& r : MenuTable())
        if (r.Kind != TMenuKind::Menu && r.Fn == fn && std::count(afns.begin(), afns.end(), r.Afn)) out.push_back(&r);
    return out;
}

TTypes EntryTypes(const TEditorEntry& e) {
    TTypes types{};
    for (int t = 0; t < kTypeCount; ++t) types[t] = e.Serves(t);
    return types;
}

// ---- src/PubDef/INDEX.md ---------------------------------------------------------------------

struct TRegistryEntry {
    int Key = 0;
    std::string Class;
    std::string File;
};
struct TRegistryView {
    std::string Name;
    std::string File;
    std::vector<TRegistryEntry> Entries;
};

template <class TRegistry>
TRegistryView ViewOf(const TRegistry& registry) {
    TRegistryView view{Demangle(&typeid(registry)), SourcePath(registry.SourceFile()), {}};
    for (const auto& item : registry.Items())
        view.Entries.push_back(
            {std::stoi(item.Key), item.ClassName, item.Built() ? SourcePath(item.Class->SourceFile) : ""});
    return view;
}

// A registry built under each terminal type (the choices by type are made while it is built).
template <class TRegistry>
std::vector<TRegistryView> ViewsByType() {
    std::vector<TRegistryView> views;
    const int saved = Globals().CurTermType;
    for (int type = 0; type < kTypeCount; ++type) {
        Globals().CurTermType = type;
        views.push_back(ViewOf(TRegistry(TDebugOuputEvent{})));
    }
    Globals().CurTermType = saved;
    return views;
}

struct TSection {
    std::string Title;          // "AFN 0CH"
    std::vector<int> MenuAfns;  // the AFN of the menu items that send or query its Fn
    int AnswerAfn;              // the editor entries whose answers it decodes; -1 for none
    std::vector<TRegistryView> Views;
};

class TUnitIndex {
public:
    explicit TUnitIndex(const TMenuView& menu) : menu_(menu) {}

    std::string Text() {
        std::ostringstream out;
        out << "# Data units by AFN and Fn\n\n"
               "Generated from the registries, the menu table and the editor entries by "
               "`tests/editors/IndexTest.cpp`; do not edit it. Rebuild it with `cmake --build build --target "
               "index` (see [README.md](README.md)); the test fails while it is not current.\n\n"
               "- **Fn**: the registry key (the Fn, or the code of an event record), and the answers the "
               "dispatch files under it for some terminal types. An entry hidden by an earlier one of its key "
               "is never found.\n"
               "- **Types**: the terminal types (0 collection terminal, 1 its Vavodo edition, 2 to 6 the types "
               "older settings may hold) under which the registry answers with the class.\n"
               "- **File**: the file that declares the class; a class not built yet has none.\n"
               "- **Menu items**: the items that send or query the Fn, followed by the types of the chooser "
               "(0, 1) whose menu shows them after a fresh start when not both do.\n"
               "- **Form**: the editor its answers fill; menu items, forms and their files are listed in "
               "[../editors/INDEX.md](../editors/INDEX.md).\n";
        for (TSection& s : Sections()) Registry(out, s);
        Events(out);
        return out.str();
    }

private:
    static std::vector<TSection> Sections() {
        std::vector<TSection> s;
        s.push_back({"AFN 04H and 0AH", {0x04, 0x0A}, 0x0A, ViewsByType<TClassManager0A>()});
        s.push_back({"AFN A4H and AAH", {0xA4, 0xAA}, 0xAA, ViewsByType<TClassManager0AA>()});
        s.push_back({"AFN 05H", {0x05}, 0x05, ViewsByType<TClassManager05>()});
        s.push_back({"AFN 06H", {0x06}, 0x06, ViewsByType<TClassManager06>()});
        s.push_back({"AFN 09H", {0x09}, 0x09, ViewsByType<TClassManager09>()});
        s.push_back({"AFN 0CH", {0x0C}, -1, ViewsByType<TClassManager0C>()});
        s.push_back({"AFN 0DH and 1DH", {0x0D, 0x1D}, -1, ViewsByType<TClassManager0D>()});
        s.push_back({"AFN 0FH", {0x0F}, 0x0F, ViewsByType<TClassManager0F>()});
        s.push_back({"AFN 10H", {0x10}, 0x10, ViewsByType<TClassManager10>()});
        return s;
    }

    void Registry(std::ostringstream& out, const TSection& s) {
        const TRegistryView& first = s.Views.front();
        out << "\n## " << s.Title << ": " << Code(first.Name) << " (" << FileLink(first.File, "src/PubDef") << ")\n\n";
        // Answers of AFN 04H/0AH that the dispatch files under another key.
        std::map<int, std::map<int, TTypes>> otherKeys;
        if (s.AnswerAfn == 0x0A)
            for (int fn = 0; fn <= 0xFFFF; ++fn)
                for (int type = 0; type < kTypeCount; ++type)
                    if (const int key = TReplyDispatcher::Afn0AKey(fn, type); key != fn)
                        otherKeys[key][fn][type] = true;

        struct TRow {
            int Key;
            size_t Order;
            std::string Class, File;
            TTypes Types{};
            bool Hidden;
        };
        std::vector<TRow> rows;
        std::set<int> seen;
        for (size_t i = 0; i < first.Entries.size(); ++i) {
            const bool hidden = !seen.insert(first.Entries[i].Key).second;
            // Entries of one class under every type make one row; a choice by type one row a side.
            for (size_t t = 0; t < s.Views.size(); ++t) {
                const TRegistryEntry& e = s.Views[t].Entries.at(i);
                EXPECT_EQ(e.Key, first.Entries[i].Key) << s.Title << ": the keys differ between the types";
                auto same = std::find_if(rows.begin(), rows.end(),
                                         [&](const TRow& r) { return r.Order == i && r.Class == e.Class; });
                if (same == rows.end()) {
                    rows.push_back({e.Key, i, e.Class, e.File, {}, hidden});
                    same = rows.end() - 1;
                }
                same->Types[t] = true;
            }
        }
        std::stable_sort(rows.begin(), rows.end(), [](const TRow& a, const TRow& b) { return a.Key < b.Key; });

        out << "| Fn | Class | Types | File | Menu items | Form |\n|---|---|---|---|---|---|\n";
        for (const TRow& r : rows) {
            std::string fn = std::to_string(r.Key);
            for (const auto& [other, types] : otherKeys[r.Key]) {
                const std::string text = TypesText(types);
                const bool several = text.find_first_of(",-") != std::string::npos;
                fn += Format(" (and F%d of type", other) + (several ? "s " : " ") + text + ")";
            }
            std::string cls = Code(r.Class);
            if (r.File.empty()) cls += " (not built)";
            if (r.Hidden) cls += " (hidden)";
            std::vector<std::string> items;
            for (const TMenuRow* row : RowsOf(s.MenuAfns, r.Key)) {
                const TTypes& shown = menu_.Types(row->Name);
                if (Shares(shown, r.Types) || TypesText(shown) == "none") items.push_back(menu_.Item(row->Name, false));
            }
            std::set<std::string> forms;
            if (s.AnswerAfn >= 0)
                for (const TEditorEntry* e : EditorEntries())
                    if (e->AnswerAfn() == s.AnswerAfn && e->Fn == r.Key && Shares(EntryTypes(*e), r.Types))
                        forms.insert(Code(FormOf(*e)));
            out << "| " << fn << " | " << cls << " | " << TypesText(r.Types) << " | " << FileLink(r.File, "src/PubDef")
                << " | " << Join(items, ", ") << " | " << Join({forms.begin(), forms.end()}, ", ") << " |\n";
        }
    }

    // The event registries, by the Fn of the answers that carry their records.
    void Events(std::ostringstream& out) {
        std::vector<std::pair<const TErcClassManager*, std::vector<int>>> registries;
        for (int fn = 0; fn <= 255; ++fn) {
            const TErcClassManager* r = EventRegistryOfFn(fn);
            if (!r) continue;
            auto it = std::find_if(registries.begin(), registries.end(), [r](const auto& p) { return p.first == r; });
            if (it == registries.end())
                registries.push_back({r, {fn}});
            else
                it->second.push_back(fn);
        }
        for (const auto& [registry, fns] : registries) {
            const TRegistryView view = ViewOf(*registry);
            std::vector<std::string> names, items;
            for (int fn : fns) {
                names.push_back("F" + std::to_string(fn));
                for (const TMenuRow* row : RowsOf({0x0E}, fn)) items.push_back(menu_.Item(row->Name, false));
            }
            out << "\n## AFN 0EH " << Join(names, ", ") << ": " << Code(view.Name) << " ("
                << FileLink(view.File, "src/PubDef") << ")\n\n";
            if (!items.empty()) out << "Menu items: " << Join(items, ", ") << ".\n\n";
            out << "| Code | Class | File |\n|---|---|---|\n";
            std::set<int> seen;
            std::vector<TRegistryEntry> entries = view.Entries;
            std::vector<bool> hidden;
            for (const TRegistryEntry& e : entries) hidden.push_back(!seen.insert(e.Key).second);
            std::vector<size_t> order(entries.size());
            for (size_t i = 0; i < order.size(); ++i) order[i] = i;
            std::stable_sort(order.begin(), order.end(),
                             [&](size_t a, size_t b) { return entries[a].Key < entries[b].Key; });
            for (size_t i : order) {
                const TRegistryEntry& e = entries[i];
                std::string cls = Code(e.Class);
                if (e.File.empty()) cls += " (not built)";
                if (hidden[i]) cls += " (hidden)";
                out << "| " << e.Key << " | " << cls << " | " << FileLink(e.File, "src/PubDef") << " |\n";
            }
        }
    }

    const TMenuView& menu_;
};

// ---- src/editors/INDEX.md --------------------------------------------------------------------

const char* KindName(TMenuKind kind) {
    switch (kind) {
        case TMenuKind::Menu:
            return "Menu";
        case TMenuKind::None:
            return "None";
        case TMenuKind::System:
            return "System";
        case TMenuKind::Tool:
            return "Tool";
        case TMenuKind::QueryFn:
            return "QueryFn";
        case TMenuKind::QueryHistory:
            return "QueryHistory";
        case TMenuKind::QueryCurve:
            return "QueryCurve";
        case TMenuKind::ResultView:
            return "ResultView";
        case TMenuKind::TableQuery1:
            return "TableQuery1";
        case TMenuKind::TableQuery2:
            return "TableQuery2";
        case TMenuKind::DataConfig:
            return "DataConfig";
        case TMenuKind::ParamSet:
            return "ParamSet";
        case TMenuKind::EventRequest:
            return "EventRequest";
        case TMenuKind::Control:
            return "Control";
        case TMenuKind::Security:
            return "Security";
        case TMenuKind::Forward:
            return "Forward";
        case TMenuKind::FileTransfer:
            return "FileTransfer";
        case TMenuKind::Reset:
            return "Reset";
    }
    return "?";
}

class TEditorIndex {
public:
    explicit TEditorIndex(const TMenuView& menu) : menu_(menu) {}

    std::string Text() {
        std::ostringstream out;
        out << "# Editors, tools and menu commands\n\n"
               "Generated from the editor entries, the tool forms, the menu table and its dispatch by "
               "`tests/editors/IndexTest.cpp`; do not edit it. Rebuild it with `cmake --build build --target "
               "index` (see [README.md](README.md)); the test fails while it is not current. The data units "
               "and their files are listed in [../PubDef/INDEX.md](../PubDef/INDEX.md).\n\n"
               "File names follow the system's module names, not always the Fn: find an editor here by its "
               "AFN and Fn, its menu item or its caption. A menu item is followed by the terminal types of the "
               "chooser (0 collection terminal, 1 its Vavodo edition) whose menu shows it after a fresh start "
               "when not both do.\n";
        std::set<std::string> listed;
        Editors(out, listed);
        Tools(out, listed);
        ByName(out, listed);
        ByKind(out, listed);
        Disabled(out);
        return out.str();
    }

private:
    void Editors(std::ostringstream& out, std::set<std::string>& listed) {
        out << "\n## Editors\n\n"
               "One row per editor entry (`RegisterEditor`, see [README.md](README.md)). **Types**: the terminal "
               "types it serves. **Data unit**: the class it builds and its answers fill it from.\n\n"
               "| AFN | Fn | Menu items | Types | Form | Data unit | File |\n|---|---|---|---|---|---|---|\n";
        std::vector<const TEditorEntry*> entries = EditorEntries();
        const auto key = [](const TEditorEntry* e) {
            return std::make_tuple(e->Afn, e->Fn, Join(e->MenuItems, ","), FormOf(*e));
        };
        std::stable_sort(entries.begin(), entries.end(),
                         [&](const TEditorEntry* a, const TEditorEntry* b) { return key(a) < key(b); });
        for (const TEditorEntry* e : entries) {
            std::vector<std::string> items;
            for (const std::string& item : e->MenuItems) {
                items.push_back(menu_.Item(item, true));
                listed.insert(item);
            }
            out << "| " << AfnText(e->Afn) << " | " << e->Fn << " | " << Join(items, "<br>") << " | "
                << TypesText(EntryTypes(*e)) << " | " << Code(FormOf(*e)) << " | "
                << Code(Demangle(e->UnitType)) << " | " << FileLink(SourcePath(e->SourceFile), "src/editors") << " |\n";
        }
    }

    void Tools(std::ostringstream& out, std::set<std::string>& listed) {
        out << "\n## Tools\n\n"
               "The forms of the tool items (`RegisterToolForm`, opened by `src/console/ToolOpeners.cpp`).\n\n"
               "| Menu item | Form | File |\n|---|---|---|\n";
        for (const TMenuRow& row : MenuTable()) {
            const TToolForm* tool = FindToolForm(row.Name);
            if (!tool) continue;
            listed.insert(row.Name);
            out << "| " << menu_.Item(row.Name, true) << " | " << Code(Demangle(tool->FormType)) << " | "
                << FileLink(SourcePath(tool->SourceFile), "src/editors") << " |\n";
        }
    }

    void ByName(std::ostringstream& out, std::set<std::string>& listed) {
        out << "\n## Commands of their own\n\n"
               "Menu items whose handler is registered by the item's name (`SetByName`).\n\n"
               "| Menu item | AFN | Fn | File |\n|---|---|---|---|\n";
        for (const TMenuRow& row : MenuTable()) {
            if (listed.count(row.Name)) continue;
            const TMenuHandlers::TSource source = MenuHandlers().SourceOf(row);
            if (source.Way != TMenuHandlers::TWay::ByName) continue;
            listed.insert(row.Name);
            out << "| " << menu_.Item(row.Name, true) << " | " << (row.Afn >= 0 ? AfnText(row.Afn) : "") << " | "
                << (row.Afn >= 0 ? std::to_string(row.Fn) : "") << " | "
                << FileLink(SourcePath(source.File), "src/editors") << " |\n";
        }
    }

    void ByKind(std::ostringstream& out, std::set<std::string>& listed) {
        out << "\n## Commands by kind\n\n"
               "The other items share the handler of their kind (`SetByKind`) or of a set of rows "
               "(`SetForRows`); the data units of their AFN and Fn are in "
               "[../PubDef/INDEX.md](../PubDef/INDEX.md).\n\n"
               "| Kind | Items | AFN | File |\n|---|---|---|---|\n";
        struct TGroup {
            int Items = 0;
            std::set<int> Afns;
        };
        std::map<std::tuple<std::string, std::string, std::string>, TGroup> groups;
        for (const TMenuRow& row : MenuTable()) {
            if (listed.count(row.Name)) continue;
            const TMenuHandlers::TSource source = MenuHandlers().SourceOf(row);
            if (source.Way != TMenuHandlers::TWay::ByKind && source.Way != TMenuHandlers::TWay::ForRows) continue;
            listed.insert(row.Name);
            TGroup& g = groups[{KindName(row.Kind), SourcePath(source.File), source.Key}];
            ++g.Items;
            if (row.Afn >= 0) g.Afns.insert(row.Afn);
        }
        for (const auto& [key, g] : groups) {
            const auto& [kind, file, rowsKey] = key;
            std::vector<std::string> afns;
            for (int afn : g.Afns) afns.push_back(AfnText(afn));
            out << "| " << kind << " | " << g.Items << " | " << Join(afns, ", ") << " | "
                << FileLink(file, "src/editors") << " |\n";
        }
    }

    void Disabled(std::ostringstream& out) {
        std::vector<std::string> none, missing;
        for (const TMenuRow& row : MenuTable()) {
            if (row.Kind == TMenuKind::Menu || MenuHandlers().Find(row)) continue;
            (row.Kind == TMenuKind::None ? none : missing).push_back(Code(row.Name));
        }
        const auto list = [](const std::vector<std::string>& items) {
            return items.empty() ? std::string("none") : Join(items, ", ");
        };
        out << "\n## Items without a command\n\nItems of no command (enabled, they do nothing): " << list(none)
            << ".\n\nItems whose command is not registered (shown disabled): " << list(missing) << ".\n";
    }

    const TMenuView& menu_;
};

// ---- the committed copies --------------------------------------------------------------------

bool Writing() {
    const char* v = std::getenv("TERMBENCH_WRITE_INDEX");
    return v && *v && std::string(v) != "0";
}

// The command that rebuilds the indexes, with this test's build folder.
std::string RebuildCommand() {
    std::error_code ec;
    fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
    const fs::path rel = dir.lexically_relative(TERMBENCH_SOURCE_DIR);
    if (!rel.empty() && *rel.begin() != "..") dir = rel;
    return "cmake --build " + (dir.empty() ? std::string("build") : dir.generic_string()) + " --target index";
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes the index when asked (and only when it changed), else compares it with the committed
// copy and names the first line that differs.
void WriteOrCompare(const std::string& rel, const std::string& text) {
    const fs::path path = fs::path(TERMBENCH_SOURCE_DIR) / rel;
    const std::string committed = fs::exists(path) ? ReadFile(path) : std::string();
    if (Writing()) {
        if (committed != text) {
            std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
            std::printf("wrote %s\n", rel.c_str());
        }
        return;
    }
    if (committed == text) return;
    std::istringstream a(committed), b(text);
    std::string la, lb;
    int line = 0;
    while (true) {
        ++line;
        const bool ga = static_cast<bool>(std::getline(a, la)), gb = static_cast<bool>(std::getline(b, lb));
        if (!ga) la = "(end of file)";
        if (!gb) lb = "(end of file)";
        if (la != lb || (!ga && !gb)) break;
    }
    ADD_FAILURE() << rel << " is not current; rebuild the indexes with: " << RebuildCommand() << "\nline " << line
                  << " is:\n  " << la << "\nand should be:\n  " << lb;
}

class GeneratedIndex : public ::testing::Test {
protected:
    void TearDown() override { EditorHost() = TEditorHost{}; }

    MainFormEnv env;
    RecordingPrompt prompt;
};

TEST_F(GeneratedIndex, CommittedIndexesAreCurrent) {
    Unplaced().clear();
    const TMenuView menu;
    // The program's dispatch: the main window's handlers and the editors' wired into it.
    TMainForm window;
    WireEditors(window);
    WriteOrCompare("src/PubDef/INDEX.md", TUnitIndex(menu).Text());
    WriteOrCompare("src/editors/INDEX.md", TEditorIndex(menu).Text());
    // Every registration names a file of its own in the source tree.
    EXPECT_TRUE(Unplaced().empty()) << "registrations without a file of their own: "
                                    << Join({Unplaced().begin(), Unplaced().end()}, ", ");
}

}  // namespace
