#pragma once
// The reply handlers of the tool forms that fill themselves from answers, each subscribed by
// its form while the form exists (the subscription ends with the form). Controls are found by
// their object names.
#include <QWidget>

#include "PubDef/Receive/ReplySubscriptions.h"

// The production set-up form (TProduceForm), while it is showing: AFN 00H answers as memo
// lines, AFN 0CH F2 (terminal clock and its difference from SysTimeEdit) and F203 (the CRC
// against Crc16Edit).
void SubscribeProduceReplies(TReplySubscriptions& replies, QWidget& form);

// The manual calibration form (TA5F5XForm), while it is showing: AFN 00H answers into LHint,
// AFN 0CH F25 voltages and currents into EdtA10 ... EdtC05.
void SubscribeManualCalibrationReplies(TReplySubscriptions& replies, QWidget& form);

// The event forms, while they exist: ECEdit and EndEdit := the first (TAEEntryForm) or second
// (TAEyibanForm) event counter of AFN 0CH F7, or the counter of F407 (TAEInnerForm).
enum class TEventCounter { First, Second, Inner };
void SubscribeEventCounterReplies(TReplySubscriptions& replies, QWidget& form, TEventCounter counter);

// The meter calibration (TfrmVerifyMain), while it exists: a denial (AFN 00H F2, F3) asks the
// user to start again, before the result lines are shown.
void SubscribeVerifyDenialReplies(TReplySubscriptions& replies, QWidget& form);
