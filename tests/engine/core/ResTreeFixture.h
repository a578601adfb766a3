#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace ResTreeTest
{

inline int RemoveEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return ::remove(path);
}

// Makes every folder of a relative or absolute path (mode 0755), like mkdir -p.
inline void MakeFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    {
        ::mkdir(path.substr(0, slash).c_str(), 0755);
    }
    ::mkdir(path.c_str(), 0755);
}

// Runs each test inside a fresh temporary folder as the working directory, where the
// code under test finds its "res" tree and writes "STATE.lvl". Puts the working
// directory back and removes the folder afterwards.
class InTempDir : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char cwd[4096];
        ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
        previous_ = cwd;
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/brellomar-res-XXXXXX";
        ASSERT_NE(::mkdtemp(&pattern[0]), nullptr);
        temp_ = pattern;
        ASSERT_EQ(::chdir(temp_.c_str()), 0);
    }

    void TearDown() override
    {
        ASSERT_EQ(::chdir(previous_.c_str()), 0);
        ::nftw(temp_.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    }

    static void MakeFolders(const std::string& path) { ResTreeTest::MakeFolders(path); }

    // Writes a file (relative to the temporary folder, or absolute), making its folders first.
    static void Write(const std::string& path, const std::string& text)
    {
        size_t slash = path.rfind('/');
        if (slash != std::string::npos)
        {
            MakeFolders(path.substr(0, slash));
        }
        std::ofstream out(path.c_str(), std::ios::binary);
        out << text;
    }

    std::string temp_;
    std::string previous_;
};

} // namespace ResTreeTest
