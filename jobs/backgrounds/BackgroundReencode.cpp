// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/backgrounds/BackgroundReencode.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "imaging/PnmReader.h"
#include "platform/StopEvent.h"

namespace vexo {

namespace {

// The entries of the folder that are not folders, in the order the system lists them.
std::vector<std::string> fileNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat st;
        if (::stat((folder + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        names.push_back(std::move(name));
    }
    ::closedir(dir);
    return names;
}

bool isPnmExtension(std::string extension) {
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    return extension == ".ppm" || extension == ".pbm" || extension == ".pgm";
}

}  // namespace

ReencodeOutcome BackgroundReencoder::reencode(const std::string& pnmPath,
                                              std::optional<OutputFailure>* failure,
                                              std::string* imagePath,
                                              const std::string& outputFolder) {
    const std::string extension = ImageExtension(options_.imageFormat);
    if (extension.empty()) return ReencodeOutcome::KeptFormat;
    if (!ReadPnmFileInto(pnmPath, image_).empty()) return ReencodeOutcome::KeptUnreadable;
    std::string outputPath = pnmPath.substr(0, pnmPath.rfind('.') + 1) + extension;
    if (!outputFolder.empty())
        outputPath = outputFolder + outputPath.substr(outputPath.rfind('/') + 1);
    if (imagePath) *imagePath = outputPath;
    std::optional<OutputFailure> written = EncodeImage(image_, options_, outputPath);
    if (written) {
        if (failure) *failure = std::move(written);
        return ReencodeOutcome::WriteFailed;
    }
    if (outputFolder.empty()) ::unlink(pnmPath.c_str());
    return ReencodeOutcome::Replaced;
}

namespace {

std::vector<OutputFailure> Sweep(
    const std::string& jobFolder, const std::string& outputFolder, const ImageOptions& options,
    const StopEvent& stop, const std::function<bool(const std::string& name)>& leaveOut,
    const std::function<void(const std::string& imagePath, const std::string& pnmName)>&
        onImageWritten,
    const std::function<void(int done, int total)>& onDone) {
    std::vector<OutputFailure> failures;
    BackgroundReencoder reencoder(options);
    const std::vector<std::string> names = fileNames(jobFolder);
    auto isCandidate = [&](const std::string& name) {
        const std::size_t dot = name.rfind('.');
        return dot != std::string::npos && isPnmExtension(name.substr(dot)) &&
               !(leaveOut && leaveOut(name));
    };
    const auto total = static_cast<int>(std::count_if(names.begin(), names.end(), isCandidate));
    int done = 0;
    for (const std::string& name : names) {
        if (name.rfind('.') == std::string::npos) continue;
        if (stop.isSignalled()) break;
        if (!isCandidate(name)) continue;
        std::optional<OutputFailure> failure;
        std::string imagePath;
        const ReencodeOutcome outcome =
            reencoder.reencode(jobFolder + name, &failure, &imagePath, outputFolder);
        if (outcome == ReencodeOutcome::WriteFailed)
            failures.push_back(std::move(*failure));
        else if (outcome == ReencodeOutcome::Replaced && onImageWritten)
            onImageWritten(imagePath, name);
        if (onDone) onDone(++done, total);
    }
    return failures;
}

}  // namespace

std::vector<OutputFailure> ReencodeBackgrounds(
    const std::string& jobFolder, const ImageOptions& options, const StopEvent& stop,
    const std::function<void(const std::string& path)>& onImageWritten,
    const std::function<void(int done, int total)>& onDone) {
    return Sweep(
        jobFolder, {}, options, stop, {},
        [&](const std::string& imagePath, const std::string&) {
            if (onImageWritten) onImageWritten(imagePath);
        },
        onDone);
}

std::vector<OutputFailure> ReencodeBackgroundsInto(
    const std::string& jobFolder, const std::string& outputFolder, const ImageOptions& options,
    const StopEvent& stop, const std::function<bool(const std::string& name)>& leaveOut,
    const std::function<void(const std::string& imagePath, const std::string& pnmName)>&
        onImageWritten,
    const std::function<void(int done, int total)>& onDone) {
    return Sweep(jobFolder, outputFolder, options, stop, leaveOut, onImageWritten, onDone);
}

}  // namespace vexo
