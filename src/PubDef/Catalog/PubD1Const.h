#pragma once
// Catalogue of the class-1 data functions (AFN 0CH): name, group and Pn kind of each Fn.
#include <cstdint>
#include <memory>
#include <string>

#include "PubDef/Catalog/TFnConstList.h"

struct TD1ExpObj {
    int Fn = 0;
    int Group = 0;
    std::string Name;
    uint8_t PnKind = 0;
};

class TD1ConstList : public TFnConstList<TD1ExpObj> {
public:
    // Takes the names of the terminal type current now (Globals().CurTermType).
    TD1ConstList();

    void AddItem(int Group, int Fn, const std::string& Name, uint8_t PnKind);
    // Both raise EAssertionFailed for an Fn without entry.
    std::string GetName(int Fn) const;
    uint8_t GetPnKind(int Fn) const;

private:
    // The first entry of Fn; EAssertionFailed when there is none.
    const TD1ExpObj& Entry(int Fn) const;
};

// Built once at start-up, before any terminal type is chosen.
extern std::unique_ptr<TD1ConstList> D1ConstList;
