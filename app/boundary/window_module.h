// The window library the program loads when it needs the window or a PDF:
// its file name and the functions it offers. Shared by the program, which
// loads it, and the library itself.
#pragma once

#include <wx/defs.h>

#include <string>

#include "plan_core.h"
#include "progress.h"

/// Beside the program.
inline constexpr const char* kWindowModule = "libvelisto_window.so";

/// The window: wxEntry with the application object.
using WindowMain = int (*)(int argc, char** argv);
inline constexpr const char* kWindowMain = "velistoWindowMain";

/// What a PDF report holds besides the plan: with entries in log, a last
/// page with the reading chart, today marked.
struct PdfOptions {
  ProgressLog log;
  wxDateTime today;
  /// The paper, a wxPaperSize; Letter portrait unless chosen.
  int paper = wxPAPER_LETTER;
  bool landscape = false;
};

/// The report as a PDF file, for the command line: the toolkit is already
/// initialised as a console application.
using PdfExport = bool (*)(const PlanInput& plan, const PdfOptions& options,
                           const std::string& path, std::string& error);
inline constexpr const char* kPdfExport = "velistoExportPdf";

/// The progress chart as a PNG picture of kChartWidth x kChartHeight
/// pixels, written as writeFileAtomically does.
using ChartPng = bool (*)(const PlanInput& plan, const ProgressLog& log,
                          const wxDateTime& today, const std::string& path,
                          std::string& error);
inline constexpr const char* kChartPng = "velistoExportChartPng";
/// The command line's chart size, SVG and PNG alike.
inline constexpr double kChartWidth = 800;
inline constexpr double kChartHeight = 500;

/// Loads the library (once) and finds a function in it; nullptr, with the
/// reason in error, when either fails.
void* windowFunction(const char* name, std::string& error);
