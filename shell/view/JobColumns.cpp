// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/view/JobColumns.h"

namespace vexo {

// Supplies the column widths and cell texts by plain calculation. With 640 available the weighted
// columns take 30, 190, 80, 70, 70 and 100, and the last gets 640 - 540 - 2 = 98, absorbing what
// rounding left over.
std::array<int, kJobColumnCount> JobColumnWidths(int available) {
    std::array<int, kJobColumnCount> widths{};
    int used = 0;
    for (int column = 0; column < kResultColumn; ++column) {
        widths[column] = kJobColumns[column].weight * available / 64;
        used += widths[column];
    }
    widths[kResultColumn] = available - used - 2;
    return widths;
}

QString SizeKbText(long long bytes) {
    const QString digits = QString::number(bytes < 0 ? 0 : bytes / 1024);
    QString text;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // Counts the digits still to come: "1234567" gets a comma at i = 1 (6 left) and i = 4 (3
        // left), giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) text += QLatin1Char(',');
        text += digits[i];
    }
    return text;
}

QString JobDisplayName(const QString& path) {
    QString unquoted = path;
    if (unquoted.size() >= 2 && unquoted.startsWith(QLatin1Char('"')) &&
        unquoted.endsWith(QLatin1Char('"')))
        unquoted = unquoted.mid(1, unquoted.size() - 2);
    return unquoted.section(QLatin1Char('/'), -1);
}

}  // namespace vexo
