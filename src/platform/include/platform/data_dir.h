#pragma once
// Where the runtime data is: $LUMORA_DATA_DIR, else data/ in the build tree
// the executable sits in (<build>/data), else ../share/lumora/data relative
// to the executable.
#include <string>

namespace lumora {

std::string dataDir();
// dataDir() + "/" + relative.
std::string dataPath(const std::string& relative);

}  // namespace lumora
