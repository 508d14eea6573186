// The headless driver's script parser.
#include "FuzzSupport.h"
#include "Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Script script;
    std::string error;
    script.parse(fuzz::text(data, size), "fuzz.txt", &error);
    return 0;
}
