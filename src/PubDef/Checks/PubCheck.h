#pragma once
// The input checks behind every editor's commit, without widgets: each answers whether the
// input passes and, when it does not, the message, the kind of box and where the focus goes.
// The Qt layer (platform/InputChecks.h) shows the answer and abandons the handler.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

enum class TCheckBox {
    Information,  // information icon, one OK button
    Plain         // the plain message box, one OK button
};

enum class TCheckFocus {
    None,    // the check has no control to focus
    Before,  // focus the control, then show the message
    After    // show the message, then focus the control
};

struct TCheckResult {
    bool Ok = true;
    std::string Msg;
    TCheckBox Box = TCheckBox::Information;
    TCheckFocus Focus = TCheckFocus::None;

    static TCheckResult Pass() { return {}; }
    static TCheckResult Fail(std::string msg, TCheckBox box, TCheckFocus focus) {
        return {false, std::move(msg), box, focus};
    }
};

using TIPAddress = std::array<uint8_t, 4>;  // first octet in byte 0

// Integer edit (plain or masked), decimal text only. Text is trimmed here; the caller writes
// the trimmed text back into its edit. Value is left alone for empty text, set to 0 before
// the conversion, and holds the converted number from then on, also when the number is
// refused. Max < Min skips the range test.
TCheckResult ValidateIntEdit(std::string_view text, int32_t& value, int32_t min, int32_t max, std::string_view name,
                             bool allowNegative);

// The refusal of a field that names it: one whose message lacks the name (a text that is no
// number, a negative one) reads Name + "：" + the message. A pass and an empty name stay.
TCheckResult NamedRefusal(TCheckResult result, std::string_view name);

// Float edit (trimmed here too): only validates.
TCheckResult ValidateFloatEdit(std::string_view text, bool allowEmpty, bool allowNegative);

// The one reader of a typed IPv4 address (every address edit, the bindings' Ip, the main
// window's ReadIpEdit, the upgrade console's switch addresses): four decimal parts 0~255 of one
// to three digits joined by dots ("192.168.001.020" is 192.168.1.20), first octet in byte 0;
// anything else (fewer or more parts, a sign, a blank inside, a hexadecimal or octal form) is
// refused rather than read as another address. Empty text is 0.0.0.0; surrounding blanks are
// trimmed. 255.255.255.255 counts as no address and is refused too. Address is written only
// when the text passes.
TCheckResult ValidateIPEdit(std::string_view text, TIPAddress& address);
// The bare conversion (no trimming, empty text fails), for callers that report on their own.
bool ParseDottedIp(std::string_view text, TIPAddress& address);

// A condition the form tests itself.
TCheckResult ValidateCheckError(bool failed, std::string_view msg);

// Text against a closed range; no focus. The text is converted as the program's StrToInt,
// StrToInt64 and StrToFloat convert it, so a text that passes converts the same way later.
TCheckResult ValidateIntRange(std::string_view s, int32_t min, int32_t max);
TCheckResult ValidateInt64Range(std::string_view s, int64_t min, int64_t max);
TCheckResult ValidateFloatRange(std::string_view s, double min, double max);
