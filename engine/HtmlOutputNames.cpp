#include "engine/HtmlOutputNames.h"

#include <cstdio>

namespace vexo {

std::string_view outputBaseName(std::string_view outputPrefix) {
    std::size_t slash = outputPrefix.rfind('/');
    return slash == std::string_view::npos ? outputPrefix : outputPrefix.substr(slash + 1);
}

std::string pageFileName(std::string_view stem, int pageNumber) {
    std::string name(stem);
    name += '-';
    name += std::to_string(pageNumber);
    name += ".html";
    return name;
}

std::string backgroundImageName(std::string_view stem, int place, std::string_view extension) {
    char number[16];
    std::snprintf(number, sizeof number, "%03d", place);
    std::string name(stem);
    name += number;
    name += '.';
    name += extension;
    return name;
}

}  // namespace vexo
