#pragma once
// The trace log: fixed diagnostic lines ("COOKIES INIT", "FIRST RUN!", ...).
// The app routes it to the platform's debug output; tests can capture it.
#include <functional>
#include <string>
#include <utility>

namespace lumora {

inline std::function<void(const std::string&)>& traceSink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}

inline void trace(const std::string& line) {
    if (auto& s = traceSink()) s(line);
}

inline void setTraceSink(std::function<void(const std::string&)> fn) { traceSink() = std::move(fn); }

}  // namespace lumora
