#pragma once
// Catalogue of the control commands (AFN 05H), kept in the order the entries were added.
#include <memory>
#include <string>

#include "PubDef/Catalog/TFnConstList.h"

struct TA5ExpObj {
    int Fn = 0;
    int Group = 0;
    std::string Name;
};

class TA5ConstList : public TFnConstList<TA5ExpObj> {
public:
    TA5ConstList();

    void AddItem(int Group, int Fn, const std::string& Name);
    // Raises EAssertionFailed for an Fn without entry.
    std::string GetName(int Fn) const;
};

extern std::unique_ptr<TA5ConstList> A5ConstList;
