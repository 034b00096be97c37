#pragma once
// Small frame helpers of the main console: the frame check and checksum, the Pn and Fn to
// DA/DT conversions of answers, and the IPv4 edit reader of the parameter editors.
#include <cstdint>

class QLineEdit;

// True when data holds 68H at offsets 0 and 5, 16H last and the checksum before it. The
// length fields are not compared. Fewer than 6 bytes: false.
bool CheckFrame(const uint8_t* data, int len);

// 8-bit sum of the bytes at offsets 6 to n - 1; 0 when n <= 6.
uint8_t FrameChecksum(const uint8_t* data, int n);

// The protocol core's coding (EncodePnDA, EncodeFn): Pn 0 -> 00H 00H; Pn FFFFH (every point)
// -> DA1 FFH, DA2 00H; Pn 1-2040: DA2 the group of eight and DA1 the point's bit in it. Fn 0 ->
// 00H 00H; Fn 1-2048: DT2 = (Fn - 1) div 8, DT1 the bit (Fn - 1) mod 8. Any other number raises
// EAssertionFailed.
void PnToDA(uint8_t& DA1, uint8_t& DA2, uint16_t Pn);
void FnToDT(uint8_t& DT1, uint8_t& DT2, uint16_t Fn);

// The edit's dotted IPv4 text into ip (ip[0] the first number) by the one address reader
// (ValidateIPEdit); an empty edit gives 0.0.0.0. Anything else than four decimal numbers 0-255
// (and 255.255.255.255) shows "IP地址设置不正确", puts the focus on the edit while it is shown
// and abandons the calling handler (SilentAbort).
bool ReadIpEdit(QLineEdit* edit, uint8_t* ip);
