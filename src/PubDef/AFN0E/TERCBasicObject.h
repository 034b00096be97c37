#pragma once
// The event records of AFN 0EH answers and the base every record class derives from.
//
// A record is the event code (or, for F130 to F136, the record kind), the length byte Le and
// a body. An object lives for one record: the answer loop finds its class by the first byte in
// an event registry (PubClsMgr0E.h), creates it, loads it, lets it explain itself and frees
// it. The body is kept as raw wire bytes and decoded only in Display.
//
// The class decides how many bytes a record takes, never Le (Le only sizes the items of the
// records that have them): LoadFromBuffer answers 2 + the class's body length, and that count
// is how the loop finds the next record. Loading never reads past the bytes it is given; what
// is missing stays zero, and the count still says how long the record should have been, so the
// loop sees that it runs past the data.
//
// A record declares its layout, code and Le first, and is one short class (see
// src/PubDef/README.md):
//
//   inline constexpr auto Erc2Layout = MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bits("Flags", 1));
//   class TERC2Object : public TERCLayoutObject<Erc2Layout> {
//       TB_EVENT(TERC2Object, 2)
//   public:
//       void Display() override;   // TERCBasicObject::Display(), the title, the field lines
//   };
//
// A record whose length comes from a field counts its items by it, for example by Le:
//   Raw("Item", 4).CountBy("Le", ErcItemsAfter<6, 4>)
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PubDef/Frame/DebugOutput.h"
#include "PubDef/Frame/ItemOut.h"
#include "PubDef/Frame/MemoryStream.h"
#include "PubDef/Registry/ClassManager.h"
#include "PubDef/Registry/RecordLayout.h"

// "发生" when bit 15 of the Pn word is set (the event starts), "恢复" when it is clear.
void ErcStartStopText(uint16_t PnWord, std::string& Text);
// The measuring point of a Pn word: the decimal text of bits 0 to 11.
void ErcPnText(uint16_t PnWord, std::string& Text);

class TERCBasicObject : public TDebugOuputObject {
    TB_ROOT_CLASS(TERCBasicObject)
public:
    // The constructor every record object is made with from a registry's class reference.
    template <class T>
    static std::unique_ptr<T> Create() {
        return std::unique_ptr<T>(new T());
    }

    uint32_t Spare = 0;
    uint8_t Flag = 1;  // set and never read
    uint8_t Erc = 0;   // the record's first byte
    uint8_t Le = 0;    // the body length as the terminal states it
    // The downlink pane, set by the answer loop; a record that reports there (ERC35) writes
    // nothing without it.
    TDebugOuputEvent OnDownlink;
    // Set by a caller that keeps the bytes of LoadFromBuffer alive and unchanged while it uses
    // the record (the answer loops): the record then reads them where they lie.
    bool BorrowBytes = false;

    // The virtual operations, in their fixed order.
    // The header "------------------报文结构解析-------------------"; descendants then write
    // their title and field lines.
    virtual void Display();
    // Buffer: the record's first byte; DataLen: the bytes that remain from there. Copies the
    // code, Le and the body, never past DataLen, and answers the bytes the record takes.
    virtual int LoadFromBuffer(const uint8_t* Buffer, size_t DataLen) = 0;
    // The same bytes through a stream: the code and Le here, the body in the descendants.
    virtual void LoadFromStream(TMemoryStream& Stream);
    virtual void SaveToStream(TMemoryStream& Stream) const;

    // A little-endian word of the record's bytes.
    static uint16_t WordAt(const uint8_t* P) { return static_cast<uint16_t>(P[0] | (P[1] << 8)); }

protected:
    // Reads Count bytes of the stream into Dest; what the stream lacks is zero.
    static void ReadStream(TMemoryStream& Stream, void* Dest, size_t Count);

    // The shared lines.
    // The five A.15 bytes at Time: "发生时间   =" and the time (a record's time field goes
    // through TERCLayoutObject::OutTime).
    void OutTime(uint8_t* Time, std::string_view Label = "发生时间   =") const;
    // The A.15 time as "20YY.MM.DD hh:mm", without the no-data test.
    static std::string DotTimeText(const uint8_t* Time);
    // "测量点号   = <bits 0-11>".
    void OutPnLine(uint16_t PnWord) const;
    // "起/止标志  = 发生" or "起/止标志  = 恢复" by bit 15.
    void OutStartLine(uint16_t PnWord) const;
    // Label (12 columns, padded by the caller) and "n  " for bit numbers 0 to Count-1, then
    // 12 blanks and each bit's value followed by two blanks, bit 0 first.
    void OutBitRow(const std::string& Label, unsigned Bits, int Count = 8) const;
    // Label, "= ", bits 7-6 of Flags as a number, a blank and its text.
    void OutTwoBitType(const std::string& Label, uint8_t Flags, const std::array<const char*, 4>& Texts) const;
    // The head of the group bases: the header, "【" Title "】", the A.15 Time, and
    // "起/止标志 :" and "测量点 :" of the Pn word.
    void OutGroupHead(const std::string& Title, uint8_t* Time, uint16_t PnWord);
};

