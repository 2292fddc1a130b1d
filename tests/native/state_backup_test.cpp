/*
 * Checks that a state file the load could not use is kept aside under a tessivar_state.unusable-
 * name before the next save replaces it. UnusableStateBackup lists the kept copies and runs a load
 * followed by a save of a fixed workspace. The tests vary the stored text, the order of loads and
 * saves, a file system that refuses link(2), a state file that is a symbolic link into another
 * folder, and stale temporary files of an earlier run.
 */
#include "lib/state_backup.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

#include "stored_state_cases.hpp"
#include "temp_home.hpp"

namespace tessivar::testing {
namespace {

using json = nlohmann::json;

// Runs `body` in a child process in which link(2) fails with EPERM, as on FAT and exFAT;
// answers the child's exit status.
int without_hard_links(const std::function<bool()>& body) {
  // The filter is installed only in the child, so the test process itself keeps its hard links.
  const pid_t child = ::fork();
  if (child == 0) {
    // Calls from an architecture other than x86-64 jump straight to allow; otherwise the syscall
    // number is loaded, link and linkat are answered with EPERM, and every other call is allowed.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 0, 4),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_link, 1, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_linkat, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    // The kernel requires no-new-privileges before an unprivileged process may install a seccomp
    // filter; if either step fails the child exits with 2.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
      ::_exit(2);
    }
    ::_exit(::link("/", "/nowhere") == -1 && errno == EPERM && body() ? 0 : 1);
  }
  int status = -1;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class UnusableStateBackup : public TempHome {
 protected:
  // Reads each kept copy; directory order is unspecified, so the test with several copies compares
  // them without regard to order.
  std::vector<std::string> kept_contents() const {
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(store())) {
      if (entry.path().filename().string().starts_with("tessivar_state.unusable-")) {
        kept.push_back(read_file(entry.path()));
      }
    }
    return kept;
  }

  bool load_and_save() {
    (void)call("get_tessivar_state");
    return call("save_tessivar_state", {{"state", workspace}}).has_value();
  }

