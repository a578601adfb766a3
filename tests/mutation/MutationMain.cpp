// Damaged data through the whole program: each seed damages one file of a fresh copy of
// the res tree (Mutator.h), and the program is started from that copy in a process of its
// own, with pictures off, played on the keys of a replay for a while and then asked to
// stop (SIGTERM). It must end with status 0 within its time: no crash, no hang, no
// sanitizer report. README.md beside this file says how to run more seeds by hand.
//
//   brellomar_mutation SEEDS [--res DIR] [--drive REPLAY]... [--frames N] [--limit SECONDS] [--keep DIR]
//   brellomar_mutation play ROOT REPLAY FRAMES     (one run, in the process the above starts)
//
// SEEDS is N or FIRST-LAST. Exit status: 0 every run passed, 1 some failed, 2 wrong use,
// 77 skipped (no X display outside CI).
#include "engine/core/EngineCore.h"
#include "engine/platform/StopRequest.h"
#include "tests/mutation/Mutator.h"
#include "tests/replay/Playback.h"
#include "tests/replay/ReplayFile.h"
#include "tests/replay/ReplayGame.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// Status of a run that could not start the program at all.
const int kNoStart = 3;

int Usage()
{
    std::cerr << "use: brellomar_mutation SEEDS [--res DIR] [--drive REPLAY]... [--frames N] [--limit SECONDS]"
                 " [--keep DIR]\n";
    return 2;
}

// One run: the program from root, the replay's keys up to frames, then a stop request,
// answered as the program's entry answers one.
int Play(const std::string& root, const std::string& drivePath, int frames)
{
    Tamrik::Platform::InstallStopHandlers();
    Replay::ReplayScript drive;
    std::ifstream in(drivePath);
    std::string error;
    if (!in || !Replay::ParseReplay(in, drive, error))
    {
        std::cerr << "cannot read the drive " << drivePath << ": " << error << '\n';
        return 2;
    }
    Replay::ReplayGame game;
    game.SetPictures(false);
    if (!game.Start(root, 1, error))
    {
        std::cerr << "the game did not start: " << error << '\n';
        return kNoStart;
    }
    // A level the damaged list no longer holds: play goes on from the menu.
    if (!drive.start.empty() && !game.StartAtLevel(drive.start, error))
    {
        std::cerr << error << '\n';
    }
    size_t next = 0;
    while (game.FrameNumber() < frames && !Tamrik::Platform::IsStopRequested())
    {
        const int frame = game.FrameNumber() + 1;
        for (; next < drive.events.size() && drive.events[next].frame <= frame; ++next)
        {
            game.Key(drive.events[next].key, drive.events[next].pressed);
        }
        if (!game.Frame())
        {
            break; // the program ended by itself, as the damaged data led it to
        }
    }
    raise(SIGTERM);
    // The frame loop sees the request before its next pass and ends.
    game.Systems().core->Run();
    game.Finish();
    return 0;
}

