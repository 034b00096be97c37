#pragma once
// What the AFN 04H / 0AH parameter tests share: the explanation rules, a received frame
// around a data unit, the bytes a unit writes back, a unit of the registry's class that answers
// load into, and a fixture with a fresh catalogue.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PubDef/AFN04/PubA4FrmBas.h"
#include "PubDef/AFN0A/TClassManager0A.h"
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

inline Bytes Write(TAFN4_ItemBasic_Class& unit, int itemNo = 0) {
    TMemoryStream out;
    unit.WriteToStream(out, itemNo);
    return out.Bytes();
}

inline Bytes Join(Bytes head, const std::vector<Bytes>& parts) {
    for (const Bytes& p : parts) head.insert(head.end(), p.begin(), p.end());
    return head;
}

// A data unit of the registry's class that answers can be loaded into, one after the other.
struct Unit {
    std::unique_ptr<TAFN4_ItemBasic_Class> Obj;
    Lines Shown;

    explicit Unit(int fn) {
        TClassManager0A registry;
        Obj = registry.FindClass(fn)->Create();
        Obj->OnOutput = [this](const std::string& t, uint8_t) { Shown.push_back(t); };
    }
    Unit& Load(const Bytes& data, uint16_t pn = 0) {
        Obj->LoadFromFrame(Frame(static_cast<uint16_t>(Obj->GetFn()), data, pn), data.size());
        return *this;
    }
    Lines Display() {
        Shown.clear();
        Obj->Display(0);
        return Shown;
    }
    template <class T>
    T& As() {
        return dynamic_cast<T&>(*Obj);
    }
};

class Afn4Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        Globals().Reset();
        RebuildArgConstList();
    }
    void TearDown() override { Globals().Reset(); }
};

}  // namespace afn4test
