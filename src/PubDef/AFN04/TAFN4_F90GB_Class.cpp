#include "PubDef/AFN04/TAFN4_F90GB_Class.h"

#include "PubDef/Common/SysUtils.h"

void TAFN4_F90GB_Class::Display(int) {
    if (!BeginDisplay()) return;
    Output("终端集中抄表通信端口号 ： " + Rec.Text("Port"), 0);
    Output("通信控制字 ： " + IntToHex(Rec.Uint("Control"), 2), 0);
    Output("接收等待报文超时时间 ： " + Rec.Text("FrameTimeout"), 0);
    Output("接收等待字节超时时间 ： " + Rec.Text("ByteTimeout"), 0);
    Output("接收失败重发次数 ： " + Rec.Text("Retries"), 0);
}
