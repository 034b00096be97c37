#pragma once
// The common shape of the Fn catalogues: a string list whose text is the Fn key and whose
// object is the catalogue's entry. Entries keep the order they were added in until the
// catalogue sorts itself; the sort is stable so that of two entries with the same Fn the one
// added first stays in front and is the one every lookup finds.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The key of an Fn: its decimal digits, at least three with leading zeros ("005", "801").
std::string FnKey(int Fn);

template <class TEntry>
class TFnConstList {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    const std::string& Strings(int Index) const { return items_.at(Index).Key; }
    const TEntry& Objects(int Index) const { return items_.at(Index).Entry; }
    bool Sorted() const { return sorted_; }

    // Index of the first entry with this key, or -1.
    int IndexOf(const std::string& Key) const {
        if (sorted_) {
            auto it = std::lower_bound(items_.begin(), items_.end(), Key,
                                       [](const Item& a, const std::string& k) { return a.Key < k; });
            return (it != items_.end() && it->Key == Key) ? static_cast<int>(it - items_.begin()) : -1;
        }
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i].Key == Key) return static_cast<int>(i);
        return -1;
    }
    int IndexOfFn(int Fn) const { return IndexOf(FnKey(Fn)); }
    // The name of the first entry of Fn, or an empty text when there is none.
    std::string NameOrEmpty(int Fn) const { return std::string(NameView(Fn)); }
    // The same, read where the catalogue keeps it (valid while the catalogue lives).
    std::string_view NameView(int Fn) const {
        const int i = IndexOfFn(Fn);
        return i < 0 ? std::string_view() : std::string_view(items_[static_cast<size_t>(i)].Entry.Name);
    }

protected:
    TFnConstList() = default;

    void AddEntry(int Fn, TEntry Entry) {
        Item item{FnKey(Fn), std::move(Entry)};
        if (!sorted_) {
            items_.push_back(std::move(item));
            return;
        }
        // Behind any entry of the same key, so the earlier one keeps being found.
        auto it = std::upper_bound(items_.begin(), items_.end(), item.Key,
                                   [](const std::string& k, const Item& a) { return k < a.Key; });
        items_.insert(it, std::move(item));
    }

    void Sort() {
        std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.Key < b.Key; });
        sorted_ = true;
    }

private:
    struct Item {
        std::string Key;
        TEntry Entry;
    };
    std::vector<Item> items_;
    bool sorted_ = false;
};
