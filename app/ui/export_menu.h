// The export kinds the File menu offers, by the menu's ids: the kinds' table
// holds no window ids.
#pragma once

#include "export_kinds.h"

/// The File menu's id of a kind, 0 for a kind the menu does not offer.
int exportMenuId(const ExportKind& kind);
/// The kind of a File menu id, or nullptr.
const ExportKind* exportKindOfMenu(int id);
