/*
 * Keeps a form's values as text by field name and its row sets by data set name; the typed setters
 * and getters all convert through that one text form, so a number or a check mark is stored as a
 * string.
 */
#include "platform/ControlValues.h"

#include "PubDef/Common/SysUtils.h"

std::string TControlValues::Text(const std::string& name) const {
    const auto it = fields_.find(name);
    return it == fields_.end() ? std::string() : it->second;
}

int64_t TControlValues::Int(const std::string& name) const { return StrToInt(Text(name)); }

// Exactly "1" counts as checked; a missing field reads as empty text and so as unchecked.
bool TControlValues::Checked(const std::string& name) const { return Text(name) == "1"; }

int TControlValues::Index(const std::string& name) const {
    // A missing field and text that is no number both give -1.
    if (!Has(name)) return -1;
    return static_cast<int>(TryStrToInt(Text(name)).value_or(-1));
}

const TControlValues::TRows& TControlValues::Rows(const std::string& dataSet) const& {
    // Static, so the reference returned for an unknown name outlives the call.
    static const TRows none;
    const auto it = tables_.find(dataSet);
    return it == tables_.end() ? none : it->second;
}

// On a temporary the rows are moved out by value, since a reference would dangle.
TControlValues::TRows TControlValues::Rows(const std::string& dataSet) && {
    const auto it = tables_.find(dataSet);
    return it == tables_.end() ? TRows() : std::move(it->second);
}

TControlValues& TControlValues::Set(const std::string& name, const std::string& text) {
    fields_[name] = text;
    return *this;
}

TControlValues& TControlValues::SetInt(const std::string& name, int64_t value) { return Set(name, IntToStr(value)); }

TControlValues& TControlValues::SetChecked(const std::string& name, bool checked) {
    return Set(name, checked ? "1" : "0");
}

TControlValues& TControlValues::SetIndex(const std::string& name, int index) { return SetInt(name, index); }

// Asking for an unknown name adds an empty table.
TControlValues::TRows& TControlValues::Table(const std::string& dataSet) { return tables_[dataSet]; }

TControlValues& TControlValues::Merge(const TControlValues& other) {
    for (const auto& [name, text] : other.fields_) fields_[name] = text;
    // Replaces the whole table: 3 rows merged with 1 leave 1, and an empty table clears them.
    for (const auto& [name, rows] : other.tables_) tables_[name] = rows;
    return *this;
}
