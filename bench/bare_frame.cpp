// The least a wx program does to show a main window: a maximised frame and
// nothing else. Start-up is measured against it.
#include <wx/app.h>
#include <wx/frame.h>

class BareApp : public wxApp {
 public:
  bool OnInit() override {
    auto* frame =
        new wxFrame(nullptr, wxID_ANY, "bare", wxPoint(1, 1), wxSize(800, 600));
    frame->Maximize(true);
    frame->Show(true);
    return true;
  }
};

wxIMPLEMENT_APP(BareApp);
