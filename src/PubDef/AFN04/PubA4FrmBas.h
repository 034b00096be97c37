#pragma once
// The common shape of the parameter data units (AFN 04H set, AFN 0AH answers, AFN A4H/AAH).
//
// Four kinds of parameter, one base class each:
//   TAFN4_Single_Class     one fixed record
//   TAFN4_Group_Class      one record per information point (items TAFN4_GroupItem_Class)
//   TAFN4_FixGroup_Class   the same with a fixed record length
//   TAFN4_ArgGrp_Class     a counted table (records TAFN4_ArgGrpItem_Class)
//
// A concrete class declares its record layout once (PubDef/Registry/RecordLayout.h) and derives
// from TAFN4_Layout_Class, which does the loading and writing; the class is little more than the
// layout, TB_UNIT and Display reading fields by name (see src/PubDef/README.md):
//
//   inline constexpr auto Afn4FxxLayout = MakeLayout(Bin("Value", 1));
//   class TAFN4_Fxx_Class : public TAFN4_Layout_Class<Afn4FxxLayout> {
//       TB_UNIT(TAFN4_Fxx_Class, xx)
//   public:
//       void Display(int ItemNo) override {
//           if (!BeginDisplay()) return;     // record header, or the short-data report
//           OutputParts(0, "... = ", Rec.Text("Value"));
//       }
//   };
//
// plus one line at the key's place in the registry's table: Add<TAFN4_Fxx_Class>().
//
// Objects are created on their class with the family constructor Create<T>() (Init, then
// Clear), usually through a class reference of the registry (PubDef/Registry/ClassManager.h).
//
// Loading is bounded: LoadFromFrame gets the bytes of the data unit that remain in the frame
// and reads neither past them nor past the stream. A unit that does not fit is marked short
// and its Display writes the short-data report instead of its explanation.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "PubDef/Common/Errors.h"
#include "PubDef/Frame/DebugOutput.h"
#include "PubDef/Frame/MemoryStream.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "PubDef/Registry/BoundedLoad.h"
#include "PubDef/Registry/ClassManager.h"
#include "PubDef/Registry/RecordLayout.h"

// Root of parameter records and table records.
class TAFN4_ItemBasicDebug_Class : public TDebugOuputObject {
    TB_ROOT_CLASS(TAFN4_ItemBasicDebug_Class)
protected:
    // An operation the class leaves abstract was called: EAssertionFailed.
    [[noreturn]] void Abstract(const char* Operation) const;
};

// One Fn's data unit.
class TAFN4_ItemBasic_Class : public TAFN4_ItemBasicDebug_Class {
    TB_CLASS(TAFN4_ItemBasic_Class)
public:
    // The family constructor: the object, then Init, then Clear.
    template <class T>
    static std::unique_ptr<T> Create() {
        std::unique_ptr<T> obj(new T());
        obj->Init();
        obj->Clear();
        return obj;
    }

    // The virtual operations, in their fixed order. Those without a behaviour here are
    // abstract: calling one that a class leaves abstract raises EAssertionFailed.
    virtual void Init() {}
    // Index into PnKindNames.
    virtual uint8_t GetPnKind() const { return 0; }
    virtual int GetFn() const = 0;
    // Resets the record to its defaults.
    virtual void Clear() {}
    virtual void Display(int ItemNo);
    // DataLen: bytes of the data unit that remain in the frame (the data area starts at
    // offset 18 of the stream).
    virtual void LoadFromFrame(const TBasciFrameStream& Stream, size_t DataLen);
    virtual void WriteToStream(TMemoryStream& Stream, int ItemNo);
    virtual bool HasItem(int ItemNo) const;
    virtual int GetDataLength() const;
    virtual int GetItemDataLength() const;
    // The raw record to and from a file stream; nothing here.
    virtual void LoadFromStream(TMemoryStream& Stream);
    virtual void SaveToStream(TMemoryStream& Stream);

