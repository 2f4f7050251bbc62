/*
 * Turns a record into one escaped line and back, so that a text with line breaks of its own still
 * travels as a single line.
 */
#include "cli/ChildProtocol.h"

namespace vexo {

std::string EncodeChildLine(ChildRecord record, const std::string& text) {
    std::string line(1, static_cast<char>(record));
    line += '\t';
    for (char c : text) {
        switch (c) {
            case '\\':
                line += "\\\\";
                break;
            case '\n':
                line += "\\n";
                break;
            case '\t':
                line += "\\t";
                break;
            default:
                line += c;
                break;
        }
    }
    line += '\n';
    return line;
}

std::optional<ChildLine> DecodeChildLine(const std::string& line) {
    // The shortest record is a tag and a tab, which decodes to an empty text.
    if (line.size() < 2 || line[1] != '\t') return std::nullopt;
    const char tag = line[0];
    if (tag != 'S' && tag != 'M' && tag != 'P' && tag != 'W' && tag != 'R') return std::nullopt;
    ChildLine decoded{static_cast<ChildRecord>(tag), {}};
    for (std::size_t i = 2; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            const char next = line[++i];
            // The index has moved past both characters, so an escaped backslash followed by the
            // letter n comes back as just that, not as a line break.
            decoded.text += next == 'n' ? '\n' : next == 't' ? '\t' : next;
        } else {
            decoded.text += line[i];
        }
    }
    return decoded;
}

}  // namespace vexo
