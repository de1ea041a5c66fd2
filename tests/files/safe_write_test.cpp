// Where a save may write and what it must leave alone: links are written
// through, what is not a plain file of ours to replace is refused, owner,
// group and mode are kept, a failed folder sync is reported, and leftovers of
// a crashed save are cleaned up without touching anything else.
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "plan_file.h"
#include "plan_messages.h"
#include "test_support.h"
#include "write_in_child.h"

namespace {

const std::string kOld = "Old Book\r\n3\r\n9\r\n37000.5\r\n37001.5\r\n";
const std::string kNew = "Moby Dick\r\n1\r\n250\r\n37642.5\r\n37669.5\r\n";

struct stat lstatOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info;
}

std::string linkText(const std::string& path) {
  char buffer[4096];
  const ssize_t n = readlink(path.c_str(), buffer, sizeof buffer);
  return n < 0 ? std::string() : std::string(buffer, static_cast<size_t>(n));
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Sets a file's times (not a link's target's) to seconds ago.
void age(const std::string& path, int seconds) {
  timespec times[2];
  clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= seconds;
  times[1] = times[0];
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0)
      << path;
}

// A fresh folder per test, open to nobody.
class WriteTarget : public WithTempFolder {
 protected:
  void SetUp() override { ASSERT_EQ(chmod(dir_.c_str(), 0755), 0); }
  void TearDown() override { plan_file_testing::setFolderSync(nullptr); }
  std::string at(const std::string& name) const { return path(name); }
  std::string folder(const std::string& name, mode_t mode = 0755) const {
    const std::string path = at(name);
    EXPECT_EQ(mkdir(path.c_str(), 0700), 0) << path;
    EXPECT_EQ(chmod(path.c_str(), mode), 0) << path;
    return path;
  }
  std::string plan(const std::string& name, mode_t mode = 0644,
                   const std::string& bytes = kOld) const {
    const std::string path = at(name);
    writeFile(path, bytes);
    EXPECT_EQ(chmod(path.c_str(), mode), 0) << path;
    return path;
  }
  static std::set<std::string> entries(const std::string& folder) {
    return folderEntries(folder);
  }
};

}  // namespace

TEST_F(WriteTarget, SymbolicLinksAreWrittenThroughAndStayLinks) {
  // Each case in a folder of its own: "in" holds the link, "out" the file it
  // leads to. Where the file lies in another folder, the link's folder is
  // made read-only and the writer runs as nobody: the save can only succeed
  // with its temporary file beside the real file.
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // name, text
    std::string real;  // relative to the case folder
  } cases[] = {
      {"relative, same folder", {{"in/plan.qrp", "real.qrp"}}, "in/real.qrp"},
      {"relative, another folder",
       {{"in/plan.qrp", "../out/real.qrp"}},
       "out/real.qrp"},
      {"absolute", {{"in/plan.qrp", "@/out/real.qrp"}}, "out/real.qrp"},
      {"chain through a third folder, each step relative to its link",
       {{"in/plan.qrp", "../hop/middle.qrp"},
        {"hop/middle.qrp", "../out/real.qrp"}},
       "out/real.qrp"},
  };
  int number = 0;
  for (const auto& c : cases) {
    const std::string base = folder("case" + std::to_string(++number));
    const std::string name = "case" + std::to_string(number) + "/";
    folder(name + "in");
    folder(name + "out", 0777);
    folder(name + "hop");
    const std::string real = plan(name + c.real, 0666);
    for (const auto& [link, text] : c.links) {
      std::string target = text;
      if (target[0] == '@') target = base + target.substr(1);
      ASSERT_EQ(symlink(target.c_str(), (base + "/" + link).c_str()), 0);
    }
    const bool elsewhere = c.real.rfind("out/", 0) == 0;
    if (elsewhere) {
      ASSERT_EQ(chmod((base + "/in").c_str(), 0555), 0);
      ASSERT_EQ(chmod((base + "/hop").c_str(), 0555), 0);
    }
    const std::string link = base + "/in/plan.qrp";
    const std::string linkBefore = linkText(link);
    const auto inBefore = entries(base + "/in");
    const auto outBefore = entries(base + "/out");

    const WriteOutcome out = writeInChild(link, kNew, elsewhere);
    ASSERT_TRUE(out.ended) << c.what;
    EXPECT_TRUE(out.written) << c.what << ": " << out.error;
    EXPECT_EQ(readFile(real), kNew) << c.what;
    EXPECT_TRUE(S_ISLNK(lstatOf(link).st_mode)) << c.what;
    EXPECT_EQ(linkText(link), linkBefore) << c.what;
    EXPECT_EQ(lstatOf(real).st_mode & 07777, 0666u) << c.what;
    EXPECT_EQ(entries(base + "/in"), inBefore) << c.what;
    EXPECT_EQ(entries(base + "/out"), outBefore) << c.what;
  }
}