    // The Fn's name in the AFN 04H catalogue.
    std::string GetFnName() const;
    // "F<Fn> <name> ".
    std::string GetFnTitle() const;

    // True when the last load found fewer bytes than the unit needs.
    bool IsShortData() const { return FShortData; }

protected:
    // The data unit of the frame, bounded by DataLen and by the end of the stream.
    static TBoundedReader FrameReader(const TBasciFrameStream& Stream, size_t DataLen);
    // Loaders note here whether the unit fitted and the Pn it came with.
    void SetShortData(bool Short, int Pn) {
        FShortData = Short;
        FShortPn = Pn;
    }
    // Writes the short-data report when the last load was short; true when it did.
    bool ReportShortData() const;

private:
    bool FShortData = false;
    int FShortPn = 0;
};

class TAFN4_Single_Class : public TAFN4_ItemBasic_Class {
    TB_CLASS(TAFN4_Single_Class)
public:
    // The record header: "-------------------报文内容解析------------------", the Fn title
    // and 49 dashes. Concrete classes add their field lines after BeginDisplay.
    void Display(int ItemNo) override;
    bool HasItem(int ItemNo) const override;

protected:
    // The record header, or the short-data report; false when the unit was short and the
    // caller writes nothing more.
    bool BeginDisplay();
};

// One information point's record inside a group. No is the information point (measuring
// point, total-add group, task ...) the record belongs to.
class TAFN4_GroupItem_Class : public TAFN4_Single_Class {
    TB_CLASS(TAFN4_GroupItem_Class)
public:
    uint16_t No = 0;

    // The record header, then DisplayItem.
    void Display(int ItemNo) override;
    // The record's lines, starting with OutputItemHeading.
    virtual void DisplayItem();
    // The item's lines inside its group's explanation: DisplayItem, or the short-data report
    // when the item did not load whole.
    void DisplayInGroup();

protected:
    // The heading that starts most items: 22 dashes, " (" Label "=" No ")", 22 dashes. Label
    // is the number's name as the unit shows it ("测量点", "总加组号", "测量点号 ", "任务代码").
    void OutputItemHeading(const std::string& Label) const;
};

using TAFN4_GroupItemClassRef = TClassRef<TAFN4_GroupItem_Class>;

// The item handling that groups and fixed groups share, on their own bases (TAFN4_ItemBasic_Class
// and TAFN4_Single_Class); defined for those two only.
template <class TBase>
class TAFN4_GroupItems_Class : public TBase {
public:
    std::vector<std::unique_ptr<TAFN4_GroupItem_Class>> Items;

    // The frame's Pn picks the item; a new one is appended.
    void LoadFromFrame(const TBasciFrameStream& Stream, size_t DataLen) override;
    void WriteToStream(TMemoryStream& Stream, int ItemNo) override;
    // True for ItemNo 255 (all items) or an existing item.
    bool HasItem(int ItemNo) const override;
    // ItemNo 0: the whole group; any other: that item alone.
    void Display(int ItemNo) override;
    virtual const TAFN4_GroupItemClassRef& GetItemClass() const;

    // The first item with this number, or nullptr.
    TAFN4_GroupItem_Class* FindItem(int No) const;
};

extern template class TAFN4_GroupItems_Class<TAFN4_ItemBasic_Class>;
extern template class TAFN4_GroupItems_Class<TAFN4_Single_Class>;

// One record per information point. A data unit holds one point's record: GetDataLength is
// GetItemDataLength.
class TAFN4_Group_Class : public TAFN4_GroupItems_Class<TAFN4_ItemBasic_Class> {
    TB_CLASS(TAFN4_Group_Class)
public:
    int GetDataLength() const override { return GetItemDataLength(); }
};

