#pragma once

#include <fcntl.h>
#include <grp.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <stddef.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fabulanos::testing {

// The unprivileged user that file-mode tests act as: root ignores modes.
inline constexpr uid_t nobody_uid = 65534;
inline constexpr gid_t nobody_gid = 65534;

// A document nobody owns in "pasta" under a 0755 `root`, a folder nobody owns but may not make files in, so
// that its saves go in place; and "dados", nobody's own 0700 data folder.
struct InPlaceOnlyFolders {
  std::filesystem::path document;
  std::filesystem::path data;
};

inline InPlaceOnlyFolders in_place_only_folders(const std::filesystem::path& root, const std::string& contents) {
  chmod(root.c_str(), 0755);
  const auto shared = root / "pasta";
  InPlaceOnlyFolders made{shared / "mundo.fabulano", root / "dados"};
  std::filesystem::create_directories(shared);
  std::filesystem::create_directories(made.data);
  std::ofstream(made.document, std::ios::binary) << contents;
  for (const auto& path : {made.document, shared, made.data}) {
    if (chown(path.c_str(), nobody_uid, nobody_gid) != 0)
      throw std::runtime_error("cannot give " + path.string() + " to nobody");
  }
  chmod(made.data.c_str(), 0700);
  chmod(shared.c_str(), 0555);
  return made;
}

struct ChildSetting {
  // Supplementary groups of the child besides its own.
  std::vector<gid_t> groups;
  // The child's open(2) answers O_TMPFILE with EOPNOTSUPP, as on NFS, CIFS or FAT.
  bool without_unnamed_files = false;
  // The child's fallocate(2) answers EOPNOTSUPP, as on file systems that cannot set space aside.
  bool without_preallocation = false;
};

namespace detail {

// Makes the system call `number` fail with `error` from now on, where its argument `argument`
// holds all of `flags` (always, with no flags).
inline bool refuse_system_call(unsigned number, unsigned argument, unsigned flags, int error) {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 0, 6),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, number, 0, 4),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS,
               static_cast<unsigned>(offsetof(seccomp_data, args) + argument * sizeof(__u64))),
      BPF_STMT(BPF_ALU | BPF_AND | BPF_K, flags),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, flags, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<unsigned>(error) & SECCOMP_RET_DATA)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// In the child: becomes nobody (when run as root) with the setting applied; empty or the failure.
inline std::string enter_child(const ChildSetting& setting) {
  umask(022);
  if (geteuid() == 0) {
    std::vector<gid_t> groups = setting.groups;
    groups.push_back(nobody_gid);
    if (setgroups(groups.size(), groups.data()) != 0 || setgid(nobody_gid) != 0 || setuid(nobody_uid) != 0) {
      return "cannot become nobody";
    }
  }
  if (setting.without_unnamed_files && !refuse_system_call(__NR_openat, 2, O_TMPFILE, EOPNOTSUPP)) {
    return "cannot install the O_TMPFILE filter";
  }
  if (setting.without_preallocation && !refuse_system_call(__NR_fallocate, 0, 0, EOPNOTSUPP)) {
    return "cannot install the fallocate filter";
  }
  return {};
}

}  // namespace detail

// Starts `body` in a forked child as nobody; the child ends when it returns. The caller waits.
inline pid_t start_unprivileged_child(const ChildSetting& setting, const std::function<void()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    if (!detail::enter_child(setting).empty()) _exit(3);
    body();
    _exit(0);
  }
  return child;
}

// Runs `body` in a forked child as nobody and answers what it answered: empty for success, else
// what went wrong (also when the child could not be set up or died).
inline std::string run_unprivileged(const ChildSetting& setting, const std::function<std::string()>& body) {
  int channel[2];
  if (pipe(channel) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    std::string answer = detail::enter_child(setting);
    if (answer.empty()) answer = body();
    if (!answer.empty() && write(channel[1], answer.data(), answer.size()) < 0) _exit(2);
    _exit(0);
  }
  close(channel[1]);
  std::string answer;
  char buffer[512];
  for (ssize_t count; (count = read(channel[0], buffer, sizeof buffer)) != 0;) {
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) break;
    answer.append(buffer, static_cast<std::size_t>(count));
  }
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) answer += " (the child did not end normally)";
  return answer;
}

}  // namespace fabulanos::testing
