#pragma once
// The request items of the query menus (parameters, class-1, class-2 and its re-reading,
// configuration, cascade and task data): one handler per menu-table kind, sending the row's
// AFN, Fn, Pn kind and time-tag kind through the send engine. An item with a handler of its
// own (by name or by the rows it serves) keeps it.
class TMainForm;
class TMenuHandlers;

void RegisterQueryCommands(TMenuHandlers& handlers);
// The wait box of the time-tag check, made for the window's reply dispatch on first use.
void WireTimeTagWait(TMainForm& window);
