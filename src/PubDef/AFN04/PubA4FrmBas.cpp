/*
 * Implements the shared behaviour of parameter data units: single records, groups with one item
 * per information point, and counted tables. A frame load finds or creates the item or record it
 * concerns through GetItemClass, lets it read its own bytes, and notes whether the data was too
 * short. Display checks that mark first and then writes either the short-data report or the
 * explanation. Counted tables also depend on the global CurArgQueryFn, which selects the width of
 * the next count and is used up by the table that reads or writes it.
 */
#include "PubDef/AFN04/PubA4FrmBas.h"

#include <algorithm>

#include "PubDef/Catalog/PubArgConst.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Common/SysUtils.h"

namespace {

const char* const RecordHeadLine = "-------------------报文内容解析------------------";
const std::string Dashes49(49, '-');

}  // namespace

// ---- TAFN4_ItemBasicDebug_Class -----------------------------------------------------------

void TAFN4_ItemBasicDebug_Class::Abstract(const char* Operation) const {
    AssertFail(std::string(ClassName()) + "." + Operation + " is abstract", __FILE__, __LINE__);
}

// ---- TAFN4_ItemBasic_Class ----------------------------------------------------------------

void TAFN4_ItemBasic_Class::Display(int) { Abstract("Display"); }
void TAFN4_ItemBasic_Class::LoadFromFrame(const TBasciFrameStream&, size_t) { Abstract("LoadFromFrame"); }
void TAFN4_ItemBasic_Class::WriteToStream(TMemoryStream&, int) { Abstract("WriteToStream"); }
// No return statement is needed here or in the similar bodies below, because Abstract is
// [[noreturn]].
bool TAFN4_ItemBasic_Class::HasItem(int) const { Abstract("HasItem"); }
int TAFN4_ItemBasic_Class::GetDataLength() const { Abstract("GetDataLength"); }
int TAFN4_ItemBasic_Class::GetItemDataLength() const { Abstract("GetItemDataLength"); }
void TAFN4_ItemBasic_Class::LoadFromStream(TMemoryStream&) {}
void TAFN4_ItemBasic_Class::SaveToStream(TMemoryStream&) {}

std::string TAFN4_ItemBasic_Class::GetFnName() const {
    // The catalogue is built when the first name is asked for.
    if (!ArgConstList) RebuildArgConstList();
    return ArgConstList->GetName(GetFn());
}

std::string TAFN4_ItemBasic_Class::GetFnTitle() const { return Format("F%d %s ", GetFn(), GetFnName()); }

TBoundedReader TAFN4_ItemBasic_Class::FrameReader(const TBasciFrameStream& Stream, size_t DataLen) {
    return FrameDataReader(Stream, DataLen);
}

bool TAFN4_ItemBasic_Class::ReportShortData() const {
    if (!FShortData) return false;
    OutputShortData(*this, GetFn(), FShortPn);
    return true;
}

// ---- TAFN4_Single_Class -------------------------------------------------------------------

void TAFN4_Single_Class::Display(int) { BeginDisplay(); }

// A single record has no items to tell apart, so it answers for whatever number is asked.
bool TAFN4_Single_Class::HasItem(int) const { return true; }

bool TAFN4_Single_Class::BeginDisplay() {
    // This check comes before any output: on false the caller must stop, or it would explain
    // fields that were not fully received.
    if (ReportShortData()) return false;
    Output(RecordHeadLine, 0);
    Output(GetFnTitle(), 0);
    Output(Dashes49, 0);
    return true;
}

// ---- TAFN4_GroupItem_Class ----------------------------------------------------------------

void TAFN4_GroupItem_Class::Display(int) {
    if (BeginDisplay()) DisplayItem();
}

void TAFN4_GroupItem_Class::DisplayItem() { Abstract("DisplayItem"); }

void TAFN4_GroupItem_Class::DisplayInGroup() {
    // Leaves out the record header that Display writes, since the group has already written its
    // title. A short item is reported alone and its neighbours are still shown.
    if (!ReportShortData()) DisplayItem();
}

void TAFN4_GroupItem_Class::OutputItemHeading(const std::string& Label) const {
    const std::string dashes(22, '-');
    Output(dashes, 0);
    OutputParts(0, " (", Label, "=", IntToStr(No), ")");
    Output(dashes, 0);
}

// ---- TAFN4_GroupItems_Class (groups and fixed groups) ------------------------------------

template <class TBase>
void TAFN4_GroupItems_Class<TBase>::LoadFromFrame(const TBasciFrameStream& Stream, size_t DataLen) {
    const uint16_t pn = Stream.GetPn();
    // A point received again reloads its item in place, so the item keeps its position in the
    // list.
    if (TAFN4_GroupItem_Class* item = FindItem(pn)) {
        item->LoadFromFrame(Stream, DataLen);
        return;
    }
    std::unique_ptr<TAFN4_GroupItem_Class> item = GetItemClass().Create();
    // The item writes through its own OnOutput, so the group's handler should be set before
    // loading.
    item->OnOutput = this->OnOutput;
    item->No = pn;
    item->LoadFromFrame(Stream, DataLen);
    // Appended only after loading: if the load throws, the group stays as it was and the new item
    // is freed.
    Items.push_back(std::move(item));
}

