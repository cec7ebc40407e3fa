#pragma once
// The game as a second process: `sprout ARGS` beside the test program, with
// dummy devices; its exit code and everything it printed.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace test_support {

inline std::string SproutBinary() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../../src/app/sprout")
        .lexically_normal()
        .string();
}

inline int RunSprout(const std::string& args, std::string& output) {
    const std::string command = "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " + SproutBinary() + " " + args + " 2>&1";
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return -1;
    std::array<char, 4096> buf{};
    output.clear();
    while (size_t n = std::fread(buf.data(), 1, buf.size(), p)) output.append(buf.data(), n);
    const int status = ::pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace test_support
