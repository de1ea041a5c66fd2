/*
 * Prints, previews or draws off screen a report already held in the ReportModel lists. For a page,
 * OnPrintPage() takes the current device context, works out the scale and margin positions, draws
 * header and footer, then walks the page's lines downwards with y as the running position. The
 * drawing helpers share state: pDC, the font selected on it, and mintTextWidth and mintTextHeight,
 * which hold the latest measurement. The last page has to be closed before pages are counted or
 * drawn. A printout handed to a preview belongs to that preview from then on.
 */
#include "QRNS_PRINT.h"

#include <wx/dc.h>
#include <wx/filefn.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/pen.h>
#include <wx/prntbase.h>

#include "log.h"
#include "maker.h"
#include "printer_check.h"

namespace {

// Relative paths, so they resolve against the process's working directory and not the program's
// own folder.
constexpr const char* kReadingPicture = "../Data/icons/Reading.jpg";
constexpr const char* kRulerPicture = "../Data/icons/ruler.jpg";
constexpr float kMillimetresPerInch = 25.1f;

// The constructor raises gLive and the destructor moves one from gLive to gReleased, so their sum
// is the number of printouts built. They are plain ints without locking.
int gLive = 0;
int gReleased = 0;

// A missing or unreadable picture leaves the page without it, silently.
wxBitmap loadPicture(const char* path) {
  if (!wxFileExists(path)) return wxNullBitmap;
  // Silences the toolkit's own log messages until the function returns, so a damaged picture
  // raises no message box.
  wxLogNull quiet;
  wxImage image;
  // Needs the toolkit's JPEG handler to be registered beforehand; without it the load fails and
  // the page goes without the picture.
  if (!image.LoadFile(path, wxBITMAP_TYPE_JPEG)) return wxNullBitmap;
  return wxBitmap(image);
}

// The toolkit's font list owns the result and hands out the same font for the same request, so
// callers must not delete it.
wxFont* sharedFont(int points, wxFontFamily family, wxFontWeight weight,
                   const wxString& face = wxEmptyString) {
  return wxTheFontList->FindOrCreateFont(points, family, wxFONTSTYLE_NORMAL,
                                         weight, false, face);
}

// Fixed-point truncation toward zero, as every drawn position is.
int at(float v) { return static_cast<int>(v); }

}  // namespace

QRNS_PRINT::QRNS_PRINT() : wxPrintout(wxEmptyString) {
  ++gLive;
  mPrintData.SetPaperId(wxPAPER_LETTER);
  // The budget follows the settings' orientation from here on.
  QRNSP_setMargins(mfltLeft, mfltRight, mfltTop, mfltBottom);
  // QRNSP_drawHeader() and QRNSP_drawGrid() both go back to this font when they finish, so it has
  // to be set before the first page is drawn.
  pFontBody = QRNSP_bodyFont();
  mbmpReading = loadPicture(kReadingPicture);
  mbmpRuler = loadPicture(kRulerPicture);
}

QRNS_PRINT::~QRNS_PRINT() {
  logMessage(kPrintTag, "~QRNS_PRINT\n");
  mbmpReading = wxNullBitmap;
  logMessage(kPrintTag, "~QRNS_PRINT 5\n");
  mbmpRuler = wxNullBitmap;
  logMessage(kPrintTag, "~QRNS_PRINT begin erase vectors\n");
  QRNSP_eraseVectors();
  logMessage(kPrintTag, "~QRNS_PRINT finish erase vectors\n");
  logMessage(kPrintTag, "~QRNS_PRINT 99\n");
  --gLive;
  ++gReleased;
}

int QRNS_PRINT::QRNSP_liveCount() { return gLive; }
int QRNS_PRINT::QRNSP_releasedCount() { return gReleased; }

wxFont* QRNS_PRINT::QRNSP_bodyFont() {
  return sharedFont(12, wxFONTFAMILY_MODERN, wxFONTWEIGHT_NORMAL);
}

