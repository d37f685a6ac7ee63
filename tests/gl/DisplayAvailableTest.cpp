// Whether a window can be shown is decided from the display named in the environment: one that cannot
// be reached must not count, even though SDL then falls back to its offscreen driver.

#include "GlTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

/// Sets or clears an environment variable for the scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

/// An X display number with no server behind it.
std::string UnusedDisplay() {
    for (int n = 4000;; ++n)
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) return ":" + std::to_string(n);
}

} // namespace

TEST(DisplayAvailableTest, OnlyAReachableDisplayCounts) {
    HR_REQUIRE_DISPLAY(); // the display of the test run itself
    ScopedEnv noWayland("WAYLAND_DISPLAY", std::nullopt);
    {
        ScopedEnv unreachable("DISPLAY", UnusedDisplay());
        EXPECT_FALSE(engine::gl::DisplayAvailable());
    }
    {
        ScopedEnv none("DISPLAY", std::nullopt);
        EXPECT_FALSE(engine::gl::DisplayAvailable());
    }
    EXPECT_TRUE(engine::gl::DisplayAvailable()); // and back
}