  const json workspace = {{"version", 3}, {"notes", json::array()}};
};

class StoredStates : public UnusableStateBackup,
                     public ::testing::WithParamInterface<StoredStateCase> {};

TEST_P(StoredStates, AreKeptAsideBeforeTheNextSaveWhenThePageCannotUseThem) {
  const auto& [name, stored, load] = GetParam();
  write_file(state_file(), stored);
  const auto reply = call("get_tessivar_state");
  // Every case except an unreadable one loads with a reply.
  ASSERT_EQ(reply.has_value(), load != "unreadable") << (reply ? reply->dump() : reply.error());
  ASSERT_TRUE(call("save_tessivar_state", {{"state", workspace}}).has_value());

  // A version that is no plain number is kept aside too, though the page may read it.
  const bool plain_version =
      reply && reply->is_object() && reply->contains("version") && (*reply)["version"].is_number();
  // Kept aside exactly when the load reset the state or could not read it, or kept it with a
  // version that is no plain number.
  const bool kept_aside =
      load == "reset" || load == "unreadable" || (load == "kept" && !plain_version);
  EXPECT_EQ(kept_contents(), kept_aside ? std::vector{stored} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Table, StoredStates, ::testing::ValuesIn(stored_state_cases()),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           // Test names may hold only letters, digits and underscores, so every
                           // other character of the case name is replaced.
                           for (auto& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST_F(UnusableStateBackup, KeepsEachFileTheLoadCouldNotUseUnderANewName) {
  const std::vector<std::string> unusable = {"{\"version\": 2, \"notes\": [\"old\"]}",
                                             "not json \xff", "[1, 2]", "{\"version\": 2}"};
  for (const auto& content : unusable) {
    write_file(state_file(), content);
    ASSERT_TRUE(load_and_save());
    // The load after the save answers the workspace, showing that the unusable file was replaced.
    EXPECT_EQ(call("get_tessivar_state").value(), workspace);
  }
  EXPECT_THAT(kept_contents(), ::testing::UnorderedElementsAreArray(unusable));
  // Kept once: the next save replaces a usable file.
  ASSERT_TRUE(call("save_tessivar_state", {{"state", workspace}}).has_value());
  // The count stays at four: a usable file at save time adds no copy.
  EXPECT_EQ(kept_contents().size(), unusable.size());
}

TEST_F(UnusableStateBackup, TheLoadDecidesNotAReadingAtSaveTime) {
  // The load could not use the file; that it reads well by the save changes nothing.
  write_file(state_file(), "{\"version\": 3, \"notes\": [");
  ASSERT_FALSE(call("get_tessivar_state").has_value());
  write_file(state_file(), "{\"version\": 3, \"notes\": [\"mine\"]}");
  // The copy holds the file as found at save time, which is the readable text written over the
  // broken one.
  ASSERT_TRUE(call("save_tessivar_state", {{"state", workspace}}).has_value());
  EXPECT_THAT(kept_contents(), ::testing::ElementsAre("{\"version\": 3, \"notes\": [\"mine\"]}"));

  // A save that no load of an unusable file came before keeps nothing.
  write_file(state_file(), "[]");
  ASSERT_TRUE(call("save_tessivar_state", {{"state", workspace}}).has_value());
  EXPECT_EQ(kept_contents().size(), 1u);
}

TEST_F(UnusableStateBackup, FallsBackToACopyWhereHardLinksAreNotSupported) {
  write_file(state_file(), "{\"version\": 1}");
  write_file(home / "report.pdf", "%PDF-1.7");
  // The load, save and import run in the child; their effects reach the test through the shared
  // file system and are checked after the child exits.
  const int status = without_hard_links([&] {
    return load_and_save() && call("import_document", {{"srcPath", (home / "report.pdf").string()},
                                                       {"originalName", "report.pdf"}})
                                  .has_value();
  });
  ASSERT_EQ(status, 0);
  EXPECT_THAT(kept_contents(), ::testing::ElementsAre("{\"version\": 1}"));
  EXPECT_EQ(read_file(uploads() / "report.pdf"), "%PDF-1.7");
  // The fallback copies must leave no .tmp file behind in the store or in the uploads folder.
  for (const auto& folder : {store(), uploads()}) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();
    }
  }
}

TEST_F(UnusableStateBackup, ALinkedStateFileStaysALinkAndItsTargetIsKeptAside) {
  // The target lies on another file system when /dev/shm is one, where no hard link reaches.
  std::string pattern = "/dev/shm/tessivar-synced-XXXXXX";
  // mkdtemp fills in the X's in place; when it fails, the target goes in the temporary home
  // instead.
  const bool on_shm = ::mkdtemp(pattern.data()) != nullptr;
  const fs::path synced = on_shm ? fs::path(pattern) : home / "synced";
  fs::create_directories(synced);
  write_file(synced / "state.json", "{\"version\": 2}");
  fs::create_directories(store());
  fs::create_symlink(synced / "state.json", state_file());

  ASSERT_TRUE(load_and_save());
  // The save writes through the link to its target rather than replacing the link with a regular
  // file.
  EXPECT_TRUE(fs::is_symlink(state_file()));
  EXPECT_EQ(json::parse(read_file(synced / "state.json")), workspace);
  EXPECT_THAT(kept_contents(), ::testing::ElementsAre("{\"version\": 2}"));
  // The old file's second name is removed on a thread of its own: the folder goes once it has.
  EXPECT_FALSE(temp_files_left(synced));
  fs::remove_all(synced);
}

TEST_F(UnusableStateBackup, LeftoverTemporaryFilesOfAnEarlierRunAreRemovedAtFirstUse) {
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  // Leftovers take the form dot, name, 16 lowercase hex digits, .tmp; each of the others breaks
  // that form by having no hex part, no leading dot, or uppercase hex.
  const std::vector<fs::path> leftovers = {store() / ".tessivar_state.json.0123456789abcdef.tmp",
                                           uploads() / ".copy.fedcba9876543210.tmp"};
  const std::vector<fs::path> others = {store() / ".notes.json.tmp",
                                        store() / "tessivar_state.0123456789abcdef.tmp",
                                        uploads() / ".copy.0123456789ABCDEF.tmp"};
  for (const auto& path : leftovers) write_file(path, "half");
  for (const auto& path : others) write_file(path, "kept");
  // Both sets are aged by an hour, so only the name decides which files go.
  for (const auto& path : leftovers) fs::last_write_time(path, old);
  for (const auto& path : others) fs::last_write_time(path, old);
  // One of this run, as a save in progress would have it.
  const fs::path current = store() / ".notes.json.00112233445566ff.tmp";
  // This one matches the form but is new, so its age alone keeps it.
  write_file(current, "now");

  ASSERT_TRUE(call("get_notes").has_value());
  for (const auto& path : leftovers) EXPECT_FALSE(fs::exists(path)) << path;
  for (const auto& path : others) EXPECT_TRUE(fs::exists(path)) << path;
  EXPECT_TRUE(fs::exists(current));
}

}  // namespace
}  // namespace tessivar::testing
