// SPDX-License-Identifier: GPL-3.0-or-later
// The questions the file-list widget asks its parent about in-place edits.
#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace vexo {

// Asked after the editor has opened on a cell, with the cell's text; answering true
// refuses the edit and closes the editor.
using BeginLabelEditHook = std::function<bool(int row, int column, const QString& text)>;

// Told the edited text on commit, where answering true stores it in the cell, or no text
// when the edit was cancelled, where the answer is ignored.
using EndLabelEditHook =
    std::function<bool(int row, int column, const std::optional<QString>& text)>;

}  // namespace vexo
