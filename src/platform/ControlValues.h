#pragma once
// The values of a form's controls as texts by object name, without widgets: the per-Fn
// functions that build a data unit from a form, the readers of files that fill a form, and
// those that turn an answer into what the form shows work on these values alone.
// FormBuilder.h reads them from and writes them into the controls.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Texts by control name: an edit's, spin edit's or label's text, "1" / "0" for a check box or radio
// button, the item index of a combo box ("-1" for none). The rows of an in-memory table
// (client data set) or of a tree list by its name, each row its field texts by field name;
// the tick of a row of a checkable list is its field kRowChecked ("1" / "0").
inline constexpr const char* kRowChecked = "*checked";

class TControlValues {
public:
    using TRow = std::map<std::string, std::string>;
    using TRows = std::vector<TRow>;

    bool Has(const std::string& name) const { return fields_.count(name) != 0; }
    // "" for a control without value.
    std::string Text(const std::string& name) const;
    // The text as an integer (StrToInt: ConversionError for any other text).
    int64_t Int(const std::string& name) const;
    // False for a control without value (a check box the form does not have).
    bool Checked(const std::string& name) const;
    // -1 for a control without value.
    int Index(const std::string& name) const;
    // Empty for a table without rows. Of a temporary (ReadControls(form).Rows(...)) the rows
    // are a copy, so a range-for over them does not outlive the values they belong to.
    const TRows& Rows(const std::string& dataSet) const&;
    TRows Rows(const std::string& dataSet) &&;

    TControlValues& Set(const std::string& name, const std::string& text);
    TControlValues& SetInt(const std::string& name, int64_t value);
    TControlValues& SetChecked(const std::string& name, bool checked);
    TControlValues& SetIndex(const std::string& name, int index);
    // The rows of a table, created empty when missing.
    TRows& Table(const std::string& dataSet);
    // The values and tables of other over these.
    TControlValues& Merge(const TControlValues& other);

    const std::map<std::string, std::string>& Fields() const& { return fields_; }
    std::map<std::string, std::string> Fields() && { return std::move(fields_); }
    const std::map<std::string, TRows>& Tables() const& { return tables_; }
    std::map<std::string, TRows> Tables() && { return std::move(tables_); }

    bool operator==(const TControlValues&) const = default;

private:
    std::map<std::string, std::string> fields_;
    std::map<std::string, TRows> tables_;
};
