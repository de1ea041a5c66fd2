// The plan page: the days-off test and count over the plan's own list, and
// the sentence and day table rebuilt on every arrival.
#include <wx/grid.h>
#include <wx/scrolwin.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "C01App.h"
#include "DatePanel.h"
#include "dates.h"
#include "days_off.h"
#include "log.h"
#include "plan_core.h"

namespace {

constexpr int kRowHeight = 30;
constexpr int kRowsPerGroup = 5;

}  // namespace

int32_t C01App::C01_dayOff(const wxDateTime& date) {
  return dayOffPosition(mvecDaysOff, date);
}

int32_t C01App::C01_countDaysOff() {
  return countDaysOff(mvecDaysOff, pDateStart->GetDate(),
                      pDateFinish->GetDate());
}

PlanInput C01App::C01_planInput() const {
  PlanInput plan;
  plan.title = pTextTitle->GetValue();
  plan.firstPage = pSpinFirst->GetValue();
  plan.lastPage = pSpinLast->GetValue();
  plan.start = pDateStart->GetDate();
  plan.finish = pDateFinish->GetDate();
  plan.daysOff = mvecDaysOff;
  return plan;
}

void C01App::C01_setPlan() {
  logMessage(kAppTag, "C01_setPlan\n");
  const PlanInput plan = C01_planInput();
  const PlanNumbers numbers = computePlanNumbers(plan);

  // SetLabelText, so an "&" in a title is shown and not taken as a mnemonic.
  pTextPlan->SetLabelText(planSentence(plan, numbers));
  pTextPlan->SetSize(wxSize(480, 150));

  {
    wxGridUpdateLocker noRedraw(pGridPlan);
    // All at once: one row at a time moves every row below it each time.
    if (pGridPlan->GetNumberRows() > 0)
      pGridPlan->DeleteRows(0, pGridPlan->GetNumberRows());
    int row = 0;
    for (const PlanRow& day : planRows(plan, numbers)) {
      if (row >= pGridPlan->GetNumberRows()) {
        pGridPlan->AppendRows(kRowsPerGroup);
      }
      pGridPlan->SetRowSize(row, kRowHeight);
      pGridPlan->SetCellValue(row, 0, formatDate(day.date));
      if (day.dayOff) {
        // Two cells that read as the one phrase "my day off".
        pGridPlan->SetCellValue(row, 1, "my day");
        pGridPlan->SetCellAlignment(row, 1, wxALIGN_RIGHT, wxALIGN_CENTRE);
        pGridPlan->SetCellValue(row, 2, " off");
        pGridPlan->SetCellAlignment(row, 2, wxALIGN_LEFT, wxALIGN_CENTRE);
      } else {
        pGridPlan->SetCellValue(row, 1, wxString::Format("%d", day.fromPage));
        pGridPlan->SetCellValue(row, 2, wxString::Format("%d", day.toPage));
      }
      ++row;
    }
  }
  const int rows = pGridPlan->GetNumberRows();
  pGridPlan->SetSize(wxSize(480, rows * kRowHeight + 90));
  pGridPlan->ForceRefresh();

  C01_enablePrinting(true);

  const int instructionsTop = rows * kRowHeight + 281;
  pTextInstr->SetSize(20, instructionsTop, 450, 70);
  // The page's scroll area only ever grows, so a long plan keeps its
  // instructions within reach.
  const wxSize area = pPanPlan->GetVirtualSize();
  if (instructionsTop + 70 > area.y) {
    pPanPlan->SetVirtualSize(area.x, instructionsTop + 70);
  }
  logMessage(kAppTag, "C01_setPlan 99\n");
}
