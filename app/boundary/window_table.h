// The window library the program loads when it needs the window or a
// drawing: its file name and the one table of what it offers. Shared by the
// program, which loads it, and the library, which fills the table, so a
// changed signature on either side does not compile.
#pragma once

#include <wx/datetime.h>
#include <wx/defs.h>

#include <string>
#include <vector>

#include "plan_core.h"
#include "progress.h"

/// Beside the program.
inline constexpr const char* kWindowModule = "libvelisto_window.so";

/// What a PDF report holds besides the plan: with entries in log, a last
/// page with the reading chart, today marked.
struct PdfOptions {
  ProgressLog log;
  wxDateTime today;
  /// The paper, a wxPaperSize; Letter portrait unless chosen.
  int paper = wxPAPER_LETTER;
  bool landscape = false;
  /// A plan read by chapters: its document's day table, whose reading days
  /// give the report's pages and chapters; none for a plan read by pages.
  std::vector<PlanRow> chapterRows;
};

/// The window: wxEntry with the application object.
using WindowMain = int (*)(int argc, char** argv);

/// The report as a PDF file, for the command line: the toolkit is already
/// initialised as a console application.
using PdfExport = bool (*)(const PlanInput& plan, const PdfOptions& options,
                           const std::string& path, std::string& error);

/// The progress chart as a PNG picture of kChartWidth x kChartHeight
/// pixels, written as writeFileAtomically does.
using ChartPng = bool (*)(const PlanInput& plan, const ProgressLog& log,
                          const wxDateTime& today, const std::string& path,
                          std::string& error);
/// The command line's chart size, SVG and PNG alike.
inline constexpr double kChartWidth = 800;
inline constexpr double kChartHeight = 500;

/// Raised with every change to WindowTable or to what its entries take,
/// mean or return, so a library from another build is refused.
inline constexpr int kWindowTableVersion = 2;

struct WindowTable {
  /// kWindowTableVersion of the library's build. First, and an int, in
  /// every version: the program reads it before anything else.
  int version;
  WindowMain windowMain;
  PdfExport exportPdf;
  ChartPng exportChartPng;
};

/// The library's one exported function, found by kWindowTableEntry: the
/// table, alive as long as the library is loaded.
extern "C" __attribute__((visibility("default"))) const WindowTable*
velistoWindowTable();
inline constexpr const char* kWindowTableEntry = "velistoWindowTable";
using WindowTableEntry = decltype(&velistoWindowTable);

/// Loads the library (once) and returns its table; nullptr, with the reason
/// in error, when the library can not be loaded, has no table or has a
/// table of another version. The program's own.
const WindowTable* windowTable(std::string& error);
