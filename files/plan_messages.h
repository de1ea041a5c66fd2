// What the file commands say and the names they use, kept together so the
// wording stays uniform. No window code.
#pragma once

#include <wx/string.h>

#include "plan_file.h"  // kNotSynced, in the writer's errors

namespace plan_messages {
inline constexpr const char* kNoTitle =
    "can not save till we have a book title";
inline constexpr const char* kSaved = "saved ";
inline constexpr const char* kAskName = "please enter a file name";
inline constexpr const char* kAskNameCaption = "Save as";
inline constexpr const char* kOpenTitle = "Open book plan";
inline constexpr const char* kBooksFolder = "../Data/Books/";
inline constexpr const char* kExtension = ".qrp";
inline constexpr const char* kFilter = "*.qrp";
/// A file that could not be read as a plan, and why.
wxString cannotOpen(const wxString& path, const wxString& reason);
/// A save that failed, and why; the old file is left as it was.
wxString cannotSave(const wxString& path, const wxString& reason);
/// A name refused for a plan file, and why.
wxString badName(const wxString& name, const wxString& reason);
/// Asked before a file is written over another: path is shown as given.
wxString replaceQuestion(const wxString& path);
/// A title too long to name its file whole: the file it was saved as.
wxString shortName(const wxString& path);
}  // namespace plan_messages
