#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/dos_text.h"
#include "platform/env.h"
#include "platform/rename_order.h"
#include "support/test_env.h"

namespace vt {
namespace {

using testing::TestEnv;

TEST(GameFiles, NamesMatchRegardlessOfCase) {
  TestEnv t;
  t.writeFile("vt4471.hof", "x\r\n");
  EXPECT_TRUE(env().fileExists("Vt4471.HOF"));
  std::vector<std::string> lines;
  ASSERT_TRUE(readTextLines("VT4471.Hof", &lines));
  EXPECT_EQ(lines, std::vector<std::string>{"x"});
  ASSERT_TRUE(appendTextLines("Vt4471.HOF", {"y"}));
  EXPECT_EQ(t.readFile("vt4471.hof"), "x\r\ny\r\n");  // the existing file, not a second one
  EXPECT_FALSE(t.exists("Vt4471.HOF"));
}

// A name looked for in vain is not searched for again while the directory is unchanged; a file
// another node makes afterwards, in any spelling, is found at once all the same.
TEST(GameFiles, AMissingNameIsFoundOnceAnotherNodeMakesIt) {
  TestEnv t;
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));  // the directory's last change settles
  EXPECT_FALSE(env().fileExists("Ship.del"));
  EXPECT_FALSE(env().fileExists("Ship.del"));
  t.writeFile("SHIP.DEL", "7\r\n");
  EXPECT_TRUE(env().fileExists("Ship.del"));
  std::vector<std::string> lines;
  ASSERT_TRUE(readTextLines("Ship.del", &lines));
  EXPECT_EQ(lines, std::vector<std::string>{"7"});
}

TEST(GameFiles, TextReadingAcceptsDosAndUnixLinesAndCtrlZ) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\r\n\r\nb\r\n\x1a garbage", {"a", "", "b"}},
      {"", {}},
      {"\n", {""}},
      {"\x1a\r\n", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(splitTextLines(c.text), c.lines) << c.text;
    EXPECT_EQ(countTextLines(c.text), c.lines.size()) << c.text;
  }
}

TEST(GameFiles, AppendEndsAnUnterminatedLastLineFirst) {
  TestEnv t;
  t.writeFile("News.txt", "old");
  ASSERT_TRUE(appendTextLines("News.txt", {"new"}));
  EXPECT_EQ(t.readFile("News.txt"), "old\r\nnew\r\n");
}

// An append that numbers its line counts what other nodes added since its last one, and counts
// afresh a file that was cut, rewritten or marked with an end-of-file mark meanwhile.
TEST(GameFiles, AppendCountsTheLinesOthersAddedOrChanged) {
  TestEnv t;
  std::size_t lines = 0;
  ASSERT_TRUE(appendTextLines("Vt4471.hof", {"a"}, &lines));
  EXPECT_EQ(lines, 1u);
  struct Step {
    const char* before;  // the file as another node left it
    std::size_t after;   // lines once one more is appended
    const char* content;
  } steps[] = {
      {"a\r\nb\r\nc\r\n", 4, "a\r\nb\r\nc\r\nz\r\n"},     // grown by others
      {"x\r\n", 2, "x\r\nz\r\n"},                             // rewritten shorter
      {"x\r\ny\r\n\r\n", 4, "x\r\ny\r\n\r\nz\r\n"},           // same start, new end
      {"x\r\ny\r\n\r\nz\r\n\x1aq\r\n", 5, "x\r\ny\r\n\r\nz\r\nz\r\n"},  // a mark: what follows it goes
      {"x\r\ny\r\n\r\nz\r\nz\r\n\x1a", 6, "x\r\ny\r\n\r\nz\r\nz\r\nz\r\n"},  // a mark at the end: written over
  };
  for (const Step& step : steps) {
    t.writeFile("Vt4471.hof", step.before);
    ASSERT_TRUE(appendTextLines("Vt4471.hof", {"z"}, &lines));
    EXPECT_EQ(lines, step.after) << step.before;
    EXPECT_EQ(t.readFile("Vt4471.hof"), step.content) << step.before;
  }
}

TEST(GameFiles, MissingFileIsError2) {
  TestEnv t;
  std::vector<std::string> lines;
  Status s = readTextLines("Nothing.dat", &lines);
  EXPECT_EQ(s.code, kFileNotFound);
  EXPECT_EQ(s.file, "Nothing.dat");
}

