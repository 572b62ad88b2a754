// Every test starts with the shipped wage standard installed, and with a user data folder of
// its own so that the developer's own standards folder never changes a result. The tool run
// as a child process inherits the folder.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "kelvo/case/standard_in_use.h"

namespace {

namespace fs = std::filesystem;

class ShippedStandard : public ::testing::Environment {
public:
    void SetUp() override {
        home_ = fs::temp_directory_path() / ("kelvo_test_data_home_" + std::to_string(::getpid()));
        fs::create_directories(home_);
        // The user's folder of standard files is looked for here, never in the developer's own.
        ::setenv("XDG_DATA_HOME", home_.string().c_str(), 1);
#ifdef _WIN32
        ::setenv("APPDATA", home_.string().c_str(), 1);
#endif
        kelvo::cases::standard_in_use::install_folder(fs::path(KELVO_SOURCE_DIR) / "standards");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(home_, ignored);
    }

private:
    fs::path home_;
};

[[maybe_unused]] ::testing::Environment* const shipped_standard =
    ::testing::AddGlobalTestEnvironment(new ShippedStandard);

}  // namespace
