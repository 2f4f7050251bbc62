// SPDX-License-Identifier: GPL-3.0-or-later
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
inline constexpr const char* kCannotWriteIntoFolder = "Cannot write into the folder '%s': %s";
inline constexpr const char* kCannotPutInPlace = "Cannot put the file '%s' in place: %s";
// Sentences added to the last message of a job that failed, after a full stop.
inline constexpr const char* kEarlierResultKept = " The earlier result in '%s' was kept.";
inline constexpr const char* kFullDiskNote =
    " The disk is full: a new result is written beside the earlier one and takes its place "
    "only once it is complete, so both need room until then.";
inline constexpr const char* kPartOfNewResult = " The folder '%s' holds part of the new result.";
inline constexpr const char* kFilesFailedSummary = "%d of %d files could not be converted.";

}  // namespace vexo
