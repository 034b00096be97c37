// Every editor entry opened through its command, as the menus open it, under a terminal type it
// serves.
#pragma once

#include <functional>

#include "PubDef/Common/Globals.h"
#include "editors/EditorEntry.h"

// before runs with each entry ahead of its command; the terminal type is 0 again afterwards.
inline void RunEveryEntry(const std::function<void(const TEditorEntry&)>& before) {
    for (const TEditorEntry* e : EditorEntries()) {
        int type = 0;
        while (!e->Serves(type)) ++type;
        Globals().CurTermType = type;
        before(*e);
        e->Run();
    }
    Globals().CurTermType = 0;
}
