/*
 * Turns a chapter list that was pasted, read from CSV or stored with the plan into what to read on
 * each day. Both readers split text into rows and hand them to checkRows, which gives chapters
 * sorted by first page and messages in line order. For the schedule, chapterUnits cuts the page
 * range into chapters or parts of them, groupUnits says how many consecutive units each day takes,
 * and chapterDays turns those counts into page ranges and labels. planChapterDays runs the three
 * in that order, and the counts hold only for the unit list they were made from.
 */
#include "chapters.h"

#include <wx/strconv.h>

#include <algorithm>
#include <cmath>
#include <queue>
#include <utility>

#include "dates.h"

namespace {

// --- Reading rows --------------------------------------------------------

constexpr wxChar kByteOrderMark = 0xFEFF;

// A mark left in place would become part of the first name, and isHeader would no longer match it.
wxString withoutByteOrderMark(const wxString& text) {
  if (!text.empty() && text[0] == kByteOrderMark) return text.Mid(1);
  return text;
}

wxString trimmed(wxString s) {
  s.Trim(true).Trim(false);
  return s;
}

// A page number is digits alone; more than nine of them is past any plan,
// so it is read as a page outside it rather than as a number that wraps.
bool readPage(const wxString& text, int64_t& page) {
  if (text.empty()) return false;
  // page is overwritten even when the text is then refused, so callers use it only after true.
  page = 0;
  for (wxUniChar c : text) {
    if (c < '0' || c > '9') return false;
    // Digits are dropped once page has ten of them, so it stays below 10^10 and cannot overflow:
    // "12345678901" is left at 1234567890.
    if (page < 1000000000) page = page * 10 + (c.GetValue() - '0');
  }
  return true;
}

// Both fields must match, so a chapter really called "Name" with page 5 stays a chapter.
bool isHeader(const ChapterRow& row) {
  return trimmed(row.name).IsSameAs("name", false) &&
         trimmed(row.page).IsSameAs("page", false);
}

// The text's lines with their line ends taken off: LF, CR LF or CR.
std::vector<wxString> splitLines(const wxString& text) {
  std::vector<wxString> lines;
  wxString line;
  for (auto it = text.begin(); it != text.end(); ++it) {
    const wxUniChar c = *it;
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      // The LF of a CR LF is stepped over, or it would add an empty line and shift the line
      // numbers in later messages.
      if (c == '\r' && it + 1 != text.end() && *(it + 1) == '\n') ++it;
    } else {
      line += c;
    }
  }
  // A last line without a line end still counts, while a text that ends in one gets no empty line
  // after it.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// --- Units ---------------------------------------------------------------

// Parts of a chapter as equal as whole pages allow, the longer ones first.
void appendParts(std::vector<ChapterUnit>& units, int32_t chapter, int32_t from,
                 int32_t to, int32_t parts) {
  // parts must lie between 1 and the length, or a part would have no pages. Ten pages from page 5
  // in 3 parts give base 3 and longer 1, so the parts are 5-8, 9-11 and 12-14.
  const int32_t length = to - from + 1;
  const int32_t base = length / parts;
  const int32_t longer = length % parts;
  int32_t page = from;
  for (int32_t k = 1; k <= parts; ++k) {
    const int32_t size = base + (k <= longer ? 1 : 0);
    units.push_back({chapter, page, page + size - 1, k, parts});
    page += size;
  }
}

// --- Grouping ------------------------------------------------------------

// Prefix sums of the units' pages, for the greedy check.
class Loads {
 public:
  // Entry i covers the first i units, with 0 in front: pages 3, 5, 2 give the sums 0, 3, 8, 10 and
  // the largest 0, 3, 5, 5. Page counts must not be negative, as daysNeeded searches the sums as a
  // sorted list.
  explicit Loads(const std::vector<int32_t>& pages)
      : mSums(pages.size() + 1, 0), mLargest(pages.size() + 1, 0) {
    for (size_t i = 0; i < pages.size(); ++i) {
      mSums[i + 1] = mSums[i] + pages[i];
      mLargest[i + 1] = std::max<int64_t>(mLargest[i], pages[i]);
    }
  }

