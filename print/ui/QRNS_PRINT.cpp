#include "QRNS_PRINT.h"

#include <cairo.h>
#include <wx/config.h>
#include <wx/dc.h>
#include <wx/filefn.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/paper.h>
#include <wx/pen.h>
#include <wx/prntbase.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "log.h"
#include "maker.h"
#include "page_dc.h"
#include "printer_check.h"
#include "progress_chart.h"

namespace {

constexpr const char* kReadingPicture = "../Data/icons/Reading.jpg";
constexpr const char* kRulerPicture = "../Data/icons/ruler.jpg";
constexpr float kMillimetresPerInch = 25.1f;
constexpr int kMeasureSlack = 4;
// Text is set no smaller than this to make it fit.
constexpr int kSmallestPoints = 5;
constexpr int kReferencePpi = 96;

int gLive = 0;
int gReleased = 0;
int gHeaderLayouts = 0;

// A missing or unreadable picture leaves the page without it, silently.
wxBitmap loadPicture(const char* path) {
  if (!wxFileExists(path)) return wxNullBitmap;
  wxLogNull quiet;
  wxImage image;
  if (!image.LoadFile(path, wxBITMAP_TYPE_JPEG)) return wxNullBitmap;
  return wxBitmap(image);
}

wxFont* sharedFont(int points, wxFontFamily family, wxFontWeight weight,
                   const wxString& face = wxEmptyString) {
  return wxTheFontList->FindOrCreateFont(points, family, wxFONTSTYLE_NORMAL,
                                         weight, false, face);
}

// The header's fonts, the same where it is measured and where it is drawn:
// the maker's initials, the rest of the name, the product's name and the
// page number's line.
wxFont* logoInitialsFont() {
  return sharedFont(22, wxFONTFAMILY_SWISS, wxFONTWEIGHT_NORMAL, "BRAGGADOCIO");
}
wxFont* logoRestFont() {
  return sharedFont(22, wxFONTFAMILY_SCRIPT, wxFONTWEIGHT_NORMAL,
                    "BRADLEY HAND ITC");
}
wxFont* productFont() {
  return sharedFont(22, wxFONTFAMILY_SCRIPT, wxFONTWEIGHT_BOLD, "PAPYRUS");
}
wxFont* footerFont() {
  return sharedFont(10, wxFONTFAMILY_MODERN, wxFONTWEIGHT_NORMAL);
}

// Fixed-point truncation toward zero, as every drawn position is.
int at(float v) { return static_cast<int>(v); }

}  // namespace