wxFont* QRNS_PRINT::QRNSP_headingFont() {
  return sharedFont(10, wxFONTFAMILY_SWISS, wxFONTWEIGHT_BOLD, "ARIAL");
}

bool QRNS_PRINT::QRNSP_isLandscape() const {
  return mPrintData.GetOrientation() == wxLANDSCAPE;
}

bool QRNS_PRINT::QRNSP_init(const wxString& title, wxWindow* parent) {
  QRNSP_setTitle(title);
  logMessage(kPrintTag, "QRNSP_init %s\n", titleForLog());
  pParent = parent;
  return true;
}

bool QRNS_PRINT::OnBeginDocument(int startPage, int endPage) {
  return wxPrintout::OnBeginDocument(startPage, endPage);
}

bool QRNS_PRINT::HasPage(int page) { return QRNSP_hasPage(page); }

// Printing and previewing both close the last page before the toolkit gets to ask, so the trailing
// lines are counted.
void QRNS_PRINT::GetPageInfo(int* minPage, int* maxPage, int* pageFrom,
                             int* pageTo) {
  *minPage = 1;
  *maxPage = QRNSP_pageCount();
  *pageFrom = 1;
  *pageTo = QRNSP_pageCount();
}

// Drawing.

void QRNS_PRINT::measure(const wxString& text) {
  pDC->GetTextExtent(text, &mintTextWidth, &mintTextHeight);
}

// A null or invalid font leaves the previous one selected, so text is still drawn and measured, in
// that font.
void QRNS_PRINT::select(const wxFont* font) {
  if (font != nullptr && font->IsOk()) pDC->SetFont(*font);
}

void QRNS_PRINT::drawText(const wxString& text, float x, float y) {
  pDC->DrawText(text, at(x), at(y));
}

void QRNS_PRINT::drawLine(float x1, float y1, float x2, float y2) {
  pDC->DrawLine(at(x1), at(y1), at(x2), at(y2));
}

// Draws one page, counted from 1. Returning false means that there was no device context and
// nothing was drawn; the PDF export stops at such a page.
bool QRNS_PRINT::OnPrintPage(int page) {
  logMessage(kPrintTag, "OnPrintPage %i\n", page);
  // Fetched again for each page, since the toolkit may supply a different context from one call to
  // the next.
  pDC = GetDC();
  if (pDC == nullptr) {
    wxMessageBox("There was a problem getting a DC.\n", "Message",
                 wxOK | wxCENTRE, nullptr);
    return false;
  }
  // Must come before any drawing: the header, the lines and the grids use the margin positions
  // computed here.
  QRNSP_setScale();
  logMessage(kPrintTag, "OnPrintPage a\n");
  int y = QRNSP_drawHeader(page);
  const ReportPage lines = QRNSP_pageLines(page);
  logMessage(kPrintTag, "OnPrintPage b\n");
  // Both bounds are inclusive. An empty page has a last line one below its first, such as 12 and
  // 11, so the loop body does not run.
  for (int i = lines.firstLine; i <= lines.lastLine; ++i) {
    logMessage(kPrintTag, "OnPrintPage c %i\n", i);
    const wxString& line = mvecLines[i];
    switch (reportLineKind(line)) {
      case ReportLineKind::kRule:
        // y stays where it is, so a rule takes no height and the next line starts right at it.
        drawLine(mfltLeftX, y, mfltRightX, y);
        break;
      case ReportLineKind::kGrid:
        mintGrid = reportGridNumber(line);
        y = QRNSP_drawGrid(y);
        break;
      case ReportLineKind::kText:
        drawText(line, mfltLeftX, y);
        measure(line);
        // The toolkit measures "" as 0 high; an empty line is still a line.
        if (line.empty()) mintTextHeight = pDC->GetCharHeight();
        y += mintTextHeight;
        break;
    }
  }
  logMessage(kPrintTag, "OnPrintPage 99\n");
  return true;
}

