// The printout: a report model the toolkit can print and preview. It draws
// one page at a time from the model and hands itself to a printer or to a
// preview window.
#pragma once

#include <wx/bitmap.h>
#include <wx/cmndata.h>
#include <wx/print.h>

#include <functional>
#include <vector>

#include "plan_core.h"
#include "progress.h"
#include "report_model.h"

class wxDC;
class wxFont;
class wxWindow;

/// Message when printing could not start or did not finish.
inline constexpr const char* kPrintProblem =
    "There was a problem printing.\nPerhaps your current printer is not set "
    "correctly?";

class QRNS_PRINT : public wxPrintout, public ReportModel {
 public:
  QRNS_PRINT();
  ~QRNS_PRINT() override;

  // Toolkit overrides.
  void OnPreparePrinting() override;
  bool OnBeginDocument(int startPage, int endPage) override;
  bool HasPage(int page) override;
  bool OnPrintPage(int page) override;
  void GetPageInfo(int* minPage, int* maxPage, int* pageFrom,
                   int* pageTo) override;

  /// Title and parent window of the print run and of the preview.
  bool QRNSP_init(const wxString& title, wxWindow* parent);

  /// Closes the last page, then prints on the current printer; prompt shows
  /// the print dialog first. False only when the report has no page.
  bool QRNSP_printReport(bool prompt);
  /// Closes the last page, then shows the preview window, which owns the
  /// printout from then on. handedOver is set when a preview took the
  /// printout, shown or already released with it: the caller must then not
  /// release it.
  bool QRNSP_previewReport(bool* handedOver = nullptr);

  /// Fills the report by running composer, and keeps it: when the page the
  /// report is printed on holds another number of rows than the page it was
  /// composed for, the report is composed again for the real page.
  using Composer = std::function<void(ReportModel&)>;
  void QRNSP_compose(Composer composer);

  /// Makes dc a page of the chosen paper at printerPpi dots per inch, in the
  /// orientation of the print settings. A report composed from then on is
  /// measured on dc itself, not on an estimate.
  void QRNSP_setOffScreenPage(wxDC* dc, int printerPpi, int screenPpi = 96);
  /// Makes dc the page as QRNSP_setOffScreenPage does, unless it already is,
  /// and readies the printout to draw on it as a print run would, without the
  /// printing framework (PDF export, tests); QRNSP_endOffScreen ends it.
  void QRNSP_beginOffScreen(wxDC* dc, int printerPpi, int screenPpi = 96);
  void QRNSP_endOffScreen();

  /// Where the header and footer of a page go, measured on the drawing
  /// context; the header is drawn from it, so measuring and drawing agree.
  struct HeaderLayout {
    struct Segment {
      wxString text;
      bool initial = false;
      int x = 0, width = 0;
    };
    std::vector<Segment> logo;
    float productY = 0;
    int productWidth = 0;
    float rulerY = 0;
    std::vector<wxString> titleLines;
    std::vector<int> titleWidths;
    std::vector<float> titleYs;
    float bodyTop = 0;
    wxString pageText;
    int pageTextWidth = 0;
    float footerY = 0;  ///< the footer's rule
  };

  // Drawing one page.
  void QRNSP_setScale();
  HeaderLayout QRNSP_layoutHeader(int page);
  int QRNSP_drawHeader(int page);
  void QRNSP_drawLogo(const HeaderLayout& layout);
  int QRNSP_drawGrid(int y);
  /// The room between the body's top and the footer's rule of the scaled
  /// context, and the height of a body text line, in logical units.
  void QRNSP_measureRoom(int* room, int* lineHeight);

  bool QRNSP_isLandscape() const override;

