// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ToolTipText.h"

#include <QFont>
#include <QFontMetrics>
#include <QStringList>
#include <QTextLayout>
#include <algorithm>

namespace vexo {

namespace xtooltip {

namespace {

constexpr int kLineCharacters = 80;
// Room left for the tooltip's own frame and margins on either side.
constexpr int kScreenMargin = 24;

}  // namespace

bool HasContent(const QString& text) { return !text.trimmed().isEmpty(); }

int MaxLineWidth(const QFont& font, int screenWidth) {
    const int readable = kLineCharacters * QFontMetrics(font).averageCharWidth();
    return std::max(1, std::min(readable, screenWidth - 2 * kScreenMargin));
}

QString Markup(const QString& text, const QFont& font, int maxWidth) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(maxWidth);
        lines << text.mid(line.textStart(), line.textLength()).toHtmlEscaped();
    }
    layout.endLayout();
    // "pre" keeps every space and breaks lines only where this code did.
    return QStringLiteral("<p style=\"white-space:pre\">") + lines.join(QStringLiteral("<br>")) +
           QStringLiteral("</p>");
}

}  // namespace xtooltip

}  // namespace vexo