  // Pages of the units from from up to, but not including, to.
  int64_t sum(size_t from, size_t to) const { return mSums[to] - mSums[from]; }

  // The fewest days that read the first n units with no day above most,
  // counted only up to limit + 1. Every unit is within most.
  int32_t daysNeeded(size_t n, int64_t most, int32_t limit) const {
    // Filling each day as far as it goes gives the fewest days. Stopping once limit is passed
    // saves work, since the caller only asks whether limit is enough.
    int32_t days = 0;
    size_t i = 0;
    const auto end = mSums.begin() + static_cast<std::ptrdiff_t>(n) + 1;
    while (i < n && days <= limit) {
      // The furthest unit the day can end on.
      const auto stop =
          std::upper_bound(mSums.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                           end, mSums[i] + most);
      // stop is the first sum beyond the day's allowance, so the day ends one before it. For 3, 5,
      // 2 with most 8 the first day stops at the sum 10 and i becomes 2; the second day takes the
      // last unit.
      i = static_cast<size_t>(stop - mSums.begin()) - 1;
      ++days;
    }
    return days;
  }

  // The smallest largest day for the first n units over days days, searched
  // no higher than ceiling (which is known to be enough).
  int64_t smallestLargest(size_t n, int32_t days, int64_t ceiling) const {
    if (n == 0 || days < 1) return 0;
    // No answer can be below the largest unit or the average day rounded up. For 3, 5, 2 over 2
    // days the search starts at 5 and ends at 7, the days being 3 and 5 + 2.
    int64_t low = std::max(mLargest[n], (mSums[n] + days - 1) / days);
    int64_t high = std::max(low, std::min(ceiling, mSums[n]));
    while (low < high) {
      const int64_t mid = low + (high - low) / 2;
      // Halving works because a higher allowance never needs more days: if mid is enough, so is
      // everything above it.
      if (daysNeeded(n, mid, days) <= days) {
        high = mid;
      } else {
        low = mid + 1;
      }
    }
    return low;
  }

  int64_t total() const { return mSums.back(); }

 private:
  std::vector<int64_t> mSums;
  std::vector<int64_t> mLargest;  ///< of the first n units
};

// " (part 2 of 3)", " (parts 2-3 of 3)", or nothing for a whole chapter.
wxString partPhrase(int32_t first, int32_t last, int32_t parts) {
  // This comes before the single part form so that an undivided chapter, part 1 of 1, gets no
  // phrase.
  if (first == 1 && last == parts) return wxString();
  if (first == last) return wxString::Format(" (part %d of %d)", first, parts);
  return wxString::Format(" (parts %d-%d of %d)", first, last, parts);
}

wxString named(const wxString& name, const wxString& part) {
  // The phrase starts with a space, which trimming removes when the name is empty.
  return trimmed(name + part);
}

}  // namespace

// --- Reading rows --------------------------------------------------------