TEST(GameFiles, FailedRewriteLeavesTheOldFile) {
  TestEnv t;
  t.writeFile("Player.Msg", "keep\r\n");
  struct FullDisk : ForwardingEnv {
    using ForwardingEnv::ForwardingEnv;
    Status replaceFile(std::string_view n, std::string_view) override {
      return Status::error(kDiskWriteError, "write", n);
    }
  } full(&t);
  setEnv(&full);
  Status s = writeTextLines("Player.Msg", {"lost"});
  setEnv(&t);
  EXPECT_EQ(s.code, kDiskWriteError);
  EXPECT_EQ(t.readFile("Player.Msg"), "keep\r\n");
}

// Several processes doing read-modify-write on one file through renames must not lose an update.
TEST(GameFiles, ConcurrentUpdatesThroughRenameLoseNothing) {
  TestEnv t;
  t.writeFile("Counter.dat", "0\r\n");
  constexpr int kProcs = 6, kEach = 40;
  for (int p = 0; p < kProcs; ++p) {
    pid_t pid = fork();
    if (pid == 0) {
      auto real = newPosixEnv(t.dir());
      setEnv(real.get());
      for (int i = 0; i < kEach; ++i)
        updateTextLines("counter.DAT", [](std::vector<std::string>& l) {
          l[0] = std::to_string(std::stoi(l[0]) + 1);
          return true;
        });
      _exit(0);
    }
  }
  for (int p = 0; p < kProcs; ++p) {
    int status = 0;
    wait(&status);
    EXPECT_EQ(status, 0);
  }
  EXPECT_EQ(t.readFile("Counter.dat"), std::to_string(kProcs * kEach) + "\r\n");
}

// Locks sit on names in VtStore.Lck: the lock of a node killed while it held one is free at once, a
// waiter opens the file as it is after another node replaced it, and threads exclude each other.
TEST(GameFiles, NameLocksDieWithTheProcessAndOutliveRenames) {
  TestEnv t;
  t.writeFile("Vt4471.Nws", "old\r\n");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t pid = fork();
  if (pid == 0) {
    auto real = newPosixEnv(t.dir());
    setEnv(real.get());
    std::unique_ptr<File> f;
    if (!real->openFile("vt4471.nws", {.write = true, .lock = LockMode::Exclusive}, &f)) _exit(1);
    (void)!::write(ready[1], "x", 1);
    for (;;) ::pause();  // killed while it holds the lock
  }
  char c;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  std::unique_ptr<File> f;
  ASSERT_TRUE(env().openFile("Vt4471.Nws", {.write = true, .lock = LockMode::Exclusive}, &f));  // no wait
  EXPECT_TRUE(env().fileExists("VtStore.Lck"));

  // A thread waiting for the name while the holder replaces the file reads the new file.
  std::string seen;
  std::thread waiter([&] {
    std::string content;
    readWholeFile("Vt4471.Nws", &content);
    seen = content;
  });
  ASSERT_TRUE(env().replaceFile("Vt4471.Nws", "new\r\n"));
  f.reset();
  waiter.join();
  EXPECT_EQ(seen, "new\r\n");
}

