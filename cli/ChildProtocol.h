// The lines a converting child process sends its parent over a pipe: one record per line,
// a tag, a tab and a text with its backslashes, tabs and line breaks escaped.
#pragma once

#include <optional>
#include <string>

namespace vexo {

enum class ChildRecord : char {
    Status = 'S',    // a status text
    Message = 'M',   // a message the user must see
    Progress = 'P',  // "stage done total": page done of total in a stage
    Written = 'W',   // the path of a file written
    Outcome = 'R',   // the file's outcome, as a FileOutcome number
};

struct ChildLine {
    ChildRecord record;
    std::string text;
};

std::string EncodeChildLine(ChildRecord record, const std::string& text);
// Decodes one line without its line break; none when it is not a record.
std::optional<ChildLine> DecodeChildLine(const std::string& line);

}  // namespace vexo
