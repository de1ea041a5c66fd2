// Export PDF, Export Calendar and Export CSV: the plan written for the
// programs readers keep their documents, days and tables in.
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>

#include "C01App.h"
#include "QRNS_PRINT.h"
#include "dates.h"
#include "export_menu.h"
#include "export_writer.h"
#include "log.h"
#include "pdf_export.h"
#include "plan_file.h"
#include "plan_messages.h"

void C01App::C01_OnExport(wxCommandEvent& event) {
  const ExportKind* kind = exportKindOfMenu(event.GetId());
  if (!kind) return;
  logMessage(kAppTag, "C01_OnExport %s\n", kind->extension);

  PlanDocument& document = C01_document();
  const PlanInput plan = document.plan();
  wxString suggested = plan.title;
  if (suggested.empty() || !checkPlanName(suggested).empty())
    suggested = "plan";
  wxFileName books =
      wxFileName::DirName(mstrStartFolder + "/" + plan_messages::kBooksFolder);
  books.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
  const wxString booksFolder = books.GetPath();
  // No wxFD_OVERWRITE_PROMPT: the dialog would ask about the name as typed,
  // before the extension is added, and with replacing as its default. The
  // question is asked below, once, about the file that will be written.
  wxString path =
      wxFileSelector(wxString::Format("Export the plan as a %s", kind->what),
                     booksFolder, suggested + "." + kind->extension,
                     kind->extension, kind->wildcard, wxFD_SAVE, pFrame);
  wxSetWorkingDirectory(mstrStartFolder);
  if (path.empty()) return;

  wxFileName name(path);
  if (name.GetExt().empty()) name.SetExt(kind->extension);
  path = name.GetFullPath();
  const wxString caption = "Export";
  const wxString refused = checkPlanName(name.GetFullName());
  if (!refused.empty()) {
    wxMessageBox(plan_messages::badName(name.GetFullName(), refused), caption,
                 wxICON_ERROR | wxOK, pFrame);
    return;
  }
  wxStructStat there;
  if (wxLstat(path, &there) == 0 &&
      wxMessageBox(plan_messages::replaceQuestion(path), caption,
                   wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, pFrame) != wxYES)
    return;

  // The PDF: the report as Print draws it, chart page included. A log that
  // can not be read leaves the chart out, as Print does.
  PdfOptions options;
  if (kind->made == ExportMade::kReport) {
    wxString problem;
    if (!readWindowLog(document, options.log, problem)) options.log.clear();
    options.today = today();
    wxPrintData page;
    QRNS_PRINT::QRNSP_loadPageSetup(page);
    options.paper = page.GetPaperId();
    options.landscape = page.GetOrientation() == wxLANDSCAPE;
  }
  std::string error;
  const bool written = document.exportTo(
      *kind, std::string(path.fn_str()),
      [&options](const PlanInput& p, const std::string& out, std::string& e) {
        return exportPlanPdf(p, options, out, e);
      },
      error);
  if (written) {
    wxMessageBox("exported " + path, caption, wxICON_INFORMATION | wxOK,
                 pFrame);
  } else {
    wxMessageBox(wxString::Format("can not export %s\n\n%s", path,
                                  wxString::FromUTF8(error)),
                 caption, wxICON_ERROR | wxOK, pFrame);
  }
}
