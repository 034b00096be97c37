#pragma once
// The main window: owner of the channels, registries, frame settings and panes.
#include <QMainWindow>
#include <QPointer>

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;
};

// The one main window of the process; null before it is created and after it is freed.
extern QPointer<TMainForm> MainForm;
