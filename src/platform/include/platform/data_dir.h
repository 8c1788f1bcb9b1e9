#pragma once
// Where the runtime data is: $LUMORA_DATA_DIR, else <build>/data when the
// executable sits in the build folder it was built in (that folder is
// compiled in), else ../share/lumora/data relative to the executable.
#include <string>

namespace lumora {

std::string dataDir();
// dataDir() + "/" + relative.
std::string dataPath(const std::string& relative);

// The rule above without the environment: exeDir is the executable's folder,
// buildRoot the build folder compiled in ("" for none).
std::string dataDirFor(const std::string& exeDir, const std::string& buildRoot);

}  // namespace lumora