namespace {

// A message for a line, kept with its number so that the messages of the
// reader's own checks and of the rows' checks come out in line order.
using LineProblem = std::pair<int, wxString>;

// A row that fails gives one message and is left out, and the rest are still checked. problems
// comes in with what the reader found itself, so that both kinds can be sorted together.
ChapterReading checkRows(const std::vector<ChapterRow>& rows, int32_t firstPage,
                         int32_t lastPage, std::vector<LineProblem> problems) {
  ChapterReading reading;
  // Which row took each first page, for the message on a second one.
  std::vector<std::pair<int64_t, wxString>> taken;
  for (const ChapterRow& row : rows) {
    const wxString page = trimmed(row.page);
    int64_t number = 0;
    wxString problem;
    if (page.empty()) {
      problem = "no page number after the name";
    } else if (!readPage(page, number)) {
      problem = wxString::Format("\"%s\" is not a page number", page);
    } else if (number < firstPage || number > lastPage) {
      // The page is quoted as typed, because readPage may have dropped digits from number.
      problem = wxString::Format("page %s is outside the plan's pages %d to %d",
                                 page, firstPage, lastPage);
    } else {
      const auto earlier =
          std::find_if(taken.begin(), taken.end(),
                       [&](const auto& t) { return t.first == number; });
      if (earlier != taken.end()) {
        problem =
            wxString::Format("page %d is already the first page of \"%s\"",
                             static_cast<int>(number), earlier->second);
      }
    }
    if (!problem.empty()) {
      problems.emplace_back(row.line, problem);
      continue;
    }
    const wxString name = trimmed(row.name);
    // Only accepted rows claim their page, so a refused row never makes a later one look like a
    // repeat.
    taken.emplace_back(number, name);
    reading.chapters.push_back({name, static_cast<int32_t>(number)});
  }
  std::stable_sort(reading.chapters.begin(), reading.chapters.end(),
                   [](const Chapter& a, const Chapter& b) {
                     return a.firstPage < b.firstPage;
                   });
  std::stable_sort(problems.begin(), problems.end(),
                   [](const LineProblem& a, const LineProblem& b) {
                     return a.first < b.first;
                   });
  for (const LineProblem& p : problems)
    reading.problems.push_back(
        wxString::Format("line %d: %s", p.first, p.second));
  return reading;
}

}  // namespace

ChapterReading checkChapterRows(const std::vector<ChapterRow>& rows,
                                int32_t firstPage, int32_t lastPage) {
  return checkRows(rows, firstPage, lastPage, {});
}

ChapterReading readChapterPaste(const wxString& text, int32_t firstPage,
                                int32_t lastPage) {
  std::vector<ChapterRow> rows;
  std::vector<LineProblem> noTab;
  const std::vector<wxString> lines = splitLines(withoutByteOrderMark(text));
  for (size_t i = 0; i < lines.size(); ++i) {
    const int line = static_cast<int>(i) + 1;
    // Blank lines are passed over but still counted, so messages keep the line numbers of the
    // pasted text.
    if (trimmed(lines[i]).empty()) continue;
    // The search is from the right, so a name may hold tabs itself: in "A", tab, "B", tab, "12"
    // the page is 12.
    const int tab = lines[i].Find('\t', true);
    if (tab == wxNOT_FOUND) {
      noTab.emplace_back(line, "no tab between the name and the page");
      continue;
    }
    ChapterRow row{line, lines[i].Left(tab), lines[i].Mid(tab + 1)};
    // A header is dropped only as the first line that is not blank; further down it is checked as
    // a row, and "page" is reported as no page number.
    if (rows.empty() && noTab.empty() && isHeader(row)) continue;
    rows.push_back(row);
  }
  return checkRows(rows, firstPage, lastPage, noTab);
}

