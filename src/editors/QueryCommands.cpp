#include "editors/QueryCommands.h"

#include "console/Console.h"
#include "console/MenuTable.h"
#include "console/UnitMain.h"
#include "editors/QueryInput.h"

namespace {
uint8_t Byte(int v) { return static_cast<uint8_t>(v); }

// Class-2 day item F1: its request waits in the time-tag box while "检查数据时标" is ticked.
bool WaitsForTimeTag(const TMenuRow& row) { return row.Afn == 0x0D && row.Fn == 1; }
}  // namespace

void RegisterQueryCommands(TMenuHandlers& handlers) {
    // Plain requests without data unit; the cascade request (Fn 0, Pn kind 0) carries DA and DT 00 00.
    handlers.SetByKind(TMenuKind::QueryFn, [](TMainForm& window, const TMenuRow& row) {
        window.QueryFn(Byte(row.Afn), static_cast<uint16_t>(row.Fn), Byte(row.PnKind));
    });
    handlers.SetByKind(TMenuKind::QueryHistory, [](TMainForm& window, const TMenuRow& row) {
        const bool sent =
            window.QueryHistory(Byte(row.Afn), static_cast<uint16_t>(row.Fn), Byte(row.TimeKind), Byte(row.PnKind));
        // Only a request that went out has a reply to wait for.
        if (sent && WaitsForTimeTag(row) && window.SendEngine().Hooks.CheckDateOn &&
            window.SendEngine().Hooks.CheckDateOn())
            window.showwaitdate();
    });
    handlers.SetByKind(TMenuKind::QueryCurve, [](TMainForm& window, const TMenuRow& row) {
        window.QueryCurve(Byte(row.Afn), static_cast<uint16_t>(row.Fn), Byte(row.PnKind));
    });
}

void WireTimeTagWait(TMainForm& window) {
    window.Console().Dispatch.CreateFormCheckDate = [](QWidget* owner) -> QDialog* {
        FormCheckDate = new TFormCheckDate(owner);
        return FormCheckDate.data();
    };
}
