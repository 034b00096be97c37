#pragma once
// Catalogue of the forwarding functions (AFN 10H), kept in the order the entries were added.
#include <memory>
#include <string>

#include "PubDef/Catalog/TFnConstList.h"

struct TA10ExpObj {
    int Fn = 0;
    int Group = 0;
    std::string Name;
};

class TA10ConstList : public TFnConstList<TA10ExpObj> {
public:
    TA10ConstList();

    void AddItem(int Group, int Fn, const std::string& Name);
    // Raises EAssertionFailed for an Fn without entry.
    std::string GetName(int Fn) const;
};

extern std::unique_ptr<TA10ConstList> A10ConstList;
