/*
 * Tells whether a process id belongs to a program with the expected executable name, going by
 * Linux's /proc. check() first makes sure /proc opens, then compares the name from
 * executableName() with the expected one. That name comes from the exe link, else the command
 * line, else comm. An empty result carries no reason, so check() consults errno afterwards.
 */
#include "proxy/TevParentWatch.h"

#include "proxy/TevText.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>

#include <dirent.h>
#include <unistd.h>

namespace {

std::string baseName(std::string path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string TevParentWatch::executableName(std::int64_t pid)
{
    if (pid <= 0)
        return {};
    const std::string dir = "/proc/" + std::to_string(pid);
    // An exited process that its parent has not reaped yet is gone for us.
    std::ifstream stat(dir + "/stat");
    std::string statLine;
    if (!stat || !std::getline(stat, statLine))
        return {};
    // The name in parentheses may itself contain ')', so the last one counts: in "7 (a) b) Z 1" it
    // is at index 7 and the state letter at 9.
    const std::size_t paren = statLine.rfind(')');
    if (paren == std::string::npos || paren + 2 >= statLine.size() || statLine[paren + 2] == 'Z')
        return {};
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink((dir + "/exe").c_str(), buffer, sizeof buffer - 1);
    if (n > 0) {
        std::string target(buffer, static_cast<std::size_t>(n));
        // A program file replaced while it runs (an update) still counts.
        const std::string deleted = " (deleted)";
        if (target.size() > deleted.size() && target.compare(target.size() - deleted.size(), deleted.size(), deleted) == 0)
            target.resize(target.size() - deleted.size());
        return baseName(target);
    }
    // Another user's process: its first argument is still readable.
    std::ifstream cmdline(dir + "/cmdline", std::ios::binary);
    std::string argv0;
    // Arguments end in a zero byte, so this reads the first alone; kernel threads have none and
    // fall through to comm.
    if (cmdline && std::getline(cmdline, argv0, '\0') && !argv0.empty())
        return baseName(argv0);
    // The kernel cuts a program's comm to 15 characters, so a longer name cannot match by it.
    std::ifstream comm(dir + "/comm");
    std::string name;
    if (comm && std::getline(comm, name))
        return name;
    return {};
}

TevParentWatch::Verdict TevParentWatch::check(std::int64_t pid, const std::string &pfile, bool *found,
                                              std::string *error)
{
    const auto outOfDescriptors = [] { return errno == EMFILE || errno == ENFILE; };
    *found = false;
    DIR *proc = ::opendir("/proc");
    if (!proc) {
        if (outOfDescriptors())
            return Verdict::Undecided;
        *error = std::string("open /proc: ") + std::strerror(errno);
        return Verdict::Unreadable;
    }
    ::closedir(proc);
    // Cleared so that an EMFILE left from earlier calls is not taken for this lookup's result.
    errno = 0;
    const std::string name = executableName(pid);
    *found = !name.empty();
    if (!*found)
        return outOfDescriptors() ? Verdict::Undecided : Verdict::Mismatch;
    return TevText::toLower(name) == TevText::toLower(pfile) ? Verdict::Match : Verdict::Mismatch;
}
