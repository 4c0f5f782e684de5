#include "Core/Log.h"

#include "Core/TextBound.h"
#include "Core/Utf8.h"

#include <algorithm>
#include <iostream>
#include <utility>

namespace {

// The hold that keeps this thread's lines, if any.
thread_local LogHold* t_hold = nullptr;

// Tells standard error that the log file at path cannot be opened or written (what
// failed) and that the log keeps its lines in memory only.
void ReportMemoryOnly(const char* what, const std::string& path) {
    std::cerr << "Cannot " << what << " log file '" << path << "'; logging to memory only\n";
}

} // namespace

Log& Log::Instance() {
    static Log log(std::string{});
    return log;
}

Log::Log(const std::string& path) {
    Open(path);
}

void Log::Open(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (path.empty() || !path_.empty()) {
        return;
    }
    path_ = path;
    file_.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!file_.is_open()) {
        ReportMemoryOnly("open", path);
    }
}

void Log::Write(const std::string& line) {
    // One lock over the file write and the kept lines, so lines from the user-interface
    // thread and the preload worker never interleave.
    std::lock_guard<std::mutex> lock(mutex_);
    if (file_.is_open()) {
        file_ << line << '\n';
        file_.flush();
        if (!file_) {
            // A full disk or a lost device: said once, as for a file that cannot be opened,
            // and the log goes on in memory rather than losing every later line unseen.
            ReportMemoryOnly("write", path_);
            file_.close();
        }
    }
    // The console draws the kept entries every frame: a long entry is kept cut, the file has it
    // whole.
    lines_.push_back(line.substr(0, kMaxTextLine));
    if (lines_.size() > kKeptLines) {
        lines_.pop_front();
    }
}

std::string Log::Lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string text;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i != 0) {
            text += '\n';
        }
        text += lines_[i];
    }
    return text;
}

LogHold::LogHold() : outer_(t_hold) {
    t_hold = this;
}

LogHold::~LogHold() {
    t_hold = outer_;
}

std::vector<std::string> LogHold::Take() {
    return std::exchange(lines_, {});
}

void LogWrite(const std::string& text) {
    if (t_hold != nullptr) {
        t_hold->lines_.push_back(text);
        return;
    }
    Log::Instance().Write(text);
}

std::string LogValue(const std::string& value) {
    return LogValue(value, value.size());
}

std::string LogValue(std::string_view kept, std::size_t length) {
    if (length <= kLogValueLength && kept.size() == length) {
        return std::string(kept);
    }
    const std::size_t end = Utf8::Boundary(kept, std::min(kLogValueLength, kept.size()));
    return std::string(kept.substr(0, end)) + "...[" + std::to_string(length) + " bytes, cut]";
}
