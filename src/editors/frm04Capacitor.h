#pragma once
// The reactive-power compensation editors of a measuring point (F73 capacitor groups, F74
// switching run parameters, F75 protection, F76 switching control mode) and the DC analog
// editors (F81 input range, F82 limits, F83 freezing).
#include <QPointer>
#include <array>
#include <cstdint>
#include <optional>

#include "PubDef/AFN04/PubA4FrmG10.h"
#include "PubDef/AFN04/PubA4FrmG11.h"
#include "editors/EditorBase.h"

// One capacitor group as the form keeps it between commit and send, and as an answer leaves it.
struct TCapacitorGroup {
    uint8_t PhaseU = 0, PhaseV = 0, PhaseW = 0;
    // 1 common, 2 separate, 0 none.
    uint8_t Mode = 0;
    // Position of the chosen row of ClientDataSet2, -1 for none.
    int ModeIndex = -1;
    std::optional<double> Capacity = 0.0;
};

class TCapacitorForm : public TEditorForm {
public:
    explicit TCapacitorForm(QWidget* owner = nullptr);
    std::array<TCapacitorGroup, TAFN4_F73_Class::Groups> Groups;

protected:
    // The groups from the rows of ClientDataSet1.
    void Commit() override;
};

class TSelectControlForm : public TEditorForm {
public:
    explicit TSelectControlForm(QWidget* owner = nullptr);
    // 1 "当前控制" ... 4 "解锁"; -1 until a mode is chosen.
    int Mode = -1;
};

class TRateForm : public TEditorForm {
public:
    explicit TRateForm(QWidget* owner = nullptr);
};

extern QPointer<TCapacitorForm> CapacitorForm;
extern QPointer<TSelectControlForm> SelectControlForm;
extern QPointer<TRateForm> RateForm;

// The flag code of a group: 0 common (and any mode or phases without a code), 1-6 the
// separate modes "分补A相" ... "分补BC相".
int CapacitorFlagCode(int mode, bool u, bool v, bool w);
void BuildA4F73(TCapacitorForm& form, TAFN4_F73_Class& unit);
void FillA4F73(TCapacitorForm& form, const TAFN4_F73_Class& unit);
TControlValues A4F81Values(const TAFN4_F81_Class& unit);