  /// The paper of the print settings in tenths of a millimetre, portrait
  /// way up: A4, Letter and Legal from a table of their own, other papers
  /// from the toolkit's database, Letter when it knows none.
  wxSize QRNSP_paperTenthsMM() const;
  /// The paper and orientation chosen in Page Setup, kept in the toolkit's
  /// default configuration store; Letter portrait when none was chosen.
  static void QRNSP_loadPageSetup(wxPrintData& data);
  static void QRNSP_savePageSetup(const wxPrintData& data);
  /// The page, in device pixels at ppi and in whole millimetres, in the
  /// orientation of the settings.
  void QRNSP_pageSize(int ppi, wxSize* pixels, wxSize* mm) const;

  /// The shared fonts of a report.
  static wxFont* QRNSP_bodyFont();
  static wxFont* QRNSP_headingFont();
  /// How wide text is in the body font on a page at the reference
  /// resolution, the units the report's grids are laid out in; measured
  /// without a display or a printer.
  static int QRNSP_bodyTextWidth(const wxString& text);

  /// Printouts made and not yet released, and printouts released.
  static int QRNSP_liveCount();
  static int QRNSP_releasedCount();
  /// Headers laid out in full (the name, the product and the wrapped
  /// title), by all printouts: once per context and scale drawn on, not once
  /// per page.
  static int QRNSP_headerLayoutCount();

  wxPrintData mPrintData;
  wxWindow* pParent = nullptr;

  // Drawing state of the page being drawn.
  wxDC* pDC = nullptr;
  int mintPageWidthMM = 0, mintPageHeightMM = 0;
  float mfltCentreMM = 0, mfltBottomMM = 0;
  float mfltLeftX = 0, mfltTopY = 0, mfltRightX = 0, mfltBottomY = 0,
        mfltCentreX = 0;
  int mintTextWidth = 0, mintTextHeight = 0;
  int mintX = 0;
  wxString mstrProduct;
  wxFont* pFontBody = nullptr;
  wxFont* pFontHeader = nullptr;
  wxBitmap mbmpReading;
  wxBitmap mbmpRuler;

 protected:
  void QRNSP_measurePage() override;

 private:
  /// Measures a page of the chosen paper, orientation and margins on a
  /// context of the printout's own at 96 dots per inch.
  void estimateRoom();
  wxString measuredForKey() const;
  /// The largest size of font, at most its own, in which text is no wider
  /// than maxWidth (the smallest tried when none is); font when it fits.
  const wxFont* fittingFont(const wxFont& font, const wxString& text,
                            int maxWidth);

  /// The header's parts that do not change from page to page.
  HeaderLayout layoutHeaderTop();

  Composer mComposer;
  // What the measured budget was measured for.
  wxString mstrMeasuredFor;

  // What the header was last laid out for: the context (with a count of the
  // contexts made and dropped here, since a new one may take the address of
  // an old one), its scale, the page's geometry and the title.
  struct HeaderKey {
    const wxDC* dc = nullptr;
    int context = 0;
    double scaleX = 0, scaleY = 0;
    float leftX = 0, rightX = 0, topY = 0, centreX = 0;
    wxString title;
    bool operator==(const HeaderKey&) const = default;
  };
  HeaderKey mHeaderKey;
  HeaderLayout mHeader;
  bool mblnHeaderKnown = false;
  int mintHeaderContext = 0;

  void measure(const wxString& text);
  void select(const wxFont* font);
  void drawText(const wxString& text, float x, float y);
  void drawLine(float x1, float y1, float x2, float y2);
};

/// A composer for QRNS_PRINT::QRNSP_compose that fills a report with the
/// plan's report in the printout's shared fonts. It keeps its own copy of the
/// plan, since a preview may compose again long after the command returned.
/// chapterRows, the plan document's day table when chapters are in use
/// (none otherwise), give the reading days their pages and chapters.
std::function<void(ReportModel&)> planReportComposer(
    const PlanInput& plan, const ProgressLog& log = {},
    const wxDateTime& today = wxDateTime(),
    const std::vector<PlanRow>& chapterRows = {});
