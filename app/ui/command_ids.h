// The main window's command and control ids and its notebook's pages: what
// the menus, the pages and the window tests name.
#pragma once

/// Command and control ids.
enum {
  ID_EXIT = 6000,
  ID_HELP = 6001,
  ID_ABOUT = 6002,
  ID_NEW = 6003,
  ID_OPEN = 6004,
  ID_SAVE = 6005,
  ID_SAVE_AS = 6006,
  ID_PRINT = 6007,
  ID_PREVIEW = 6008,
  ID_PAGE_BOOK = 6009,  // pages 0 to 4 are 6009 to 6013
  ID_PAGE_START = 6010,
  ID_PAGE_FINISH = 6011,
  ID_PAGE_OFF = 6012,
  ID_PAGE_PLAN = 6013,
  ID_NOTEBOOK = 6014,
  ID_TITLE = 6015,
  ID_SPIN = 6019,
  ID_EXPORT_PDF = 6020,  // the File menu's export kinds (export_menu.h)
  ID_EXPORT_ICS = 6021,
  ID_EXPORT_CSV = 6022,
  ID_REPLAN = 6023,
  ID_WEEKLY_OFF = 6024,
  ID_PACE = 6025,
  ID_LOG_READING = 6026,
  ID_PAGE_SETUP = 6027,
  ID_CHAPTERS = 6028,
  ID_START_AFTER = 6029,
  ID_TODAYS_READING = 6030,  // the Action menu's and the book page's line
};

/// The notebook's pages, in tab order.
enum NotebookPage : int {
  PAGE_BOOK = 0,
  PAGE_START = 1,
  PAGE_FINISH = 2,
  PAGE_DAYS_OFF = 3,
  PAGE_PLAN = 4,
};
