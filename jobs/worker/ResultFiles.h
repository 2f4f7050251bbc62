// SPDX-License-Identifier: GPL-3.0-or-later
// The files a conversion of one title leaves in its job folder, known by their names: the
// frameset or single document (title.html), the page index (title_ind.html), the page files
// (title-N.html) and the page backgrounds (titleNNN with an image writer's extension, or
// with a PNM extension as the intermediate format of older runs had it).
#pragma once

#include <optional>
#include <string>

namespace vexo {

enum class ResultFileKind { Background, Page, Index, Document };

struct ResultFile {
    ResultFileKind kind = ResultFileKind::Document;
    int number = 0;  // a page file's page number; a background's place NNN in the range
};

// What name is among the result files of title; none for any other name.
std::optional<ResultFile> ParseResultFile(const std::string& name, const std::string& title);

// True when folder (ending with '/') holds a result file of title.
bool HoldsResultOf(const std::string& folder, const std::string& title);

}  // namespace vexo
