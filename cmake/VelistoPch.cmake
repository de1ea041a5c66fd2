# The headers each group of targets precompiles (VELISTO_PCH): those most of
# its sources include, directly or through the project's own headers. A
# source still includes what it uses; these only come first.
set(VELISTO_CORE_PCH
    <algorithm> <map> <memory> <string> <string_view> <vector>
    <wx/arrstr.h> <wx/datetime.h> <wx/filename.h> <wx/string.h>)
set(VELISTO_WINDOW_PCH ${VELISTO_CORE_PCH}
    <wx/app.h> <wx/button.h> <wx/dc.h> <wx/dialog.h> <wx/frame.h>
    <wx/grid.h> <wx/menu.h> <wx/msgdlg.h> <wx/notebook.h> <wx/scrolwin.h>
    <wx/sizer.h> <wx/spinctrl.h> <wx/stattext.h> <wx/textctrl.h>)
set(VELISTO_UNIT_TEST_PCH ${VELISTO_CORE_PCH} <gtest/gtest.h>)
set(VELISTO_GUI_TEST_PCH ${VELISTO_WINDOW_PCH} <gtest/gtest.h>)
