/*
 * Prints the five one-byte port settings as labelled lines, with the control word in hex because
 * it packs several bit fields.
 */
#include "PubDef/AFN04/TAFN4_F90GB_Class.h"

#include "PubDef/Common/SysUtils.h"

void TAFN4_F90GB_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutputParts(0, "终端集中抄表通信端口号 ： ", Rec.Text("Port"));
    OutputParts(0, "通信控制字 ： ", IntToHex(Rec.Uint("Control"), 2));
    OutputParts(0, "接收等待报文超时时间 ： ", Rec.Text("FrameTimeout"));
    OutputParts(0, "接收等待字节超时时间 ： ", Rec.Text("ByteTimeout"));
    OutputParts(0, "接收失败重发次数 ： ", Rec.Text("Retries"));
}
