// The error log's day files: appending within the day's cap, and removing old days.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/core/Application.h"
#include "utils/ErrorLogger.h"

namespace Kestrelway::Utils {

namespace {

namespace fs = std::filesystem;
using std::chrono::sys_days;

// Whether the last append failed: a failure is reported once, not once an entry (and once again
// after the logger is initialised anew).
bool g_failing = false;

// The day of a file named exactly log_yyyyMMdd.txt for a real date; nothing for any other name.
std::optional<sys_days> DayOfFileName(std::string_view name) {
    constexpr std::string_view kPrefix = "log_", kSuffix = ".txt";
    if (name.size() != kPrefix.size() + 8 + kSuffix.size() || !name.starts_with(kPrefix) ||
        !name.ends_with(kSuffix))
        return std::nullopt;
    int digits = 0;
    for (const char c : name.substr(kPrefix.size(), 8)) {
        if (c < '0' || c > '9') return std::nullopt;
        digits = digits * 10 + (c - '0');
    }
    const std::chrono::year_month_day day{
        std::chrono::year{digits / 10000},
        std::chrono::month{static_cast<unsigned>(digits / 100 % 100)},
        std::chrono::day{static_cast<unsigned>(digits % 100)}};
    if (!day.ok()) return std::nullopt;
    return sys_days{day};
}

sys_days DayOf(const std::tm& time) {
    return sys_days{std::chrono::year{time.tm_year + 1900} /
                    std::chrono::month{static_cast<unsigned>(time.tm_mon + 1)} /
                    std::chrono::day{static_cast<unsigned>(time.tm_mday)}};
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Standard error only: the log event would bring the line back to the logger.
void ReportFailure(const std::string& path, const char* reason) {
    if (g_failing) return;
    g_failing = true;
    std::fprintf(stderr,
                 "ErrorLogger: cannot append to %s (%s); log entries are lost until a write goes "
                 "through\n",
                 path.c_str(), reason);
}

}  // namespace

ErrorLogger::Append ErrorLogger::AppendToFile(const std::string& path, const std::string& text) {
    // Non-blocking: a FIFO planted under the name would otherwise wait for a reader. No links
    // followed: the entry lands in the data folder or nowhere.
    const int fd = ::open(
        path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        ReportFailure(path, std::strerror(errno));
        return Append::Failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        ReportFailure(path, "no regular file");
        return Append::Failed;
    }
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (size >= kMaxBytesPerDay) {
        ::close(fd);
        return Append::Full;
    }
    std::string written = text;
    const bool fills = size + text.size() >= kMaxBytesPerDay;
    if (fills) {
        written += "Log file full (" + std::to_string(kMaxBytesPerDay >> 20) +
                   " MB): nothing more is written to it today.\n";
    }
    const bool ok = WriteAll(fd, written);
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!ok || !closed) {
        ReportFailure(path, std::strerror(!ok ? writeError : errno));
        return Append::Failed;
    }
    g_failing = false;
    if (fills) {
        std::fprintf(stderr, "ErrorLogger: %s is full; nothing more is written to it today\n",
                     path.c_str());
    }
    return Append::Written;
}

void ErrorLogger::ForgetFailure() {
    g_failing = false;
}

int ErrorLogger::RemoveOldFiles(const std::tm& today) {
    const sys_days current = DayOf(today);
    std::error_code ec;
    int removed = 0;
    // Stepped by hand: the range form would throw on an error met on the way.
    for (fs::directory_iterator it(Application::persistentDataPath(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::optional<sys_days> day = DayOfFileName(it->path().filename().string());
        if (!day || current - *day < std::chrono::days{kKeptDays}) continue;
        std::error_code kind;
        if (!fs::is_regular_file(it->symlink_status(kind)) || kind) continue;
        std::error_code gone;
        if (fs::remove(it->path(), gone) && !gone) ++removed;
    }
    return removed;
}

}  // namespace Kestrelway::Utils
