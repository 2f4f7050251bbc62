// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/worker/DocumentInfo.h"

#include <Object.h>
#include <PDFDoc.h>
#include <goo/GooString.h>

#include <cstdio>
#include <ctime>
#include <vector>

#include "engine/TextEncoding.h"
#include "jobs/worker/TextDecoding.h"

namespace vexo {

namespace {

// Turns a PDF's information dictionary into the texts and the date that the HTML device is given.
// ReadDocumentInfo fetches each entry through textEntry, which decodes the string to Unicode and
// hands it to encode; a date then goes on through ConvertPdfDate. The encoding map is looked up at
// each call, so the text encoding must be set before the information is read.
std::string encode(const std::vector<Unicode>& text) {
    const UnicodeMap* map = currentTextEncodingMap();
    std::string out;
    for (Unicode u : text) appendEncoded(out, u, map);
    return out;
}

// A string entry of the dictionary, decoded and encoded; absent when missing or not a string.
std::optional<std::string> textEntry(const Object& info, const char* key) {
    Object value = info.dictLookup(key);
    if (!value.isString()) return std::nullopt;
    return encode(DecodePdfTextString(value.getString()->toStr()));
}

}  // namespace

DocumentInfo ReadDocumentInfo(PDFDoc& doc, const std::string& outputPrefix) {
    DocumentInfo result;
    Object info = doc.getDocInfo();
    std::optional<std::string> title;
    if (info.isDict()) {
        title = textEntry(info, "Title");
        result.author = textEntry(info, "Author");
        result.keywords = textEntry(info, "Keywords");
        result.subject = textEntry(info, "Subject");
        std::optional<std::string> date = textEntry(info, "ModDate");
        // The creation date is tried only when ModDate is missing or not a string; an empty
        // ModDate still counts as found.
        if (!date) date = textEntry(info, "CreationDate");
        if (date) result.date = ConvertPdfDate(*date);
    }
    result.title = title ? *title : encode(DecodeUtf8(outputPrefix));
    return result;
}

std::string ConvertPdfDate(const std::string& date) {
    std::string text = date.compare(0, 2, "D:") == 0 ? date.substr(2) : date;
    int year, month, day, hour, minute, second;
    if (std::sscanf(text.c_str(), "%4d%2d%2d%2d%2d%2d", &year, &month, &day, &hour, &minute,
                    &second) != 6)
        return text;
    std::tm time{};
    // Years count from 1900 and months from 0, so month 13 of 2001 is stored as 101 and 12, which
    // mktime carries into January 2002.
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    time.tm_isdst = -1;
    time.tm_wday = -1;  // set by a successful normalisation
    // The value -1 is also a valid time, one second before the epoch, so a failure is known only
    // by tm_wday still being -1.
    if (std::mktime(&time) == static_cast<std::time_t>(-1) && time.tm_wday == -1) return text;
    char formatted[64];
    if (std::strftime(formatted, sizeof formatted, "%Y-%m-%dT%H:%M:%S+00:00", &time) == 0)
        return text;
    return formatted;
}

}  // namespace vexo
