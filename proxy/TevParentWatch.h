#pragma once

#include <cstdint>
#include <string>

// Looks the watched client process up in /proc.
class TevParentWatch
{
public:
    static constexpr int kIntervalMs = 5000;

    enum class Verdict { Match, Mismatch, Unreadable, Undecided };

    // Match when a process with this id runs and its executable file name
    // (without folder) equals pfile, both lower-cased. Unreadable when the
    // process list cannot be read (error then holds the reason); found tells
    // whether a process with that id exists. Undecided when this process has
    // no file descriptor left to look: that says nothing about the client,
    // so the caller asks again later.
    static Verdict check(std::int64_t pid, const std::string &pfile, bool *found, std::string *error);
    // The executable file name of a running process; empty when there is none.
    static std::string executableName(std::int64_t pid);
};
