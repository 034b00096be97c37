#pragma once
// The data units of AFN 10H, forwarding to the meters on a terminal's ports.
//
// A forwarding editor creates the object with Create<T>() (Clear, then Init), fills its request
// record Req and writes it with EncodeDataUnit. The reply dispatch finds the answer's class in
// TClassManager10, loads the answer from the frame with LoadFromFrame (never past the bytes that
// remain) into Rec and explains it with Display. An answer whose fixed part did not fit writes
// the short-data report in place of its explanation; of a content area only the bytes present
// are shown.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "PubDef/Frame/MemoryStream.h"
#include "PubDef/Registry/ClassManager.h"
#include "PubDef/Registry/CommandUnit.h"
#include "PubDef/Registry/DataUnitRoot.h"
#include "PubDef/Registry/RecordLayout.h"

// Create<T>() (Clear, then Init), the operations in their order, the title lines and the
// short-data report come from TCommandUnit_Class.
class TAFN10_Basic_Class : public TCommandUnit_Class {
    TB_ROOT_CLASS(TAFN10_Basic_Class)
public:
    // The answer from the data unit of Stream (offset 18 on), DataLen bytes of it at most.
    virtual void LoadFromFrame(const TBasciFrameStream& Stream, size_t DataLen);
    // "F<Fn> <name> ".
    std::string GetFnTitle() const override;

protected:
    // The forwarding catalogue.
    std::string CatalogName(int Fn) const override;
    // 49 dashes.
    const char* TitleEndLine() const override;
    // Loads Rec from the frame; the answer is short when the bytes end anywhere in it.
    template <class TRec>
    void LoadAnswer(TRec& Rec, const TBasciFrameStream& Stream, size_t DataLen) {
        LoadAnswerBytes(Rec, Stream, DataLen);
        SetShortData(Rec.Short());
    }
    // The same with an open field, whose elements are shown as far as they came: the answer is
    // short only when the bytes end before it. Its name is checked when compiled.
    template <class TRec>
    void LoadAnswer(TRec& Rec, const TBasciFrameStream& Stream, size_t DataLen, typename TRec::TName OpenField) {
        SetShortData(LoadAnswerBytes(Rec, Stream, DataLen) < Rec.Offset(OpenField));
    }
    // The content as text of " XX" per byte, written at level 1 in pieces of 48 characters
    // after four blanks. CutAtExact48: a piece is cut while 48 or more characters remain (so a
    // multiple of 16 bytes ends with a line of the four blanks alone); otherwise while more
    // than 48 remain.
    void OutputHexLines(const uint8_t* Data, size_t Count, bool CutAtExact48) const;
    // "转发结果 = " and the text of a forwarding result.
    static std::string ResultLine(unsigned Result);

private:
    // Loads Rec from the data unit of the frame; returns how many bytes it had.
    template <class TRec>
    static size_t LoadAnswerBytes(TRec& Rec, const TBasciFrameStream& Stream, size_t DataLen) {
        const size_t len = FrameDataReader(Stream, DataLen).Remaining();
        Rec.Load(Stream.GetDataArea(), len);
        return len;
    }
};

// A unit with the request layout LReq and the answer layout L.
template <const auto& LReq, const auto& L>
class TAFN10_Layout_Class : public TAFN10_Basic_Class {
public:
    TRecord<LReq> Req;
    TRecord<L> Rec;

    void Clear() override {
        Req.Reset();
        Rec.Reset();
    }
    // The request's length.
    int GetDataLength() const override { return static_cast<int>(Req.Length()); }
    void LoadFromFrame(const TBasciFrameStream& Stream, size_t DataLen) override { LoadAnswer(Rec, Stream, DataLen); }
    void EncodeDataUnit(TMemoryStream& Stream) const { Req.Write(Stream); }
};

// The most content bytes an answer keeps.
inline constexpr int AtMost1024(uint64_t V) { return V > 1024 ? 1024 : static_cast<int>(V); }

// F1 transparent forwarding: port, control word, frame and byte time-outs, L, L bytes; the
// answer: port, L, L bytes.
inline constexpr auto Afn10F1ReqLayout =
    MakeLayout(Bin("Port", 1), Bin("Control", 1), Bin("FrameTimeout", 1), Bin("ByteTimeout", 1), Bin("Length", 2),
               Raw("Content", 1).CountBy("Length", AtMost1024));
inline constexpr auto Afn10F1Layout =
    MakeLayout(Bin("Port", 1), Bin("Length", 2), Raw("Content", 1).CountBy("Length", AtMost1024));
class TAFN10_F1_Class : public TAFN10_Layout_Class<Afn10F1ReqLayout, Afn10F1Layout> {
    TB_UNIT(TAFN10_F1_Class, 1)
public:
    void LoadFromFrame(const TBasciFrameStream& Stream, size_t DataLen) override {
        LoadAnswer(Rec, Stream, DataLen, "Content");
    }
    void Display() override;
};

