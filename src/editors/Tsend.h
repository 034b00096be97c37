#pragma once
// AFN 10H F1, transparent forwarding: the terminal passes the typed bytes on through one of
// its ports. The form sends by itself: each "确定(&O)" builds and sends one frame and the form
// stays open for the next; the answer is shown by the forwarding registry.
#include <QPointer>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PubDef/AFN10/TAFN10_Basic_Class.h"
#include "editors/EditorBase.h"

class TTSendForm : public TEditorForm {
public:
    explicit TTSendForm(QWidget* owner = nullptr);
    // The data unit of the last send.
    std::unique_ptr<TAFN10_F1_Class> DataUnit;

protected:
    void Commit() override;
};

extern QPointer<TTSendForm> TSendForm;

// The most bytes one frame forwards.
inline constexpr size_t kMaxForwardBytes = 1024;

// The label of the memo, by which a refusal of its text names it.
inline constexpr const char* kForwardLabel = "转发内容";

// The bytes of the memo's hex text: each line trimmed, the lines joined, the blanks removed,
// then one byte per pair of characters in order (TypedHex). A last character without its pair
// raises ConversionError naming the memo ("转发内容：'ABC' 不是成对的十六进制数字"), never
// dropped; nothing when a pair is not hexadecimal.
std::optional<std::vector<uint8_t>> ForwardContent(const std::string& memo);
// Port, control word and the two time-outs from the form's values.
void BuildTSendHead(const TControlValues& v, TAFN10_F1_Class& unit);
