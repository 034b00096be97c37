#pragma once
// The editors into the main window: the set and query commands into its menus, the editors'
// host bound to its send engine, the answer fills into its reply dispatch and the query
// dialogs into the send engine. main() and the tests call this one function.
class TMainForm;

void WireEditors(TMainForm& window);
