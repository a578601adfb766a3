#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <ftw.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace FlowTest
{

inline int RemoveEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return ::remove(path);
}

inline void MakeFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    {
        ::mkdir(path.substr(0, slash).c_str(), 0755);
    }
    ::mkdir(path.c_str(), 0755);
}

// A fresh temporary folder that is both the working directory (for the res tree) and
// the application-data base (XDG_DATA_HOME), so no test touches the user's real files.
class InTempDir : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char cwd[4096];
        ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
        previousDir_ = cwd;
        const char* xdg = std::getenv("XDG_DATA_HOME");
        hadXdg_ = xdg != nullptr;
        previousXdg_ = xdg ? xdg : "";
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/brellomar-flow-XXXXXX";
        ASSERT_NE(::mkdtemp(&pattern[0]), nullptr);
        temp_ = pattern;
        ASSERT_EQ(::setenv("XDG_DATA_HOME", (temp_ + "/appdata").c_str(), 1), 0);
        ASSERT_EQ(::chdir(temp_.c_str()), 0);
    }

    void TearDown() override
    {
        ASSERT_EQ(::chdir(previousDir_.c_str()), 0);
        if (hadXdg_)
        {
            ::setenv("XDG_DATA_HOME", previousXdg_.c_str(), 1);
        }
        else
        {
            ::unsetenv("XDG_DATA_HOME");
        }
        ::nftw(temp_.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    }

    std::string GameFolder() const { return temp_ + "/appdata/Brellomar"; }
    std::string GameFile(const std::string& name) const { return GameFolder() + "/" + name; }

    // Writes a file (relative to the temporary folder or absolute), making its folders.
    void Write(const std::string& path, const std::string& text)
    {
        const size_t slash = path.rfind('/');
        if (slash != std::string::npos && slash > 0)
        {
            MakeFolders(path.substr(0, slash));
        }
        std::ofstream out(path.c_str(), std::ios::binary);
        out << text;
    }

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

    std::string temp_;

private:
    std::string previousDir_;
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
