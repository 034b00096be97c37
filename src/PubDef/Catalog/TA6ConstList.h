#pragma once
// Catalogue of the security functions (AFN 06H), kept in the order the entries were added.
#include <memory>
#include <string>

#include "PubDef/Catalog/TFnConstList.h"

struct TA6ExpObj {
    int Fn = 0;
    int Group = 0;
    std::string Name;
};

class TA6ConstList : public TFnConstList<TA6ExpObj> {
public:
    TA6ConstList();

    void AddItem(int Group, int Fn, const std::string& Name);
    // Raises EAssertionFailed for an Fn without entry.
    std::string GetName(int Fn) const;
};

extern std::unique_ptr<TA6ConstList> A6ConstList;
