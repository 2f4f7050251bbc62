// The texts the conversion worker shows to the user.
#pragma once

namespace vexo {

inline constexpr const char* kConvertingStatus = "Converting %s, please wait a moment...";
inline constexpr const char* kNotValidPdf = "Not a valid pdf file!";
inline constexpr const char* kCopyNotAllowed = "Copying of text from this document is not allowed.";
inline constexpr const char* kPageRangeMessage =
    "The '%s' file only contain %d pages, please correct the page range in the setting dialog "
    "and try again.";
inline constexpr const char* kConvertFinished = "Convert Finished.";
inline constexpr const char* kOpenResultCaption = "Open Result";

// Shown after the status when the batch page limit leaves pages out.
inline constexpr const char* kPageLimitNote = " (only pages 1 to %d of %d are converted)";
inline constexpr const char* kCannotCreateFolder = "Cannot create the folder '%s': %s";
inline constexpr const char* kCannotWriteFile = "Cannot write the file '%s': %s";
inline constexpr const char* kMoreWriteFailures = " (and %d more files)";
inline constexpr const char* kCannotMakeBackground =
    "Cannot make the background of page %d ('%s'): %s";
inline constexpr const char* kMorePageFailures = " (and %d more pages)";
inline constexpr const char* kFilesFailedSummary = "%d of %d files could not be converted.";

}  // namespace vexo
