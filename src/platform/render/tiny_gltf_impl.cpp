// The glTF reader's code, built here from Debian's header rather than linked from its shared
// library: one library fewer to load at start, and the fuzz build instruments the reader too.
// Pictures are never decoded (model_file.cpp sets a loader that skips them) and nothing is
// written; the image library it names is the one the game links anyway.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>
