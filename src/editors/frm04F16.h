#pragma once
// F16, the user name and password of the virtual private network.
#include <QPointer>
#include <array>

#include "PubDef/AFN04/PubA4FrmG2.h"
#include "editors/EditorBase.h"

class TVLanUserForm : public TEditorForm {
public:
    explicit TVLanUserForm(QWidget* owner = nullptr);

    // User name in bytes 0-31, password in bytes 32-63 (GBK, zero-filled); built on commit.
    std::array<uint8_t, 64> Account{};

protected:
    void Commit() override;
};

extern QPointer<TVLanUserForm> VLanUserForm;

// The 64 bytes of the two texts; a text longer than its 32 bytes is cut.
std::array<uint8_t, 64> A4F16Account(const TControlValues& v);
void BuildA4F16(const std::array<uint8_t, 64>& account, TAFN4_F16_Class& unit);
TControlValues A4F16Values(const TAFN4_F16_Class& unit);
