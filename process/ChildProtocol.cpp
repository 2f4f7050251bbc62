// SPDX-License-Identifier: GPL-3.0-or-later
#include "process/ChildProtocol.h"

#include <algorithm>
#include <iterator>

namespace vexo {

namespace {

// Turns records into single lines and back, and cuts a stream of bytes into those lines. Encoding
// escapes tabs, line breaks and backslashes inside fields, so a raw tab separates fields and a raw
// line break ends a record; LineSplitter can therefore cut before DecodeRecord unescapes. This
// table lists the kinds DecodeRecord accepts: one missing here is still encoded but refused by the
// reader.
constexpr ChildRecord kKinds[] = {
    ChildRecord::Job,        ChildRecord::Answer,   ChildRecord::JobFolder, ChildRecord::Status,
    ChildRecord::Message,    ChildRecord::Progress, ChildRecord::Written,   ChildRecord::Caption,
    ChildRecord::OpenFolder, ChildRecord::Finished, ChildRecord::Outcome,
};

void AppendEscaped(std::string& line, const std::string& text) {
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
}

}  // namespace

std::string EncodeRecord(ChildRecord kind, const std::vector<std::string>& fields) {
    std::string line(1, static_cast<char>(kind));
    for (const std::string& field : fields) {
        line += '\t';
        AppendEscaped(line, field);
    }
    line += '\n';
    return line;
}

std::optional<ProtocolRecord> DecodeRecord(std::string_view line) {
    // A lone kind letter is a record without fields. Anything longer must go on with a tab, so the
    // loop below has opened a field before it calls back().
    if (line.empty() || (line.size() > 1 && line[1] != '\t')) return std::nullopt;
    const auto kind =
        std::find(std::begin(kKinds), std::end(kKinds), static_cast<ChildRecord>(line[0]));
    if (kind == std::end(kKinds)) return std::nullopt;
    ProtocolRecord record{*kind, {}};
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '\t') {
            record.fields.emplace_back();
        } else if (line[i] == '\\' && i + 1 < line.size()) {
            const char next = line[++i];
            // Any other escaped character stands for itself, which is how a doubled backslash
            // becomes one.
            record.fields.back() += next == 'n' ? '\n' : next == 't' ? '\t' : next;
        } else {
            record.fields.back() += line[i];
        }
    }
    return record;
}

void LineSplitter::append(const char* data, std::size_t size) {
    if (start_ > 0) {
        pending_.erase(0, start_);
        start_ = 0;
    }
    pending_.append(data, size);
}

std::optional<std::string> LineSplitter::next() {
    while (true) {
        const auto end = pending_.find('\n', start_);
        if (end == std::string::npos) {
            if (pending_.size() - start_ > kMaxLine) {
                // The start of an overlong line is dropped now; skipping_ makes the rest of it go
                // too when its line break arrives.
                pending_.clear();
                start_ = 0;
                skipping_ = true;
            }
            return std::nullopt;
        }
        std::string line = pending_.substr(start_, end - start_);
        start_ = end + 1;
        const bool tooLong = skipping_ || line.size() > kMaxLine;
        skipping_ = false;
        if (!tooLong) return line;
    }
}

}  // namespace vexo
