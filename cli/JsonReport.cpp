#include "cli/JsonReport.h"

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

namespace vexo {

const char* OutcomeName(FileEndKind kind) {
    switch (kind) {
        case FileEndKind::Converted:
            return "converted";
        case FileEndKind::Skipped:
        case FileEndKind::PageRangeMisfit:
        case FileEndKind::CouldNotStart:
            return "skipped";
        case FileEndKind::Failed:
        case FileEndKind::Crashed:
        case FileEndKind::TimedOut:
        case FileEndKind::EndedAtOnce:
            return "failed";
        case FileEndKind::NotStarted:
            return "not-started";
    }
    return "failed";
}

std::unique_ptr<JsonReport> JsonReport::Create(const std::string& path, std::string* error) {
    std::FILE* file = std::fopen(path.c_str(), "we");
    if (!file) {
        *error = std::strerror(errno);
        return nullptr;
    }
    return std::make_unique<JsonReport>(file);
}

JsonReport::~JsonReport() { std::fclose(file_); }

std::string JsonReport::Line(const FileEnd& end, const std::vector<std::string>& messages) {
    using Json = nlohmann::ordered_json;
    std::string message;
    for (const auto& line : messages) message += (message.empty() ? "" : "\n") + line;
    const bool started =
        end.kind != FileEndKind::NotStarted && end.kind != FileEndKind::CouldNotStart;
    Json object;
    object["path"] = end.sourcePath;
    object["outcome"] = OutcomeName(end.kind);
    object["message"] = messages.empty() ? Json() : Json(message);
    object["job_folder"] = end.jobFolder.empty() ? Json() : Json(end.jobFolder);
    object["files"] = end.written;
    object["pages"] = end.pages.last > 0 ? Json(end.pages.last - end.pages.first + 1) : Json();
    object["seconds"] =
        started ? Json(static_cast<double>(static_cast<long long>(end.seconds * 1000 + 0.5)) / 1000)
                : Json();
    // Paths are bytes; ones that are not UTF-8 get U+FFFD for the bytes JSON cannot hold.
    return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void JsonReport::add(const FileEnd& end, const std::vector<std::string>& messages) {
    const std::string line = Line(end, messages) + "\n";
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
}

}  // namespace vexo
