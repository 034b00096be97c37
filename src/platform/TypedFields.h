#pragma once
// Typed text read as a number its field takes (TFieldRange, PubDef/DataFormat/FormatValue.h): sent
// as typed, rounded as the field's format keeps it, or refused naming the field as its label
// reads: "电控告警时间：数值范围为0~255". The bindings of a flat form (FormBindings.h) check their
// edits so; a build written by hand reads its edits through these, and a table's cells through
// TTableRow (editors/TableCells.h). A build runs as the form's check (TEditorForm::accept), so a
// refused value keeps the form open with what was typed.
#include <cstddef>
#include <string>
#include <string_view>

#include "PubDef/Common/Errors.h"
#include "PubDef/DataFormat/FormatValue.h"
#include "platform/ControlValues.h"

// A caption as it names its field in a refusal: without surrounding blanks and a closing colon
// ("测量点：" is "测量点").
std::string FieldLabel(std::string_view caption);
// The refusal of a field named by its label: label + "：" + why (why alone without a label).
std::string FieldRefusal(std::string_view label, std::string_view why);

// The result of convert(); a ConversionError it raises is raised again naming the field.
template <class TConvert>
auto NamedField(std::string_view label, TConvert&& convert) -> decltype(convert()) {
    try {
        return convert();
    } catch (const ConversionError& e) {
        throw ConversionError(FieldRefusal(label, e.what()));
    }
}

// The number an edit's text gives a field of range r (TypedValue), refused naming the field.
double EditValue(const TControlValues& v, const std::string& edit, const TFieldRange& r, std::string_view label);
// The same for a field of whole numbers (TypedWhole), exact for every int64.
int64_t EditWhole(const TControlValues& v, const std::string& edit, const TFieldRange& r, std::string_view label);

// The edit's text into field F (element I) of a record, with the field's range (TRecord::SetText),
// refused naming the field; the record is left as it was.
//
//   PutEdit(unit.Rec, "AlarmTime", v, "TeleTimeEdit", "电控告警时间");
template <class TRecord>
void PutEdit(TRecord& rec, typename TRecord::TName F, const TControlValues& v, const std::string& edit,
             std::string_view label, size_t I = 0, size_t Sub = 0) {
    NamedField(label, [&] { rec.SetText(F, v.Text(edit), I, Sub); });
}
