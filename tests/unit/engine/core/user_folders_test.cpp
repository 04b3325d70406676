// The user's XDG folders: the variable when it names an absolute path, else the place below $HOME.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "engine/core/UserFolders.h"

namespace engine {
namespace {

// Sets (or unsets) an environment variable for the life of the object.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(UserFoldersTest, TheXdgVariableWhenAbsoluteElseBelowHome) {
    struct Case {
        std::optional<std::string> xdg, home;
        std::string data, config;  // expected; "" for none
    };
    const Case cases[] = {
        {"/x/data", "/home/p", "/x/data/pellorin", "/x/data/pellorin"},
        {std::nullopt, "/home/p", "/home/p/.local/share/pellorin", "/home/p/.config/pellorin"},
        {"", "/home/p", "/home/p/.local/share/pellorin", "/home/p/.config/pellorin"},
        {"relative/dir", "/home/p", "/home/p/.local/share/pellorin", "/home/p/.config/pellorin"},
        {std::nullopt, std::nullopt, "", ""},
        {std::nullopt, "not/absolute", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("XDG " + c.xdg.value_or("(unset)") + ", HOME " + c.home.value_or("(unset)"));
        ScopedEnv home("HOME", c.home), data("XDG_DATA_HOME", c.xdg), config("XDG_CONFIG_HOME", c.xdg);
        EXPECT_EQ(UserDataFolder("pellorin").string(), c.data);
        EXPECT_EQ(UserConfigFolder("pellorin").string(), c.config);
    }
}

}  // namespace
}  // namespace engine
