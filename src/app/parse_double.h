#pragma once
// A whole string as a decimal number, the way std::from_chars reads it: no
// leading space, no '+', no hexadecimal. The browser toolchain's libc++ has
// no floating-point from_chars; there strtod (correctly rounded) stands in.
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

namespace lumora {

inline bool parseDouble(const std::string& s, double& out) {
#if defined(__cpp_lib_to_chars)
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
#else
    const std::size_t digits = (!s.empty() && s[0] == '-') ? 1 : 0;
    if (s.size() <= digits) return false;
    const char c = s[digits];
    if (!(c >= '0' && c <= '9') && c != '.' && c != 'i' && c != 'I' && c != 'n' && c != 'N') return false;
    if (s.size() > digits + 1 && c == '0' && (s[digits + 1] == 'x' || s[digits + 1] == 'X')) return false;
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size()) return false;
    out = d;
    return true;
#endif
}

}  // namespace lumora
