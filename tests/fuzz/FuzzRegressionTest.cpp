// SPDX-License-Identifier: GPL-3.0-or-later
// Every file under tests/fuzz-regressions/<target>/ (inputs that once crashed or failed a
// check) and fuzz/seeds/<target>/ goes through the entry of that fuzz target again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "fuzz/FuzzEntries.h"

namespace vexo {

namespace {

// Finds saved fuzz inputs on disk and makes one parameterised gtest case of each. savedInputs()
// walks both folder trees through collect(), which takes the target from the folder name; the test
// then looks that name up with FindFuzzEntry and runs the file's bytes through the entry. The list
// is built when gtest expands the suite, before the tests run, so a new file needs no code change.
struct SavedInput {
    std::string origin;  // "regression" or "seed"
    std::string target;
    std::filesystem::path path;
};

// Names the input by its path in test listings.
void PrintTo(const SavedInput& input, std::ostream* os) { *os << input.path; }

void collect(const std::string& origin, const std::filesystem::path& root,
             std::vector<SavedInput>& inputs) {
    std::error_code ec;
    // With ec passed, a root that cannot be opened gives an end iterator, so it adds no inputs
    // instead of throwing.
    for (const auto& folder : std::filesystem::directory_iterator(root, ec)) {
        if (!folder.is_directory()) continue;
        for (const auto& file : std::filesystem::directory_iterator(folder.path(), ec))
            if (file.is_regular_file())
                inputs.push_back({origin, folder.path().filename().string(), file.path()});
    }
}

std::vector<SavedInput> savedInputs() {
    std::vector<SavedInput> inputs;
    collect("regression", VEXO_FUZZ_REGRESSIONS_DIR, inputs);
    collect("seed", VEXO_FUZZ_SEEDS_DIR, inputs);
    // Directory order is unspecified; sorting keeps the order of the tests stable between runs.
    std::sort(inputs.begin(), inputs.end(),
              [](const SavedInput& a, const SavedInput& b) { return a.path < b.path; });
    return inputs;
}

std::string testName(const testing::TestParamInfo<SavedInput>& info) {
    std::string name =
        info.param.origin + "_" + info.param.target + "_" + info.param.path.filename().string();
    // gtest takes only letters, digits and underscores, so a file a-1.bin ends in a_1_bin; names
    // must also stay unique.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class SavedFuzzInput : public testing::TestWithParam<SavedInput> {};

TEST_P(SavedFuzzInput, PassesItsTargetsChecks) {
    const SavedInput& input = GetParam();
    const FuzzEntry* entry = FindFuzzEntry(input.target);
    ASSERT_NE(entry, nullptr) << "no fuzz target named " << input.target;
    const std::string bytes = vexo::testsupport::readFile(input.path.string());
    EXPECT_EQ(entry->run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "")
        << input.path;
}

INSTANTIATE_TEST_SUITE_P(Saved, SavedFuzzInput, testing::ValuesIn(savedInputs()), testName);

}  // namespace

}  // namespace vexo
