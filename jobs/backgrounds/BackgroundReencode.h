// SPDX-License-Identifier: GPL-3.0-or-later
// The sweep of the job folder after a file's conversion: every PNM file in it (".ppm",
// ".pbm", ".pgm" in any letter case, such as page images an older run left behind)
// re-encoded into the chosen image format, then deleted.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "imaging/RgbImage.h"
#include "jobs/backgrounds/ImageEncoding.h"
#include "platform/Failure.h"

namespace vexo {

class StopEvent;

// Polls stop before each candidate file and ends the step when it is signalled. Returns
// the image files that could not be written (their PNM files are kept). onImageWritten gets
// the path of each image once it is in its final place; onDone each PNM file handled, as
// done of total.
[[nodiscard]] std::vector<Failure> ReencodeBackgrounds(
    const std::string& jobFolder, const ImageOptions& options, const StopEvent& stop,
    const std::function<void(const std::string& path)>& onImageWritten = {},
    const std::function<void(int done, int total)>& onDone = {});

// The same sweep for a job that is staged: each image is written into outputFolder under
// its final name and its PNM file stays where it is until the image has taken its place;
// names for which leaveOut is true are passed over. onImageWritten gets the image's path
// and the PNM file's name.
[[nodiscard]] std::vector<Failure> ReencodeBackgroundsInto(
    const std::string& jobFolder, const std::string& outputFolder, const ImageOptions& options,
    const StopEvent& stop, const std::function<bool(const std::string& name)>& leaveOut,
    const std::function<void(const std::string& imagePath, const std::string& pnmName)>&
        onImageWritten,
    const std::function<void(int done, int total)>& onDone = {});

// What became of one PNM file whose image did not fail to be written (a failure keeps the
// PNM file too).
enum class ReencodeOutcome {
    Replaced,        // image written, PNM file deleted
    KeptFormat,      // format outside 0..3: nothing written, PNM file kept
    KeptUnreadable,  // not a readable PNM file: nothing written, file kept
};

struct Reencoded {
    ReencodeOutcome outcome;
    std::string imagePath;  // the image's path, when it was written
};

// Re-encodes PNM files one at a time into the same folder and title with the format's
// extension. One decoded image is held at a time; its buffer is reused from file to file.
class BackgroundReencoder {
  public:
    explicit BackgroundReencoder(const ImageOptions& options) : options_(options) {}

    // The outcome, or why the image could not be written. With an output folder the image
    // is written there and the PNM file is kept.
    Expected<Reencoded> reencode(const std::string& pnmPath, const std::string& outputFolder = {});

  private:
    ImageOptions options_;
    RgbImage image_;
};

}  // namespace vexo
