// The keys that move through the main window: Tab and Shift+Tab round a
// page's controls and its tab strip, Ctrl+Page Down and Up to the next and
// previous page, a page's first control given the keyboard on arrival, and
// Alt+A and Alt+P kept for their File menu items.
#pragma once

#include <functional>
#include <vector>

class wxKeyEvent;
class wxWindow;
struct C01Widgets;
typedef union _GdkEvent GdkEvent;

class KeyboardNavigation {
 public:
  /// Over the window's controls, read when a key comes (the pages are built
  /// after this is made). selectPage asks for a page as a tab click would.
  KeyboardNavigation(const C01Widgets& ui, std::function<void(int)> selectPage)
      : mUi(ui), mSelectPage(std::move(selectPage)) {}

  /// Gives the keyboard to a page's first control: the title (caret at its
  /// end), the first calendar, or the day table.
  void focusPage(int page) const;
  /// A page's controls in the order Tab visits them: calendars first, then
  /// fields and buttons as the page holds them.
  std::vector<wxWindow*> tabStops(int page) const;
  /// Tab and Shift+Tab through a page, Ctrl+Page Down and Up to the next and
  /// previous page; seen before any control of the notebook.
  void onPageKey(wxKeyEvent& event) const;
  /// Alt+A and Alt+P in the main window, before GTK's menu titles take
  /// them; true when the key was one of them.
  bool menuKey(GdkEvent* event) const;

 private:
  const C01Widgets& mUi;
  std::function<void(int)> mSelectPage;
};
