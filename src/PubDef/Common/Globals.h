#pragma once
// The state that data units and handlers share across the program. One instance; tests reset it.
// Each field names who sets it and who reads it; a new writer or reader is added to its comment.
// State of the same kind kept by the console: the ESAM serial that goes into every MAC
// (EsamChipSerial, console/Config.h) and the password area of AFN 10H F12 (Afn10F12PW,
// console/SendEngine.h).
#include <cstdint>
#include <functional>
#include <string>

struct TGlobals {
    // 0 collection terminal, 1 its Vavodo edition.
    // Set by: the main window's SelectTermType (console/UnitMain.cpp), on every choice of type.
    // Read by: the registries while they are built (AddByTermType: 0AH keys 203, 204, 208, 215,
    // 219, 220, 223, 224; 0CH key 12), so the class that decodes and writes those Fn; the 04H
    // and 0CH catalogues' names (Catalog/PubArgConst.cpp, PubD1Const.cpp); the 0AH key of
    // F63/F64 (TReplyDispatcher::Afn0AKey); whether an AFN 02H frame is answered by the link
    // reply or by 00H F1 (Receive/ReceiveLoop.cpp); the editor entries of one type
    // (editors/EditorEntry.*), the reset form's choices (A5ControlForms.cpp), the task item menu
    // (A4TaskSets.cpp) and the parameter manager's Fn menu (tools/frmParam.cpp).
    int CurTermType = 0;
    // The Fn of the counted parameter query in progress: 10 makes the next counted table two
    // count bytes wide. Set to 10 by: the F10 table editor's build (editors/A4F10Set.cpp), the
    // F10 counted query (CountedTableQuery, editors/GetParam.cpp) and the concentrator table's
    // query (editors/UA4f10Set_HexwellJiZhongQi.cpp); to 84 by the F84 counted query (read as
    // "not 10"); to 0 by the Preset of the F11, F13, F14, F15, F33, F34, F38 and F39 editors and
    // by a counted query that sends nothing.
    // Read by: TAFN4_ArgGrp_Class::WriteToStream and LoadFromFrame (AFN04/PubA4FrmBas.cpp),
    // which use two count bytes while it is 10 and then set it to 0; reset to 0 by
    // TAFN4_F10_HXJZQ_Class::LoadFromFrame (AFN04/PubA4FrmG2.cpp), which always reads two.
    int CurArgQueryFn = 0;
    // The Fn, Pn and bytes left of the data unit being dispatched.
    // Set by: TReplyDispatcher for every unit of a frame (Receive/ReplyDispatcher.cpp) and the
    // class-1/class-2 unit walk (Monitor/UnitWalk.cpp).
    // Read by: TAFN4_F201_Class::GetFn (89 while CurFn is 89, else 201: the title it shows) and
    // the receive loop's line of a unit that failed to decode (CurFn, CurPn); CurDataLen has no
    // reader.
    int CurFn = 0;
    int CurPn = 0;
    int CurDataLen = 0;
    // 38 or 39 while a data-configuration request is handled: the Fn its AFN 0AH query carries.
    // Set by: the F38/F39 query items (editors/Get_F38Frm.cpp) and the F38/F39 editor's Preset
    // (editors/A4F38Set.cpp).
    // Read by: both, for the Fn of the request they send, and the item flags dialog
    // (editors/Flag.cpp: class-2 items for 39, class-1 otherwise).
    int DataConfigFn = 0;
    // Set to 1 by TReplyDispatcher on an AFN 09H F248 answer, before the unit is decoded.
    // Read and cleared by TAFN09_F25_Class::GetFn (AFN09/TAFN09_Basic_Class.cpp), which then
    // answers 248 once (the title it shows).
    uint8_t Afn09F248Flag = 0;
    // Set to 1 by TReplyDispatcher on an AFN 00H F1 answer (all confirmed), and by the stop of
    // the concentrator table's sender. Awaited with WaitFlag, which clears it when seen, by that
    // sender (editors/UA4f10Set_HexwellJiZhongQi.cpp) before it sends its next group.
    int Afn00Reply = 0;
    // Set to 1 by TReplyDispatcher on an AFN 0AH F10 answer. Awaited the same way by the
    // concentrator table's query, before it asks for its next group.
    int Afn0AReply = 0;
    // Set by the session editor of AFN 06H F12 while it exists (editors/A6AuthSets.cpp).
    // Called by the AFN 06H F12 and F13 answers (AFN06/TAFN6_Basic_Class.cpp), which hand it
    // their strings as one hex text.
    std::function<void(const std::string& HexText)> A6SignData;

    void Reset() { *this = TGlobals{}; }
};

TGlobals& Globals();
