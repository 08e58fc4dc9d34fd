/*
 * Parses the command line into the members of TevFlags and prints the matching help text. One
 * table of names, kinds and descriptions drives both: parsing looks each argument up in it, and
 * the usage text lists it in order. Parsing stops at the first error or help request, and flags
 * read before that point keep their new values. A flag given twice ends with its last value.
 */
#include "proxy/TevFlags.h"

#include <cerrno>
#include <cstdlib>

namespace {

struct FlagInfo
{
    const char *name;
    // Selects integer parsing and the "int" label in the usage text; otherwise the value is stored
    // as given.
    bool integer;
    const char *usage;
};

// In the order the list is printed (alphabetical).
const FlagInfo kFlags[] = {
    {"dakproxy", false, "dakproxy server http address"},
    {"debug", true, "是否开启debug模式,默认关闭"},
    {"gorproxy", false, "gorproxy server http address"},
    {"lunproxy", false, "lunproxy server http address"},
    {"pfile", false, "process pfile"},
    {"pid", true, "process pid,default:0"},
    {"port", false, "Listen http port,default:9999"},
    {"tevproxy", false, "tevproxy server http address"},
};

bool parseInteger(const std::string &text, std::int64_t *value)
{
    // strtoll would consume nothing here and leave end at the terminator, so empty text would pass
    // as 0.
    if (text.empty())
        return false;
    // strtoll sets errno on overflow but never clears it, so an older error would be mistaken for
    // one of its own.
    errno = 0;
    char *end = nullptr;
    // Base 0 follows C prefixes: "0x10" gives 16, "010" gives 8 and "10" gives 10.
    const long long v = std::strtoll(text.c_str(), &end, 0);
    if (errno != 0 || *end != '\0')
        return false;
    *value = v;
    return true;
}

} // namespace

TevFlags::Result TevFlags::parse(const std::vector<std::string> &args)
{
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string arg = args[i];
        if (arg.size() < 2 || arg[0] != '-')
            break; // first non-flag argument: the rest is not ours
        // One dash and two mean the same: "-port=80" and "--port=80" both leave "port=80".
        std::size_t dashes = arg[1] == '-' ? 2 : 1;
        if (dashes == 2 && arg.size() == 2)
            break; // "--" ends the flags
        std::string name = arg.substr(dashes);
        if (name.empty() || name[0] == '-' || name[0] == '=') {
            m_error = "bad flag syntax: " + arg;
            return Result::Error;
        }
        std::string value;
        bool hasValue = false;
        // Only the first '=' separates, so a value may contain more of them. "-port=" counts as
        // having a value, an empty one.
        const std::size_t eq = name.find('=');
        if (eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
        }
        if (name == "h" || name == "help")
            return Result::Help;

        const FlagInfo *flag = nullptr;
        for (const FlagInfo &f : kFlags) {
            if (name == f.name)
                flag = &f;
        }
        if (!flag) {
            m_error = "flag provided but not defined: -" + name;
            return Result::Error;
        }
        // The next argument is taken whatever it looks like, so "-pid -1" works. Integer flags
        // have no bare form: a final "-debug" is an error.
        if (!hasValue) {
            if (i + 1 >= args.size()) {
                m_error = "flag needs an argument: -" + name;
                return Result::Error;
            }
            value = args[++i];
        }
        if (flag->integer) {
            std::int64_t v = 0;
            if (!parseInteger(value, &v)) {
                m_error = "invalid value \"" + value + "\" for flag -" + name + ": parse error";
                return Result::Error;
            }
            (name == "debug" ? debug : pid) = v;
        } else {
            // The last branch takes every remaining string flag, so a new one in the table needs
            // its own branch here, or its value lands in dakproxy.
            std::string *target = name == "port"       ? &port
                                  : name == "pfile"    ? &pfile
                                  : name == "tevproxy" ? &tevproxy
                                  : name == "gorproxy" ? &gorproxy
                                  : name == "lunproxy" ? &lunproxy
                                                       : &dakproxy;
            *target = value;
        }
    }
    return Result::Ok;
}

std::string TevFlags::usage(const std::string &program) const
{
    // A fresh object supplies the defaults, so values already parsed into this one don't show up
    // as such.
    const TevFlags defaults;
    std::string out = "Usage of " + program + ":\n";
    for (const FlagInfo &f : kFlags) {
        out += std::string("  -") + f.name + (f.integer ? " int" : " string") + "\n    \t" + f.usage;
        const std::string name = f.name;
        // Integer flags and pfile fall through to the empty string and get no default suffix.
        std::string def = name == "port"       ? defaults.port
                          : name == "tevproxy" ? defaults.tevproxy
                          : name == "gorproxy" ? defaults.gorproxy
                          : name == "lunproxy" ? defaults.lunproxy
                          : name == "dakproxy" ? defaults.dakproxy
                                               : std::string();
        if (!def.empty())
            out += " (default \"" + def + "\")";
        out += "\n";
    }
    return out;
}
