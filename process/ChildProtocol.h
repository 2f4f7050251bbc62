// SPDX-License-Identifier: GPL-3.0-or-later
// The lines a converting child process and its parent exchange over one socket: one record
// per line, a one-letter kind, then its fields, each after a tab, with backslashes, tabs and
// line breaks escaped. What each kind's fields hold is in ChildMessages.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexo {

enum class ChildRecord : char {
    // parent to child
    Job = 'J',     // the one file to convert, and the options (first record)
    Answer = 'A',  // the user has dismissed the message box the child waits on
    // child to parent
    JobFolder = 'F',   // the job folder the child writes into, before it writes anything
    Status = 'S',      // a status text
    Message = 'M',     // a message box's text
    Progress = 'P',    // page done of total in a stage
    Written = 'W',     // a file written into its final place
    Caption = 'C',     // the caption the row's Result button gets
    OpenFolder = 'O',  // a folder to open in the desktop's file browser
    Finished = 'E',    // the run's end: "Convert Finished." and the dialog closed
    Outcome = 'R',     // how the file ended, and its page range
};

struct ProtocolRecord {
    ChildRecord kind;
    std::vector<std::string> fields;
};

// The record as one line, ending with a line break.
std::string EncodeRecord(ChildRecord kind, const std::vector<std::string>& fields = {});
// Decodes one line without its line break; none when it is not a record of a known kind.
std::optional<ProtocolRecord> DecodeRecord(std::string_view line);

// Splits the bytes read from the other side into lines. A line longer than the limit is
// dropped whole, so a runaway peer cannot make the reader grow without bound.
class LineSplitter {
  public:
    static constexpr std::size_t kMaxLine = 1 << 20;

    void append(const char* data, std::size_t size);
    // The next complete line without its line break; none until one is complete.
    std::optional<std::string> next();

  private:
    std::string pending_;
    std::size_t start_ = 0;  // where the next line begins in pending_
    bool skipping_ = false;  // inside a line that was too long
};

}  // namespace vexo
