#pragma once
// The runner's dump: scene, clock, error count, profile and every live component's
// registered fields, as one JSON document.
#include <string>

namespace vw {

class Host;

std::string dump_world(Host& host);
bool write_dump(Host& host, const std::string& path, std::string& error);

}  // namespace vw
