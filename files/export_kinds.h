// The ways a plan leaves the program besides its plan file, one entry per
// kind, read by the File menu and by the command line alike. No window code.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "plan_core.h"

/// How a kind's file is made: as bytes from the plan alone, or drawn by the
/// caller (the printed report, the chart of plan and reading log).
enum class ExportMade { kText, kReport, kChart };

struct ExportKind {
  const char* menuLabel;  ///< nullptr for a kind the File menu does not offer
  const char* menuHelp;
  const char* flag;       ///< the command-line option
  const char* usage;      ///< what the command-line help says it writes
  const char* what;       ///< in the file dialog's title
  const char* extension;  ///< without the full stop
  /// Another file type the kind writes, chosen by the output's name, which
  /// must then end in one of the two; nullptr for one type, any name.
  const char* otherExtension;
  const char* wildcard;  ///< the file dialog's filter
  ExportMade made;
  /// The exported bytes of ExportMade::kText; nullptr for the others.
  std::string (*text)(const PlanInput& plan);
  /// A plan's document keeps what this kind exported in the plan's extras,
  /// so that the next export follows on from it (the calendar's events);
  /// text then gives a first export's bytes.
  bool remembered;
  /// For a kind that is the plan's day table: its bytes of the rows given,
  /// so that a plan read by chapters exports the rows its document shows;
  /// nullptr for the others.
  std::string (*tableOfRows)(const PlanInput& plan,
                             const std::vector<PlanRow>& rows) = nullptr;
};

/// The File menu's in menu order, then the command line's own.
extern const ExportKind kExportKinds[4];

/// The kind of a command-line option, or nullptr.
const ExportKind* exportKindOfFlag(std::string_view flag);