// As a group, with a fixed record length.
class TAFN4_FixGroup_Class : public TAFN4_GroupItems_Class<TAFN4_Single_Class> {
    TB_CLASS(TAFN4_FixGroup_Class)
public:
    // (GetFixedItemDataLength + 2) x 64.
    int GetDataLength() const override;
    virtual int GetFixedItemDataLength() const;
};

// A group (TAFN4_Group_Class, or TAFN4_FixGroup_Class) of items of class TItem with the Pn kind
// PnKind. An item whose class states ItemLength has a data unit of that many bytes; a fixed
// group states its record length itself (GetFixedItemDataLength).
template <class TItem, uint8_t PnKind, class TBase = TAFN4_Group_Class>
class TAFN4_GroupOf_Class : public TBase {
public:
    uint8_t GetPnKind() const override { return PnKind; }
    int GetItemDataLength() const override {
        if constexpr (requires { TItem::ItemLength; })
            return TItem::ItemLength;
        else
            return TBase::GetItemDataLength();
    }
    const TAFN4_GroupItemClassRef& GetItemClass() const override { return TAFN4_GroupItemClassRef::Of<TItem>(); }
};

// One record of a counted table. Records are created plainly (no Init or Clear).
class TAFN4_ArgGrpItem_Class : public TAFN4_ItemBasicDebug_Class {
    TB_CLASS(TAFN4_ArgGrpItem_Class)
public:
    template <class T>
    static std::unique_ptr<T> Create() {
        return std::unique_ptr<T>(new T());
    }

    virtual void WriteToStream(TMemoryStream& Stream) const;
    virtual void DisplayRow();
    // Reads one record from the DataLen bytes at Data. Returns the bytes it used, or -1 when
    // the record does not fit into them (nothing is read then).
    virtual int LoadFromBuffer(const uint8_t* Data, size_t DataLen);
    // Copies a record of the same class.
    virtual void Assign(const TAFN4_ArgGrpItem_Class& Source);
    // The record's key: records with the same key are one record.
    virtual uint16_t GetKey() const;
    // The raw record from a file stream; false when the stream ended before it. Nothing here.
    virtual bool LoadFromStream(TMemoryStream& Stream);
    virtual void SaveToStream(TMemoryStream& Stream) const;
};

using TAFN4_ArgGrpItemClassRef = TClassRef<TAFN4_ArgGrpItem_Class>;

// A counted table. The count is one byte, or two (little-endian) while
// Globals().CurArgQueryFn is 10; a table that uses the two-byte count sets it back to 0.
class TAFN4_ArgGrp_Class : public TAFN4_ItemBasic_Class {
    TB_CLASS(TAFN4_ArgGrp_Class)
public:
    std::vector<std::unique_ptr<TAFN4_ArgGrpItem_Class>> Items;

    // The count, then every record in list order.
    void WriteToStream(TMemoryStream& Stream, int ItemNo) override;
    // Records are merged by key: a key received again replaces the record's content, a new
    // key is appended. The count is bounded by the records present.
    void LoadFromFrame(const TBasciFrameStream& Stream, size_t DataLen) override;
    void Display(int ItemNo) override;
    bool HasItem(int ItemNo) const override;
    // The count as one byte, then every record; merged by key when read back.
    void SaveToStream(TMemoryStream& Stream) override;
    void LoadFromStream(TMemoryStream& Stream) override;
    virtual const TAFN4_ArgGrpItemClassRef& GetItemClass() const;
    virtual void DisplayTableHeader();

    // The first record with this key, or nullptr.
    TAFN4_ArgGrpItem_Class* FindItem(uint16_t Key) const;
    // Frees every record.
    void ClearItems();

protected:
    // For tables that keep every record they receive: reads the count (CountBytes, 1 or 2,
    // little-endian) and appends each record as a new one, merging nothing.
    void AppendFromFrame(const TBasciFrameStream& Stream, size_t DataLen, int CountBytes);

private:
    void LoadRecords(const TBasciFrameStream& Stream, size_t DataLen, int CountBytes, bool MergeByKey);
    void Merge(const TAFN4_ArgGrpItem_Class& Scratch);
};

