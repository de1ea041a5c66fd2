// The command line's table against what documents it: the usage, the manual
// page's synopsis and options, the README's command-line section and the
// export kinds, so that a command or option cannot be added, renamed or
// given other operands without them.
#include "command_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "export_kinds.h"
#include "run_program.h"
#include "temp_folder.h"
#include "test_support.h"

namespace {

const std::string kSource = VELISTO_FIXTURES "/../..";

void replaceAll(std::string& text, const std::string& from,
                const std::string& to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos;
       at += to.size())
    text.replace(at, from.size(), to);
}

// A request's arguments: words, or quoted with their blanks.
std::vector<std::string> roffArguments(const std::string& line) {
  std::vector<std::string> args;
  for (size_t i = 0; i < line.size();) {
    if (line[i] == ' ') {
      ++i;
    } else if (line[i] == '"') {
      const size_t end = line.find('"', i + 1);
      args.push_back(line.substr(i + 1, end - i - 1));
      i = end == std::string::npos ? line.size() : end + 1;
    } else {
      const size_t end = std::min(line.find(' ', i), line.size());
      args.push_back(line.substr(i, end - i));
      i = end;
    }
  }
  return args;
}

// The manual page's sections as a reader sees their lines, near enough: the
// font requests' words set as they print, escapes gone, a line per break
// and per paragraph tag.
std::map<std::string, std::vector<std::string>> manSections(
    const std::string& page) {
  std::map<std::string, std::vector<std::string>> sections;
  std::vector<std::string>* lines = nullptr;
  std::string current;
  bool tag = false;
  auto end = [&] {
    if (lines != nullptr && !current.empty()) lines->push_back(current);
    current.clear();
  };
  std::istringstream in(page);
  for (std::string line; std::getline(in, line);) {
    replaceAll(line, "\\-", "-");
    for (const char* font : {"\\fR", "\\fP", "\\fB", "\\fI"})
      replaceAll(line, font, "");
    std::string text;
    if (line.rfind(".SH ", 0) == 0) {
      end();
      lines = &sections[line.substr(4)];
      continue;
    }
    if (line.rfind(".TP", 0) == 0) {
      end();
      tag = true;
      continue;
    }
    if (line.rfind(".B ", 0) == 0 || line.rfind(".I ", 0) == 0) {
      for (const std::string& word : roffArguments(line.substr(3)))
        text += (text.empty() ? "" : " ") + word;
    } else if (line.size() > 4 && line[0] == '.' && line[3] == ' ' &&
               std::string("BIR").find(line[1]) != std::string::npos &&
               std::string("BIR").find(line[2]) != std::string::npos) {
      for (const std::string& word : roffArguments(line.substr(4)))
        text += word;
    } else if (line.rfind(".", 0) == 0) {
      end();
      continue;
    } else {
      text = line;
    }
    current += (current.empty() ? "" : " ") + text;
    if (tag) {
      end();
      tag = false;
    }
  }
  end();
  return sections;
}

bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines)
    if (l == line) return true;
  return false;
}

TEST(CommandTable, ManualPageShowsEveryCommandAndOption) {
  auto sections = manSections(readFile(kSource + "/dist/velisto.1"));
  const std::vector<std::string>& synopsis = sections["SYNOPSIS"];
  const std::vector<std::string>& options = sections["OPTIONS"];
  ASSERT_FALSE(synopsis.empty());
  ASSERT_FALSE(options.empty());
  for (const Command& command : kCommands) {
    SCOPED_TRACE(command.name);
    EXPECT_TRUE(hasLine(synopsis, "velisto " + spelled(command)));
    EXPECT_TRUE(
        hasLine(options, command.alias == nullptr
                             ? spelled(command)
                             : spelled(command) + ", " + command.alias));
  }
  for (const Option& option : kOptions) {
    SCOPED_TRACE(option.name);
    const std::string name = option.name;
    bool inSynopsis = false, tagged = false;
    for (const std::string& line : synopsis)
      inSynopsis = inSynopsis ||
                   line.find("[" + name + " ") != std::string::npos ||
                   line.find("[" + name + "]") != std::string::npos;
    for (const std::string& line : options)
      tagged = tagged || line == name || line.rfind(name + " ", 0) == 0;
    EXPECT_TRUE(inSynopsis);
    EXPECT_TRUE(tagged);
  }
  // And no command the program has not.
  for (const std::string& line : synopsis) {
    if (line.rfind("velisto -", 0) != 0) continue;
    const std::string name = line.substr(8, line.find(' ', 8) - 8);
    bool known = false;
    for (const Command& command : kCommands) known |= name == command.name;
    EXPECT_TRUE(known) << line;
  }
}

TEST(CommandTable, ReadmeListsEveryCommandAndOption) {
  const std::string readme = readFile(kSource + "/README.md");
  const size_t begin = readme.find("\n## Command line\n");
  ASSERT_NE(begin, std::string::npos);
  const std::string section =
      readme.substr(begin, readme.find("\n## ", begin + 1) - begin);
  // Code spans, the command's own or after "velisto ".
  auto quoted = [&section](const std::string& text) {
    return section.find("`" + text + "`") != std::string::npos ||
           section.find("`velisto " + text + "`") != std::string::npos;
  };
  for (const Command& command : kCommands)
    EXPECT_TRUE(quoted(spelled(command))) << spelled(command);
  for (const Option& option : kOptions) {
    const std::string text =
        option.value == nullptr ? option.name
                                : std::string(option.name) + " " + option.value;
    EXPECT_TRUE(quoted(text)) << text;
  }
}

TEST(CommandTable, ExportCommandsAreTheExportKinds) {
  int exports = 0;
  for (const Command& command : kCommands) {
    SCOPED_TRACE(command.name);
    const ExportKind* kind = exportKindOfFlag(command.name);
    EXPECT_EQ(kind != nullptr, command.handler == Handler::kExport);
    // The usage says what an export writes as the File menu's table does.
    EXPECT_EQ(command.usage == nullptr, kind != nullptr);
    if (kind == nullptr) continue;
    ++exports;
    ASSERT_EQ(command.operandCount, 2);
    EXPECT_EQ(command.operands[0].role, Role::kFile);
    EXPECT_EQ(command.operands[1].role, Role::kOutput);
    std::string out = "OUT." + std::string(kind->extension);
    if (kind->otherExtension != nullptr)
      out += "|OUT." + std::string(kind->otherExtension);
    EXPECT_EQ(command.operands[1].name, out);
  }
  EXPECT_EQ(exports, static_cast<int>(std::size(kExportKinds)));
}

// The parser takes an optional operand only at the end, and one operand that
// repeats in a command with no optional one.
TEST(CommandTable, OnlyTheLastOperandIsOptionalAndOneAtMostRepeats) {
  for (const Command& command : kCommands) {
    SCOPED_TRACE(command.name);
    int optional = 0, repeating = 0;
    for (int i = 0; i < command.operandCount; ++i) {
      optional += command.operands[i].optional;
      repeating += command.operands[i].repeats;
      if (i + 1 < command.operandCount) {
        EXPECT_FALSE(command.operands[i].optional) << i;
      }
    }
    EXPECT_LE(repeating, 1);
    EXPECT_TRUE(optional == 0 || repeating == 0);
  }
}

// The usage generated from the tables reads as it was written by hand.
TEST(CommandTable, UsageIsAsItWas) {
  const Outcome help = runVelisto({"--help"}, TempFolder().path());
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, readFile(kSource + "/tests/fixtures/usage.txt"));
  EXPECT_EQ(help.err, "");
}

}  // namespace
