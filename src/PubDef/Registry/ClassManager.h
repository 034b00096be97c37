#pragma once
// Class references and the Fn-to-class registries of every AFN.
//
// A data-unit family (AFN 04H parameters, AFN 09H replies, ...) has one root class. Each class
// of a family names itself with TB_ROOT_CLASS / TB_CLASS, so an object answers the class name
// it was created on, and TClassRef<Root>::Of<T>() is the one class reference of T: a name and
// the family's constructor (T::Create<T>(), which runs the family's Init/Clear steps).
//
// A registry is an ordered list of (decimal key text, class name, class reference) filled by
// its constructor in a fixed order, with a table from key to first entry. Keys may repeat; FindClass finds the first
// one, so the first registration of a key wins. An entry may stand for a class that is not built yet: it keeps its key,
// its place and its class name, and has no class reference, so FindClass answers no class for its key (a later entry of
// the same key does not answer either). Building the class turns its AddUnbuilt line into Add<Class>. Registries read
// Globals().CurTermType while they are built, so the owner builds them again when the
// terminal type changes.
//
// Each class and each registry knows the file it is declared in (StaticSourceFile, SourceFile):
// the generated indexes (src/PubDef/INDEX.md, src/editors/INDEX.md) list them from there.
//
// A walk over many units borrows its objects (Lend): the registry keeps one object per entry and
// lends it to one borrower at a time, so that a walk makes no object per unit; a second borrower
// while it is out (a walk begun inside a walk, another thread) gets an object of its own. The
// borrower sets everything the object reads (sink, frame, bytes) before each use.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Frame/DebugOutput.h"