// A rewrite's flush moves after the lock only where the filesystem orders a replacing rename after
// the data itself: ext4 with its default data=ordered and auto_da_alloc.
int openDescriptors() {
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// A descriptor kept from the last operation on a file serves the next one only while the name still
// leads to that file: another program that renames a new copy over it, removes it or writes it over
// in place is seen at once, with or without the lock. And only a few stay open, whatever the number
// of files used.
TEST(GameFiles, AKeptDescriptorServesOnlyTheFileTheNameLeadsTo) {
  testing::TestEnv t;
  auto read = [](LockMode lock) {
    std::unique_ptr<File> f;
    Status s = env().openFile("Ship.dta", {.lock = lock}, &f);
    if (!s) return std::string("<") + std::to_string(s.code) + ">";
    uint64_t size = 0;
    f->size(&size);
    std::string text(size, '\0');
    std::size_t got = 0;
    f->readAt(0, text.data(), text.size(), &got);
    return text.substr(0, got);
  };
  auto renamedOver = [&](const std::string& text) {
    std::ofstream(t.path("new.tmp"), std::ios::binary) << text;
    std::filesystem::rename(t.path("new.tmp"), t.path("Ship.dta"));
  };
  const std::string missing = "<" + std::to_string(kFileNotFound) + ">";
  for (LockMode lock : {LockMode::Shared, LockMode::None}) {
    SCOPED_TRACE(lock == LockMode::None ? "no lock" : "locked");
    t.writeFile("Ship.dta", "one");
    EXPECT_EQ(read(lock), "one");
    renamedOver("two, longer");
    EXPECT_EQ(read(lock), "two, longer");
    std::ofstream(t.path("Ship.dta"), std::ios::binary | std::ios::trunc) << "3";
    EXPECT_EQ(read(lock), "3");
    std::filesystem::remove(t.path("Ship.dta"));
    EXPECT_EQ(read(lock), missing);
  }
  t.writeFile("Ship.dta", "four");
  EXPECT_EQ(read(LockMode::Shared), "four");

  const int before = openDescriptors();
  for (int i = 0; i < 30; ++i) {
    const std::string name = "File" + std::to_string(i) + ".dta";
    t.writeFile(name, "x");
    std::unique_ptr<File> f;
    ASSERT_TRUE(env().openFile(name, {.write = true, .lock = LockMode::Exclusive}, &f));
  }
  EXPECT_LE(openDescriptors(), before + 8);
}

// A file replaced under a lock stays open until the lock goes (its blocks are freed then), and a
// prepared replacement that is never committed leaves nothing behind: no descriptor, no file.
TEST(GameFiles, ReplacedFilesAreLetGoWithTheLock) {
  testing::TestEnv env;
  ASSERT_TRUE(env.replaceFile("Player.dta", "old"));
  {
    std::unique_ptr<NameLock> first;  // the lock file itself stays open once used
    ASSERT_TRUE(env.lockName("Player.dta", LockMode::Shared, &first));
  }
  const int before = openDescriptors();
  {
    std::unique_ptr<NameLock> held;
    ASSERT_TRUE(env.lockName("Player.dta", LockMode::Exclusive, &held));
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(env.replaceFile("Player.dta", "v" + std::to_string(i)));
    std::unique_ptr<PreparedFile> prepared;
    ASSERT_TRUE(env.prepareReplacement("Player.dta", "prepared", &prepared));
    ASSERT_TRUE(prepared->rewrite("prepared again"));
    ASSERT_TRUE(prepared->commit());
    // A few of them, not every one (posix_env.cpp): 16 replaced files held, and where renames keep the
    // data's order (ext4 with a journal), up to 16 flushes that wait for the lock to go.
    EXPECT_GT(openDescriptors(), before + 10);
    EXPECT_LE(openDescriptors(), before + 32);
  }
  EXPECT_EQ(openDescriptors(), before);
  EXPECT_EQ(env.readFile("Player.dta"), "prepared again");
  {
    std::unique_ptr<PreparedFile> dropped;
    ASSERT_TRUE(env.prepareReplacement("Player.dta", "never", &dropped));
  }
  EXPECT_EQ(env.readFile("Player.dta"), "prepared again");
  for (const std::string& name : env.listDir()) EXPECT_NE(name.rfind(".vt", 0), 0u) << name;
}

TEST(GameFiles, RenameOrderOnlyOnDefaultExt4) {
  struct Case {
    const char* line;
    bool ordered;
  } cases[] = {
      {"28 1 254:0 / / rw,relatime - ext4 /dev/vda rw,discard", true},
      {"28 1 254:0 / / rw - ext4 /dev/vda rw,data=journal", true},
      {"28 1 254:0 / / rw - ext4 /dev/vda rw,data=writeback", false},
      {"28 1 254:0 / / rw - ext4 /dev/vda rw,noauto_da_alloc", false},
      {"28 1 254:0 / / rw - xfs /dev/vda rw,attr2", false},
      {"29 28 0:26 / /tmp rw - tmpfs tmpfs rw,size=4k", false},
      {"garbage", false},
  };
  for (const Case& c : cases) EXPECT_EQ(mountKeepsDataOrder(c.line), c.ordered) << c.line;

  // The driver's options name a data mode only when the filesystem has a journal.
  const Case drivers[] = {
      {"rw\nbsddf\ndelalloc\nbarrier\nauto_da_alloc\ndata=ordered\n", true},
      {"rw\ndata=journal\n", true},
      {"rw\nbsddf\ndelalloc\nbarrier\nauto_da_alloc\ncommit=5\n", false},  // made without a journal
      {"rw\nnoauto_da_alloc\ndata=ordered\n", false},
      {"rw,data=writeback", false},
      {"", false},  // not readable
  };
  for (const Case& c : drivers) EXPECT_EQ(ext4OptionsKeepDataOrder(c.line), c.ordered) << c.line;
}

}  // namespace
}  // namespace vt
