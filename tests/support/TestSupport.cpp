/*
 * Gives tests temporary folders, file and line helpers, child processes and log checks. TempDir
 * names each folder after the test, the process id and a counter. RunProcess and RunProcessUntil
 * start a program through Spawn, which sends its output to two files under KV_TEST_TMP_DIR. Both
 * finish through Collect, which reads and deletes those files. RunProcessUntil also polls a
 * ReadyCheck and stops the child with SIGTERM, then SIGKILL. LogSince writes a unique marker to
 * the log and later returns only what follows it.
 */
#include "support/TestSupport.h"

#include "Core/Log.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    // Shared by all TempDirs in the process, so two folders made in one test still get different
    // names.
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name()
                                       : std::string("tmp");
    path_ = fs::path(KV_TEST_TMP_DIR) /
            (name + "." + std::to_string(::getpid()) + "." + std::to_string(counter++));
    // Anything already at the path is removed first, so the folder always starts empty.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // Owner permissions on the folder itself are restored first, so a test that made it read-only
    // does not block removal; errors go to ec, so the destructor never throws.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::vector<std::string> FileNames(const fs::path& folder) {
    std::vector<std::string> names;
    // The iterator throws if the folder cannot be opened; its order is unspecified, hence the
    // sort.
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    // Example: "a\n\nb\n" gives a, an empty line and b; an empty text gives no lines.
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> OnlyLines(std::vector<std::string> lines,
                                   const std::vector<std::string>& wanted) {
    std::erase_if(lines, [&](const std::string& line) {
        return std::find(wanted.begin(), wanted.end(), line) == wanted.end();
    });
    return lines;
}

namespace {

// An absent or unreadable file reads as empty text instead of throwing.
std::string Slurp(const fs::path& path) {
    try {
        return ReadFile(path);
    } catch (const std::runtime_error&) {
        return {};
    }
}

// A started program whose output goes to two files.
struct Child {
    pid_t pid = -1;
    fs::path outPath;
    fs::path errPath;
};

// The test's environment with the given "NAME=value" entries replacing or adding names (a
// later entry of a name wins).
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& overrides) {
    std::vector<std::string> merged;
    for (char** e = environ; *e != nullptr; ++e) {
        merged.emplace_back(*e);
    }
    for (const std::string& entry : overrides) {
        // For "A=1" the prefix is "A=", which removes the inherited A and any earlier override of
        // it before appending the new entry.
        const std::string prefix = entry.substr(0, entry.find('=') + 1);
        std::erase_if(merged, [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
        merged.push_back(entry);
    }
    return merged;
}

// The pointers point into texts, which must stay alive and unmodified until execve; the trailing
// null ends the list as execve requires.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& t : texts) {
        pointers.push_back(t.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

Child Spawn(const std::string& program, const std::vector<std::string>& args,
            const fs::path& workDir, const std::vector<std::string>& environment,
            std::uint64_t fileSizeLimit = 0) {
    static std::atomic<int> counter{0};
    const fs::path base = fs::path(KV_TEST_TMP_DIR) /
                          ("proc." + std::to_string(::getpid()) + "." + std::to_string(counter++));
    fs::create_directories(base.parent_path());
    Child child;
    child.outPath = base.string() + ".out";
    child.errPath = base.string() + ".err";

    // Everything the child needs is made before the fork.
    std::vector<std::string> argTexts{program};
    argTexts.insert(argTexts.end(), args.begin(), args.end());
    std::vector<std::string> envTexts = MergedEnvironment(environment);
    const std::vector<char*> argv = Pointers(argTexts);
    const std::vector<char*> envp = Pointers(envTexts);

    child.pid = ::fork();
    if (child.pid == 0) {
        // Any setup failure ends the child with 127, which the parent sees as an ordinary exit
        // status.
        if (::chdir(workDir.c_str()) != 0 || !std::freopen(child.outPath.c_str(), "w", stdout) ||
            !std::freopen(child.errPath.c_str(), "w", stderr)) {
            ::_exit(127);
        }
        if (fileSizeLimit != 0) {
            // An ignored SIGXFSZ is kept across exec: writes past the limit fail with EFBIG.
            const rlimit limit{static_cast<rlim_t>(fileSizeLimit),
                               static_cast<rlim_t>(fileSizeLimit)};
            if (std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR ||
                ::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                ::_exit(127);
            }
        }
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    return child;
}

// The process runs the program (it has executed it).
bool Runs(pid_t pid, const std::string& program) {
    std::error_code ec;
    // /proc/<pid>/exe names the running executable; between fork and exec it is still the test
    // binary, so this is false.
    const fs::path exe = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec);
    return !ec && fs::equivalent(exe, program, ec);
}

ProcessResult Collect(const Child& child, int status) {
    ProcessResult result;
    if (WIFEXITED(status)) {
        result.status = WEXITSTATUS(status);
    }
    result.out = Slurp(child.outPath);
    result.err = Slurp(child.errPath);
    std::error_code ec;
    // Errors are ignored; the files are deleted so repeated runs do not accumulate them.
    fs::remove(child.outPath, ec);
    fs::remove(child.errPath, ec);
    return result;
}

} // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const fs::path& workDir) {
    const Child child = Spawn(program, args, workDir, {});
    int status = -1;
    // A failed fork or wait ends with status -1; the output files are still read.
    if (child.pid < 0 || ::waitpid(child.pid, &status, 0) != child.pid) {
        status = -1;
    }
    return Collect(child, status);
}

ReadyCheck WhenLogHasLine(const fs::path& workDir, const fs::path& file, const std::string& line) {
    const fs::path path = file.is_absolute() ? file : workDir / file;
    return [path, line](int) {
        // Reread whole on each poll; the line must match exactly, without its newline.
        const std::vector<std::string> lines = SplitLines(Slurp(path));
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
}

ReadyCheck WhenCatchingSigterm() {
    return [](int pid) {
        // "SigCgt:" in the process status: the caught signals as a hexadecimal mask.
        std::istringstream status(Slurp("/proc/" + std::to_string(pid) + "/status"));
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("SigCgt:", 0) == 0) {
                // The text after "SigCgt:" is hexadecimal; std::stoull skips its leading
                // whitespace.
                const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
                // Signal n is bit n - 1 of the mask, so on Linux SIGTERM, 15, is bit 14.
                return (mask >> (SIGTERM - 1) & 1) != 0;
            }
        }
        return false;
    };
}

