#pragma once
// F16, the user name and password of the virtual private network.
#include <QPointer>

#include "PubDef/AFN04/PubA4FrmG2.h"
#include "editors/EditorBase.h"

// The user name and password, each at most 32 bytes of GBK.
struct TA4F16Account {
    TGbkText User;
    TGbkText Password;
};

class TVLanUserForm : public TEditorForm {
public:
    explicit TVLanUserForm(QWidget* owner = nullptr);

    // The two texts as they go out; read on commit.
    TA4F16Account Account{};

protected:
    void Commit() override;
};

extern QPointer<TVLanUserForm> VLanUserForm;

// The two texts as typed; one its 32 bytes cannot hold is refused naming its field.
TA4F16Account A4F16Account(const TControlValues& v);
void BuildA4F16(const TA4F16Account& account, TAFN4_F16_Class& unit);
TControlValues A4F16Values(const TAFN4_F16_Class& unit);
