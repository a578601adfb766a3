#pragma once

#include "tests/engine/core/ResTreeFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace FlowTest
{

// The res tree's temporary folder, which is also the application-data base
// (XDG_DATA_HOME), so no test touches the user's real files.
class InTempDir : public ResTreeTest::InTempDir
{
protected:
    void SetUp() override
    {
        ResTreeTest::InTempDir::SetUp();
        const char* xdg = std::getenv("XDG_DATA_HOME");
        hadXdg_ = xdg != nullptr;
        previousXdg_ = xdg ? xdg : "";
        ASSERT_EQ(::setenv("XDG_DATA_HOME", (temp_ + "/appdata").c_str(), 1), 0);
    }

    void TearDown() override
    {
        if (hadXdg_)
        {
            ::setenv("XDG_DATA_HOME", previousXdg_.c_str(), 1);
        }
        else
        {
            ::unsetenv("XDG_DATA_HOME");
        }
        ResTreeTest::InTempDir::TearDown();
    }

    std::string GameFolder() const { return temp_ + "/appdata/Brellomar"; }
    std::string GameFile(const std::string& name) const { return GameFolder() + "/" + name; }

    static std::string Read(const std::string& path)
    {
        std::ifstream in(path.c_str(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static bool Exists(const std::string& path)
    {
        struct stat info;
        return ::stat(path.c_str(), &info) == 0;
    }

    static std::vector<std::string> Entries(const std::string& folder)
    {
        std::vector<std::string> names;
        if (DIR* dir = ::opendir(folder.c_str()))
        {
            while (dirent* entry = ::readdir(dir))
            {
                const std::string name = entry->d_name;
                if (name != "." && name != "..")
                {
                    names.push_back(name);
                }
            }
            ::closedir(dir);
        }
        return names;
    }

private:
    std::string previousXdg_;
    bool hadXdg_ = false;
};

// While it lives, no file may grow past a few bytes: writes fail as on a full disk
// (also for root, whom file modes do not stop).
class DiskNearlyFull
{
public:
    DiskNearlyFull()
    {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        struct rlimit tiny = previous_;
        tiny.rlim_cur = 8;
        ::setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~DiskNearlyFull()
    {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    struct rlimit previous_;
    void (*previousHandler_)(int);
};

} // namespace FlowTest
