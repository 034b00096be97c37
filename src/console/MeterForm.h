#pragma once
// TMeterForm "表数量和表序号": the number of meters and the first meter number of the AFN 0AH
// F63 query.
#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <vector>

class QLineEdit;
class QPushButton;

class TMeterForm : public QDialog {
    Q_OBJECT
public:
    explicit TMeterForm(QWidget* owner = nullptr);

    // The key filter of both edits: digits and backspace only (platform/KeyFilter.h: a paste goes
    // in whole).
    static bool MeterCountKeyPress(QChar key);
    // Checks the count (0 to 255, 3 characters at most) and the first number (0 to 65535, 5
    // characters at most), a refusal naming the field, then OK.
    void YesClick();

    QLineEdit* MeterCount;
    QLineEdit* MeterIndex;
    QPushButton* Yes;
    QPushButton* No;
};

extern QPointer<TMeterForm> MeterForm;

// The F63 request for a meter range: with meters, the count and the first number (low byte
// first) for Pn 0; without, no data unit for Pn 255.
struct TMeterRangeRequest {
    std::vector<uint8_t> DataUnit;
    uint16_t Pn = 0;
};
TMeterRangeRequest MeterRangeRequest(int count, int first);