void QRNS_PRINT::QRNSP_setScale() {
  int screenX = 0, screenY = 0, printerX = 0, printerY = 0;
  GetPPIScreen(&screenX, &screenY);
  GetPPIPrinter(&printerX, &printerY);
  int pageW = 0, pageH = 0, dcW = 0, dcH = 0;
  GetPageSizePixels(&pageW, &pageH);
  pDC->GetSize(&dcW, &dcH);
  // A context that reports no resolution or size is drawn unscaled rather
  // than at an infinite scale.
  if (screenX <= 0 || printerX <= 0) screenX = printerX = 1;
  if (pageW <= 0 || dcW <= 0) pageW = dcW = 1;

  const float scale = static_cast<float>(printerX) / screenX;
  const float user = (static_cast<float>(dcW) / pageW) * scale;
  pDC->SetUserScale(user, user);
  // Dividing the printer's resolution by scale gives back the screen's, so positions are in
  // screen-sized units and the layout stays the same whatever the printer. SetUserScale() does the
  // enlarging.
  const float perMM = printerX / (scale * kMillimetresPerInch);

  GetPageSizeMM(&mintPageWidthMM, &mintPageHeightMM);
  // The middle between the margins, not of the paper: with a width of 216 and margins of 20 and 10
  // it is 20 + 186 / 2 = 113, while the paper's middle is 108.
  mfltCentreMM = mfltLeft + (mintPageWidthMM - mfltLeft - mfltRight) / 2;
  mfltBottomMM = mintPageHeightMM - mfltBottom;
  mfltLeftX = perMM * mfltLeft;
  mfltTopY = perMM * mfltTop;
  mfltRightX = perMM * (mintPageWidthMM - mfltRight);
  mfltCentreX = perMM * mfltCentreMM;
  mfltBottomY = perMM * mfltBottomMM;
}

// Draws the maker's name centred in two fonts, one for word initials and one for the rest. It
// measures first because the starting point depends on the total width, and visits the segments
// once per font so that the font changes just once in a pass.
void QRNS_PRINT::QRNSP_drawLogo() {
  const std::vector<LogoSegment> segments = logoSegments(kMakerName);
  wxFont* initials =
      sharedFont(22, wxFONTFAMILY_SWISS, wxFONTWEIGHT_NORMAL, "BRAGGADOCIO");
  wxFont* rest = sharedFont(22, wxFONTFAMILY_SCRIPT, wxFONTWEIGHT_NORMAL,
                            "BRADLEY HAND ITC");
  std::vector<int> widths(segments.size()), heights(segments.size());
  int total = 0;
  for (bool initialPass : {true, false}) {
    select(initialPass ? initials : rest);
    for (size_t i = 0; i < segments.size(); ++i) {
      if (segments[i].initial != initialPass) continue;
      measure(segments[i].text);
      widths[i] = mintTextWidth;
      heights[i] = mintTextHeight;
      total += mintTextWidth;
    }
  }
  const float x0 = mfltCentreX - total / 2;
  for (bool initialPass : {true, false}) {
    select(initialPass ? initials : rest);
    int offset = 0;
    for (size_t i = 0; i < segments.size(); ++i) {
      if (segments[i].initial == initialPass) {
        mintX = at(x0 + offset);
        pDC->DrawText(segments[i].text, mintX, at(mfltTopY));
      }
      // Advances past segments of the other font too. With widths 20, 50 and 20, the third segment
      // starts at offset 70 although the second is skipped in this pass.
      offset += widths[i];
    }
  }
  // The header goes on below the name's last segment.
  if (!segments.empty()) {
    mintTextWidth = widths.back();
    mintTextHeight = heights.back();
  }
}

