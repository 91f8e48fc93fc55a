/*
 * Tests append_record, which takes a ResultsLocation and one line, and returns "" on success or a
 * message saying what failed. It creates missing folders with no access for group or others, and
 * adds a newline to each record. A torn last line must not spoil the next record, and concurrent
 * writers from forked processes must leave only whole lines. Under root it writes with an invoking
 * user's rights and then restores root's ids. read_history reads the file back and counts corrupt
 * lines.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "results/history/history.h"
#include "results/record/record_append.h"
#include "tests/support/files.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace support;

namespace fs = std::filesystem;

// Only the file is set. The other fields keep their defaults, so the location carries no error and
// no invoking user.
ResultsLocation at(const std::string& file) {
  ResultsLocation location;
  location.file = file;
  return location;
}

// A record line whose "n" and "of" say which writer wrote it and which of its
// records it is, padded to a size of its own so the writes differ in length.
std::string numbered_line(int writer, int n) {
  // The padding is 500 + 97 × ((writer + n) % 40) characters, between 500 and 4283. For example,
  // writer 2 and record 5 give 500 + 97 × 7 = 1179. The figure is n + 1, so record 2 has figure 3.
  nlohmann::ordered_json record = {{"time", "2025-01-02T03:04:05Z"},
                                   {"program", "writer"},
                                   {"measured", {{"writer", writer}, {"n", n}}},
                                   {"figure", n + 1},
                                   {"unit", "MB/s"},
                                   {"machine", {{"processor", std::string(500 + 97 * ((writer + n) % 40), 'x')}}}};
  return record.dump();
}

TEST(RecordAppend, MakesTheFoldersAndAppendsWholeLines) {
  ScratchFolder scratch;
  const std::string file = scratch.path + "/state/quorvist/results.jsonl";
  // Neither folder exists yet, so the first call must create state and state/quorvist.
  ASSERT_EQ(append_record(at(file), "{\"first\":1}"), "");
  ASSERT_EQ(append_record(at(file), "{\"second\":2}"), "");
  EXPECT_EQ(read_file(file), "{\"first\":1}\n{\"second\":2}\n");
  for (const std::string& folder : {scratch.path + "/state", scratch.path + "/state/quorvist"}) {
    struct stat status {};
    ASSERT_EQ(stat(folder.c_str(), &status), 0) << folder;
    // No group or other permission bits may be set on either folder it made.
    EXPECT_EQ(status.st_mode & 0077, 0u) << folder << " is open to others";
  }
}

// A record cut short (a full disk, a killed writer) must not swallow the next one.
TEST(RecordAppend, ATornLastLineDoesNotCostTheNextRecord) {
  ScratchFolder scratch;
  const std::string file = scratch.path + "/results.jsonl";
  // This leaves one whole line, then the first 100 characters of another line with no newline
  // after them.
  std::ofstream(file) << numbered_line(0, 0) << "\n" << numbered_line(0, 1).substr(0, 100);
  ASSERT_EQ(append_record(at(file), numbered_line(0, 2)), "");
  std::istringstream in(read_file(file));
  const History history = read_history(in);
  // The torn fragment is expected to count as exactly one corrupt line. The appended record,
  // record 2 with figure 3, still reads back whole.
  EXPECT_EQ(history.corrupt_lines, 1u);
  ASSERT_EQ(history.records.size(), 2u) << read_file(file);
  EXPECT_EQ(history.records[1].figure, 3);
}

TEST(RecordAppend, FailuresSayWhatAndWhy) {
  struct Case {
    const char* name;
    std::function<std::string(const std::string& scratch)> lay_out;  // returns the file to append to
    const char* reason;
  };
  const Case cases[] = {
      {"a file where the folder should be",
       [](const std::string& s) {
         std::ofstream(s + "/state") << "not a folder";
         return s + "/state/quorvist/results.jsonl";
       },
       "cannot make the folder "},
      {"a full disk",
       [](const std::string& s) {
         fs::create_symlink("/dev/full", s + "/results.jsonl");
         return s + "/results.jsonl";
       },
       "cannot write: No space left on device"},
      {"a folder where the file should be",
       [](const std::string& s) {
         fs::create_directory(s + "/results.jsonl");
         return s + "/results.jsonl";
       },
       "cannot open it: Is a directory"},
  };
  for (const Case& c : cases) {
    ScratchFolder scratch;
    // Only the reason is checked, since the rest of the message names scratch paths that change
    // from run to run.
    const std::string error = append_record(at(c.lay_out(scratch.path)), "{}");
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
  // A location that already carries an error is expected to return that error unchanged, without
  // writing.
  ResultsLocation nowhere;
  nowhere.error = "no home folder is known (HOME is not set)";
  EXPECT_EQ(append_record(nowhere, "{}"), nowhere.error);
}

TEST(RecordAppend, ConcurrentWritersLeaveOnlyWholeLines) {
  constexpr int writer_count = 6;
  constexpr int records_each = 150;
  ScratchFolder scratch;
  const std::string file = scratch.path + "/quorvist/results.jsonl";
  std::vector<pid_t> writers;
  for (int writer = 0; writer < writer_count; ++writer) {
    // Each child writes its 150 records and exits 1 if any append failed. _exit skips atexit
    // handlers and stdio flushing in the forked copy.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int failures = 0;
      for (int n = 0; n < records_each; ++n) failures += !append_record(at(file), numbered_line(writer, n)).empty();
      _exit(failures == 0 ? 0 : 1);
    }
    writers.push_back(pid);
  }
  for (const pid_t pid : writers) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed";
  }
  std::istringstream in(read_file(file));
  const History history = read_history(in);
  EXPECT_EQ(history.corrupt_lines, 0u);
  // 6 writers × 150 records gives 900 lines, with none corrupt.
  ASSERT_EQ(history.records.size(), static_cast<size_t>(writer_count * records_each));
  std::set<std::pair<int, int>> seen;
  for (const Record& record : history.records) {
    seen.insert({record.json["measured"]["writer"].get<int>(), record.json["measured"]["n"].get<int>()});
    // Each line must read back exactly as numbered_line would build it again, so no two writes
    // interleaved.
    EXPECT_EQ(record.json.dump(), numbered_line(record.json["measured"]["writer"], record.json["measured"]["n"]));
  }
  // 900 distinct (writer, n) pairs means each record appears once, with none lost or repeated.
  EXPECT_EQ(seen.size(), static_cast<size_t>(writer_count * records_each));
}

// Root writing for the user who ran sudo: the folders and the file are that
// user's, and root's identity is back afterwards.
TEST(RecordAppend, ForTheInvokingUserWithTheirRights) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, as under sudo";
  // Saved so the test can check that append_record restores root's effective group after writing
  // as the user.
  const gid_t root_group = getegid();
  ScratchFolder scratch;
  // The user may pass through the scratch folder and owns the state folder, as in a home.
  ASSERT_EQ(chmod(scratch.path.c_str(), 0755), 0);
  const std::string state = scratch.path + "/state";
  ASSERT_EQ(mkdir(state.c_str(), 0700), 0);
  ASSERT_EQ(chown(state.c_str(), 65534, 65534), 0);
  ResultsLocation location = at(state + "/quorvist/results.jsonl");
  // The invoking user is given as an Account with ids 65534; the state folder was made theirs
  // above.
  location.invoking_user = Account{65534, 65534, "/nonexistent"};
  ASSERT_EQ(append_record(location, "{}"), "");
  for (const std::string& path : {state + "/quorvist", location.file}) {
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0) << path;
    EXPECT_EQ(status.st_uid, 65534u) << path;
    EXPECT_EQ(status.st_gid, 65534u) << path;
  }
  EXPECT_EQ(geteuid(), 0u);
  EXPECT_EQ(getegid(), root_group);

  // Where that user may not write, neither may the record, root or not.
  const std::string roots = scratch.path + "/roots";
  // This folder belongs to root with mode 0700, so the invoking user cannot enter it. The append
  // must fail with "Permission denied" and create nothing there.
  ASSERT_EQ(mkdir(roots.c_str(), 0700), 0);
  location.file = roots + "/quorvist/results.jsonl";
  EXPECT_NE(append_record(location, "{}").find("Permission denied"), std::string::npos);
  EXPECT_FALSE(fs::exists(roots + "/quorvist"));
  EXPECT_EQ(geteuid(), 0u);
}

}  // namespace
