/*
 * Reads test data from disk and wires up one playable game without a renderer. The HeadlessGame
 * constructor first fills the session's pointers to language, timers, services, metrics, stage and
 * space, then builds the progress store and the level manager on top of them. Tests drive the
 * result through frame(), or through advanceMs() for the timers alone. The destructor takes the
 * parts down in a deliberate order.
 */
#include "fixture.h"


#include <fstream>
#include <sstream>

#include "managers/language.h"
#include "platform/atlas.h"

namespace lumora::test {

namespace {
bool readText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}
}  // namespace

std::optional<std::string> readTestFile(const std::string& path, std::size_t maxBytes, std::string& why) {
    std::string text;
    if (!readText(path, text)) return std::nullopt;
    // A file of exactly maxBytes still passes.
    if (text.size() > maxBytes) {
        why = "too large";
        return std::nullopt;
    }
    return text;
}

ArtWithoutTextures::ArtWithoutTextures() {
    root = std::make_shared<RenderRoot>();
    const std::string dir = LUMORA_TEST_DATA_DIR;
    ok = true;
    for (int k = 0; k < Atlases::COUNT; ++k) {
        std::string json;
        auto atlas = readText(dir + "/atlas/atlas" + std::to_string(k) + ".json", json)
                         ? Atlas::parse(json, nullptr)
                         : std::nullopt;
        if (atlas) root->setAtlas(k, std::move(*atlas));
        else ok = false;
    }
    std::string font;
    // "&& ok" comes last so that the fonts are registered even after an atlas failed, while ok
    // stays false.
    ok = readText(dir + "/fonts/gothic.json", font) && root->registerFont("gothic", font) && ok;
    ok = readText(dir + "/fonts/gothic_ch.json", font) && root->registerFont("gothic_ch", font) && ok;
}

HeadlessGame::HeadlessGame() : language(englishLanguage()) {
    session.language = language.get();
    session.timers = &timers;
    session.services = &services;
    session.metrics = &metrics;
    stage = std::make_unique<Stage>(800, 600);
    space = std::make_unique<Space>(rng);
    space->init(800, 600);
    space->setStepRate(60);  // frame() plays 60 a second
    session.stage = stage.get();
    session.space = space.get();
    cookies = std::make_unique<Cookies>(storage, timers, *language);
    session.cookies = cookies.get();
    levels = std::make_unique<LevelMan>(session, timers, LevelMan::fileSource(LUMORA_TEST_LEVELS_DIR, services.readFile));
}

HeadlessGame::~HeadlessGame() {
    // The stage goes while the cookies and the space still exist; member order alone would destroy
    // it last.
    levels.reset();
    stage.reset();
    session.cookies = nullptr;
    cookies.reset();
    space.reset();
}

void HeadlessGame::frame(int n) {
    for (int i = 0; i < n; ++i) {
        // Timers run last, so a callback due in this frame sees the stage and space already moved
        // on.
        stage->advanceTime(1 / 60.0);
        space->update();
        timers.advance(1000 / 60.0);
    }
}

// Tweens and the space stand still here.
void HeadlessGame::advanceMs(double ms) { timers.advance(ms); }

}  // namespace lumora::test
