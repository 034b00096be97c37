#pragma once
// The editors into the main window: the commands of the editor entries into its menus, the
// editors' host bound to its console (send engine, panes, reply subscriptions) and the query
// dialogs into the send engine. main() and the tests call this one function.
class TMainForm;

void WireEditors(TMainForm& window);