// Draws everything on the page but its lines, from the top down and then the footer, and returns
// the y where the first line goes. Each step places itself from the text height measured just
// before it, so the order of select(), measure() and drawText() matters.
int QRNS_PRINT::QRNSP_drawHeader(int page) {
  QRNSP_drawLogo();
  if (mbmpReading.IsOk())
    pDC->DrawBitmap(mbmpReading, at(mfltRightX - 93), at(mfltTopY), true);
  // mintTextHeight is still the logo's height here, left by QRNSP_drawLogo(); measuring anything
  // in between would move the whole header.
  const float y0 = mfltTopY + mintTextHeight + 10;

  mstrProduct = kProductName;
  pFontHeader =
      sharedFont(22, wxFONTFAMILY_SCRIPT, wxFONTWEIGHT_BOLD, "PAPYRUS");
  select(pFontHeader);
  measure(mstrProduct);
  drawText(mstrProduct, mfltCentreX - mintTextWidth / 2, y0);
  const float y1 = y0 + mintTextHeight + 10;

  pDC->SetPen(*wxBLACK_PEN);
  if (mbmpRuler.IsOk()) pDC->DrawBitmap(mbmpRuler, at(mfltLeftX), at(y1), true);
  measure(mstrTitle);
  drawText(mstrTitle, mfltCentreX - mintTextWidth / 2, y1 + 20);
  // The title starts 20 below y1, so the body begins 5 units under the title's lower edge.
  const float bodyTop = y1 + mintTextHeight + 25;

  const wxString pageText = reportFooterText(page, QRNSP_pageCount());
  select(sharedFont(10, wxFONTFAMILY_MODERN, wxFONTWEIGHT_NORMAL));
  measure(pageText);
  // The footer is built upwards from the bottom margin: the page text ends on it and the rule runs
  // along the top of that text.
  const float yf = mfltBottomY - mintTextHeight;
  drawLine(mfltLeftX, yf, mfltRightX, yf);
  drawText(pageText, mfltCentreX - mintTextWidth / 2, yf);

  pFontHeader = sharedFont(8, wxFONTFAMILY_SCRIPT, wxFONTWEIGHT_NORMAL);
  select(pFontHeader);
  drawText(wxString(kProductVersion) + " " + kMakerWebAddress, mfltLeftX, yf);
  const wxString notice = kCopyrightLine;
  // Measured again because the font is smaller than the page text's; the width sets the notice
  // flush right and the height makes it end on the bottom margin.
  measure(notice);
  drawText(notice, mfltRightX - mintTextWidth, mfltBottomY - mintTextHeight);

  // OnPrintPage() draws text lines without selecting a font, so the body font has to be back in
  // place here.
  select(pFontBody);
  return at(bodyTop);
}

// Draws the grid numbered mintGrid with its top at y and returns the y below its last row. The
// outer frame comes from here, the inner lines from the cells' own borders.
int QRNS_PRINT::QRNSP_drawGrid(int y) {
  ReportGrid grid;
  // Only QRNSP_defineGrid writes <GRID> lines, so the record exists; a line
  // added by hand that names none is left undrawn.
  if (!QRNSP_gridAt(mintGrid, &grid)) return y;
  const int a = grid.firstColumn;
  float right = mfltLeftX;
  for (int i = a; i <= grid.lastColumn; ++i) right += mvecColWidths[i];
  // The grid's first width is an indent and not a column. Widths of 55, 120, 150, 138, 97 and 50
  // put the left edge 55 and the right edge 610 units from the margin, with five columns between.
  const float x0 = mfltLeftX + mvecColWidths[a];
  const int columns = grid.columns();
  const int rows = grid.rows();

  drawLine(x0, y, right, y);
  // Runs on across rows, as cells are stored row after row; a row added with too few or too many
  // cells would shift those after it.
  int cell = grid.firstCell;
  for (int row = 0; row < rows; ++row) {
    // Rows are drawn at the same height that QRNSP_addGridRow() charges to the page budget, so the
    // two have to stay in step.
    const int yb = y + kGridRowHeight;
    drawLine(x0, y, x0, yb);
    drawLine(right, y, right, yb);
    float x = x0;
    for (int j = 0; j < columns; ++j, ++cell) {
      // Widths are offset by one because of the indent, while fonts and alignments start at the
      // grid's first entry.
      const float xr = x + mvecColWidths[a + 1 + j];
      const int border = mvecCellBorders[cell];
      if (border == kBorderTop || border == kBorderTopLeft)
        drawLine(x, y, xr, y);
      if (border == kBorderLeft || border == kBorderTopLeft)
        drawLine(x, y, x, yb);
      select(static_cast<const wxFont*>(mvecColFonts[a + j]));
      measure(mvecCells[cell]);
      pDC->DrawText(mvecCells[cell],
                    reportCellTextX(x, xr, mvecColAligns[a + j], mintTextWidth),
                    y);
      x = xr;
    }
    y = yb;
  }
  drawLine(x0, y, right, y);
  select(pFontBody);
  return y;
}

