// The ways a plan leaves the program besides its plan file, one entry per
// kind, read by the File menu and by the command line alike. No window code.
#pragma once

#include <string>
#include <string_view>

#include "plan_core.h"

/// The Export commands' ids, following the File menu's others.
inline constexpr int kExportPdfId = 6020;
inline constexpr int kExportIcsId = 6021;
inline constexpr int kExportCsvId = 6022;

struct ExportKind {
  int menuId;
  const char* menuLabel;
  const char* menuHelp;
  const char* flag;       ///< the command-line option
  const char* usage;      ///< what the command-line help says it writes
  const char* what;       ///< in the file dialog's title
  const char* extension;  ///< without the full stop
  const char* wildcard;   ///< the file dialog's filter
  /// The exported bytes; nullptr for the PDF, which is drawn by the printout.
  std::string (*text)(const PlanInput& plan);
};

/// In menu order.
extern const ExportKind kExportKinds[3];

/// The kind of a menu id or command-line option, or nullptr.
const ExportKind* exportKindOfMenu(int id);
const ExportKind* exportKindOfFlag(std::string_view flag);
