/*
 * Explains the file transfer answers and gives the family its do-nothing defaults. Each Display
 * first asks ReportShortData, which relies on the flag and Pn that LoadRecord noted, so loading
 * must come before displaying.
 */
#include "PubDef/AFN0F/TAFNF_Base_Class.h"

#include "PubDef/Common/SysUtils.h"
#include "PubDef/Frame/ItemOut.h"
#include "PubDef/Registry/BoundedLoad.h"

void TAFNF_Base_Class::WriteToStream(TMemoryStream&) const {}
void TAFNF_Base_Class::Display() {}
void TAFNF_Base_Class::LoadFromFrame(const TBasciFrameStream&, size_t) {}

// True tells the caller to stop, since the report has taken the place of the field lines.
bool TAFNF_Base_Class::ReportShortData() const {
    if (!FShortData) return false;
    OutputShortData(*this, GetFn(), FPn);
    return true;
}

void TAFNF_F98_Class::Display() {
    if (ReportShortData()) return;
    Output("-------------------------------------------------", 0);
    Output("升级结果", 0);
    Output("-------------------------------------------------", 0);
    OutputParts(0, "升级前终端软件版本号= ", Rec.Text("VersionBefore"));
    OutputParts(0, "升级后终端软件版本号= ", Rec.Text("VersionAfter"));
    OutField(*this, "升级的时间= ", Rec, "Time", "");
}

void TAFNF_F1UP_Class::Display() {
    if (ReportShortData()) return;
    // The cast keeps the bit pattern, so an error answer shows as eight hex digits too: -3 appears
    // as FFFFFFFD, followed by its text below.
    OutputParts(0, "收到当前段标识= ", IntToHex(static_cast<uint32_t>(GetSegment()), 8));
    switch (GetSegment()) {
        case -3:
            Output("FTP服务器中找不到指定文件", 0);
            break;
        case -2:
            Output("FTP服务器无法登录", 0);
            break;
        case -1:
            Output("检查发现文件错误", 0);
            break;
        default:
            break;
    }
}
