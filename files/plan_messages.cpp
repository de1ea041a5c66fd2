/*
 * Joins fixed wording to a path or name and the caller's reason, giving the texts PlanFileCommands
 * shows; it keeps no state.
 */
#include "plan_messages.h"

namespace plan_messages {

wxString cannotOpen(const wxString& path, const wxString& reason) {
  return "can not open " + path + "\n\n" + reason;
}

wxString cannotSave(const wxString& path, const wxString& reason) {
  // kNotSynced inside the reason is the only sign that the rename already happened, when "Nothing
  // was written" would be false.
  if (reason.Contains(kNotSynced))
    return "can not save " + path + "\n\n" + reason +
           "\n\nThe new plan is in place, but a power cut could still undo "
           "the save; save again to be sure.";
  return "can not save " + path + "\n\n" + reason +
         "\n\nNothing was written; an older file of that name is unchanged.";
}

wxString badName(const wxString& name, const wxString& reason) {
  return "can not save under the name \"" + name + "\"\n\n" + reason;
}

wxString replaceQuestion(const wxString& path) {
  return path + " already exists.\n\nReplace it with this plan?";
}

wxString shortName(const wxString& path) {
  // The log shares the name because progressPathOf passes the plan's stem through fittedStem too.
  return "The title is too long to name a file, so the plan was saved as " +
         path +
         "\n\nSave keeps using this name for this title; the reading log "
         "is kept beside it under the same name.";
}

}  // namespace plan_messages
