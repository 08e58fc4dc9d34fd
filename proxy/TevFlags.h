#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The command line of tev-server: single-dash flags written as -name=value or
// as -name followed by the value (two dashes are accepted as well).
class TevFlags
{
public:
    std::int64_t debug = 0;
    std::string port = "9999";
    std::int64_t pid = 0;
    std::string pfile;
    std::string tevproxy = "http://tev-api.internal";
    std::string gorproxy = "http://gor-api.internal";
    std::string lunproxy = "http://lun-api.internal";
    std::string dakproxy = "https://dak-api.internal";

    enum class Result { Ok, Help, Error };

    // On Help and Error, error() holds what to print before usage().
    Result parse(const std::vector<std::string> &args);
    const std::string &error() const { return m_error; }
    // The flag list with usage texts and non-empty defaults.
    std::string usage(const std::string &program) const;

private:
    std::string m_error;
};