ChapterReading readChapterCsv(const wxString& text, int32_t firstPage,
                              int32_t lastPage) {
  const wxString csv = withoutByteOrderMark(text);
  std::vector<ChapterRow> rows;
  std::vector<LineProblem> unclosed;
  bool sawRecord = false;

  // line counts every line end, also those inside quotes, while recordLine stays on the line where
  // the record began, which is the one messages give.
  int line = 1;
  int recordLine = 1;
  std::vector<wxString> fields(1);
  bool quoted = false;      // inside quotes
  bool anyContent = false;  // the record is not a blank line
  auto endRecord = [&]() {
    if (anyContent) {
      wxString page = fields.back();
      wxString name;
      // The last field is the page and those before it are joined again with their commas, so Law,
      // Order,12 without quotes still gives the name "Law, Order". A lone field is a name without
      // a page, which checkRows reports.
      if (fields.size() > 1) {
        for (size_t f = 0; f + 1 < fields.size(); ++f)
          name += (f ? "," : "") + fields[f];
      } else {
        name = fields[0];
        page.clear();
      }
      ChapterRow row{recordLine, name, page};
      if (!(!sawRecord && isHeader(row))) rows.push_back(row);
      sawRecord = true;
    }
    // One empty field is put back at once, as the loop below relies on fields.back() being there.
    fields.assign(1, wxString());
    anyContent = false;
  };

  for (auto it = csv.begin(); it != csv.end(); ++it) {
    const wxUniChar c = *it;
    if (quoted) {
      if (c == '"') {
        // Two quotes in a row inside a quoted field stand for one quote character; a single one
        // closes the field.
        if (it + 1 != csv.end() && *(it + 1) == '"') {
          fields.back() += '"';
          ++it;
        } else {
          quoted = false;
        }
      } else {
        // A CR LF inside quotes is counted once, at its LF. The line end itself stays in the
        // field.
        if (c == '\n' ||
            (c == '\r' && (it + 1 == csv.end() || *(it + 1) != '\n')))
          ++line;
        fields.back() += c;
      }
      continue;
    }
    if (c == '"' && trimmed(fields.back()).empty()) {
      // A quote opens a quoted field only at its start; inside an unquoted
      // name it is a character of the name.
      fields.back().clear();
      quoted = true;
      // Quotes make a record even with nothing between them, so "" alone is not taken for a blank
      // line.
      anyContent = true;
    } else if (c == ',') {
      fields.emplace_back();
      anyContent = true;
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && it + 1 != csv.end() && *(it + 1) == '\n') ++it;
      endRecord();
      recordLine = ++line;
    } else {
      fields.back() += c;
      if (c != ' ' && c != '\t') anyContent = true;
    }
  }
  // The unfinished record is emptied as well as reported, so the endRecord below adds no row from
  // it.
  if (quoted) {
    unclosed.emplace_back(recordLine, "a quote is not closed");
    fields.assign(1, wxString());
    anyContent = false;
  }
  // The last record may have no line end after it; after a final line end this call finds nothing
  // to add.
  endRecord();

  return checkRows(rows, firstPage, lastPage, unclosed);
}

wxString chapterFileText(const std::string& bytes) {
  std::string body = bytes;
  if (body.rfind("\xEF\xBB\xBF", 0) == 0) body.erase(0, 3);
  const wxString text = wxString::FromUTF8(body.data(), body.size());
  // FromUTF8 gives an empty string for bytes that are not valid UTF-8, so an empty text from a
  // body with bytes means another encoding, and it is read as Latin-1, where each byte is a
  // character.
  if (!text.empty() || body.empty()) return text;
  return wxString(body.data(), wxConvISO8859_1, body.size());
}

// --- The plan's extras ---------------------------------------------------

wxString chaptersToExtras(const Chapters& chapters) {
  wxString out;
  for (const Chapter& c : chapters) {
    if (!out.empty()) out += ';';
    // Entries are written as page, colon, name: page 12 with the name A;B becomes 12:A\;B. A colon
    // in the name needs no escape because chaptersFromExtras splits at the first one, which always
    // follows the digits.
    out << c.firstPage << ':';
    for (wxUniChar ch : c.name) {
      switch (ch.GetValue()) {
        case '\\':
          out += "\\\\";
          break;
        case ';':
          out += "\\;";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        case 0:
          out += "\\0";
          break;
        default:
          out += ch;
      }
    }
  }
  return out;
}