TEST_F(WriteTarget, DanglingLinksMakeTheFileTheyNameOrFailWithAReason) {
  folder("made");
  ASSERT_EQ(symlink("made/new.qrp", at("fresh.qrp").c_str()), 0);
  ASSERT_EQ(symlink("no folder/new.qrp", at("nowhere.qrp").c_str()), 0);
  ASSERT_EQ(symlink("loop-b.qrp", at("loop-a.qrp").c_str()), 0);
  ASSERT_EQ(symlink("loop-a.qrp", at("loop-b.qrp").c_str()), 0);

  const struct {
    const char* link;
    bool written;
    const char* reason;
  } cases[] = {
      {"fresh.qrp", true, ""},
      {"nowhere.qrp", false, "No such file"},
      {"loop-a.qrp", false, "symbolic links"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(writeFileAtomically(at(c.link), kNew, error), c.written)
        << c.link << ": " << error;
    EXPECT_TRUE(contains(error, c.reason)) << c.link << ": " << error;
    EXPECT_TRUE(S_ISLNK(lstatOf(at(c.link)).st_mode)) << c.link;
  }
  EXPECT_EQ(readFile(at("made/new.qrp")), kNew);
  EXPECT_TRUE(S_ISREG(lstatOf(at("made/new.qrp")).st_mode));
  EXPECT_EQ(entries(dir_),
            (std::set<std::string>{"fresh.qrp", "loop-a.qrp", "loop-b.qrp",
                                   "made", "nowhere.qrp"}));
  EXPECT_EQ(entries(at("made")), std::set<std::string>{"new.qrp"});
}

TEST_F(WriteTarget, WhatIsNotARegularFileIsRefusedAndLeftAsItIs) {
  ASSERT_EQ(mkfifo(at("pipe.qrp").c_str(), 0666), 0);
  ASSERT_EQ(symlink("pipe.qrp", at("to-pipe.qrp").c_str()), 0);
  ASSERT_EQ(symlink("/dev/null", at("to-null.csv").c_str()), 0);
  folder("folder.qrp");
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = at("socket.qrp");
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address),
            0);

  struct Case {
    std::string path;
    std::string named;  // how the message speaks of it
    const char* reason;
  };
  std::vector<Case> cases = {
      {at("pipe.qrp"), "it is a named pipe", "not a regular file"},
      {at("to-pipe.qrp"), "it leads to " + at("pipe.qrp") + ", which is",
       "not a regular file"},
      {at("to-null.csv"), "it leads to /dev/null, which is a device",
       "not a regular file"},
      {at("socket.qrp"), "it is a socket", "not a regular file"},
      {at("folder.qrp"), "it is", "folder"},
  };
  // A device node of our own needs root (and a system that allows it).
  if (mknod(at("null.csv").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
    cases.push_back({at("null.csv"), "it is a device", "not a regular file"});

  const auto before = entries(dir_);
  for (const Case& c : cases) {
    const mode_t type = lstatOf(c.path).st_mode & S_IFMT;
    const WriteOutcome out = writeInChild(c.path, kNew);
    ASSERT_TRUE(out.ended) << c.path << " made the writer wait";
    EXPECT_FALSE(out.written) << c.path;
    EXPECT_TRUE(contains(out.error, c.named)) << c.path << ": " << out.error;
    EXPECT_TRUE(contains(out.error, c.reason)) << c.path << ": " << out.error;
    EXPECT_EQ(lstatOf(c.path).st_mode & S_IFMT, type) << c.path;
  }
  EXPECT_EQ(entries(dir_), before);
  EXPECT_EQ(entries(at("folder.qrp")), std::set<std::string>{});
  struct stat null {};
  ASSERT_EQ(stat("/dev/null", &null), 0);
  EXPECT_TRUE(S_ISCHR(null.st_mode));
  close(sock);
}

TEST_F(WriteTarget, ReadOnlyFilesAreRefusedEvenForRoot) {
  // Root may write anything, so the mode bits decide, not access().
  const struct {
    const char* name;
    mode_t mode;
    bool asNobody;  // a file of root's that nobody may not write
    bool viaLink;
    bool refused;
  } cases[] = {
      {"read-only.qrp", 0444, false, false, true},
      {"owner-only-read.qrp", 0400, false, false, true},
      {"through-a-link.qrp", 0444, false, true, true},
      {"writable.qrp", 0644, false, false, false},
      {"someone-elses.qrp", 0644, true, false, true},
  };
  ASSERT_EQ(chmod(dir_.c_str(), 0777), 0);
  for (const auto& c : cases) {
    if (c.asNobody && !isRoot()) continue;
    const std::string real = plan(c.name, c.mode);
    std::string path = real;
    if (c.viaLink) {
      path = at(std::string("link-to-") + c.name);
      ASSERT_EQ(symlink(c.name, path.c_str()), 0);
    }
    const auto before = entries(dir_);
    const WriteOutcome out = writeInChild(path, kNew, c.asNobody);
    ASSERT_TRUE(out.ended) << c.name;
    EXPECT_EQ(out.written, !c.refused) << c.name << ": " << out.error;
    EXPECT_EQ(readFile(real), c.refused ? kOld : kNew) << c.name;
    EXPECT_EQ(lstatOf(real).st_mode & 07777, c.mode) << c.name;
    EXPECT_EQ(entries(dir_), before) << c.name;
    if (c.refused) {
      // Callers name the path they gave; a file behind a link is named too.
      const std::string reason =
          c.viaLink ? "it leads to " + real + ", which is read-only"
                    : "it is read-only";
      EXPECT_EQ(out.error, reason) << c.name;
    }
  }
}

TEST_F(WriteTarget, FilesWithOtherHardLinksAreRefusedAndKeepTheirLinks) {
  // Replacing would leave the other names with the old plan; writing in place
  // could leave a half-written plan. Neither is done.
  const std::string first = plan("first.qrp");
  ASSERT_EQ(link(first.c_str(), at("second.qrp").c_str()), 0);
  ASSERT_EQ(symlink("first.qrp", at("link.qrp").c_str()), 0);
  const auto before = entries(dir_);
  for (const std::string& path : {first, at("second.qrp"), at("link.qrp")}) {
    std::string error;
    EXPECT_FALSE(writeFileAtomically(path, kNew, error)) << path;
    EXPECT_TRUE(contains(error, "hard link")) << path << ": " << error;
    EXPECT_EQ(readFile(first), kOld) << path;
    EXPECT_EQ(lstatOf(first).st_nlink, 2u) << path;
    EXPECT_EQ(entries(dir_), before) << path;
  }
}

TEST_F(WriteTarget, OwnerGroupAndModeOfAReplacedFileAreKept) {
  // The owner can only be given away by root: elsewhere the files are ours
  // and only the mode is checked.
  const struct {
    const char* name;
    mode_t mode;
    uid_t owner;
    gid_t group;
  } cases[] = {
      {"nobodys.qrp", 0640, kNobody, kNobody},
      {"group-of-nobody.qrp", 0664, 0, kNobody},
      {"private.qrp", 0600, kNobody, 0},
      {"odd-mode.qrp", 0604, kNobody, kNobody},
  };
  for (const auto& c : cases) {
    const std::string path = plan(c.name, c.mode);
    if (isRoot()) {
      ASSERT_EQ(chown(path.c_str(), c.owner, c.group), 0);
    }
    const struct stat before = lstatOf(path);
    std::string error;
    ASSERT_TRUE(writeFileAtomically(path, kNew, error)) << c.name << error;
    const struct stat after = lstatOf(path);
    EXPECT_EQ(readFile(path), kNew) << c.name;
    EXPECT_NE(after.st_ino, before.st_ino) << c.name << " was not replaced";
    EXPECT_EQ(after.st_mode & 07777, c.mode) << c.name;
    EXPECT_EQ(after.st_uid, before.st_uid) << c.name;
    EXPECT_EQ(after.st_gid, before.st_gid) << c.name;
  }
}

namespace {

int failingSync(int) {
  errno = EIO;
  return -1;
}

int syncCalls = 0;
int countingSync(int fd) {
  ++syncCalls;
  return fsync(fd);
}

}  // namespace

TEST_F(WriteTarget, AFailedSyncOfTheFolderIsReportedNotSuccess) {
  const std::string path = plan("plan.qrp");
  std::string error;

  plan_file_testing::setFolderSync(countingSync);
  ASSERT_TRUE(writeFileAtomically(path, kOld, error)) << error;
  EXPECT_EQ(syncCalls, 1);

  plan_file_testing::setFolderSync(failingSync);
  EXPECT_FALSE(writeFileAtomically(path, kNew, error));
  EXPECT_TRUE(contains(error, std::strerror(EIO))) << error;
  EXPECT_TRUE(contains(error, "it was written")) << error;
  // The new file is in place; only its staying there after a power cut is
  // in doubt, and the message must not claim the old file is unchanged.
  EXPECT_EQ(readFile(path), kNew);
  const std::string message =
      plan_messages::cannotSave(path, wxString::FromUTF8(error)).utf8_string();
  EXPECT_FALSE(contains(message, "unchanged")) << message;
  EXPECT_EQ(entries(dir_), std::set<std::string>{"plan.qrp"});

  // Other failures still say the old file was left alone.
  EXPECT_TRUE(contains(plan_messages::cannotSave(path,
                                                 "No space left on "
                                                 "device")
                           .utf8_string(),
                       "unchanged"));
}

TEST_F(WriteTarget, StaleTemporaryFilesOfOursAreRemovedAndNothingElse) {
  const std::string other = folder("other");
  const struct {
    std::string name;
    int ageSeconds;
    bool removed;
  } files[] = {
      {".velisto-save-Ab12Cd", 120, true},
      {".velisto-save-zzzzzz", 3600, true},
      {".velisto-save-Fresh1", 0, false},     // maybe a save going on now
      {".velisto-save-Ab12C", 120, false},    // too short
      {".velisto-save-Ab12Cde", 120, false},  // too long
      {".velisto-save-Ab_2Cd", 120, false},   // not a character mkstemp uses
      {".velisto-save-Ab12Cd.qrp", 120, false},
      {"velisto-save-Ab12Cd", 120, false},
      {".Velisto-save-Ab12Cd", 120, false},
      {"other/.velisto-save-Ab12Cd", 120, false},  // not the folder saved to
  };
  for (const auto& f : files) {
    plan(f.name, 0600, "leftover");
    age(at(f.name), f.ageSeconds);
  }
  // Matching names that are not our plain files.
  folder(".velisto-save-Dir123");
  age(at(".velisto-save-Dir123"), 120);
  const std::string kept = plan("kept.qrp", 0600, "kept");
  ASSERT_EQ(symlink("kept.qrp", at(".velisto-save-Lnk123").c_str()), 0);
  age(at(".velisto-save-Lnk123"), 120);
  age(kept, 120);
  if (isRoot()) {
    plan(".velisto-save-Nby123", 0600, "someone else's");
    ASSERT_EQ(chown(at(".velisto-save-Nby123").c_str(), kNobody, kNobody), 0);
    age(at(".velisto-save-Nby123"), 120);
  }

  std::set<std::string> expected = entries(dir_);
  for (const auto& f : files)
    if (f.removed) expected.erase(f.name);
  expected.insert("plan.qrp");
  const auto otherBefore = entries(other);

  std::string error;
  ASSERT_TRUE(writeFileAtomically(at("plan.qrp"), kNew, error)) << error;
  EXPECT_EQ(entries(dir_), expected);
  EXPECT_EQ(entries(other), otherBefore);
  EXPECT_EQ(readFile(kept), "kept");
}
