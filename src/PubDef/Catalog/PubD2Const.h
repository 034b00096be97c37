#pragma once
// Catalogue of the class-2 data functions (AFN 0DH): name, group, freeze kind and Pn kind.
#include <cstdint>
#include <memory>
#include <string>

#include "PubDef/Catalog/TFnConstList.h"

struct TD2ExpObj {
    int Fn = 0;
    int Group = 0;
    std::string Name;
    uint8_t FreezeKind = 0;
    uint8_t PnKind = 0;
};

class TD2ConstList : public TFnConstList<TD2ExpObj> {
public:
    TD2ConstList();

    void AddItem(int Group, int Fn, const std::string& Name, uint8_t FreezeKind, uint8_t PnKind);
    // Both raise EAssertionFailed for an Fn without entry.
    std::string GetName(int Fn) const;
    uint8_t GetPnKind(int Fn) const;

private:
    // The first entry of Fn; EAssertionFailed when there is none.
    const TD2ExpObj& Entry(int Fn) const;
};

extern std::unique_ptr<TD2ConstList> D2ConstList;