struct Run
{
    uint64_t seed = 0;
    Mutation::Damage damage;
    int status = 0;
    bool hung = false;
    double seconds = 0;
    std::string output;
};

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Starts this program's "play" in a process of its own and waits up to limit seconds; a
// run past its time is asked to stop, and killed when it does not within five seconds.
void Judge(const std::string& self, const std::string& root, const std::string& drive, int frames, double limit,
           Run& run)
{
    const std::string log = root + "/output.txt";
    const auto begin = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0)
    {
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0)
        {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        const std::string count = std::to_string(frames);
        execl(self.c_str(), self.c_str(), "play", root.c_str(), drive.c_str(), count.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(); };
    int status = 0;
    bool asked = false;
    while (waitpid(child, &status, WNOHANG) == 0)
    {
        if (!asked && elapsed() > limit)
        {
            kill(child, SIGTERM);
            asked = true;
            run.hung = true;
        }
        if (asked && elapsed() > limit + 5)
        {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    run.seconds = elapsed();
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.output = ReadAll(log);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "play") == 0)
    {
        long frames = 0;
        if (!Replay::ParseInt(argv[4], 1, 100000000, frames))
        {
            return Usage();
        }
        return Play(argv[2], argv[3], static_cast<int>(frames));
    }
    long first = 0;
    long last = 0;
    if (argc < 2 || !Replay::ParseSeeds(argv[1], first, last))
    {
        return Usage();
    }
    std::string resRoot = ".";
    std::vector<std::string> drives;
    std::string keep;
    long frames = 600;
    long limit = 60;
    for (int i = 2; i < argc; i += 2)
    {
        const std::string option = argv[i];
        if (i + 1 >= argc)
        {
            return Usage();
        }
        const std::string value = argv[i + 1];
        if (option == "--res")
        {
            resRoot = value;
        }
        else if (option == "--drive")
        {
            drives.push_back(fs::absolute(value).string());
        }
        else if (option == "--keep")
        {
            keep = value;
        }
        else if (option == "--frames" && Replay::ParseInt(value, 1, 100000000, frames))
        {
        }
        else if (option == "--limit" && Replay::ParseInt(value, 1, 100000, limit))
        {
        }
        else
        {
            return Usage();
        }
    }
    if (drives.empty())
    {
        std::cerr << "give at least one --drive REPLAY\n";
        return 2;
    }
    int status = 0;
    if (!Replay::HaveDisplay(status))
    {
        return status;
    }
    const std::string self = fs::canonical("/proc/self/exe").string();
    const fs::path res = fs::path(resRoot) / "res";
    const char* tmp = std::getenv("TMPDIR");
    const std::string base = tmp != nullptr && tmp[0] == '/' ? tmp : (fs::exists("/dev/shm") ? "/dev/shm" : "/tmp");

    int failed = 0;
    for (long seed = first; seed <= last; ++seed)
    {
        std::string root = base + "/brellomar-mutation-XXXXXX";
        if (mkdtemp(&root[0]) == nullptr)
        {
            std::cerr << "cannot make a folder like " << root << '\n';
            return 1;
        }
        std::error_code error;
        fs::copy(res, fs::path(root) / "res", fs::copy_options::recursive, error);
        Run run;
        run.seed = static_cast<uint64_t>(seed);
        if (error || !Mutation::DamageTree(root + "/res", run.seed, run.damage))
        {
            std::cerr << "cannot damage a copy of " << res << ": " << (error ? error.message() : run.damage.what)
                      << '\n';
            fs::remove_all(root, error);
            return 1;
        }
        const std::string& drive = drives[run.seed % drives.size()];
        Judge(self, root, drive, static_cast<int>(frames), static_cast<double>(limit), run);
        const bool passed = run.status == 0 && !run.hung;
        std::printf("seed %ld: %s %s: %s (%.1f s)\n", seed,
                    run.damage.file.c_str(), run.damage.what.c_str(),
                    passed     ? "ok"
                    : run.hung ? "did not end in its time"
                               : ("status " + std::to_string(run.status)).c_str(),
                    run.seconds);
        if (!passed)
        {
            ++failed;
            std::printf("    drive %s; again: brellomar_mutation %ld --res %s --drive %s\n", drive.c_str(), seed,
                        resRoot.c_str(), drive.c_str());
            std::istringstream lines(run.output);
            std::vector<std::string> tail;
            for (std::string line; std::getline(lines, line);)
            {
                tail.push_back(line);
            }
            for (size_t i = tail.size() > 30 ? tail.size() - 30 : 0; i < tail.size(); ++i)
            {
                std::printf("    | %s\n", tail[i].c_str());
            }
        }
        std::fflush(stdout);
        if (!passed && !keep.empty())
        {
            const fs::path kept = fs::path(keep) / ("seed-" + std::to_string(seed));
            fs::remove_all(kept, error);
            fs::create_directories(kept.parent_path(), error);
            fs::copy(root, kept, fs::copy_options::recursive, error);
        }
        fs::remove_all(root, error);
    }
    std::printf("%ld runs, %d failed\n", last - first + 1, failed);
    return failed == 0 ? 0 : 1;
}
