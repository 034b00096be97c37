#pragma once
// "文件属性设置": the upgrade file, its properties, and the compressed file made from it by the
// compressor program named in Config.INI ([UPDATEINFO] Compressor, run from the program
// folder as `<program> d <full path>`, leaving the path + ".Z"; killed, with a message, when it
// has not ended CompressTimeOut seconds after its start, while the window stays live).
#include <QDialog>
#include <cstdint>
#include <string>

#include "tools/Upgrade/UpdatePara.h"

class Tfrm_FileProp : public QDialog {
    Q_OBJECT
public:
    static constexpr int kOtherKind = 6;  // "其它文件"
    static constexpr const char* kDefaultCompressor = "zlib";
    static constexpr int kDefaultCompressTimeOut = 120;  // seconds

    // Props: the dialog's copy of the file record's properties (the image is not used).
    // Switch: the console's settings, which a switch after the upgrade would send.
    Tfrm_FileProp(const TxUpdateFile& Props, const TxSocketPara& Switch, QWidget* parent = nullptr);

    void FormShow();
    void rzbbtnAddClick();  // "确  认"
    void rzbbtnFileClick();

    // The properties after "确  认", with the sizes and the name found then (as the start
    // record carries it: UpgradeFileName).
    TxUpdateFile Props;
    uint32_t FileSize = 0;
    uint32_t CompressedSize = 0;
    TGbkText FileName;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Runs the compressor on Path; false when it had to be killed after TimeOutSeconds.
    bool RunCompressor(const std::string& Path, int TimeOutSeconds);

    TxSocketPara switch_;
};
