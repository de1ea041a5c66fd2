// The export kinds the File menu offers, by the menu's ids (the kinds' table
// holds no window ids), and the commands the items run.
#pragma once

#include "export_kinds.h"

class C01App;
struct C01Widgets;

/// The File menu's id of a kind, 0 for a kind the menu does not offer.
int exportMenuId(const ExportKind& kind);
/// The kind of a File menu id, or nullptr.
const ExportKind* exportKindOfMenu(int id);
/// Export PDF, Export Calendar and Export CSV: the File menu's items on app
/// run ExportCommands over its document, asking with the window's dialogs.
void bindExportMenu(C01App& app, const C01Widgets& ui);
