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
    // A folder that cannot be opened gives an empty list, so the sweep over it does nothing and
    // returns no failures.
    if (!dir) return names;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat st;
        // The name is appended directly, so folder must end with '/'. stat follows links, so a
        // link to a folder is left out too; an entry that stat cannot read stays in the list.
        if (::stat((folder + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        names.push_back(std::move(name));
    }
    ::closedir(dir);
    return names;
}

bool isPnmExtension(std::string extension) {
    // Only ASCII capitals are lowered, whatever the locale: ".PPM" matches ".ppm".
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    return extension == ".ppm" || extension == ".pbm" || extension == ".pgm";
}

}  // namespace

Expected<Reencoded> BackgroundReencoder::reencode(const std::string& pnmPath,
                                                  const std::string& outputFolder) {
    // Empty for a format that has no image files; the source is then left as it is.
    const std::string extension = ImageExtension(options_.imageFormat);
    if (extension.empty()) return Reencoded{ReencodeOutcome::KeptFormat, {}};
    if (!ReadPnmFileInto(pnmPath, image_)) return Reencoded{ReencodeOutcome::KeptUnreadable, {}};
    // The cut keeps the last dot: "job/p-001.ppm" with extension "png" becomes "job/p-001.png".
    // The path must contain a dot, which Sweep makes sure of.
    std::string outputPath = pnmPath.substr(0, pnmPath.rfind('.') + 1) + extension;
    if (!outputFolder.empty())
        outputPath = outputFolder + outputPath.substr(outputPath.rfind('/') + 1);
    // Returning here, before the unlink, keeps the source on disk when encoding fails.
    if (Expected<void> written = EncodeImage(image_, options_, outputPath); !written)
        return std::move(written).failure();
    // Only an in-place run removes the source; with an output folder it stays where it was.
    if (outputFolder.empty()) ::unlink(pnmPath.c_str());
    return Reencoded{ReencodeOutcome::Replaced, std::move(outputPath)};
}

namespace {

std::vector<Failure> Sweep(const std::string& jobFolder, const std::string& outputFolder,
                           const ImageOptions& options, const StopEvent& stop,
                           const std::function<bool(const std::string& name)>& leaveOut,
                           const std::function<void(const std::string& imagePath,
                                                    const std::string& pnmName)>& onImageWritten,
                           const std::function<void(int done, int total)>& onDone) {
    std::vector<Failure> failures;
    BackgroundReencoder reencoder(options);
    // Listed once, before anything is written, so images added to the same folder neither join the
    // loop nor change the total.
    const std::vector<std::string> names = fileNames(jobFolder);
    auto isCandidate = [&](const std::string& name) {
        const std::size_t dot = name.rfind('.');
        return dot != std::string::npos && isPnmExtension(name.substr(dot)) &&
               !(leaveOut && leaveOut(name));
    };
    // leaveOut is asked about a PNM name here and again in the loop, so it must answer the same
    // both times or done and total drift apart.
    const auto total = static_cast<int>(std::count_if(names.begin(), names.end(), isCandidate));
    int done = 0;
    for (const std::string& name : names) {
        if (name.rfind('.') == std::string::npos) continue;
        // Checked between files: one already begun is finished, and the failures so far are
        // returned.
        if (stop.isSignalled()) break;
        if (!isCandidate(name)) continue;
        const Expected<Reencoded> reencoded = reencoder.reencode(jobFolder + name, outputFolder);
        if (!reencoded)
            failures.push_back(reencoded.failure());
        else if (reencoded->outcome == ReencodeOutcome::Replaced && onImageWritten)
            onImageWritten(reencoded->imagePath, name);
        // Failed and kept files count as well: three candidates with one unreadable still report
        // 1, 2 and 3 of 3.
        if (onDone) onDone(++done, total);
    }
    return failures;
}

}  // namespace

std::vector<Failure> ReencodeBackgrounds(
    const std::string& jobFolder, const ImageOptions& options, const StopEvent& stop,
    const std::function<void(const std::string& path)>& onImageWritten,
    const std::function<void(int done, int total)>& onDone) {
    // The empty output folder selects replacement in place.
    return Sweep(
        jobFolder, {}, options, stop, {},
        [&](const std::string& imagePath, const std::string&) {
            if (onImageWritten) onImageWritten(imagePath);
        },
        onDone);
}

std::vector<Failure> ReencodeBackgroundsInto(
    const std::string& jobFolder, const std::string& outputFolder, const ImageOptions& options,
    const StopEvent& stop, const std::function<bool(const std::string& name)>& leaveOut,
    const std::function<void(const std::string& imagePath, const std::string& pnmName)>&
        onImageWritten,
    const std::function<void(int done, int total)>& onDone) {
    // An empty outputFolder here would also replace the sources, so callers who want them kept
    // must name a folder, ending with '/'.
    return Sweep(jobFolder, outputFolder, options, stop, leaveOut, onImageWritten, onDone);
}

}  // namespace vexo
