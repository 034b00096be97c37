#pragma once
// A monitoring unit of a head record followed by ItemCount() records of another layout, each
// as long as its own counts say (class-1 F169's routes, the meters of class-1 and class-2 F248).
#include <cstddef>
#include <cstdint>

#include "PubDef/Frame/MemoryStream.h"
#include "PubDef/Registry/RecordLayout.h"

template <class TBase, const auto& H, const auto& I>
class TListLayout_Class : public TBase {
public:
    TRecord<H> Rec;
    TRecordList<I> Items;

    // A record with an invalid count leaves the list without length.
    int GetDataLength() const override {
        return Items.Count() > 0 && Items.Length() == 0 ? 0 : static_cast<int>(Rec.Length() + Items.Length());
    }
    void LoadFromBuffer(const uint8_t* Data, size_t DataLen) override {
        this->BorrowBytes ? Rec.Borrow(Data, DataLen) : Rec.Load(Data, DataLen);
        const size_t head = Rec.Length() < DataLen ? Rec.Length() : DataLen;
        Items.Load(Data ? Data + head : nullptr, DataLen - head, Rec.Short() ? 0 : ItemCount());
    }
    void WriteToStream(TMemoryStream& Stream) const override {
        Rec.Write(Stream);
        Items.Write(Stream);
    }

protected:
    // How many records follow the head, read from Rec.
    virtual size_t ItemCount() const = 0;
};
