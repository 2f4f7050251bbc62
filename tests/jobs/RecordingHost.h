// SPDX-License-Identifier: GPL-3.0-or-later
// A conversion host that records what the worker shows, for tests.
#pragma once

#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/ConversionHost.h"

namespace vexo {

class RecordingHost : public ConversionHost {
  public:
    void showStatus(const std::string& text) override {
        statuses.push_back(text);
        calls.push_back("status " + text);
    }
    void messageBox(const std::string& text) override {
        messages.push_back(text);
        calls.push_back("message " + text);
    }
    void finish() override {
        ++finishes;
        calls.push_back("finish");
    }
    void openFolder(const std::string& path) override {
        openedFolders.push_back(path);
        calls.push_back("open " + path);
    }
    void fileWritten(const std::string& path) override {
        writtenFiles.push_back(path);
        // A notice comes only once the file is complete in its final place.
        if (!testsupport::fileExists(path)) noticesBeforeTheFile.push_back(path);
    }
    void pageProgress(ConversionStage stage, int done, int total) override {
        progress.push_back((stage == ConversionStage::Rendering ? "rendering " : "writing ") +
                           std::to_string(done) + "/" + std::to_string(total));
    }

    std::vector<std::string> statuses;
    std::vector<std::string> messages;
    std::vector<std::string> openedFolders;
    std::vector<std::string> writtenFiles;
    std::vector<std::string> noticesBeforeTheFile;
    std::vector<std::string> progress;
    // Status, message, finish and open calls in the order they came.
    std::vector<std::string> calls;
    int finishes = 0;
};

}  // namespace vexo
