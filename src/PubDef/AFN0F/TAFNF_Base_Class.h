#pragma once
// The data units of AFN 0FH, file transfer.
//
// F1 (a file segment's 11-byte header) and F97 (the FTP upgrade request) are written by their
// senders with WriteToStream. The reply dispatch finds the class of an answer (F1 segment
// answer, F98 upgrade report) in TClassManager0F, loads it from the frame with LoadFromFrame
// (never past the bytes that remain) and explains it with Display; an answer that did not fit
// writes the short-data report instead.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "PubDef/Frame/MemoryStream.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "PubDef/Registry/BoundedLoad.h"
#include "PubDef/Registry/ClassManager.h"
#include "PubDef/Registry/RecordLayout.h"

class TAFNF_Base_Class : public TDebugOuputObject {
    TB_ROOT_CLASS(TAFNF_Base_Class)
public:
    // The family constructor: the object, nothing more.
    template <class T>
    static std::unique_ptr<T> Create() {
        return std::unique_ptr<T>(new T());
    }

    virtual void WriteToStream(TMemoryStream& Stream) const;
    virtual void Display();
    // The data unit of Stream (offset 18 on), DataLen bytes of it at most.
    virtual void LoadFromFrame(const TBasciFrameStream& Stream, size_t DataLen);
    virtual int GetFn() const = 0;
    // The record's length.
    virtual int GetDataLength() const = 0;

    bool IsShortData() const { return FShortData; }

protected:
    template <class TRec>
    void LoadRecord(TRec& Rec, const TBasciFrameStream& Stream, size_t DataLen) {
        Rec.Load(Stream.GetDataArea(), FrameDataReader(Stream, DataLen).Remaining());
        FShortData = Rec.Short();
        FPn = Stream.GetPn();
    }
    // Writes the short-data report when the last load did not fit; true then.
    bool ReportShortData() const;

private:
    bool FShortData = false;
    int FPn = 0;
};

template <const auto& L>
class TAFNF_Layout_Class : public TAFNF_Base_Class {
public:
    TRecord<L> Rec;

    int GetDataLength() const override { return static_cast<int>(Rec.Length()); }
    void WriteToStream(TMemoryStream& Stream) const override { Rec.Write(Stream); }
    void LoadFromFrame(const TBasciFrameStream& Stream, size_t DataLen) override { LoadRecord(Rec, Stream, DataLen); }
    // A text into a text field, the rest zero (a full field has no terminator).
    void SetText(TTextFieldName<L> Field, const TGbkText& Text, size_t I = 0) { Rec.SetGbk(Field, Text, I); }
};

// F1, file transfer mode 1: the header written in front of a segment. File identifier, file
// attribute (0 start or middle, 1 end), command (0 in frames, 1 by FTP, 2 group-address
// upgrade), total number of segments, segment identifier, segment length.
inline constexpr auto AfnfF1Layout = MakeLayout(Bin("FileId", 1), Bin("Attribute", 1), Bin("Command", 1),
                                                Bin("Total", 2), Bin("Segment", 4), Bin("SegmentLength", 2));
class TAFNF_F1_Class : public TAFNF_Layout_Class<AfnfF1Layout> {
    TB_UNIT(TAFNF_F1_Class, 1)
};

// F97, FTP upgrade: main and backup server (address, port), user, password, the two paths, the
// configuration file and four file names, zero-padded (a full field has no terminator).
inline constexpr auto AfnfF97Layout =
    MakeLayout(Raw("MainIp", 4), Bin("MainZero", 2), Bin("MainPort", 2), Raw("BackupIp", 4), Bin("BackupZero", 2),
               Bin("BackupPort", 2), Text("User", 10), Text("Password", 10), Text("MainPath", 20),
               Text("BackupPath", 20), Text("ConfigFile", 10), Text("File", 10).Times(4));
class TAFNF_F97_Class : public TAFNF_Layout_Class<AfnfF97Layout> {
    TB_UNIT(TAFNF_F97_Class, 97)
};

// F98, the terminal's upgrade report: version before and after (ASCII), upgrade time (A.15).
inline constexpr auto AfnfF98Layout = MakeLayout(Text("VersionBefore", 10), Text("VersionAfter", 10), Fmt(15, "Time"));
class TAFNF_F98_Class : public TAFNF_Layout_Class<AfnfF98Layout> {
    TB_UNIT(TAFNF_F98_Class, 98)
public:
    void Display() override;
};

// The answer to F1: the segment identifier received; -1, -2 and -3 report errors.
inline constexpr auto AfnfF1UpLayout = MakeLayout(Bin("Segment", 4));
class TAFNF_F1UP_Class : public TAFNF_Layout_Class<AfnfF1UpLayout> {
    TB_UNIT(TAFNF_F1UP_Class, 1)
public:
    void Display() override;
    int32_t GetSegment() const { return static_cast<int32_t>(static_cast<uint32_t>(Rec.Uint("Segment"))); }
};
