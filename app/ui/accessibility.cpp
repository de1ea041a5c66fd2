#include "accessibility.h"

#include <atk/atk.h>
#include <gtk/gtk.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/window.h>

namespace {

AtkObject* accessibleOf(wxWindow* window) {
  GtkWidget* widget = window ? window->GetHandle() : nullptr;
  return widget ? gtk_widget_get_accessible(widget) : nullptr;
}

// Object data on a label: the control it is for, and that it is kept so.
constexpr const char* kLabelFor = "velisto-label-for";
constexpr const char* kKept = "velisto-label-kept";

void keepLabelFor(GtkWidget* label, GParamSpec*, gpointer) {
  auto* wanted =
      static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(label), kLabelFor));
  if (gtk_label_get_mnemonic_widget(GTK_LABEL(label)) != wanted)
    gtk_label_set_mnemonic_widget(GTK_LABEL(label), wanted);
}

}  // namespace

namespace a11y {

void setName(wxWindow* window, const wxString& name) {
  if (AtkObject* object = accessibleOf(window))
    atk_object_set_name(object, name.utf8_str());
}

wxString name(wxWindow* window) {
  AtkObject* object = accessibleOf(window);
  const char* text = object ? atk_object_get_name(object) : nullptr;
  return text ? wxString::FromUTF8(text) : wxString();
}

void setDescription(wxWindow* window, const wxString& text) {
  if (AtkObject* object = accessibleOf(window))
    atk_object_set_description(object, text.utf8_str());
}

void setLabelFor(wxStaticText* label, wxWindow* control) {
  GtkWidget* widget = label ? label->GetHandle() : nullptr;
  if (!widget || !GTK_IS_LABEL(widget)) return;
  AtkObject* said = gtk_widget_get_accessible(widget);
  // GTK keeps a relation once a screen reader has asked for it: the old one
  // goes from both ends, the new one is added to both.
  AtkRelationSet* relations = atk_object_ref_relation_set(said);
  while (AtkRelation* old = atk_relation_set_get_relation_by_type(
             relations, ATK_RELATION_LABEL_FOR))
    atk_relation_set_remove(relations, old);
  g_object_unref(relations);
  if (GtkWidget* before = gtk_label_get_mnemonic_widget(GTK_LABEL(widget)))
    atk_object_remove_relationship(gtk_widget_get_accessible(before),
                                   ATK_RELATION_LABELLED_BY, said);
  // What GTK works the relations out from, kept in step. The toolkit ties
  // the label again to the control after it once that is realized: the
  // label keeps to the control chosen here.
  GtkWidget* target = control ? control->GetHandle() : nullptr;
  g_object_set_data(G_OBJECT(widget), kLabelFor, target);
  if (!g_object_get_data(G_OBJECT(widget), kKept)) {
    g_object_set_data(G_OBJECT(widget), kKept, widget);
    g_signal_connect(widget, "notify::mnemonic-widget",
                     G_CALLBACK(keepLabelFor), nullptr);
  }
  gtk_label_set_mnemonic_widget(GTK_LABEL(widget), target);
  if (!target) return;
  AtkObject* named = gtk_widget_get_accessible(target);
  atk_object_add_relationship(said, ATK_RELATION_LABEL_FOR, named);
  atk_object_add_relationship(named, ATK_RELATION_LABELLED_BY, said);
}

void nameTabs(wxNotebook* notebook, std::initializer_list<const char*> names) {
  AtkObject* tabs = accessibleOf(notebook);
  if (!tabs) return;
  int index = 0;
  for (const char* tabName : names) {
    AtkObject* tab = atk_object_ref_accessible_child(tabs, index++);
    if (!tab) break;
    atk_object_set_name(tab, tabName);
    g_object_unref(tab);
  }
}

void setCalendarRole(wxWindow* window) {
  if (AtkObject* object = accessibleOf(window))
    atk_object_set_role(object, ATK_ROLE_CALENDAR);
}

}  // namespace a11y
