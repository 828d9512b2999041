#pragma once
// Checks every model a scene or template of the data folder names: the file reads as a
// model and has the node the renderer is to draw (a wheel, a rotor, "Body"). A renderer that
// names no file is checked against the file of the renderer above it, through template
// copies as the loader makes them.
#include <string>
#include <vector>

namespace vw {

// One error per fault, each naming the scene or template, the object and the file.
std::vector<std::string> check_model_assets(const std::string& data_dir);

}  // namespace vw