QRNS_PRINT::QRNS_PRINT() : wxPrintout(wxEmptyString) {
  ++gLive;
  mPrintData.SetPaperId(wxPAPER_LETTER);
  pFontBody = QRNSP_bodyFont();
  // The budget follows the settings' orientation and the measured page from
  // here on.
  QRNSP_setMargins(mfltLeft, mfltRight, mfltTop, mfltBottom);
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
int QRNS_PRINT::QRNSP_headerLayoutCount() { return gHeaderLayouts; }

wxFont* QRNS_PRINT::QRNSP_bodyFont() {
  return sharedFont(12, wxFONTFAMILY_MODERN, wxFONTWEIGHT_NORMAL);
}

wxFont* QRNS_PRINT::QRNSP_headingFont() {
  return sharedFont(10, wxFONTFAMILY_SWISS, wxFONTWEIGHT_BOLD, "ARIAL");
}

int QRNS_PRINT::QRNSP_bodyTextWidth(const wxString& text) {
  // A page of one pixel is enough to measure on: at the reference
  // resolution its units are those the grids are drawn in.
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(surface);
  int width = 0;
  {
    PageDC dc(cr, wxSize(1, 1), kReferencePpi);
    if (dc.IsOk()) {
      dc.SetFont(*QRNSP_bodyFont());
      width = dc.GetTextExtent(text).x;
    }
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return width;
}

bool QRNS_PRINT::QRNSP_isLandscape() const {
  return mPrintData.GetOrientation() == wxLANDSCAPE;
}

wxSize QRNS_PRINT::QRNSP_paperTenthsMM() const {
  switch (mPrintData.GetPaperId()) {
    case wxPAPER_A4:
      return wxSize(2100, 2970);
    case wxPAPER_LEGAL:
      return wxSize(2159, 3556);
    case wxPAPER_LETTER:
      return wxSize(2159, 2794);
    default:
      break;
  }
  if (wxThePrintPaperDatabase != nullptr)
    if (const wxPrintPaperType* type =
            wxThePrintPaperDatabase->FindPaperType(mPrintData.GetPaperId()))
      return type->GetSize();
  return wxSize(2159, 2794);
}

void QRNS_PRINT::QRNSP_pageSize(int ppi, wxSize* pixels, wxSize* mm) const {
  const wxSize tenths = QRNSP_paperTenthsMM();
  // Rounded: Letter is exactly 8.5 by 11 inches, 216 by 279 whole mm.
  *pixels = wxSize(static_cast<int>(std::lround(ppi * tenths.x / 254.0)),
                   static_cast<int>(std::lround(ppi * tenths.y / 254.0)));
  *mm = wxSize(static_cast<int>(std::lround(tenths.x / 10.0)),
               static_cast<int>(std::lround(tenths.y / 10.0)));
  if (QRNSP_isLandscape()) {
    *pixels = wxSize(pixels->y, pixels->x);
    *mm = wxSize(mm->y, mm->x);
  }
}

namespace {
constexpr const char* kPaperKey = "/PageSetup/Paper";
constexpr const char* kLandscapeKey = "/PageSetup/Landscape";
}  // namespace

void QRNS_PRINT::QRNSP_loadPageSetup(wxPrintData& data) {
  wxConfigBase* config = wxConfigBase::Get(false);
  long paper = wxPAPER_LETTER;
  bool landscape = false;
  if (config != nullptr) {
    config->Read(kPaperKey, &paper, static_cast<long>(wxPAPER_LETTER));
    config->Read(kLandscapeKey, &landscape, false);
  }
  // A paper the toolkit does not know (a damaged or foreign configuration
  // file) is Letter for the dialog as for the page.
  const bool known =
      paper == wxPAPER_LETTER || paper == wxPAPER_A4 ||
      paper == wxPAPER_LEGAL ||
      (paper > wxPAPER_NONE && paper <= wxPAPER_PENV_10_ROTATED &&
       wxThePrintPaperDatabase != nullptr &&
       wxThePrintPaperDatabase->FindPaperType(
           static_cast<wxPaperSize>(paper)) != nullptr);
  if (!known) {
    logMessage(kPrintTag, "QRNSP_loadPageSetup paper %ld unknown, Letter\n",
               paper);
    paper = wxPAPER_LETTER;
  }
  data.SetPaperId(static_cast<wxPaperSize>(paper));
  data.SetOrientation(landscape ? wxLANDSCAPE : wxPORTRAIT);
}

void QRNS_PRINT::QRNSP_savePageSetup(const wxPrintData& data) {
  wxConfigBase* config = wxConfigBase::Get();
  if (config == nullptr) return;
  config->Write(kPaperKey, static_cast<long>(data.GetPaperId()));
  config->Write(kLandscapeKey, data.GetOrientation() == wxLANDSCAPE);
  config->Flush();
}

bool QRNS_PRINT::QRNSP_init(const wxString& title, wxWindow* parent) {
  QRNSP_setTitle(title);
  logMessage(kPrintTag, "QRNSP_init %s\n", titleForLog());
  pParent = parent;
  return true;
}

void QRNS_PRINT::QRNSP_compose(Composer composer) {
  mComposer = std::move(composer);
  mComposer(*this);
}

void QRNS_PRINT::OnPreparePrinting() {
  // The first moment the real page can be measured: a print run has its
  // printer's context here, a preview the context of its first page.
  pDC = GetDC();
  if (pDC == nullptr) return;
  QRNSP_setScale();
  int room = 0, lineHeight = 0;
  QRNSP_measureRoom(&room, &lineHeight);
  const bool same =
      room == mintMeasuredRoom && lineHeight == mintMeasuredLineHeight;
  mintMeasuredRoom = room;
  mintMeasuredLineHeight = lineHeight;
  mstrMeasuredFor = measuredForKey();
  if (!mComposer || same) return;
  logMessage(kPrintTag, "QRNSP_repaginate %d\n", QRNSP_freshBudget());
  QRNSP_eraseVectors();
  mintPageBegin = 0;
  mintGrid = 0;
  mComposer(*this);
  QRNSP_closeLastPage("QRNSP_repaginate");
}

wxString QRNS_PRINT::measuredForKey() const {
  // What the rows that fit depend on: the page, its margins and the title,
  // which may wrap.
  return wxString::Format("%d %d %g %g %g %g %s", QRNSP_isLandscape(),
                          static_cast<int>(mPrintData.GetPaperId()), mfltLeft,
                          mfltRight, mfltTop, mfltBottom, mstrTitle);
}

void QRNS_PRINT::QRNSP_measurePage() {
  // A page already measured for the same orientation, margins and title
  // (on the real context, or by an earlier estimate) keeps its budget.
  const wxString key = measuredForKey();
  if (key == mstrMeasuredFor) return;
  mstrMeasuredFor = key;
  // The page it is drawn on, when it is known before composing (a PDF's),
  // so that the report is composed once; an estimate otherwise.
  pDC = GetDC();
  if (pDC == nullptr) {
    estimateRoom();
    return;
  }
  QRNSP_setScale();
  QRNSP_measureRoom(&mintMeasuredRoom, &mintMeasuredLineHeight);
}

void QRNS_PRINT::estimateRoom() {
  // Before any printer or preview exists the report is composed for a page
  // measured on an image of our own: no display needed, so the command line
  // gets the same pages. OnPreparePrinting corrects it for the real page.
  wxSize page, pageMM;
  QRNSP_pageSize(kReferencePpi, &page, &pageMM);
  // The print run's settings are put back afterwards.
  wxDC* const savedDC = GetDC();
  int screenX, screenY, printerX, printerY, pageW, pageH, mmW, mmH;
  GetPPIScreen(&screenX, &screenY);
  GetPPIPrinter(&printerX, &printerY);
  GetPageSizePixels(&pageW, &pageH);
  GetPageSizeMM(&mmW, &mmH);
  const wxRect paper = GetPaperRectPixels();

  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(surface);
  {
    PageDC dc(cr, page, kReferencePpi);
    if (dc.IsOk()) {
      SetDC(&dc);
      SetPPIScreen(kReferencePpi, kReferencePpi);
      SetPPIPrinter(kReferencePpi, kReferencePpi);
      SetPageSizePixels(page.x, page.y);
      SetPageSizeMM(pageMM.x, pageMM.y);
      SetPaperRectPixels(wxRect(page));
      pDC = &dc;
      QRNSP_setScale();
      QRNSP_measureRoom(&mintMeasuredRoom, &mintMeasuredLineHeight);
      pDC = nullptr;
    }
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);

  // The context measured on is gone; another may come at its address.
  ++mintHeaderContext;
  SetDC(savedDC);
  SetPPIScreen(screenX, screenY);
  SetPPIPrinter(printerX, printerY);
  SetPageSizePixels(pageW, pageH);
  SetPageSizeMM(mmW, mmH);
  SetPaperRectPixels(paper);
}

bool QRNS_PRINT::OnBeginDocument(int startPage, int endPage) {
  return wxPrintout::OnBeginDocument(startPage, endPage);
}

bool QRNS_PRINT::HasPage(int page) { return QRNSP_hasPage(page); }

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

void QRNS_PRINT::select(const wxFont* font) {
  if (font != nullptr && font->IsOk()) pDC->SetFont(*font);
}

void QRNS_PRINT::drawText(const wxString& text, float x, float y) {
  pDC->DrawText(text, at(x), at(y));
}

void QRNS_PRINT::drawLine(float x1, float y1, float x2, float y2) {
  pDC->DrawLine(at(x1), at(y1), at(x2), at(y2));
}

bool QRNS_PRINT::OnPrintPage(int page) {
  logMessage(kPrintTag, "OnPrintPage %i\n", page);
  pDC = GetDC();
  if (pDC == nullptr) {
    wxMessageBox("There was a problem getting a DC.\n", "Message",
                 wxOK | wxCENTRE, nullptr);
    return false;
  }
  QRNSP_setScale();
  logMessage(kPrintTag, "OnPrintPage a\n");
  int y = QRNSP_drawHeader(page);
  const ReportPage lines = QRNSP_pageLines(page);
  logMessage(kPrintTag, "OnPrintPage b\n");
  for (int i = lines.firstLine; i <= lines.lastLine; ++i) {
    logMessage(kPrintTag, "OnPrintPage c %i\n", i);
    const wxString& line = mvecLines[i];
    switch (reportLineKind(line)) {
      case ReportLineKind::kRule:
        drawLine(mfltLeftX, y, mfltRightX, y);
        break;
      case ReportLineKind::kGrid:
        mintGrid = reportGridNumber(line);
        y = QRNSP_drawGrid(y);
        break;
      case ReportLineKind::kChart: {
        // The chart fills the body between the margins, above the footer.
        const float bottom = QRNSP_layoutHeader(page).footerY - 10;
        const ChartBox box{double(at(mfltLeftX)), double(y),
                           double(at(mfltRightX) - at(mfltLeftX)),
                           double(std::max(0, at(bottom) - y))};
        drawProgressChart(
            *pDC, chartGeometry(mChart.plan, mChart.log, mChart.today, box));
        select(pFontBody);
        break;
      }
      case ReportLineKind::kText: {
        // A line wider than the page (a sentence with large numbers) is set
        // smaller to fit: never taller, so the page's rows still fit.
        const wxFont current = pDC->GetFont();
        fittingFont(current, line, at(mfltRightX) - at(mfltLeftX));
        drawText(line, mfltLeftX, y);
        // The toolkit measures "" as 0 high; an empty line is still a line.
        if (line.empty()) mintTextHeight = pDC->GetCharHeight();
        y += mintTextHeight;
        pDC->SetFont(current);
        break;
      }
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
  const float perMM = printerX / (scale * kMillimetresPerInch);

  GetPageSizeMM(&mintPageWidthMM, &mintPageHeightMM);
  mfltCentreMM = mfltLeft + (mintPageWidthMM - mfltLeft - mfltRight) / 2;
  mfltBottomMM = mintPageHeightMM - mfltBottom;
  mfltLeftX = perMM * mfltLeft;
  mfltTopY = perMM * mfltTop;
  mfltRightX = perMM * (mintPageWidthMM - mfltRight);
  mfltCentreX = perMM * mfltCentreMM;
  mfltBottomY = perMM * mfltBottomMM;
}

QRNS_PRINT::HeaderLayout QRNS_PRINT::QRNSP_layoutHeader(int page) {
  // The name, the product and the wrapped title are the same on every page
  // drawn on one context at one scale: measured for the first of them only.
  HeaderKey key;
  key.dc = pDC;
  key.context = mintHeaderContext;
  pDC->GetUserScale(&key.scaleX, &key.scaleY);
  key.leftX = mfltLeftX;
  key.rightX = mfltRightX;
  key.topY = mfltTopY;
  key.centreX = mfltCentreX;
  key.title = mstrTitle;
  if (!mblnHeaderKnown || !(key == mHeaderKey)) {
    mHeader = layoutHeaderTop();
    mHeaderKey = key;
    mblnHeaderKnown = true;
  }
  HeaderLayout layout = mHeader;
  pFontHeader = productFont();

  layout.pageText = reportFooterText(page, QRNSP_pageCount());
  select(footerFont());
  measure(layout.pageText);
  layout.pageTextWidth = mintTextWidth;
  layout.footerY = mfltBottomY - mintTextHeight;
  return layout;
}

QRNS_PRINT::HeaderLayout QRNS_PRINT::layoutHeaderTop() {
  ++gHeaderLayouts;
  HeaderLayout layout;
  // The maker's name: initials and the runs between them side by side,
  // centred as a whole.
  wxFont* initials = logoInitialsFont();
  wxFont* rest = logoRestFont();
  int total = 0, lastHeight = 0;
  for (const LogoSegment& segment : logoSegments(kMakerName))
    layout.logo.push_back({segment.text, segment.initial, 0, 0});
  std::vector<int> heights(layout.logo.size());
  for (bool initialPass : {true, false}) {
    select(initialPass ? initials : rest);
    for (size_t i = 0; i < layout.logo.size(); ++i) {
      if (layout.logo[i].initial != initialPass) continue;
      measure(layout.logo[i].text);
      layout.logo[i].width = mintTextWidth;
      heights[i] = mintTextHeight;
      total += mintTextWidth;
    }
  }
  const float x0 = mfltCentreX - total / 2;
  int offset = 0;
  for (HeaderLayout::Segment& segment : layout.logo) {
    segment.x = at(x0 + offset);
    offset += segment.width;
  }
  // The header goes on below the name's last segment.
  if (!heights.empty()) lastHeight = heights.back();
  layout.productY = mfltTopY + lastHeight + 10;

  pFontHeader = productFont();
  select(pFontHeader);
  measure(kProductName);
  layout.productWidth = mintTextWidth;
  layout.rulerY = layout.productY + mintTextHeight + 10;

  // A title wider than the page is wrapped into centred lines; the body
  // starts below the last one.
  const int textWidth = at(mfltRightX) - at(mfltLeftX);
  layout.titleLines =
      reportWrapText(mstrTitle, textWidth, [this](const wxString& text) {
        measure(text);
        return mintTextWidth;
      });
  float y = layout.rulerY + 20;
  for (const wxString& line : layout.titleLines) {
    measure(line);
    layout.titleWidths.push_back(mintTextWidth);
    layout.titleYs.push_back(y);
    y += mintTextHeight;
  }
  layout.bodyTop = y + 5;
  return layout;
}

void QRNS_PRINT::QRNSP_drawLogo(const HeaderLayout& layout) {
  wxFont* initials = logoInitialsFont();
  wxFont* rest = logoRestFont();
  for (bool initialPass : {true, false}) {
    select(initialPass ? initials : rest);
    for (const HeaderLayout::Segment& segment : layout.logo) {
      if (segment.initial != initialPass) continue;
      mintX = segment.x;
      pDC->DrawText(segment.text, mintX, at(mfltTopY));
    }
  }
}

int QRNS_PRINT::QRNSP_drawHeader(int page) {
  const HeaderLayout layout = QRNSP_layoutHeader(page);
  QRNSP_drawLogo(layout);
  if (mbmpReading.IsOk())
    pDC->DrawBitmap(mbmpReading, at(mfltRightX - 93), at(mfltTopY), true);

  mstrProduct = kProductName;
  pFontHeader = productFont();
  select(pFontHeader);
  drawText(mstrProduct, mfltCentreX - layout.productWidth / 2, layout.productY);

  pDC->SetPen(*wxBLACK_PEN);
  if (mbmpRuler.IsOk())
    pDC->DrawBitmap(mbmpRuler, at(mfltLeftX), at(layout.rulerY), true);
  for (size_t i = 0; i < layout.titleLines.size(); ++i)
    drawText(layout.titleLines[i], mfltCentreX - layout.titleWidths[i] / 2,
             layout.titleYs[i]);

  select(footerFont());
  const float yf = layout.footerY;
  drawLine(mfltLeftX, yf, mfltRightX, yf);
  drawText(layout.pageText, mfltCentreX - layout.pageTextWidth / 2, yf);

  pFontHeader = sharedFont(8, wxFONTFAMILY_SCRIPT, wxFONTWEIGHT_NORMAL);
  select(pFontHeader);
  drawText(wxString(kProductVersion) + " " + kMakerWebAddress, mfltLeftX, yf);
  const wxString notice = kCopyrightLine;
  measure(notice);
  drawText(notice, mfltRightX - mintTextWidth, mfltBottomY - mintTextHeight);

  select(pFontBody);
  return at(layout.bodyTop);
}

void QRNS_PRINT::QRNSP_measureRoom(int* room, int* lineHeight) {
  const HeaderLayout layout = QRNSP_layoutHeader(1);
  select(pFontBody);
  measure(" ");
  // An empty line is drawn one character high.
  *lineHeight = std::max(mintTextHeight, pDC->GetCharHeight());
  // Text measured at another scale (a preview's zoom) may come out a unit or
  // two taller; keep that much in hand.
  *room = std::max(kGridRowHeight,
                   at(layout.footerY - at(layout.bodyTop)) - kMeasureSlack);
}

const wxFont* QRNS_PRINT::fittingFont(const wxFont& font, const wxString& text,
                                      int maxWidth) {
  measure(text);
  if (mintTextWidth <= maxWidth) return &font;
  const wxFont* smaller = &font;
  for (int points = font.GetPointSize() - 1; points >= kSmallestPoints;
       --points) {
    smaller = wxTheFontList->FindOrCreateFont(
        points, font.GetFamily(), font.GetStyle(), font.GetWeight(),
        font.GetUnderlined(), font.GetFaceName());
    select(smaller);
    measure(text);
    if (mintTextWidth <= maxWidth) break;
  }
  return smaller;
}

int QRNS_PRINT::QRNSP_drawGrid(int y) {
  ReportGrid grid;
  // Only QRNSP_defineGrid writes <GRID> lines, so the record exists; a line
  // added by hand that names none is left undrawn.
  if (!QRNSP_gridAt(mintGrid, &grid)) return y;
  const int a = grid.firstColumn;
  float right = mfltLeftX;
  for (int i = a; i <= grid.lastColumn; ++i) right += mvecColWidths[i];
  const float x0 = mfltLeftX + mvecColWidths[a];
  const int columns = grid.columns();
  const int rows = grid.rows();

  drawLine(x0, y, right, y);
  int cell = grid.firstCell;
  for (int row = 0; row < rows; ++row) {
    const int yb = y + kGridRowHeight;
    drawLine(x0, y, x0, yb);
    drawLine(right, y, right, yb);
    float x = x0;
    for (int j = 0; j < columns; ++j, ++cell) {
      const float xr = x + mvecColWidths[a + 1 + j];
      const int border = mvecCellBorders[cell];
      if (border == kBorderTop || border == kBorderTopLeft)
        drawLine(x, y, xr, y);
      if (border == kBorderLeft || border == kBorderTopLeft)
        drawLine(x, y, x, yb);
      select(static_cast<const wxFont*>(mvecColFonts[a + j]));
      // A text wider than its cell (a heading in a substituted face) is set
      // smaller, so that it stays inside its edges.
      const int align = mvecColAligns[a + j];
      const wxFont current = pDC->GetFont();
      fittingFont(
          current, mvecCells[cell],
          at(xr) - at(x) - (align == kAlignCentre ? 0 : 2 * kCellPadding));
      pDC->DrawText(mvecCells[cell],
                    reportCellTextX(x, xr, align, mintTextWidth), y);
      pDC->SetFont(current);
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
  if (!printer.Print(pParent, this, prompt)) {
    if (wxPrinter::GetLastError() == wxPRINTER_ERROR)
      wxMessageBox(kPrintProblem, "Printing", wxOK, nullptr);
    else
      wxMessageBox("You canceled printing", "Printing", wxOK, nullptr);
  }
  return true;
}

bool QRNS_PRINT::QRNSP_previewReport(bool* handedOver) {
  if (handedOver != nullptr) *handedOver = false;
  logMessage(kPrintTag, "QRNSP_previewReport %s\n", titleForLog());
  if (!QRNSP_closeLastPage("QRNSP_previewReport")) return false;
  wxPrintDialogData dialogData(mPrintData);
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
  // The main window is disabled while the preview is up; a window manager
  // may leave a new window behind it, where the keyboard cannot reach it.
  frame->Raise();
  frame->SetFocus();
  return true;
}

void QRNS_PRINT::QRNSP_setOffScreenPage(wxDC* dc, int printerPpi,
                                        int screenPpi) {
  wxSize page, pageMM;
  QRNSP_pageSize(printerPpi, &page, &pageMM);
  const int width = page.x, height = page.y;
  const int widthMM = pageMM.x, heightMM = pageMM.y;
  SetDC(dc);
  SetPPIScreen(screenPpi, screenPpi);
  SetPPIPrinter(printerPpi, printerPpi);
  SetPageSizePixels(width, height);
  SetPageSizeMM(widthMM, heightMM);
  SetPaperRectPixels(wxRect(0, 0, width, height));
  ++mintHeaderContext;
}

void QRNS_PRINT::QRNSP_beginOffScreen(wxDC* dc, int printerPpi, int screenPpi) {
  if (GetDC() != dc) QRNSP_setOffScreenPage(dc, printerPpi, screenPpi);
  OnPreparePrinting();
  OnBeginPrinting();
  OnBeginDocument(1, QRNSP_pageCount());
}

void QRNS_PRINT::QRNSP_endOffScreen() {
  OnEndDocument();
  OnEndPrinting();
  SetDC(nullptr);
  ++mintHeaderContext;
}
