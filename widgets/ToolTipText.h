// SPDX-License-Identifier: GPL-3.0-or-later
// Cell tooltips as the list shows them: nothing for a text of white space alone; any other
// text whole and exactly as it is (markup characters and runs of spaces shown as typed,
// never taken for markup), broken into lines that fit on the screen.
#pragma once

#include <QString>

class QFont;

namespace vexo {

namespace xtooltip {

// False for an empty text and for one of white space only: such a tooltip is not shown.
bool HasContent(const QString& text);

// The widest a tooltip line may be, in `font`, on a screen `screenWidth` pixels wide: 80
// average characters, and never wider than the screen less a margin.
int MaxLineWidth(const QFont& font, int screenWidth);

// Tooltip markup that shows `text` literally in lines no wider than `maxWidth` in `font`,
// broken at spaces where possible and anywhere else otherwise.
QString Markup(const QString& text, const QFont& font, int maxWidth);

}  // namespace xtooltip

}  // namespace vexo
