// One META element of a document head: name and content.
#pragma once

#include <string>

struct HtmlMetaField {
    std::string name;
    std::string content;
};
