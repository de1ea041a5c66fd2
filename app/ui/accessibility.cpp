#include "accessibility.h"

#include <atk/atk.h>
#include <gtk/gtk.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/window.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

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

// The control going (a dialog closing): the label lets it go rather than
// tie itself again to a widget being destroyed.
void forgetLabelFor(GtkWidget* control, gpointer label) {
  if (g_object_get_data(G_OBJECT(label), kLabelFor) == control)
    g_object_set_data(G_OBJECT(label), kLabelFor, nullptr);
}

}  // namespace

namespace a11y {

void setName(wxWindow* window, const wxString& name) {
  AtkObject* object = accessibleOf(window);
  if (!object) return;
  atk_object_set_name(object, name.utf8_str());
  // A window that scrolls is GTK's scrolled window round the panel that
  // takes the keyboard: both are named.
  GtkWidget* widget = window->GetHandle();
  if (GTK_IS_SCROLLED_WINDOW(widget))
    if (GtkWidget* inside = gtk_bin_get_child(GTK_BIN(widget)))
      atk_object_set_name(gtk_widget_get_accessible(inside), name.utf8_str());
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
  if (target)
    g_signal_connect_object(target, "destroy", G_CALLBACK(forgetLabelFor),
                            widget, GConnectFlags(0));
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

// The plan table. The toolkit's grid draws its cells itself, so GTK sees a
// bare panel there. Its accessible object is given a subclass made here at
// run time that adds ATK's table to what GTK's panel object does (GTK makes
// one object per widget, of its widget class's type, and offers no other
// way to give one widget's object an interface); the cells are small
// objects of their own, made when asked for and read from the grid.
namespace {

struct TableData {
  wxGrid* grid = nullptr;
  int rows = 0;
  std::vector<AtkObject*> cells;     ///< row by row, made when asked for
  std::vector<AtkObject*> headings;  ///< one per column
  int keysRow = -1, keysColumn = -1;
};

constexpr const char* kTableData = "velisto-table";
constexpr const char* kCellIndex = "velisto-cell-index";

TableData* dataOf(AtkObject* table) {
  return static_cast<TableData*>(
      g_object_get_data(G_OBJECT(table), kTableData));
}

int columnsOf(const TableData* data) { return data->grid->GetNumberCols(); }

// A cell: an AtkObject with its place kept on it; its state says whether
// the keys are on it.
AtkStateSet* cellStates(AtkObject* cell);
gint cellIndex(AtkObject* cell) {
  return GPOINTER_TO_INT(g_object_get_data(G_OBJECT(cell), kCellIndex));
}

GType cellType() {
  static const GType type = [] {
    GTypeQuery base;
    g_type_query(ATK_TYPE_OBJECT, &base);
    GTypeInfo info = {};
    info.class_size = base.class_size;
    info.instance_size = base.instance_size;
    info.class_init = [](gpointer klass, gpointer) {
      auto* object = ATK_OBJECT_CLASS(klass);
      object->ref_state_set = cellStates;
      object->get_index_in_parent = cellIndex;
    };
    return g_type_register_static(ATK_TYPE_OBJECT, "VelistoTableCell", &info,
                                  GTypeFlags(0));
  }();
  return type;
}

AtkObject* newCell(AtkObject* table, AtkRole role, const wxString& text,
                   int index) {
  auto* cell = ATK_OBJECT(g_object_new(cellType(), nullptr));
  atk_object_set_role(cell, role);
  // The heading's line break is a space to the ear.
  wxString said = text;
  said.Replace("\n", " ");
  atk_object_set_name(cell, said.Strip(wxString::both).utf8_str());
  // Not atk_object_set_parent, which holds the table from each of its
  // cells while the table holds them: neither would ever go.
  cell->accessible_parent = table;
  g_object_set_data(G_OBJECT(cell), kCellIndex, GINT_TO_POINTER(index));
  return cell;
}

AtkStateSet* cellStates(AtkObject* cell) {
  AtkStateSet* states = atk_state_set_new();
  for (AtkStateType state :
       {ATK_STATE_VISIBLE, ATK_STATE_SHOWING, ATK_STATE_ENABLED,
        ATK_STATE_SENSITIVE, ATK_STATE_FOCUSABLE, ATK_STATE_TRANSIENT})
    atk_state_set_add_state(states, state);
  AtkObject* table = atk_object_get_parent(cell);
  const TableData* data = table ? dataOf(table) : nullptr;
  if (data && atk_object_get_role(cell) == ATK_ROLE_TABLE_CELL &&
      cellIndex(cell) == data->keysRow * columnsOf(data) + data->keysColumn)
    atk_state_set_add_state(states, ATK_STATE_FOCUSED);
  return states;
}

void dropCell(AtkObject* cell) {
  cell->accessible_parent = nullptr;  // never held, see newCell
  g_object_unref(cell);
}

void dropCells(TableData* data) {
  for (AtkObject*& cell : data->cells) {
    if (cell) dropCell(cell);
    cell = nullptr;
  }
  for (AtkObject* heading : data->headings) dropCell(heading);
  data->headings.clear();
}

AtkObject* cellAt(AtkObject* table, int row, int column) {
  TableData* data = dataOf(table);
  const int columns = columnsOf(data);
  if (row < 0 || row >= data->rows || column < 0 || column >= columns)
    return nullptr;
  data->cells.resize(static_cast<size_t>(data->rows) * columns, nullptr);
  AtkObject*& cell = data->cells[static_cast<size_t>(row) * columns + column];
  if (!cell)
    cell =
        newCell(table, ATK_ROLE_TABLE_CELL,
                data->grid->GetCellValue(row, column), row * columns + column);
  return cell;
}

AtkObject* headingOf(AtkObject* table, int column) {
  TableData* data = dataOf(table);
  if (column < 0 || column >= columnsOf(data)) return nullptr;
  if (data->headings.empty())
    for (int c = 0; c < columnsOf(data); ++c)
      data->headings.push_back(newCell(table, ATK_ROLE_COLUMN_HEADER,
                                       data->grid->GetColLabelValue(c), -1));
  return data->headings[column];
}

void tableInterface(gpointer iface, gpointer) {
  auto* table = static_cast<AtkTableIface*>(iface);
  table->ref_at = [](AtkTable* t, gint row, gint column) {
    AtkObject* cell = cellAt(ATK_OBJECT(t), row, column);
    return cell ? ATK_OBJECT(g_object_ref(cell)) : nullptr;
  };
  table->get_index_at = [](AtkTable* t, gint row, gint column) {
    return row * columnsOf(dataOf(ATK_OBJECT(t))) + column;
  };
  table->get_row_at_index = [](AtkTable* t, gint index) {
    const int columns = columnsOf(dataOf(ATK_OBJECT(t)));
    return columns > 0 ? index / columns : -1;
  };
  table->get_column_at_index = [](AtkTable* t, gint index) {
    const int columns = columnsOf(dataOf(ATK_OBJECT(t)));
    return columns > 0 ? index % columns : -1;
  };
  table->get_n_rows = [](AtkTable* t) { return dataOf(ATK_OBJECT(t))->rows; };
  table->get_n_columns = [](AtkTable* t) {
    return columnsOf(dataOf(ATK_OBJECT(t)));
  };
  table->get_column_description = [](AtkTable* t, gint column) {
    AtkObject* heading = headingOf(ATK_OBJECT(t), column);
    return heading ? atk_object_get_name(heading) : nullptr;
  };
  table->get_column_header = [](AtkTable* t, gint column) {
    return headingOf(ATK_OBJECT(t), column);
  };
}

// A subclass of an accessible object's own type with one more interface
// and, where given, class functions of its own; made once per base type and
// kind.
GType subclassWith(GType base, const char* kind, GType interface,
                   GInterfaceInitFunc addInterface, GClassInitFunc classInit) {
  static std::map<std::pair<GType, std::string>, GType> made;
  const auto key = std::make_pair(base, std::string(kind));
  auto found = made.find(key);
  if (found != made.end()) return found->second;
  GTypeQuery query;
  g_type_query(base, &query);
  GTypeInfo info = {};
  info.class_size = query.class_size;
  info.instance_size = query.instance_size;
  info.class_init = classInit;
  const std::string name = std::string("Velisto") + kind + g_type_name(base);
  const GType type =
      g_type_register_static(base, name.c_str(), &info, GTypeFlags(0));
  const GInterfaceInfo added = {addInterface, nullptr, nullptr};
  g_type_add_interface_static(type, interface, &added);
  made.emplace(key, type);
  return type;
}

// The object becomes an object of its type's subclass: same size, same
// parents, one interface more.
void becomeSubclass(AtkObject* object, GType type) {
  reinterpret_cast<GTypeInstance*>(object)->g_class =
      static_cast<GTypeClass*>(g_type_class_ref(type));
}

void tableClass(gpointer klass, gpointer) {
  auto* object = ATK_OBJECT_CLASS(klass);
  object->get_n_children = [](AtkObject* table) {
    const TableData* data = dataOf(table);
    return data ? data->rows * columnsOf(data) : 0;
  };
  object->ref_child = [](AtkObject* table, gint index) {
    const TableData* data = dataOf(table);
    const int columns = data ? columnsOf(data) : 0;
    AtkObject* cell =
        columns > 0 ? cellAt(table, index / columns, index % columns) : nullptr;
    return cell ? ATK_OBJECT(g_object_ref(cell)) : nullptr;
  };
}

// A read-only text: the help and About pages, which the toolkit's HTML
// window draws itself. Read afresh on each question, as the page may have
// changed.
struct TextData {
  std::function<wxString()> read;
  int caret = 0;
};

constexpr const char* kTextData = "velisto-text";

TextData* textDataOf(AtkText* text) {
  return static_cast<TextData*>(g_object_get_data(G_OBJECT(text), kTextData));
}

wxString textOf(AtkText* text) {
  TextData* data = textDataOf(text);
  return data && data->read ? data->read() : wxString();
}

gchar* copyOf(const wxString& text) { return g_strdup(text.utf8_str()); }

// The stretch of text round offset that granularity asks for: a character,
// a word with the spaces after it, or a line with its end.
void stretchAt(const wxString& text, int offset, AtkTextGranularity unit,
               gint* from, gint* to) {
  const int size = static_cast<int>(text.length());
  offset = std::clamp(offset, 0, size);
  int start = offset, end = offset;
  auto space = [&text](int i) { return wxIsspace(text[i]) != 0; };
  switch (unit) {
    case ATK_TEXT_GRANULARITY_CHAR:
      end = std::min(size, offset + 1);
      break;
    case ATK_TEXT_GRANULARITY_WORD:
      while (start > 0 && !space(start - 1)) --start;
      while (end < size && !space(end)) ++end;
      while (end < size && space(end) && text[end] != '\n') ++end;
      break;
    default:  // sentences, lines and paragraphs: the line
      while (start > 0 && text[start - 1] != '\n') --start;
      while (end < size && text[end] != '\n') ++end;
      if (end < size) ++end;
      break;
  }
  *from = start;
  *to = end;
}

gchar* stringAt(AtkText* text, gint offset, AtkTextGranularity unit, gint* from,
                gint* to) {
  const wxString all = textOf(text);
  stretchAt(all, offset, unit, from, to);
  return copyOf(all.Mid(*from, *to - *from));
}

void textInterface(gpointer iface, gpointer) {
  auto* text = static_cast<AtkTextIface*>(iface);
  text->get_text = [](AtkText* t, gint from, gint to) {
    const wxString all = textOf(t);
    const int size = static_cast<int>(all.length());
    if (to < 0 || to > size) to = size;
    from = std::clamp(from, 0, to);
    return copyOf(all.Mid(from, to - from));
  };
  text->get_character_count = [](AtkText* t) {
    return static_cast<gint>(textOf(t).length());
  };
  text->get_character_at_offset = [](AtkText* t, gint offset) {
    const wxString all = textOf(t);
    return offset >= 0 && offset < static_cast<gint>(all.length())
               ? static_cast<gunichar>(all[offset].GetValue())
               : gunichar(0);
  };
  text->get_caret_offset = [](AtkText* t) {
    TextData* data = textDataOf(t);
    return data ? data->caret : 0;
  };
  text->set_caret_offset = [](AtkText* t, gint offset) {
    TextData* data = textDataOf(t);
    if (data) data->caret = offset;
    return gboolean(data != nullptr);
  };
  text->get_string_at_offset = stringAt;
  text->get_text_at_offset = [](AtkText* t, gint offset,
                                AtkTextBoundary boundary, gint* from,
                                gint* to) {
    AtkTextGranularity unit = ATK_TEXT_GRANULARITY_LINE;
    if (boundary == ATK_TEXT_BOUNDARY_CHAR) unit = ATK_TEXT_GRANULARITY_CHAR;
    if (boundary == ATK_TEXT_BOUNDARY_WORD_START ||
        boundary == ATK_TEXT_BOUNDARY_WORD_END)
      unit = ATK_TEXT_GRANULARITY_WORD;
    return stringAt(t, offset, unit, from, to);
  };
}

AtkObject* tableObject(wxGrid* grid) {
  return accessibleOf(grid ? grid->GetGridWindow() : nullptr);
}

}  // namespace

namespace a11y {

void exposeTable(wxGrid* grid, const wxString& name) {
  AtkObject* table = tableObject(grid);
  if (!table || dataOf(table)) return;
  becomeSubclass(table,
                 subclassWith(G_OBJECT_TYPE(table), "Table", ATK_TYPE_TABLE,
                              tableInterface, tableClass));
  auto* data = new TableData;
  data->grid = grid;
  g_object_set_data_full(G_OBJECT(table), kTableData, data, [](gpointer p) {
    auto* gone = static_cast<TableData*>(p);
    dropCells(gone);
    delete gone;
  });
  atk_object_set_role(table, ATK_ROLE_TABLE);
  atk_object_set_name(table, name.utf8_str());
  // The keys' cell, said as it moves, with its row and column.
  grid->Bind(wxEVT_GRID_SELECT_CELL, [grid](wxGridEvent& event) {
    event.Skip();
    AtkObject* shown = tableObject(grid);
    TableData* keys = shown ? dataOf(shown) : nullptr;
    if (!keys) return;
    AtkObject* before = cellAt(shown, keys->keysRow, keys->keysColumn);
    keys->keysRow = event.GetRow();
    keys->keysColumn = event.GetCol();
    AtkObject* now = cellAt(shown, keys->keysRow, keys->keysColumn);
    if (before)
      atk_object_notify_state_change(before, ATK_STATE_FOCUSED, FALSE);
    if (!now) return;
    atk_object_notify_state_change(now, ATK_STATE_FOCUSED, TRUE);
    g_signal_emit_by_name(shown, "active-descendant-changed", now);
  });
}

void setTableRows(wxGrid* grid, int rows) {
  AtkObject* table = tableObject(grid);
  TableData* data = table ? dataOf(table) : nullptr;
  if (!data) return;
  dropCells(data);
  data->cells.clear();
  data->rows = rows;
  data->keysRow = grid->GetGridCursorRow();
  data->keysColumn = grid->GetGridCursorCol();
  g_signal_emit_by_name(table, "model-changed");
}

void exposeText(wxWindow* window, const wxString& name,
                std::function<wxString()> read) {
  // The panel inside the scrolled window is what takes the keyboard.
  GtkWidget* widget = window ? window->GetHandle() : nullptr;
  if (widget && GTK_IS_SCROLLED_WINDOW(widget))
    widget = gtk_bin_get_child(GTK_BIN(widget));
  AtkObject* object = widget ? gtk_widget_get_accessible(widget) : nullptr;
  if (!object) return;
  if (!g_object_get_data(G_OBJECT(object), kTextData)) {
    becomeSubclass(object, subclassWith(G_OBJECT_TYPE(object), "Text",
                                        ATK_TYPE_TEXT, textInterface, nullptr));
    g_object_set_data_full(
        G_OBJECT(object), kTextData, new TextData,
        [](gpointer p) { delete static_cast<TextData*>(p); });
  }
  static_cast<TextData*>(g_object_get_data(G_OBJECT(object), kTextData))->read =
      std::move(read);
  atk_object_set_role(object, ATK_ROLE_TEXT);
  atk_object_set_name(object, name.utf8_str());
}

wxStaticText* newLabelFor(wxWindow* parent, const wxString& text,
                          wxWindow* control) {
  auto* label = new wxStaticText(parent, wxID_ANY, text);
  setLabelFor(label, control);
  return label;
}

}  // namespace a11y
