// A conversion host that records what the worker shows, for tests.
#pragma once

#include <string>
#include <vector>

#include "platform/ConversionHost.h"

namespace vexo {

class RecordingHost : public ConversionHost {
  public:
    void showStatus(const std::string& text) override { statuses.push_back(text); }
    void messageBox(const std::string& text) override { messages.push_back(text); }
    void finish() override { ++finishes; }
    void openFolder(const std::string& path) override { openedFolders.push_back(path); }

    std::vector<std::string> statuses;
    std::vector<std::string> messages;
    std::vector<std::string> openedFolders;
    int finishes = 0;
};

}  // namespace vexo