Chapters chaptersFromExtras(const wxString& text) {
  Chapters chapters;
  wxString entry;
  auto take = [&]() {
    // An entry without a colon, or whose page is not a number from 1 to kPageMax, is dropped
    // without a message. Of two entries for one page the first is kept.
    const wxString page = entry.BeforeFirst(':');
    int64_t number = 0;
    if (entry.Find(':') != wxNOT_FOUND && readPage(page, number) &&
        number > 0 && number <= kPageMax) {
      const bool seen =
          std::any_of(chapters.begin(), chapters.end(),
                      [&](const Chapter& c) { return c.firstPage == number; });
      if (!seen)
        chapters.push_back(
            {entry.AfterFirst(':'), static_cast<int32_t>(number)});
    }
    entry.clear();
  };
  for (auto it = text.begin(); it != text.end(); ++it) {
    const wxUniChar c = *it;
    if (c == ';') {
      take();
    } else if (c == '\\') {
      // A backslash at the very end has nothing to escape. The loop must be left here, as its own
      // ++it would step past the end; what was gathered so far is still taken below.
      if (++it == text.end()) break;
      switch ((*it).GetValue()) {
        case 'n':
          entry += '\n';
          break;
        case 'r':
          entry += '\r';
          break;
        case 't':
          entry += '\t';
          break;
        case '0':
          entry += wxUniChar(0);
          break;
        // Covers the escaped backslash and semicolon; an unknown escape gives the character
        // itself.
        default:
          entry += *it;
      }
    } else {
      entry += c;
    }
  }
  if (!entry.empty()) take();
  // chapterUnits and chapterOfPage both need the chapters in rising order of first page.
  std::stable_sort(chapters.begin(), chapters.end(),
                   [](const Chapter& a, const Chapter& b) {
                     return a.firstPage < b.firstPage;
                   });
  return chapters;
}

// --- Units and days ------------------------------------------------------

std::vector<ChapterUnit> chapterUnits(const Chapters& chapters,
                                      int32_t fromPage, int32_t lastPage,
                                      int32_t days) {
  struct Span {
    int32_t chapter, from, to, parts;
    int32_t length() const { return to - from + 1; }
  };
  std::vector<Span> spans;
  if (fromPage > lastPage) return {};
  // The chapters in order of first page; one not above the one before is
  // passed over.
  int32_t previous = 0;
  for (size_t i = 0; i < chapters.size(); ++i) {
    const int32_t first = chapters[i].firstPage;
    if (first <= previous && i > 0) continue;
    previous = first;
    if (first > lastPage) break;
    if (first <= fromPage) {
      // Read already, or the one holding fromPage: it starts there.
      spans.assign(1, {static_cast<int32_t>(i), fromPage, lastPage, 1});
      continue;
    }
    if (spans.empty()) {
      // Front matter: read with the first chapter.
      spans.push_back({static_cast<int32_t>(i), fromPage, lastPage, 1});
      continue;
    }
    // Each span runs to lastPage until the next chapter cuts it short. Chapters at 1, 11 and 41
    // read from page 5 to 60 give 5-10, 11-40 and 41-60.
    spans.back().to = first - 1;
    spans.push_back({static_cast<int32_t>(i), first, lastPage, 1});
  }
  if (spans.empty()) return {};

  if (days >= 1) {
    const double share = static_cast<double>(lastPage - fromPage + 1) / days;
    for (Span& s : spans) {
      // Only a chapter well above an average day is divided, into about as many parts as it has
      // days' worth of pages. With spans of 6, 30 and 20 pages over 4 days the share is 14, so
      // only the 30 exceeds 21 and it becomes 2 parts.
      if (s.length() >= 2 && s.length() > 1.5 * share) {
        const auto parts =
            static_cast<int32_t>(std::lround(s.length() / share));
        // The upper bound matters when there are more days than pages: share is then below 1 and
        // the rounded count could exceed the pages there are.
        s.parts = std::clamp(parts, 2, s.length());
      }
    }
    int64_t units = 0;
    for (const Span& s : spans) units += s.parts;
    // The largest part first, the earlier chapter of equals.
    auto largestPart = [&](size_t i) {
      return (spans[i].length() + spans[i].parts - 1) / spans[i].parts;
    };
    auto smaller = [&](size_t a, size_t b) {
      const int32_t pa = largestPart(a), pb = largestPart(b);
      // The queue's top is its greatest element, so the lower index has to count as the greater
      // one among equals.
      return pa != pb ? pa < pb : a > b;
    };
    std::priority_queue<size_t, std::vector<size_t>, decltype(smaller)> queue(
        smaller);
    for (size_t i = 0; i < spans.size(); ++i) queue.push(i);
    // With fewer units than days some days would have nothing to read, so the largest parts are
    // divided further. A span's parts change only while its index is out of the queue, which keeps
    // the queue's order valid.
    while (units < days && !queue.empty()) {
      const size_t i = queue.top();
      queue.pop();
      // Every part left is one page.
      if (largestPart(i) <= 1) break;
      ++spans[i].parts;
      ++units;
      queue.push(i);
    }
  }

  std::vector<ChapterUnit> units;
  for (const Span& s : spans)
    appendParts(units, s.chapter, s.from, s.to, s.parts);
  return units;
}

