/*
 * Registers a trace sink on construction that appends each line to a vector, lets tests ask for
 * exact or prefix matches, and clears the sink on destruction.
 */
#pragma once
// Collects the trace lines written while it lives.
#include <algorithm>
#include <string>
#include <vector>

#include "base/trace.h"

namespace lumora {

struct TraceCapture {
    std::vector<std::string> lines;
    // The sink captures this, so the object must stay at one address.
    TraceCapture() { setTraceSink([this](const std::string& l) { lines.push_back(l); }); }
    ~TraceCapture() { setTraceSink(nullptr); }
    bool has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    bool hasPrefix(const std::string& prefix) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
    int count(const std::string& line) const { return int(std::count(lines.begin(), lines.end(), line)); }
};

}  // namespace lumora
