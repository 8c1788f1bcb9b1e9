#pragma once
// Writes a short Ogg Vorbis tone for the music tests (libvorbisenc).
#include <string>

namespace lumora::test {

bool writeOggTone(const std::string& path, double seconds, int rate = 44100);

}  // namespace lumora::test
