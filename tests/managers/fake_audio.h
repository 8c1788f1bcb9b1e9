#pragma once
// An audio backend that records every call and plays nothing.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/audio.h"
#include "base/random.h"

namespace lumora {

class FakeAudio final : public Audio {
public:
    struct Play { std::string name; double startMs; double volume; bool music; ChannelId ch; };

    bool available() const override { return device; }
    ChannelId play(const std::string& name, double startMs, double volume, bool isMusic) override {
        if (!device || refuse > 0 || late.count(name)) {
            if (refuse > 0) --refuse;
            plays.push_back({name, startMs, volume, isMusic, -1});
            return -1;
        }
        const ChannelId ch = reuse >= 0 ? reuse : nextCh++;
        reuse = -1;
        plays.push_back({name, startMs, volume, isMusic, ch});
        playing.insert(ch);
        volumes[ch] = volume;
        return ch;
    }
    void stop(ChannelId ch) override {
        stops.push_back(ch);
        playing.erase(ch);
        if (endOnStop && ended) ended(ch);  // a backend that reports halts as ends
    }
    double position(ChannelId ch) const override {
        auto it = positions.find(ch);
        return it == positions.end() ? 0 : it->second;
    }
    void setVolume(ChannelId ch, double v) override { volumeSets.push_back({ch, v}); volumes[ch] = v; }
    double length(const std::string& name) const override {
        auto it = lengths.find(name);
        return it == lengths.end() ? -1 : it->second;
    }
    bool pending(const std::string& name) const override { return late.count(name) > 0; }
    void onEnded(std::function<void(ChannelId)> fn) override { ended = std::move(fn); }

    // The sound on ch finishes by itself.
    void finish(ChannelId ch) { playing.erase(ch); if (ended) ended(ch); }
    std::vector<Play> playsOf(const std::string& prefix) const {
        std::vector<Play> out;
        for (const auto& p : plays) if (p.name.rfind(prefix, 0) == 0) out.push_back(p);
        return out;
    }

    bool device = true;
    bool endOnStop = false;
    int refuse = 0;        // the next n plays get no channel
    ChannelId reuse = -1;  // hand this channel to the next play
    ChannelId nextCh = 1;
    std::vector<Play> plays;
    std::vector<ChannelId> stops;
    std::vector<std::pair<ChannelId, double>> volumeSets;
    std::map<ChannelId, double> volumes, positions;
    std::map<std::string, double> lengths;
    std::set<ChannelId> playing;
    std::set<std::string> late;  // sounds still on their way: plays get no channel
    std::function<void(ChannelId)> ended;
};

// A random source that returns the given values in turn (then repeats the last).
class ScriptedRandom final : public Random {
public:
    explicit ScriptedRandom(std::vector<double> v) : values(std::move(v)) {}
    double uniform() override {
        const double v = values[std::min(next, values.size() - 1)];
        ++next;
        return v;
    }
    std::vector<double> values;
    std::size_t next = 0;
};

}  // namespace lumora
