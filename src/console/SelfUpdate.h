#pragma once
// Self-update of the program from an update server. The client connects, the server speaks
// first: it announces its version, and when that is newer and the operator agrees, sends one
// or more files (name, size, data parts) and an end message. Every server message gets one
// reply. Files are received into the folder "TEMP" beside the program and moved into place
// after the end message; the files they replace stay in "TEMP" with the suffix "OLD".
//
// Only files received whole are installed; a name with a folder part is refused; a stalled or
// dropped server abandons the transfer.
#include <QDialog>
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "console/SelfUpdateReceiver.h"

class QLineEdit;
class QPushButton;
class QTcpSocket;
class QTimer;

class TSelfUpdate : public QObject {
    Q_OBJECT
public:
    explicit TSelfUpdate(QObject* parent = nullptr);
    ~TSelfUpdate() override;

    // What the update needs of the main window.
    std::function<void(const std::string&)> Downlink;           // a line in the downlink pane
    std::function<void(int, const std::string&)> SetStatusText;  // a status-bar panel
    std::function<void()> WriteConfig;                           // Config.INI written
    std::function<void()> Restart;  // closes the window and starts the program again

    // The file name of the running program in the program folder; a received
    // "Termbench.exe" replaces it. Default: the executable's file name.
    std::string ProgramFileName;
    // Time without a byte from the server after which a running download is abandoned.
    int StallMs = 30000;

    QTcpSocket* ClientSocket2;

    // Empties "TEMP", connects to UpdateFilesIP:UpdateFilesPort.
    void StartSelfUpdate();
    // One server message: everything waiting, once a data part is whole.
    void ClientSocket2Read();
    // Moves the received files into place and offers the restart.
    void FinishSelfUpdate();
    // Deletes the folder "TEMP" with all its content; false when it stays.
    static bool DeleteTempDir();
    void ClientSocket2Error(int code);
    void ClientSocket2Disconnect();

    // A file is being received: the timer skips its tick.
    bool Downloading() const { return receiver_.Running(); }
    const std::string& ServerVersion() const { return receiver_.ServerVersion(); }
    const std::vector<std::string>& ReceivedFiles() const { return receiver_.Received(); }

    static std::string TempDir();  // ProgramDir() + "TEMP/"

private:
    void HandleMessage(const std::vector<uint8_t>& msg);
    void Abandon();
    // A data part has begun to arrive and is not whole yet.
    bool AwaitingRestOfPart() const;

    TSelfUpdateReceiver receiver_;
    bool reading_ = false;
    QTimer* stall_;  // watches a running download between messages
};

// "升级后台": the update server's address and port.
class TFUpdateFiles : public QDialog {
    Q_OBJECT
public:
    explicit TFUpdateFiles(QWidget* owner = nullptr);

    // "升级": stores the edits into UpdateFilesIP and UpdateFilesPort and closes with OK; a
    // port that is no number raises ConversionError and the dialog stays open.
    void btnUpdateClick();

    QLineEdit* edtServerIP;
    QLineEdit* edtPort;
    QPushButton* btnUpdate;
};

extern QPointer<TFUpdateFiles> FUpdateFiles;