int32_t smallestLargestDay(const std::vector<int32_t>& pages, int32_t days) {
  const Loads loads(pages);
  // The total is always a sufficient ceiling, since a single day of that size reads everything.
  return static_cast<int32_t>(
      loads.smallestLargest(pages.size(), days, loads.total()));
}

std::vector<int32_t> groupUnits(const std::vector<int32_t>& pages,
                                int32_t days) {
  if (days < 1) return {};
  std::vector<int32_t> perDay(static_cast<size_t>(days), 0);
  const Loads loads(pages);
  size_t n = pages.size();
  int64_t ceiling = loads.total();
  // Days are filled from the last one back. For 3, 5, 2 over 2 days, day 2 may hold 7 and takes
  // the units 2 and 5, day 1 is left with 3, and the result is 1, 2.
  for (int32_t day = days; day >= 1 && n > 0; --day) {
    // The days up to this one read the first n units: their largest day as
    // small as it can be (never above the later days' one) ...
    const int64_t most = loads.smallestLargest(n, day, ceiling);
    // The units left over fit into the earlier days within most, so it can serve as the ceiling
    // for the next search.
    ceiling = most;
    // ... and this day as much of it as fits, leaving a unit for each day
    // before it while there are enough.
    const size_t keep = n >= static_cast<size_t>(day) ? day - 1 : 0;
    // The day's last unit needs no test, as most is never below the largest unit.
    size_t start = n - 1;
    while (start > keep && loads.sum(start - 1, n) <= most) --start;
    perDay[static_cast<size_t>(day - 1)] = static_cast<int32_t>(n - start);
    n = start;
  }
  return perDay;
}

std::vector<ChapterDay> chapterDays(const Chapters& chapters,
                                    const std::vector<ChapterUnit>& units,
                                    const std::vector<int32_t>& unitsPerDay) {
  std::vector<ChapterDay> days;
  size_t next = 0;
  for (int32_t count : unitsPerDay) {
    ChapterDay day;
    // A day without units, or with a count beyond the units left, keeps the default values and
    // does not move next. It is still added, so the result has one entry per count.
    if (count > 0 && next + static_cast<size_t>(count) <= units.size()) {
      const ChapterUnit& a = units[next];
      const ChapterUnit& b = units[next + static_cast<size_t>(count) - 1];
      day.fromPage = a.fromPage;
      day.toPage = b.toPage;
      // Units hold the chapter's index from 0, while days and labels number chapters from 1.
      day.firstChapter = a.chapter + 1;
      day.lastChapter = b.chapter + 1;
      const wxString& nameA = chapters[static_cast<size_t>(a.chapter)].name;
      if (a.chapter == b.chapter) {
        day.label = wxString::Format("%d ", day.firstChapter) +
                    named(nameA, partPhrase(a.part, b.part, a.parts));
      } else {
        // Only the two ends are named: from part 2 of 2 of chapter 2 to part 1 of 3 of chapter 4
        // reads "2-4 Trade (part 2 of 2) ... Law (part 1 of 3)".
        const wxString& nameB = chapters[static_cast<size_t>(b.chapter)].name;
        // A nameless end is left out with its " ... ".
        const wxString first =
            named(nameA, partPhrase(a.part, a.parts, a.parts));
        const wxString last = named(nameB, partPhrase(1, b.part, b.parts));
        day.label =
            wxString::Format("%d-%d ", day.firstChapter, day.lastChapter) +
            first + (first.empty() || last.empty() ? "" : " ... ") + last;
      }
      // Removes the space after the number when there is no name to follow it.
      day.label = trimmed(day.label);
      next += static_cast<size_t>(count);
    }
    days.push_back(day);
  }
  return days;
}