template <class TBase>
void TAFN4_GroupItems_Class<TBase>::WriteToStream(TMemoryStream& Stream, int ItemNo) {
    TAFN4_GroupItem_Class* item = FindItem(ItemNo);
    TB_ASSERT(item != nullptr, Format("F%d: no item %d to write", this->GetFn(), ItemNo));
    item->WriteToStream(Stream, ItemNo);
}

template <class TBase>
bool TAFN4_GroupItems_Class<TBase>::HasItem(int ItemNo) const {
    return ItemNo == 255 || FindItem(ItemNo) != nullptr;
}

template <class TBase>
void TAFN4_GroupItems_Class<TBase>::Display(int ItemNo) {
    if (ItemNo != 0) {
        TAFN4_GroupItem_Class* item = FindItem(ItemNo);
        TB_ASSERT(item != nullptr, Format("F%d: no item %d to display", this->GetFn(), ItemNo));
        item->Display(ItemNo);
        return;
    }
    // The this-> is required: TBase is a template parameter, so its members are not found by their
    // plain names.
    this->Output(Dashes49, 0);
    this->Output(this->GetFnTitle(), 0);
    this->Output(Dashes49, 0);
    for (const auto& item : Items) item->DisplayInGroup();
}

template <class TBase>
const TAFN4_GroupItemClassRef& TAFN4_GroupItems_Class<TBase>::GetItemClass() const {
    // Qualified for the same reason: a plain Abstract would not be looked up in the dependent
    // base.
    TAFN4_ItemBasicDebug_Class::Abstract("GetItemClass");
}

template <class TBase>
TAFN4_GroupItem_Class* TAFN4_GroupItems_Class<TBase>::FindItem(int No) const {
    for (const auto& item : Items)
        if (item->No == No) return item.get();
    return nullptr;
}

// The member definitions live in this source file and the header declares these two instantiations
// extern, so a further base class needs its own line here and there.
template class TAFN4_GroupItems_Class<TAFN4_ItemBasic_Class>;
template class TAFN4_GroupItems_Class<TAFN4_Single_Class>;

// ---- TAFN4_FixGroup_Class -----------------------------------------------------------------

int TAFN4_FixGroup_Class::GetDataLength() const { return (GetFixedItemDataLength() + 2) * 64; }

// Supplied by the concrete group; GetDataLength builds on it, for example 10 gives (10 + 2) * 64 =
// 768.
int TAFN4_FixGroup_Class::GetFixedItemDataLength() const { Abstract("GetFixedItemDataLength"); }

// ---- TAFN4_ArgGrpItem_Class ---------------------------------------------------------------

void TAFN4_ArgGrpItem_Class::WriteToStream(TMemoryStream&) const { Abstract("WriteToStream"); }
void TAFN4_ArgGrpItem_Class::DisplayRow() { Abstract("DisplayRow"); }
int TAFN4_ArgGrpItem_Class::LoadFromBuffer(const uint8_t*, size_t) { Abstract("LoadFromBuffer"); }
void TAFN4_ArgGrpItem_Class::Assign(const TAFN4_ArgGrpItem_Class&) { Abstract("Assign"); }
uint16_t TAFN4_ArgGrpItem_Class::GetKey() const { Abstract("GetKey"); }
bool TAFN4_ArgGrpItem_Class::LoadFromStream(TMemoryStream&) { return true; }
void TAFN4_ArgGrpItem_Class::SaveToStream(TMemoryStream&) const {}

// ---- TAFN4_ArgGrp_Class -------------------------------------------------------------------

void TAFN4_ArgGrp_Class::WriteToStream(TMemoryStream& Stream, int) {
    const size_t count = Items.size();
    // A reference, so that the reset below reaches the global and the next table goes back to a
    // one-byte count.
    int& queryFn = Globals().CurArgQueryFn;
    if (queryFn == 10) {
        queryFn = 0;
        // Low byte first: 300 records (0x012C) are written as 2C 01.
        Stream.WriteByte(static_cast<uint8_t>(count & 0xFF));
        Stream.WriteByte(static_cast<uint8_t>((count >> 8) & 0xFF));
    } else {
        Stream.WriteByte(static_cast<uint8_t>(count & 0xFF));
    }
    for (const auto& item : Items) item->WriteToStream(Stream);
}

void TAFN4_ArgGrp_Class::LoadFromFrame(const TBasciFrameStream& Stream, size_t DataLen) {
    const uint16_t pn = Stream.GetPn();
    TB_ASSERT(pn == 0, Format("F%d: a counted table comes with Pn 0, not Pn %d", GetFn(), pn));
    int& queryFn = Globals().CurArgQueryFn;
    // The width must be taken before the reset on the next line. The reset happens even if the
    // load then turns out short.
    const int countBytes = queryFn == 10 ? 2 : 1;
    if (queryFn == 10) queryFn = 0;
    // Records already held are not cleared first, so keys missing from this frame keep their old
    // content.
    LoadRecords(Stream, DataLen, countBytes, true);
}

