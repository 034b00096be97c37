#pragma once
// What the AFN 04H / 0AH parameter tests share: the explanation rules, a received frame
// around a data unit, the bytes a unit writes back, and a fixture with a fresh catalogue.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "PubDef/AFN04/PubA4FrmBas.h"
#include "PubDef/Catalog/PubArgConst.h"
#include "PubDef/Common/Globals.h"

namespace afn4test {

using Bytes = std::vector<uint8_t>;
using Lines = std::vector<std::string>;

inline const std::string Head = "-------------------报文内容解析------------------";
inline const std::string D49(49, '-');
inline const std::string E50(50, '=');

// A received frame: the 18-byte header with DA/DT of Pn and Fn, then the data unit.
inline TBasciFrameStream Frame(uint16_t fn, const Bytes& data, uint16_t pn = 0) {
    TBasciFrameStream s;
    s.SetPn(pn);
    s.SetFn(fn);
    s.SetPosition(18);
    s.Write(data.data(), data.size());
    return s;
}

inline Bytes Write(TAFN4_ItemBasic_Class& unit) {
    TMemoryStream out;
    unit.WriteToStream(out, 0);
    return out.Bytes();
}

class Afn4Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        Globals().Reset();
        RebuildArgConstList();
    }
    void TearDown() override { Globals().Reset(); }
};

}  // namespace afn4test