std::vector<ChapterDay> planChapterDays(const Chapters& chapters,
                                        int32_t fromPage, int32_t lastPage,
                                        int32_t days) {
  const std::vector<ChapterUnit> units =
      chapterUnits(chapters, fromPage, lastPage, days);
  std::vector<int32_t> pages;
  pages.reserve(units.size());
  // groupUnits sees page counts alone, in unit order, so its counts can be applied straight to
  // units.
  for (const ChapterUnit& u : units) pages.push_back(u.pages());
  return chapterDays(chapters, units, groupUnits(pages, days));
}

int32_t largestChapterDay(const Chapters& chapters, int32_t fromPage,
                          int32_t lastPage, int32_t days) {
  if (days < 1) return 0;
  std::vector<int32_t> pages;
  // The same division into units as in planChapterDays is used, so the figure is the largest day
  // of the schedule that one would give.
  for (const ChapterUnit& u : chapterUnits(chapters, fromPage, lastPage, days))
    pages.push_back(u.pages());
  return smallestLargestDay(pages, days);
}

bool chaptersKeepPace(const Chapters& chapters, int32_t fromPage,
                      int32_t lastPage, int32_t days, int32_t pace) {
  if (days < 1) return false;
  // With no pages left to read the largest day is 0, which any pace from 0 up keeps.
  return largestChapterDay(chapters, fromPage, lastPage, days) <= pace;
}

std::vector<wxDateTime> readingDates(const PlanInput& plan) {
  // A date is off when its day index first turns up past the placeholder at
  // position 0, as the plan table tests it.
  std::vector<int32_t> off;
  // With daysOff empty the loop does not run, so front() is never asked of an empty list.
  for (size_t p = 1; p < plan.daysOff.size(); ++p) {
    if (plan.daysOff[p] != plan.daysOff.front()) off.push_back(plan.daysOff[p]);
  }
  // binary_search below needs the indexes sorted.
  std::sort(off.begin(), off.end());
  std::vector<wxDateTime> dates;
  const DayNumber last = dayNumberOf(plan.finish);
  // Start and finish are both included; a finish before the start gives no dates.
  for (DayNumber d = dayNumberOf(plan.start); d <= last; ++d) {
    if (!std::binary_search(off.begin(), off.end(), dayIndexOf(d)))
      dates.push_back(dateOfDayNumber(d));
  }
  return dates;
}

int32_t chapterOfPage(const Chapters& chapters, int32_t page) {
  if (chapters.empty()) return -1;
  const auto after = std::upper_bound(
      chapters.begin(), chapters.end(), page,
      [](int32_t p, const Chapter& c) { return p < c.firstPage; });
  // A page before the first chapter counts as the first chapter's, as chapterUnits treats front
  // matter. Otherwise the chapter is the last one starting at or before the page: with chapters at
  // 1, 11 and 41, page 40 gives index 1.
  if (after == chapters.begin()) return 0;
  return static_cast<int32_t>(after - chapters.begin()) - 1;
}