// F9 direct meter read: port, relays, target, identifier type and identifier; the answer: port,
// target, result, k + 4, identifier, k content bytes.
inline constexpr int Afn10F9ContentBytes(uint64_t KPlus4) { return KPlus4 <= 4 ? 0 : AtMost1024(KPlus4 - 4); }
inline constexpr auto Afn10F9ReqLayout =
    MakeLayout(Bin("Port", 1), Bin("RelayCount", 1), Fmt(12, "Relay").CountBy("RelayCount"), Fmt(12, "Target"),
               Bin("DataIdType", 1), Raw("DataId", 4));
inline constexpr auto Afn10F9Layout =
    MakeLayout(Bin("Port", 1), Fmt(12, "Target"), Bin("Result", 1), Bin("LengthPlus4", 1), Raw("DataId", 4),
               Raw("Content", 1).CountBy("LengthPlus4", Afn10F9ContentBytes));
class TAFN10_F9_Class : public TAFN10_Layout_Class<Afn10F9ReqLayout, Afn10F9Layout> {
    TB_UNIT(TAFN10_F9_Class, 9)
public:
    void LoadFromFrame(const TBasciFrameStream& Stream, size_t DataLen) override {
        LoadAnswer(Rec, Stream, DataLen, "Content");
    }
    void Display() override;
};

// F10 remote trip (AAH) or closing permission (55H), F11 remote power-on (FFH): port, relays,
// target, flag, command password; the answer: port, target, result, flag.
inline constexpr auto Afn10F10ReqLayout =
    MakeLayout(Bin("Port", 1), Bin("RelayCount", 1), Fmt(12, "Relay").CountBy("RelayCount"), Fmt(12, "Target"),
               Bin("Flag", 1), Bin("PasswordLength", 1), Raw("Password", 1).CountBy("PasswordLength"));
inline constexpr auto Afn10F10Layout = MakeLayout(Bin("Port", 1), Fmt(12, "Target"), Bin("Result", 1), Bin("Flag", 1));
class TAFN10_Remote_Class : public TAFN10_Layout_Class<Afn10F10ReqLayout, Afn10F10Layout> {
protected:
    // The caption, port, target address and result lines.
    bool BeginRemote(const char* Caption);
};

class TAFN10_F10_Class : public TAFN10_Remote_Class {
    TB_UNIT(TAFN10_F10_Class, 10)
public:
    void Display() override;
};

class TAFN10_F11_Class : public TAFN10_Remote_Class {
    TB_UNIT(TAFN10_F11_Class, 11)
public:
    void Init() override { Req.SetUint("Flag", 0xFF); }
    void Display() override;
};

// F12 batch task: task format, type, L, L task-data bytes, N, N meter records of meter number
// and key ciphertext. No answer is kept.
inline constexpr auto Afn10F12ReqLayout =
    MakeLayout(Bin("TaskFormat", 2), Bin("TaskType", 1), Bin("TaskLength", 2), Raw("TaskData", 1).CountBy("TaskLength"),
               Bin("MeterCount", 2), Group("Meter", 2).CountBy("MeterCount"), Raw("MeterNo", 8), Raw("KeyCipher", 32));
class TAFN10_F12_Class : public TAFN10_Basic_Class {
    TB_UNIT(TAFN10_F12_Class, 12)
public:
    TRecord<Afn10F12ReqLayout> Req;

    void Clear() override { Req.Reset(); }
    // The task data and each key ciphertext go out reversed; the record keeps its order, so
    // every write sends the same bytes.
    void EncodeDataUnit(TMemoryStream& Stream) const;
};

// F13 task state: the request is the task type; the answer: task type, meter count, count of
// meters done, one 8-byte meter number per meter done (none when that count is EEEEH).
inline constexpr int Afn10F13Numbers(uint64_t Done) { return Done == 0xEEEE ? 0 : static_cast<int>(Done); }
inline constexpr auto Afn10F13ReqLayout = MakeLayout(Bin("TaskType", 1));
inline constexpr auto Afn10F13Layout = MakeLayout(Bin("TaskType", 1), Bin("MeterCount", 2), Bin("DoneCount", 2),
                                                  Raw("MeterNo", 8).CountBy("DoneCount", Afn10F13Numbers));
class TAFN10_F13_Class : public TAFN10_Layout_Class<Afn10F13ReqLayout, Afn10F13Layout> {
    TB_UNIT(TAFN10_F13_Class, 13)
public:
    // The answer's length: 8 x (meters done) + 5.
    int GetDataLength() const override { return static_cast<int>(Rec.Length()); }
    void LoadFromFrame(const TBasciFrameStream& Stream, size_t DataLen) override {
        LoadAnswer(Rec, Stream, DataLen, "MeterNo");
    }
    void Display() override;
};
