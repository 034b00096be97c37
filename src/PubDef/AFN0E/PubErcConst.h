#pragma once
// The event catalogue: the name of each standard event code (ERC) of AFN 0EH.
//
// A plain list in the order the entries were added; each entry's key is the decimal text of
// its code without leading zeros ("1", "51"), and a lookup finds the first entry with the key.
// The names are the catalogue's own; the record decoders print titles of their own.
#include <memory>
#include <string>
#include <vector>

struct TErcExpObj {
    int Code = 0;
    std::string Name;
};

class TErcConstList {
public:
    // The 53 standard codes: 1 to 49, 51, 52, 65 and 66.
    TErcConstList();

    // Adds the entry at the end under the decimal text of Code.
    const TErcExpObj& AddItem(int Code, const std::string& Name);
    // True when the decimal text of Code is a key of the list.
    bool IsKnown(int Code) const;
    // The entry's name; a code the list lacks raises EAssertionFailed (callers ask IsKnown first).
    std::string GetName(int Code) const;

    int Count() const { return static_cast<int>(FItems.size()); }
    const std::string& Strings(int Index) const { return FItems.at(static_cast<size_t>(Index)).Key; }
    const TErcExpObj& Objects(int Index) const { return *FItems.at(static_cast<size_t>(Index)).Entry; }
    // Index of the first entry with this key, or -1.
    int IndexOf(const std::string& Key) const;

private:
    struct TItem {
        std::string Key;
        std::unique_ptr<TErcExpObj> Entry;
    };
    std::vector<TItem> FItems;
};

// The one catalogue, for the whole run.
extern const TErcConstList ErcConstList;