ProcessResult RunProcessUntil(const std::string& program, const std::vector<std::string>& args,
                              const fs::path& workDir, const StopOptions& stop) {
    using Clock = std::chrono::steady_clock;
    // After SIGTERM the child gets this long to exit before SIGKILL.
    constexpr std::chrono::seconds kGrace{90};
    const Child child = Spawn(program, args, workDir, stop.environment, stop.fileSizeLimit);
    // With no child, Collect still reads and deletes any output files.
    if (child.pid < 0) {
        return Collect(child, -1);
    }
    const Clock::time_point started = Clock::now();
    std::optional<Clock::time_point> stopped;
    bool ready = false;
    int status = -1;
    for (;;) {
        // WNOHANG makes waitpid return 0 while the child still runs, so the loop keeps polling.
        const pid_t done = ::waitpid(child.pid, &status, WNOHANG);
        if (done == child.pid) {
            break;
        }
        if (done < 0) {
            status = -1;
            break;
        }
        const Clock::time_point now = Clock::now();
        if (!stopped) {
            // Asked only once the child runs the program: between the fork and the exec it
            // is still a copy of the test.
            ready = stop.ready && Runs(child.pid, program) && stop.ready(child.pid);
            // With the default 30000 ms timeout and a check that never passes, SIGTERM goes out
            // after about 30 s, and SIGKILL about 90 s later if the child ignores it.
            if (ready || now - started >= stop.timeout) {
                ::kill(child.pid, SIGTERM);
                stopped = now;
            }
        } else if (now - *stopped >= kGrace) {
            ::kill(child.pid, SIGKILL);
            ::waitpid(child.pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ProcessResult result = Collect(child, status);
    // False when the timeout caused the stop or the child ended by itself first.
    result.ready = ready;
    return result;
}

LogSince::LogSince() {
    static std::atomic<int> serial{0};
    // The shared serial makes each marker unique within the process, so Lines finds this object's
    // own mark.
    marker_ = "-- mark " + std::to_string(++serial);
    LogWrite(marker_);
}

std::vector<std::string> LogSince::Lines() const {
    std::vector<std::string> lines = SplitLines(Log::Instance().Lines());
    auto it = std::find(lines.begin(), lines.end(), marker_);
    // Once more entries are logged than the log keeps, the marker is gone: the expectation fails
    // and no lines are returned.
    EXPECT_NE(it, lines.end()) << "too many lines logged to judge";
    return it == lines.end() ? std::vector<std::string>{}
                             : std::vector<std::string>(it + 1, lines.end());
}

long LogSince::Count(const std::string& line) const {
    const std::vector<std::string> lines = Lines();
    // Counts exact whole-line matches after the marker.
    return std::count(lines.begin(), lines.end(), line);
}

std::string GameExecutable() {
    return std::string(KV_GAME_DIR) + "/Bin/korvantine";
}

} // namespace test
