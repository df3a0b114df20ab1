#pragma once
// What the build puts in the run folder beside the game: the programs the
// end-to-end tests start and the real data archive they copy.
#include <string>

namespace krv_test {

inline const std::string kGameProgram = std::string(KRV_RUN_DIR) + "/project-krv";
inline const std::string kSimProgram = std::string(KRV_RUN_DIR) + "/krv-sim";
inline const std::string kPackProgram = std::string(KRV_RUN_DIR) + "/krv-pack";
inline const std::string kRunArchive = std::string(KRV_RUN_DIR) + "/data.prs";

}  // namespace krv_test