// A data unit whose bytes are the record layout L (PubDef/Registry/RecordLayout.h): length,
// bounded load, write-back and the file form follow from it, Display reads Rec by field name.
// TBase is TAFN4_Single_Class, TAFN4_GroupItem_Class or a class derived from them.
template <const auto& L, class TBase = TAFN4_Single_Class>
class TAFN4_Layout_Class : public TBase {
public:
    // The data unit of a fixed layout, as a group item (TAFN4_GroupOf_Class); 0 for a counted one.
    static constexpr int ItemLength = static_cast<int>(L.FixedSize);

    TRecord<L> Rec;

    // Zero bytes; a unit with other defaults sets them after calling this.
    void Clear() override { Rec.Reset(); }
    // Short when the bytes hold less than the unit's wire length.
    void LoadFromFrame(const TBasciFrameStream& Stream, size_t DataLen) override {
        const TBoundedReader reader = TAFN4_ItemBasic_Class::FrameReader(Stream, DataLen);
        Rec.Load(Stream.GetDataArea(), reader.Remaining());
        this->SetShortData(Rec.Short() || reader.Remaining() < WireLength(), Stream.GetPn());
    }
    void WriteToStream(TMemoryStream& Stream, int) override { Rec.Write(Stream); }
    int GetDataLength() const override { return static_cast<int>(WireLength()); }
    // The record from a file stream; kept as it was when the stream ends before it.
    void LoadFromStream(TMemoryStream& Stream) override { LoadLayoutFromStream(Rec, Stream); }
    void SaveToStream(TMemoryStream& Stream) override { Rec.Write(Stream); }

protected:
    // The unit's bytes on the wire. A record that keeps fewer elements than its count asks for
    // (a count rule CountAtMost<Room>) answers the length by the count it received.
    virtual size_t WireLength() const { return Rec.Length(); }
};

// A single record whose Clear keeps what it holds: it is zero only after construction.
template <const auto& L>
class TAFN4_KeptLayout_Class : public TAFN4_Layout_Class<L> {
public:
    void Clear() override {}
};

// Writes Rec with its count field set to the elements it holds, so that a record that kept
// only its room of a longer unit is written as a whole unit of what it kept.
template <class TRec>
void WriteHeld(const TRec& Rec, TMemoryStream& Stream, typename TRec::TName CountField, typename TRec::TName Field) {
    if (Rec.Uint(CountField) == Rec.Count(Field)) {
        Rec.Write(Stream);
        return;
    }
    TRec held = Rec;
    held.SetUint(CountField, Rec.Count(Field));
    held.Write(Stream);
}

// A counted-table record whose bytes are the record layout L; GetKey names its key field.
template <const auto& L>
class TAFN4_LayoutItem_Class : public TAFN4_ArgGrpItem_Class {
public:
    TRecord<L> Rec;

    void WriteToStream(TMemoryStream& Stream) const override { Rec.Write(Stream); }
    int LoadFromBuffer(const uint8_t* Data, size_t DataLen) override {
        TRecord<L> rec;
        rec.Load(Data, DataLen);
        if (rec.Short()) return -1;
        Rec = rec;
        return static_cast<int>(Rec.Length());
    }
    void Assign(const TAFN4_ArgGrpItem_Class& Source) override {
        const auto* src = dynamic_cast<const TAFN4_LayoutItem_Class*>(&Source);
        TB_ASSERT(src != nullptr && std::strcmp(Source.ClassName(), this->ClassName()) == 0,
                  std::string(this->ClassName()) + ".Assign from " + Source.ClassName());
        Rec = src->Rec;
    }
    bool LoadFromStream(TMemoryStream& Stream) override { return LoadLayoutFromStream(Rec, Stream); }
    void SaveToStream(TMemoryStream& Stream) const override { Rec.Write(Stream); }
};
