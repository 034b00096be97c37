/*
 * Converts the remote-upgrade records between fields and wire bytes. The start and address-switch
 * records are filled by field name through a layout, while segment records are assembled by hand
 * because their data length varies. The two Load methods clear their fields, check the length and
 * only then decode, so a false result leaves empty values.
 */
#include "PubDef/AFN13/Afn13Records.h"

#include <algorithm>

#include "PubDef/AFN04/PubA4FrmG1.h"
#include "PubDef/Frame/PubFrmDef.h"

namespace {

void PutWord(std::vector<uint8_t>& out, uint16_t v) {
    // Low byte first: 0x1234 goes out as 34 12.
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

}  // namespace

std::vector<uint8_t> TUpgradeStartRecord::Bytes() const {
    TRecord<Afn13StartLayout> rec;
    rec.SetGbk("FileName", FileName);
    rec.SetUint("FileKind", FileKind);
    rec.SetUint("FileSize", FileSize);
    rec.SetUint("CompressedSize", CompressedSize);
    rec.SetUint("Compressed", Compressed ? 1 : 0);
    rec.SetGbk("Version", Version);
    rec.SetBytes("Md5", Md5.data(), Md5.size());
    rec.SetUint("Reboot", Reboot ? 1 : 0);
    rec.SetUint("RebootDelay", RebootDelay);
    rec.SetUint("SegmentCount", SegmentCount);
    rec.SetUint("SegmentSize", SegmentSize);
    return std::vector<uint8_t>(rec.Data(), rec.Data() + rec.Length());
}

std::vector<uint8_t> TUpgradeSegmentRecord::Build(uint16_t Number, bool Report, const uint8_t* Data, size_t DataLen) {
    std::vector<uint8_t> out;
    out.reserve(4 + DataLen);
    // The mask keeps the number out of bit 15, which carries the report request: segment 5 with
    // Report becomes 0x8005, sent as 05 80.
    PutWord(out, static_cast<uint16_t>((Number & 0x7FFF) | (Report ? ReportBit : 0)));
    // Fits admits at most 2995 data bytes, so a length it has accepted is not cut by the 16-bit
    // cast.
    PutWord(out, static_cast<uint16_t>(DataLen));
    if (DataLen > 0) out.insert(out.end(), Data, Data + DataLen);
    return out;
}

bool TUpgradeStatusReply::Load(const uint8_t* Data, size_t DataLen) {
    BitCount = 0;
    Highest = 0;
    Bitmap.clear();
    if (Data == nullptr || DataLen < 4) return false;
    BitCount = static_cast<uint16_t>(Data[0] | (Data[1] << 8));
    Highest = static_cast<uint16_t>(Data[2] | (Data[3] << 8));
    const size_t wanted = (static_cast<size_t>(BitCount) + 7) / 8;
    // The smallest limit wins: 20 bits want 3 bytes, but with 2 left only those are kept, and
    // segments 17 to 20 then read as not received.
    const size_t take = std::min({wanted, MaxBitmapBytes, DataLen - 4});
    Bitmap.assign(Data + 4, Data + 4 + take);
    return true;
}

bool TUpgradeStatusReply::Received(int Number) const {
    if (Number < 1) return false;
    const size_t i = static_cast<size_t>(Number - 1) / 8;
    // Segment 10 is bit 1 of byte 1. The size test comes first, so a number beyond the stored
    // bitmap gives false without an access.
    return i < Bitmap.size() && ((Bitmap[i] >> ((Number - 1) % 8)) & 1) != 0;
}

bool TUpgradeDenyItem::Load(const uint8_t* Data, size_t DataLen) {
    Afn = 0;
    Fn = 0;
    Error = 0;
    if (Data == nullptr || DataLen < Size) return false;
    Afn = Data[0];
    // The two DA bytes at offsets 1 and 2 are skipped; Fn comes from the DT pair.
    Fn = DecodeFn(Data[3], Data[4]);
    Error = Data[5];
    return true;
}

const std::array<const char*, 20> UpgradeErrorTexts = {
    "",
    "正在升级中，不得重复",
    "密码权限不足",
    "磁盘空间不足",
    "文件名为无效",
    "文件类型为无效",
    "文件长度不对",
    "帧长度错误",
    "帧总数错误",
    "帧总数和文件长度不符",
    "Md5码为0",
    "版本号为0",
    "读文件出错",
    "检查MD5出错",
    "解压缩出错",
    "文件非法",
    "用户取消",
    "写文件出错",
    "升级参数文件丢失",
    "升级报文帧号超标",
};

std::string UpgradeErrorText(int Code) {
    // Negative codes must be turned away here, before the cast to size_t makes them huge.
    if (Code < 1 || Code >= static_cast<int>(UpgradeErrorTexts.size())) return {};
    return UpgradeErrorTexts[static_cast<size_t>(Code)];
}

std::vector<uint8_t> TUpgradeSwitchParams::Bytes() const {
    // Ties the layout to the declared 28 bytes at compile time.
    static_assert(Afn4F3Layout.FixedSize == Size);
    TRecord<Afn4F3Layout> rec;
    rec.SetBytes("MainIp", MainIp.data(), MainIp.size());
    rec.SetUint("MainPort", MainPort);
    rec.SetBytes("BackupIp", BackupIp.data(), BackupIp.size());
    rec.SetUint("BackupPort", BackupPort);
    rec.SetGbk("Apn", Apn);
    return std::vector<uint8_t>(rec.Data(), rec.Data() + rec.Length());
}
