// The entries of the AFN 05H commands F49 to F149 and of the AFN 01H reset: the port and reading
// commands, the meter index, the module flag, the text message and the state of F149; the
// commands F1 to F42 are in A5ControlEntries.cpp.
#include <QPlainTextEdit>

#include "PubDef/AFN05/TAFN5_Basic_Class.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "editors/A5ControlForms.h"
#include "editors/EditorEntry.h"
#include "platform/TypedFields.h"

namespace {

void BuildA5F49(const TControlValues& v, TAFN5_F49_Class& unit) { unit.Rec.SetUint("Port", Byte(v, "spedtPort")); }

// The meter index, two bytes low first (the F56 class of the family is the calibration unit).
void BuildA5F56(TA5F56Frm& form, TSendFrameStream& stream) {
    const auto idx = static_cast<uint16_t>(
        EditWhole(form.Values(), "Idx", TFieldRange::OfBytes(2), "被对时的电能表/交流采样装置序号"));
    stream.WriteByte(static_cast<uint8_t>(idx & 0xFF));
    stream.WriteByte(static_cast<uint8_t>(idx >> 8));
}

void BuildA5F63(const TControlValues& v, TAFN5_F63_Class& unit) {
    const int chosen = v.Index("cbb1");
    unit.Rec.SetUint("Flag", chosen == 0 ? 0x55 : chosen == 1 ? 0xAA : 0);
    PutEdit(unit.Rec, "Port", v, "edt1", "终端通讯端口号");
}

// The lines trimmed and joined, the whole trimmed again: its length byte and its bytes. A control
// character but the memo's line ends is refused where the memo holds it, around a line too.
void BuildA5F88(TA5F88SetForm& form, TSendFrameStream& stream) {
    const QString memo = form.Memo1->toPlainText();
    std::string text;
    for (const QString& line : memo.split(QLatin1Char('\n'))) text += line.trimmed().toStdString();
    auto unit = NewUnit<TAFN5_F88_Class>();
    unit->SetText(NamedField("AT指令", [&] {
        RefuseControlChars(memo.toStdString(), TTextLines::Several);
        return TypedGbk(Trim(text), TAFN5_F88_Class::MaxText);
    }));
    unit->EncodeDataUnit(stream);
}

void BuildA5F149(const TControlValues& v, TAFN5_F149_Class& unit) {
    unit.Rec.SetUint("State", static_cast<uint8_t>(v.Index("ComboBox1")));
}

// F49 to F53 share the form; each opener gives it the caption of its command.
template <uint16_t Fn>
bool RegisterPortCommand(const char* item, const char* caption) {
    return RegisterEditor<TA5F49Frm, TAFN5_F49_Class>({
        .MenuItems = {item},
        .Afn = 0x05,
        .Fn = Fn,
        .Form = &A5F49Frm,
        .LinkCheck = false,
        .Build = UnitFromValues<TA5F49Frm>(BuildA5F49),
        .Preset =
            [caption](TA5F49Frm& form) {
                form.setWindowTitle(QString::fromUtf8(caption));
                form.Fn = Fn;
            },
    });
}

[[maybe_unused]] const bool registered[] = {
    RegisterPortCommand<49>("AFN5FN049", "命令指定通信端口暂停抄表"),
    RegisterPortCommand<50>("AFN5FN050", "命令指定通信端口恢复抄表"),
    RegisterPortCommand<51>("AFN5FN051", "命令指定通信端口重新抄表"),
    RegisterPortCommand<52>("AFN5FN052", "初始化指定通信端口下的全部中继路由信息"),
    RegisterPortCommand<53>("AFN5FN053", "删除指定通信端口下的全部电表"),
    RegisterEditor<TA5F56Frm, TNoUnit>({
        .MenuItems = {"AFN5FN056M"},
        .Afn = 0x05,
        .Fn = 56,
        .Form = &A5F56Frm,
        .LinkCheck = false,
        .Build = BuildA5F56,
    }),
    RegisterEditor<TA5F63SetForm, TAFN5_F63_Class>({
        .MenuItems = {"AFN5FN063"},
        .Afn = 0x05,
        .Fn = 63,
        .Form = &A5F63SetForm,
        .Build = UnitFromValues<TA5F63SetForm>(BuildA5F63),
    }),
    RegisterEditor<TA5F88SetForm, TNoUnit>({
        .MenuItems = {"AFN5FN088"},
        .Afn = 0x05,
        .Fn = 88,
        .Form = &A5F88SetForm,
        .Build = BuildA5F88,
    }),
    RegisterEditor<TFA5F149, TAFN5_F149_Class>({
        .MenuItems = {"AFN5FN149"},
        .Afn = 0x05,
        .Fn = 149,
        .Form = &FA5F149,
        .LinkCheckFirst = true,
        .Build = UnitFromValues<TFA5F149>(BuildA5F149),
    }),
    // The reset goes as a request without data unit; the send engine checks the link.
    RegisterEditor<TA1SetForm, TNoUnit>({
        .MenuItems = {"AFN1"},
        .Afn = 0x01,
        .Fn = 0,
        .Form = &A1SetForm,
        .LinkCheck = false,
        .Preset = [](TA1SetForm& form) { form.ShowChoicesFor(Globals().CurTermType); },
        .Send =
            [](TA1SetForm& form, TSendTarget& target) {
                if (EditorHost().SendRequestFor) EditorHost().SendRequestFor(0x01, form.ChosenFn(), 0, target);
            },
    }),
};

}  // namespace