void TAFN4_ArgGrp_Class::AppendFromFrame(const TBasciFrameStream& Stream, size_t DataLen, int CountBytes) {
    LoadRecords(Stream, DataLen, CountBytes, false);
}

void TAFN4_ArgGrp_Class::LoadRecords(const TBasciFrameStream& Stream, size_t DataLen, int CountBytes, bool MergeByKey) {
    TBoundedReader reader = FrameReader(Stream, DataLen);
    const unsigned count = CountBytes == 2 ? reader.Word() : reader.Byte();
    // When the count itself did not fit, no record is read.
    bool isShort = reader.Short();
    const uint8_t* data = Stream.GetDataArea();
    size_t pos = reader.Position();
    // Both offsets count from the start of the data area. With a one-byte count, 11 bytes of data
    // and 5-byte records, pos runs 1, 6, 11 and end is 11; a count of 3 finds no bytes for the
    // third record and the unit is marked short.
    const size_t end = pos + reader.Remaining();
    for (unsigned i = 0; i < count && !isShort; ++i) {
        std::unique_ptr<TAFN4_ArgGrpItem_Class> record = GetItemClass().Create();
        const int used = record->LoadFromBuffer(data + pos, end - pos);
        // Keeps pos from passing end; otherwise end - pos, being unsigned, would wrap to a huge
        // length.
        if (used < 0 || static_cast<size_t>(used) > end - pos) {
            isShort = true;
            break;
        }
        if (MergeByKey) {
            // Merge copies the content, so this temporary record can be freed at the end of the
            // pass.
            Merge(*record);
        } else {
            record->OnOutput = OnOutput;
            Items.push_back(std::move(record));
        }
        pos += static_cast<size_t>(used);
    }
    // Records read before the shortfall stay in Items, but Display shows only the report until a
    // later load fits.
    SetShortData(isShort, Stream.GetPn());
}

void TAFN4_ArgGrp_Class::Display(int ItemNo) {
    TB_ASSERT(ItemNo == 0, Format("F%d: a counted table is displayed whole, not item %d", GetFn(), ItemNo));
    if (ReportShortData()) return;
    Output(Dashes49, 0);
    OutputFormat(0, "%s (共%d项)", GetFnTitle(), static_cast<int>(Items.size()));
    Output(Dashes49, 0);
    DisplayTableHeader();
    Output(Dashes49, 0);
    for (const auto& item : Items) {
        // Handed over at each display, so a handler set on the table after loading reaches the
        // records too.
        item->OnOutput = OnOutput;
        item->DisplayRow();
    }
}

bool TAFN4_ArgGrp_Class::HasItem(int) const { return true; }

void TAFN4_ArgGrp_Class::SaveToStream(TMemoryStream& Stream) {
    Stream.WriteByte(static_cast<uint8_t>(Items.size() & 0xFF));
    for (const auto& item : Items) item->SaveToStream(Stream);
}

void TAFN4_ArgGrp_Class::LoadFromStream(TMemoryStream& Stream) {
    uint8_t count = 0;
    // An empty stream leaves the table unchanged.
    if (Stream.Read(&count, 1) != 1) return;
    // One scratch record serves the whole loop, because Merge copies it into the list.
    std::unique_ptr<TAFN4_ArgGrpItem_Class> scratch = GetItemClass().Create();
    for (unsigned i = 0; i < count; ++i) {
        // A stream that ends early keeps the records merged so far, and the short-data mark is not
        // touched.
        if (!scratch->LoadFromStream(Stream)) break;
        Merge(*scratch);
    }
}

const TAFN4_ArgGrpItemClassRef& TAFN4_ArgGrp_Class::GetItemClass() const { Abstract("GetItemClass"); }

void TAFN4_ArgGrp_Class::DisplayTableHeader() {}

// A linear search; tables filled by AppendFromFrame can hold a key more than once, and then the
// earliest record is found.
TAFN4_ArgGrpItem_Class* TAFN4_ArgGrp_Class::FindItem(uint16_t Key) const {
    for (const auto& item : Items)
        if (item->GetKey() == Key) return item.get();
    return nullptr;
}

void TAFN4_ArgGrp_Class::ClearItems() { Items.clear(); }

// Keeps one record per key: after keys 5, 7, 5 the list holds 5 and 7 in that order, with 5
// carrying the later content.
void TAFN4_ArgGrp_Class::Merge(const TAFN4_ArgGrpItem_Class& Scratch) {
    TAFN4_ArgGrpItem_Class* item = FindItem(Scratch.GetKey());
    if (item == nullptr) {
        std::unique_ptr<TAFN4_ArgGrpItem_Class> fresh = GetItemClass().Create();
        fresh->OnOutput = OnOutput;
        // The raw pointer stays valid after the move, which transfers ownership to Items without
        // relocating the record.
        item = fresh.get();
        Items.push_back(std::move(fresh));
    }
    item->Assign(Scratch);
}
