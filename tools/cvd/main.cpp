// lumora-cvd IN.png OUT_PREFIX: writes OUT_PREFIX_protan.png, _deutan.png and
// _tritan.png, the picture as seen with each colour-vision deficiency.
#include <cstdio>

#include "colour_vision.h"
#include "platform/image.h"

// Exit codes: 0 when all pictures are written, 1 when a write fails, 2 for wrong arguments, 3 for
// unreadable input. A failed write stops the loop but leaves the earlier pictures in place.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: lumora-cvd IN.png OUT_PREFIX\n");
        return 2;
    }
    const auto in = lumora::loadImage(argv[1]);
    if (!in) {
        std::fprintf(stderr, "lumora-cvd: cannot read %s\n", argv[1]);
        return 3;
    }
    for (auto d : lumora::cvd::ALL) {
        // simulate works in place, so each deficiency starts from a fresh copy.
        lumora::Image out = *in;
        lumora::cvd::simulate(out.rgba, d);
        const std::string path = std::string(argv[2]) + "_" + lumora::cvd::name(d) + ".png";
        if (!lumora::savePng(out, path)) {
            std::fprintf(stderr, "lumora-cvd: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
