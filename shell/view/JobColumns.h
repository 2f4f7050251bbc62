// SPDX-License-Identifier: GPL-3.0-or-later
// The file list's seven columns and the texts of a row's cells.
#pragma once

#include <QString>
#include <Qt>
#include <array>

namespace vexo {

enum JobColumn {
    kCheckColumn = 0,
    kFileNameColumn,
    kSizeColumn,
    kPagesColumn,
    kBeginPageColumn,
    kEndPageColumn,
    kResultColumn,
    kJobColumnCount
};

struct JobColumnDef {
    const char* caption;
    Qt::Alignment alignment;
    int weight;  // 64ths of the width; the last column takes the rest
};

inline constexpr std::array<JobColumnDef, kJobColumnCount> kJobColumns = {{
    {"", Qt::AlignCenter, 3},
    {"File Name", Qt::AlignLeft, 19},
    {"Size(kb)", Qt::AlignCenter, 8},
    {"Pages", Qt::AlignCenter, 7},
    {"Begin Page", Qt::AlignCenter, 7},
    {"End Page", Qt::AlignCenter, 10},
    {"Result", Qt::AlignCenter, 0},
}};

// The widths for an available width: each weighted column weight x available / 64 (rounded
// towards zero), the last one the rest less 2 pixels.
std::array<int, kJobColumnCount> JobColumnWidths(int available);

// The size in whole KB (rounded down) with a "," before every group of three digits from the
// right: 1023 bytes give "0", 1,048,576 give "1,024".
QString SizeKbText(long long bytes);

// The name the "File Name" column shows: the file name with its extension, a path in double
// quotes unquoted first.
QString JobDisplayName(const QString& path);

}  // namespace vexo