// Output.

bool QRNS_PRINT::QRNSP_printReport(bool prompt) {
  logMessage(kPrintTag, "QRNSP_printReport\n");
  if (!QRNSP_closeLastPage("QRNSP_printReport")) return false;
  wxPrintDialogData dialogData(mPrintData);
  // Without a dialog the toolkit waits for minutes on a print server that
  // is not there; say so at once instead.
  if (!prompt && !printerReachable()) {
    wxMessageBox(kPrintProblem, "Printing", wxOK, nullptr);
    return true;
  }
  wxPrinter printer(&dialogData);
  // The printer does not take ownership of this printout; the caller still has to release it.
  if (!printer.Print(pParent, this, prompt)) {
    if (wxPrinter::GetLastError() == wxPRINTER_ERROR)
      wxMessageBox(kPrintProblem, "Printing", wxOK, nullptr);
    else
      wxMessageBox("You canceled printing", "Printing", wxOK, nullptr);
  }
  return true;
}

// Once *handedOver is true the preview owns this printout and the caller must not delete it, even
// if the result is false. An empty report returns false with *handedOver still false, so the
// caller keeps it.
bool QRNS_PRINT::QRNSP_previewReport(bool* handedOver) {
  if (handedOver != nullptr) *handedOver = false;
  logMessage(kPrintTag, "QRNSP_previewReport %s\n", titleForLog());
  if (!QRNSP_closeLastPage("QRNSP_previewReport")) return false;
  wxPrintDialogData dialogData(mPrintData);
  // With no second printout for printing, the preview window offers no print button.
  auto* preview = new wxPrintPreview(this, nullptr, &dialogData);
  if (handedOver != nullptr) *handedOver = true;
  if (!preview->IsOk()) {
    // Releases this printout too: nothing below may touch a member.
    delete preview;
    wxMessageBox(
        "There was a problem previewing.\nPerhaps your current printer is "
        "not set correctly?",
        "Previewing", wxOK, nullptr);
    return false;
  }
  auto* frame =
      new wxPreviewFrame(preview, pParent, mstrTitle, wxPoint(100, 100),
                         wxSize(750, 650), wxDEFAULT_FRAME_STYLE, "frame");
  frame->Centre(wxBOTH);
  frame->Initialize();
  frame->Show(true);
  return true;
}

// Stands in for the toolkit's print loop on a letter page: 72 dpi gives 612 by 792 pixels. Sizes
// and resolutions are set before the printing callbacks run. The caller closes the last page
// first, and keeps dc alive until QRNSP_endOffScreen().
void QRNS_PRINT::QRNSP_beginOffScreen(wxDC* dc, int printerPpi, int screenPpi) {
  const int width = printerPpi * 17 / 2, height = printerPpi * 11;
  SetDC(dc);
  SetPPIScreen(screenPpi, screenPpi);
  SetPPIPrinter(printerPpi, printerPpi);
  SetPageSizePixels(width, height);
  SetPageSizeMM(216, 279);
  SetPaperRectPixels(wxRect(0, 0, width, height));
  OnPreparePrinting();
  OnBeginPrinting();
  OnBeginDocument(1, QRNSP_pageCount());
}

void QRNS_PRINT::QRNSP_endOffScreen() {
  OnEndDocument();
  OnEndPrinting();
  SetDC(nullptr);
}
