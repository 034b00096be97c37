#pragma once
// Catalogue of the parameter functions (AFN 04H and 0AH): name, group and Pn kind of each Fn.
#include <cstdint>
#include <memory>
#include <string>

#include "PubDef/Catalog/TFnConstList.h"

struct TArgExpObj {
    int Fn = 0;
    int Group = 0;
    std::string Name;
    uint8_t PnKind = 0;
};

class TArgumentConstList : public TFnConstList<TArgExpObj> {
public:
    // Takes the names of the terminal type current now (Globals().CurTermType).
    TArgumentConstList();

    void AddItem(int Group, int Fn, const std::string& Name, uint8_t PnKind);
    // Raises EAssertionFailed "Unknown FN=<Fn>" for an Fn without entry.
    std::string GetName(int Fn) const;
};

// Built at start-up; the main window rebuilds it after every choice of terminal type.
extern std::unique_ptr<TArgumentConstList> ArgConstList;

// Frees the catalogue and builds it anew for the current terminal type.
void RebuildArgConstList();