// Put at the top of a family's root class: gives the static and the virtual class name, and
// the file that declares the class.
#define TB_ROOT_CLASS(Name)                                              \
public:                                                                  \
    static constexpr const char* StaticClassName() { return #Name; }     \
    static constexpr const char* StaticSourceFile() { return __FILE__; } \
    virtual const char* ClassName() const { return #Name; }

// Put at the top of every further class of a family.
#define TB_CLASS(Name)                                                   \
public:                                                                  \
    static constexpr const char* StaticClassName() { return #Name; }     \
    static constexpr const char* StaticSourceFile() { return __FILE__; } \
    const char* ClassName() const override { return #Name; }

// Put at the top of a data unit: its class name and its Fn, written once. The registry line is
// then Add<Name>() (the key is the Fn), and GetFn answers it.
#define TB_UNIT(Name, FnNo)          \
    TB_CLASS(Name)                   \
    static constexpr int Key = FnNo; \
    int GetFn() const override { return FnNo; }

// A unit that differs from its base only in the item it names: its class name, base, Fn and
// item name.
#define TB_ITEM(Name, Base, FnNo, Item)                           \
    class Name : public Base {                                    \
        TB_UNIT(Name, FnNo)                                       \
    public:                                                       \
        std::string GetItemName() const override { return Item; } \
    };

// The same for an event record: its class name and its event code (the registry key).
#define TB_EVENT(Name, Code) \
    TB_CLASS(Name)           \
    static constexpr int Key = Code;

template <class TBase>
struct TClassRef {
    const char* ClassName;
    std::unique_ptr<TBase> (*Create)();
    const char* SourceFile;  // the file that declares the class, as the compiler named it

    // The reference of class T; the same object on every call, so references compare by address.
    template <class T>
    static const TClassRef& Of() {
        static_assert(std::is_base_of_v<TBase, T>, "T is not of this family");
        static const TClassRef ref{T::StaticClassName(),
                                   []() -> std::unique_ptr<TBase> { return T::template Create<T>(); },
                                   T::StaticSourceFile()};
        return ref;
    }
};

template <class TBase>
class TClassManager : public TDebugOuputObject {
    // The object an entry lends, and whether it is out.
    struct TSlot {
        std::atomic<bool> Busy{false};
        std::unique_ptr<TBase> Obj;
    };

public:
    using TClass = TClassRef<TBase>;

    // An object on loan from the registry (or of its own when the registry's was out); gives it
    // back when it goes.
    class TLoan {
    public:
        TLoan() = default;
        TLoan(TLoan&& Other) noexcept
            : FObj(std::exchange(Other.FObj, nullptr)), FOwn(std::move(Other.FOwn)),
              FSlot(std::exchange(Other.FSlot, nullptr)) {}
        TLoan& operator=(TLoan&&) = delete;
        TLoan(const TLoan&) = delete;
        TLoan& operator=(const TLoan&) = delete;
        ~TLoan() {
            if (FSlot) FSlot->Busy.store(false, std::memory_order_release);
        }

        explicit operator bool() const { return FObj != nullptr; }
        TBase* get() const { return FObj; }
        TBase* operator->() const { return FObj; }
        TBase& operator*() const { return *FObj; }

    private:
        friend class TClassManager;
        TLoan(TBase* Obj, TSlot* Slot) : FObj(Obj), FSlot(Slot) {}
        explicit TLoan(std::unique_ptr<TBase> Own) : FObj(Own.get()), FOwn(std::move(Own)) {}
        TBase* FObj = nullptr;
        std::unique_ptr<TBase> FOwn;
        TSlot* FSlot = nullptr;
    };
    struct TItem {
        std::string Key;        // decimal text of the Fn (or event code), no leading zeros
        const TClass* Class;    // nullptr while the class is not built yet
        const char* ClassName;  // the class the entry stands for, built or not
        bool Built() const { return Class != nullptr; }
    };

    // File: the registry's own source, where its constructor calls this one.
    explicit TClassManager(TDebugOuputEvent OnOutputEvent, const char* File = __builtin_FILE()) : FSourceFile(File) {
        OnOutput = std::move(OnOutputEvent);
    }

    // The class of the first entry whose key is the decimal text of Fn; nullptr when there is
    // none or when that entry's class is not built yet.
    const TClass* FindClass(int Fn) const {
        const TItem* item = FindItem(Fn);
        return item ? item->Class : nullptr;
    }
    // An object of the class of Fn's first entry, lent out as described above; empty when
    // FindClass answers no class.
    TLoan Lend(int Fn) const {
        const TItem* item = FindItem(Fn);
        if (!item || !item->Class) return TLoan();
        TSlot& slot = *FSlots[static_cast<size_t>(item - FItems.data())];
        if (slot.Busy.exchange(true, std::memory_order_acquire)) return TLoan(item->Class->Create());
        if (!slot.Obj) slot.Obj = item->Class->Create();
        return TLoan(slot.Obj.get(), &slot);
    }
    // The class name the first entry of Fn stands for, built or not; "" when Fn has none.
    std::string FindClassName(int Fn) const {
        const TItem* item = FindItem(Fn);
        return item ? item->ClassName : "";
    }

    // The entries in registration order.
    const std::vector<TItem>& Items() const { return FItems; }
    int Count() const { return static_cast<int>(FItems.size()); }
    // The file of the registry's table, as the compiler named it.
    const char* SourceFile() const { return FSourceFile; }

protected:
    // One side of a terminal-type choice: a built class (Entry<T>()) or, from its name, a
    // class that is not built yet.
    struct TEntry {
        const TClass* Class;
        const char* ClassName;
        TEntry(const char* UnbuiltClassName) : Class(nullptr), ClassName(UnbuiltClassName) {}
        TEntry(const TClass* BuiltClass, const char* Name) : Class(BuiltClass), ClassName(Name) {}
    };
    template <class T>
    static TEntry Entry() {
        return TEntry(&TClass::template Of<T>(), T::StaticClassName());
    }

    // The class under its own key (TB_UNIT / TB_EVENT), or under another key.
    template <class T>
    void Add() {
        AddEntry(T::Key, Entry<T>());
    }
    template <class T>
    void Add(int Key) {
        AddEntry(Key, Entry<T>());
    }
    // An entry for a class that is not built yet.
    void AddUnbuilt(int Key, const char* ClassName) { AddEntry(Key, TEntry(ClassName)); }

    // Vavodo for the Vavodo edition (CurTermType 1), Other for every other terminal type.
    template <class TVavodo, class TOther>
    void AddByTermType(int Key) {
        AddByTermType(Key, Entry<TVavodo>(), Entry<TOther>());
    }
    // The same with either side not built yet: AddByTermType(Key, "TVavodo", "TOther") or
    // AddByTermType(Key, Entry<TVavodo>(), "TOther").
    void AddByTermType(int Key, const TEntry& Vavodo, const TEntry& Other) {
        AddEntry(Key, Globals().CurTermType == 1 ? Vavodo : Other);
    }

private:
    // Keys index a table of first entries, so a lookup costs the same for every key.
    static constexpr int MaxKey = 0xFFFF;

    void AddEntry(int Key, const TEntry& E) {
        TB_ASSERT(Key >= 0 && Key <= MaxKey, "registry key out of range: " + IntToStr(Key));
        if (static_cast<size_t>(Key) >= FFirst.size()) FFirst.resize(static_cast<size_t>(Key) + 1, -1);
        if (FFirst[Key] < 0) FFirst[Key] = static_cast<int32_t>(FItems.size());
        FItems.push_back(TItem{IntToStr(Key), E.Class, E.ClassName});
        FSlots.push_back(std::make_unique<TSlot>());
    }

    const TItem* FindItem(int Fn) const {
        if (Fn < 0 || static_cast<size_t>(Fn) >= FFirst.size() || FFirst[Fn] < 0) return nullptr;
        return &FItems[FFirst[Fn]];
    }

    const char* FSourceFile;
    std::vector<TItem> FItems;
    std::vector<int32_t> FFirst;  // index of the first entry of each key, -1 for none
    std::vector<std::unique_ptr<TSlot>> FSlots;  // one per entry, in FItems' order
};