// The first two fields of every event record layout.
inline constexpr TField ErcCode = Bin("Erc", 1);
inline constexpr TField ErcLe = Bin("Le", 1);
// A count rule: the items of Size bytes that Le leaves after Fixed body bytes (none below).
template <int Fixed, int Size>
constexpr int ErcItemsAfter(uint64_t Le) {
    return static_cast<int>(Le) < Fixed ? 0 : (static_cast<int>(Le) - Fixed) / Size;
}

// A record whose bytes (code and Le included) are the record layout L; the class decides its
// length from L, never from Le alone.
template <const auto& L>
class TERCLayoutObject : public TERCBasicObject {
    static_assert(L.IndexOf("Erc") == 0 && L.IndexOf("Le") == 1, "an event record starts with ErcCode, ErcLe");

public:
    TRecord<L> Rec;

    int LoadFromBuffer(const uint8_t* Buffer, size_t DataLen) override { return LoadRecord(Buffer, DataLen, BorrowBytes); }
    // What the stream lacks reads as zero; the position steps over what was there.
    void LoadFromStream(TMemoryStream& Stream) override {
        const size_t pos = Stream.Position();
        const size_t left = pos < Stream.Size() ? Stream.Size() - pos : 0;
        const size_t len = LoadRecord(left ? Stream.Memory() + pos : nullptr, left, false);
        Stream.SetPosition(pos + (len < left ? len : left));
    }
    void SaveToStream(TMemoryStream& Stream) const override { Rec.Write(Stream); }

protected:
    // The line of a time field by the format the layout gives it: "发生时间   =" and the time.
    void OutTime(TFieldName<L> F = "Time", std::string_view Label = "发生时间   =") {
        OutField(*this, Label, Rec, F, "");
    }

    // Loads the record (read where it lies when Borrow) and notes its code and Le.
    int LoadRecord(const uint8_t* Buffer, size_t DataLen, bool Borrow) {
        const int len = static_cast<int>(Borrow ? Rec.Borrow(Buffer, DataLen) : Rec.Load(Buffer, DataLen));
        // The code and Le are the record's first two bytes (what did not come reads as zero).
        const size_t stored = Rec.Stored();
        Erc = stored > 0 ? Rec.Data()[0] : 0;
        Le = stored > 1 ? Rec.Data()[1] : 0;
        return len;
    }
};

// The group bases: a title of "【" GetTitle "】", and fields their descendants only caption.

// Time, Pn word, phase flags, three voltages (A.7), three currents (A.25) and the forward active
// total energy reading (A.14).
inline constexpr auto Erc40GrpLayout =
    MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("PnWord", 2), Bits("Phases", 1), Fmt(7, "Ua"), Fmt(7, "Ub"),
               Fmt(7, "Uc"), Fmt(25, "Ia"), Fmt(25, "Ib"), Fmt(25, "Ic"), Fmt(14, "Energy"));
class TERC40Object_Grp : public TERCLayoutObject<Erc40GrpLayout> {
    TB_CLASS(TERC40Object_Grp)
public:
    void Display() override;
    virtual void GetTitle(std::string& Title) const { Title.clear(); }
};

// Time, Pn word and the forward active total energy reading (A.14).
inline constexpr auto Erc42GrpLayout = MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("PnWord", 2), Fmt(14, "Energy"));
class TERC42Object_Grp : public TERCLayoutObject<Erc42GrpLayout> {
    TB_CLASS(TERC42Object_Grp)
public:
    void Display() override;
    virtual void GetTitle(std::string& Title) const { Title.clear(); }
    virtual std::string GetItemName() const { return {}; }
};

// Time, Pn word and one A.5 value captioned by GetItemName.
inline constexpr auto Erc48GrpLayout = MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("PnWord", 2), Fmt(5, "Value"));
class TERC48Object_Grp : public TERCLayoutObject<Erc48GrpLayout> {
    TB_CLASS(TERC48Object_Grp)
public:
    void Display() override;
    virtual void GetTitle(std::string& Title) const { Title.clear(); }
    virtual std::string GetItemName() const { return {}; }
};
